#pragma once
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app_state.h"
#include "atomic_file.h"
#include "canvas_widget.h"
#include "command_codes.h"
#include "help_viewer.h"
#include "print_page.h"
#include "user_dialogs.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace pondrel {

class FrmAbout;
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

class FrmWeight : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmWeight(AppEnvironment env);
    ~FrmWeight() override;

    // The router and the operations the panels and menus use.
    void RunCommand(int code);
    void ShowMainDisplay();
    int AskToSave(const std::string& title, const std::string& action);
    // Returns true when the log was written.
    bool SaveFile(bool askName);
    void SaveCommand();              // mnuFileSave / cmdTool(2)
    void OpenRecentEntry(int index); // mnuFileRecent(i)
    void OpenNamedFile(const std::string& path);  // Open without its dialog
    void HelpContents();
    void ShowAbout();

    AppState& State() { return state_; }
    CanvasWidget& Canvas() { return *canvas_; }
    FrmAbout& About();
    bool Ended() const { return ended_; }

    // Tool-tip state, visible for tests.
    int TipPending() const { return tipPending_; }
    int TipShown() const { return tipShown_; }
    QTimer& Timer1() { return timer1_; }
    void Timer1_Tick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StartUp();
    void BuildPanels();
    void PrepareFirstOpening();
    void BuildMenus();
    void BuildToolbar();
    void SetMainControlsVisible(bool visible);
    void SetCaption();
    void FitInsideScreen();
    void RefreshRecentMenu();
    void PaintRequest();
    void Redraw();
    void CanvasMousePress(QPointF point, Qt::MouseButton button);
    void HideTip();
    void StyleTip();
    void ToolMoved(int index);
    void BareMoved();
    Panel* PanelFor(int view);
    bool DrawOpeningPanel();

    void CmdNewFile();
    void CmdOpenFile();
    void CmdExitProgram();
    bool HandleSaveAnswer();  // false: the command must stop
    void End(int status);
    // Where the next Open or Save As dialog starts: the folder of the last
    // file opened or saved in this run, else the user's documents folder.
    std::string DialogFolder() const;

    AppEnvironment env_;
    AppState state_;
    CanvasWidget* canvas_ = nullptr;
    FrmAbout* about_ = nullptr;
    std::unique_ptr<Panel> fileInfo_, editor_, plot_, analysis_;

    QMenu* mnuFile_ = nullptr;
    QMenu* mnuOpt_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    std::array<QAction*, 4> mnuFileRecent_{};
    QAction* mnuFileBar3_ = nullptr;
    std::vector<std::pair<QAction*, QKeySequence>> shortcuts_;

    QFrame* toolbar_ = nullptr;
    std::array<QToolButton*, 8> cmdTool_{};
    QLabel* lblTip_ = nullptr;
    bool tipStyled_ = false;
    QTimer timer1_;
    int tipPending_ = -1;
    int tipShown_ = -1;

    bool panelOpen_ = false;  // the panel CurrentView names has finished its Open, or drawn itself in it
    int opening_ = -1;        // the command whose panel's Open is running
    std::string lastFolder_;
    // The file last read or written here, as it was then: a save over it
    // first checks that no other program has changed it since.
    std::string knownPath_;
    FileIdentity knownIdentity_;
    bool ended_ = false;
    QTimer fitTimer_;  // runs from a restore until the window manager is done
    bool exitRefused_ = false;  // the last Exit stopped without ending
};

}  // namespace pondrel
