#pragma once
// The main window: start-up and shut-down, the menus, the router that opens
// the panels and hands the file commands to FileCommands, and keeping the
// window on the screen. The toolbar, the first-opening preparation and the
// file commands each live in a room of their own.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "log/app_state.h"
#include "log/atomic_file.h"
#include "draw/canvas_widget.h"
#include "draw/command_codes.h"
#include "app/file_commands.h"
#include "app/help_viewer.h"
#include "draw/print_page.h"
#include "app/toolbar.h"
#include "draw/user_dialogs.h"

class QAction;
class QMenu;

namespace pondrel {

class FirstOpening;
class FrmAbout;
class InstantAccessKeys;
class Panel;

// Everything the window needs from outside the process.
struct AppEnvironment {
    std::string StartDir;
    int TodayMonth = 1, TodayDay = 1, TodayYear = 2000;
    UserDialogs& dialogs;
    PrintTarget& printer;
    HelpViewer& help;
    // Ends the program with a status; called once, after which the window
    // handles no further commands.
    std::function<void(int)> quit;
    // A weight file to open once the window is up ("" = none), as Open does.
    std::string OpenAtStart = {};
};

// Where users keep their files, not the program's hidden start-up folder:
// the documents folder, or the home folder when there is none.
std::string DocumentsFolder();

class FrmWeight : public QMainWindow, private FileWindow {
    Q_OBJECT
public:
    explicit FrmWeight(AppEnvironment env);
    ~FrmWeight() override;

    // The router and the operations the panels and menus use.
    void RunCommand(int code);
    void ShowMainDisplay() override;
    // The canvas's accessible name while the panel of `code` is up (nullptr: none).
    static const char* ViewName(int code);
    int AskToSave(const std::string& title, const std::string& action);
    // Returns true when the log was written.
    bool SaveFile(bool askName);
    void SaveCommand();                           // mnuFileSave / cmdTool(2)
    void OpenRecentEntry(int index);              // mnuFileRecent(i)
    void OpenNamedFile(const std::string& path);  // Open without its dialog
    void HelpContents();
    void ShowAbout();

    AppState& State() { return state_; }
    CanvasWidget& Canvas() { return *canvas_; }
    FrmAbout& About();
    bool Ended() const { return ended_; }

    // Tool-tip state, visible for tests.
    int TipPending() const { return toolbar_->TipPending(); }
    int TipShown() const { return toolbar_->TipShown(); }
    // A panel's first opening made ready (panels made, wait cursor loaded).
    bool FirstOpeningPrepared() const;
    QTimer& Timer1() { return toolbar_->Timer1(); }
    void Timer1_Tick() { toolbar_->Timer1_Tick(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool StartUp();
    void BuildPanels();
    void BuildMenus();
    void BuildToolbar();
    void SetMainControlsVisible(bool visible);
    void SetCaption() override;
    void FitInsideScreen();
    void RefreshRecentMenu() override;
    void OpenFileInfo() override;
    std::string UpperCase(const std::string& text) override;
    std::string DefaultFolder() override;
    void PaintRequest();
    void Redraw();
    void CanvasMousePress(QPointF point, Qt::MouseButton button);
    Panel* PanelFor(int view);
    bool DrawOpeningPanel();

    void CmdExitProgram();
    void End(int status);

    AppEnvironment env_;
    AppState state_;
    CanvasWidget* canvas_ = nullptr;
    std::unique_ptr<FileCommands> files_;
    FrmAbout* about_ = nullptr;
    std::unique_ptr<Panel> fileInfo_, editor_, plot_, analysis_;

    QMenu* mnuFile_ = nullptr;
    QMenu* mnuOpt_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    std::array<QAction*, 4> mnuFileRecent_{};
    QAction* mnuFileBar3_ = nullptr;
    std::vector<std::pair<QAction*, QKeySequence>> shortcuts_;

    Toolbar* toolbar_ = nullptr;
    FirstOpening* firstOpening_ = nullptr;
    InstantAccessKeys* accessKeys_ = nullptr;

    bool panelOpen_ = false;  // the panel CurrentView names has finished its Open, or drawn itself in it
    int opening_ = -1;        // the command whose panel's Open is running
    bool ended_ = false;
    QTimer fitTimer_;  // runs from a restore until the window manager is done
};

}  // namespace pondrel
