#pragma once
#include <functional>

#include "log/app_state.h"
#include "draw/canvas_widget.h"
#include "draw/command_codes.h"
#include "draw/print_page.h"
#include "draw/user_dialogs.h"

namespace pondrel {

// What a panel may use of the main window. The window owns all of it.
struct PanelContext {
    AppState& state;
    CanvasWidget& canvas;
    UserDialogs& dialogs;
    PrintTarget& printer;
    // Clears the canvas, sets CurrentView -1, shows toolbar and menus.
    // A panel hides its own controls first, then calls this.
    std::function<void()> showMainDisplay;
    // Draws the panel at once, in place of the queued paint of its opening.
    // Returns false when nothing was drawn (no window, or not an opening).
    std::function<bool()> drawNow = {};

    // A panel calls this from Open once it will stay up, before it shows its
    // controls: drawn now where it can be, else its paint is queued. Why
    // first: each control shown under the pointer makes Qt ask the display
    // server where the pointer is, and the answer waits until the server has
    // taken the last picture; drawing first, that wait is over before it is
    // asked.
    void DrawOpening() const {
        if (!drawNow || !drawNow()) canvas.RequestPaint();
    }
};

// A view of the main window. Made once, right after the main display is
// first painted (or when first asked for), with its controls as hidden
// children of the canvas widget (objectName = the control's name,
// arrays as name_index, e.g. "nlabel_3", "plot_done_0").
class Panel {
public:
    virtual ~Panel() = default;
    // Runs after the router's common steps (CurrentView = code, toolbar and
    // menus hidden). May return to the main display itself (no data).
    virtual void Open(int code) = 0;
    // The repaint rule for this view: draws the whole panel.
    virtual void Paint() = 0;
    // Runs before Exit asks to save: stores what the user has typed but not
    // yet stored, or ends the panel as its OK would. Returns false when the
    // panel refuses to be left (its checks failed); it then stays up, and the
    // exit stops.
    virtual bool Commit() { return true; }
    // Mouse press on the canvas while this view is up (canvas units).
    virtual void MousePress(double /*x*/, double /*y*/, Qt::MouseButton /*button*/) {}
};

}  // namespace pondrel
