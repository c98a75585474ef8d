#include "app/frm_weight.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/about_box.h"
#include "app/access_keys.h"
#include "analysis/analysis_panel.h"
#include "log/file_names.h"
#include "panels/editor_panel.h"
#include "panels/file_info_panel.h"
#include "app/first_opening.h"
#include "draw/canvas_accessible.h"
#include "draw/palette.h"
#include "plots/plot_panel.h"
#include "log/message_text.h"
#include "app/tool_pictures.h"
#include "app/toolbar.h"

namespace pondrel {

namespace {

// The menu bar of the main display. While a panel is up its menus are
// hidden, but the bar itself would still answer a lone Alt by taking the
// keyboard for its menu navigation, away from the panel's controls, until
// Escape: with its keys off it leaves every key to the window.
class MainMenuBar : public QMenuBar {
public:
    using QMenuBar::QMenuBar;
    void SetKeysOn(bool on) { keysOn_ = on; }

    // The bar watches the window's keys (and, after an Alt press, the whole
    // program's) through this filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!keysOn_) {
            switch (event->type()) {
                case QEvent::ShortcutOverride:
                case QEvent::KeyPress:
                case QEvent::KeyRelease: return false;
                default: break;
            }
        }
        return QMenuBar::eventFilter(watched, event);
    }

private:
    bool keysOn_ = true;
};

}  // namespace

FrmWeight::FrmWeight(AppEnvironment env) : env_(std::move(env)) {
    setObjectName("frmWeight");
    // One icon for every window of the program (help, message boxes, file
    // dialogs, About): the application's, which they all inherit.
    QApplication::setWindowIcon(AppIcon());
    InstallCanvasAccessibility();
    canvas_ = new CanvasWidget(this);
    setCentralWidget(canvas_);
    FileWindow& window = *this;
    files_ = std::make_unique<FileCommands>(state_, env_.dialogs, *canvas_, window);
    firstOpening_ = new FirstOpening(
        canvas_, this, [this] { BuildPanels(); }, [this] { return ended_; });
    accessKeys_ = new InstantAccessKeys(this);
    fitTimer_.setSingleShot(true);
    fitTimer_.setInterval(150);
    connect(&fitTimer_, &QTimer::timeout, this, &FrmWeight::FitInsideScreen);
    // The menus belong in the window: panels hide them and take their rows.
    // Asking the desktop for a global menu bar instead would also cost a
    // session-bus round trip before the window shows.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    setMenuBar(new MainMenuBar(this));
    BuildMenus();
    BuildToolbar();
    // The file named at start is opened once the window shows, so a File
    // Open Error appears over it.
    if (StartUp() && !env_.OpenAtStart.empty())
        QTimer::singleShot(0, this, [this] { OpenNamedFile(env_.OpenAtStart); });
}

FrmWeight::~FrmWeight() = default;

bool FrmWeight::StartUp() {
    state_.StartDir = env_.StartDir;
    state_.recent = LoadRecentFiles(JoinPath(state_.StartDir, "weight.ini"));
    state_.OpenRecent = false;
    RefreshRecentMenu();

    const std::string tablePath = JoinPath(state_.StartDir, "table.dat");
    if (FileResult r = LoadStdTable(tablePath, state_.table); !r) {
        // Every plan date and the analysis depend on this table: without it
        // the program cannot run.
        env_.dialogs.MessageBox(JoinSentences({"Pondrel cannot start", r.error,
                                               "Start Pondrel with the pondrel command, which "
                                               "puts the file there"}),
                                "Pondrel", MbOk);
        End(1);
        return false;
    }

    state_.log = NewWeightLog(env_.TodayMonth, env_.TodayDay, env_.TodayYear);
    state_.doc = DocumentState{};
    SetCaption();

    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    canvas_->SetBackColor(QB(15));

    // The About box is made when it is first asked for: its text boxes need
    // the font database, which would otherwise double the start-up time.
    // The panels are made once the main display has been painted (or when
    // a command needs one before that): the main display shows none of
    // their controls, and made here they would be measured, polished and
    // laid out again at every size the window passes through as it shows.
    firstOpening_->WatchFirstPaint();

    connect(canvas_, &CanvasWidget::paintRequested, this, &FrmWeight::PaintRequest);
    connect(canvas_, &CanvasWidget::resized, this, [this] {
        // A new size always shows the current view in full.
        state_.PaintReady = 1;
        Redraw();
    });
    connect(canvas_, &CanvasWidget::mousePressed, this, &FrmWeight::CanvasMousePress);
    connect(canvas_, &CanvasWidget::mouseMoved, toolbar_, &Toolbar::BareMoved);

    state_.CurrentView = -1;
    state_.doc.Saved = true;
    ShowMainDisplay();
    state_.PaintReady = 1;
    return true;
}

// Right after the first paint of the main display, before any input is
// handled (or when a command needs a panel before that); not at all when the
// program is already ending.
void FrmWeight::BuildPanels() {
    if (fileInfo_) return;
    const PanelContext ctx{state_,
                           *canvas_,
                           env_.dialogs,
                           env_.printer,
                           [this] { ShowMainDisplay(); },
                           [this] { return DrawOpeningPanel(); }};
    fileInfo_ = std::make_unique<FileInfoPanel>(ctx);
    editor_ = std::make_unique<EditorPanel>(ctx);
    plot_ = std::make_unique<PlotPanel>(ctx);
    analysis_ = std::make_unique<AnalysisPanel>(ctx);
    for (QPushButton* button : canvas_->findChildren<QPushButton*>()) accessKeys_->Watch(button);
    // Polished now, as the window's own showing would have done, rather than
    // at a panel's first opening.
    for (QWidget* control : canvas_->findChildren<QWidget*>()) control->ensurePolished();
}

// ---- menus and toolbar ------------------------------------------------------

void FrmWeight::BuildMenus() {
    auto item = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& key, auto handler) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            shortcuts_.emplace_back(a, key);
        }
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto bar = [](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(name);
        return a;
    };
    auto top = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(name);
        m->setSeparatorsCollapsible(false);
        m->menuAction()->setObjectName(name);
        return m;
    };

    mnuFile_ = top("mnuFile", "&File");
    item(mnuFile_, "mnuFileNew", "&New Weight File", {}, [this] { RunCommand(CmdNew); });
    item(mnuFile_, "mnuFileOpen", "&Open Weight File", QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { RunCommand(CmdOpen); });
    bar(mnuFile_, "mnuFileBar1");
    item(mnuFile_, "mnuFileSave", "&Save Weight File", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveCommand(); });
    item(mnuFile_, "mnuFileSaveAs", "Save Weight File &As", QKeySequence(Qt::CTRL | Qt::Key_A),
         [this] { RunCommand(CmdSaveAs); });
    bar(mnuFile_, "mnuFileBar2");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "mnuFileRecent_" + std::to_string(i);
        mnuFileRecent_[i] = item(mnuFile_, name.c_str(), "", {}, [this, i] { OpenRecentEntry(i); });
        mnuFileRecent_[i]->setVisible(false);
    }
    mnuFileBar3_ = bar(mnuFile_, "mnuFileBar3");
    mnuFileBar3_->setVisible(false);
    item(mnuFile_, "mnuFileExit", "E&xit", {}, [this] { RunCommand(CmdExit); });

    mnuOpt_ = top("mnuOpt", "&View");
    item(mnuOpt_, "mnuOptChange", "&Change File Info", {}, [this] { RunCommand(CmdChangeInfo); });
    item(mnuOpt_, "mnuOptEdit", "&Edit Weight File", {}, [this] { RunCommand(CmdEdit); });
    bar(mnuOpt_, "mnuOptBar");
    item(mnuOpt_, "mnuOptWPlot", "&Weight Plot", {}, [this] { RunCommand(CmdWeightPlot); });
    item(mnuOpt_, "mnuOptGPlot", "&Goal Plot", {}, [this] { RunCommand(CmdGoalPlot); });
    item(mnuOpt_, "mnuOptAnal", "Weight/Calorie &Analysis", {}, [this] { RunCommand(CmdAnalysis); });

    mnuHelp_ = top("mnuHelp", "&Help");
    item(mnuHelp_, "mnuHelpContents", "&Contents", QKeySequence(Qt::Key_F1), [this] { HelpContents(); });
    bar(mnuHelp_, "mnuHelpBar");
    item(mnuHelp_, "mnuHelpAbout", "&About Pondrel ...", {}, [this] { ShowAbout(); });
}

void FrmWeight::BuildToolbar() {
    static constexpr int toolCommand[] = {CmdNew, CmdOpen, 0, CmdEdit, CmdWeightPlot, CmdGoalPlot, CmdAnalysis, 0};
    toolbar_ = new Toolbar(canvas_, this, [this](int i) {
        if (i == 2) SaveCommand();
        else if (i == 7) HelpContents();
        else RunCommand(toolCommand[i]);
    });
}

void FrmWeight::SetMainControlsVisible(bool visible) {
    toolbar_->SetVisible(visible);
    for (QMenu* m : {mnuFile_, mnuOpt_, mnuHelp_}) m->menuAction()->setVisible(visible);
    // Hidden menus must not be reachable through their keys either.
    for (auto& [action, key] : shortcuts_) action->setShortcut(visible ? key : QKeySequence());
    static_cast<MainMenuBar*>(menuBar())->SetKeysOn(visible);
    // The menu bar's new height is applied now rather than by a queued
    // layout: the canvas takes its new size before the panel (or the main
    // display) is drawn, so that is drawn once, at the size it is seen at.
    if (isVisible())
        if (QLayout* l = layout()) l->activate();
}

void FrmWeight::SetCaption() {
    // Every letter of the title, not only the ASCII ones.
    setWindowTitle("Pondrel, Current File: " + QString::fromStdString(state_.doc.FileTitle).toUpper());
}

void FrmWeight::RefreshRecentMenu() {
    const RecentFiles& r = state_.recent;
    for (int i = 0; i < 4; ++i) {
        const bool used = i < r.RecentCount && !r.RecentFile[i].empty();
        mnuFileRecent_[i]->setVisible(used);
        // An "&" in a path is shown as itself, not taken as an access key.
        QString path = QString::fromStdString(r.RecentFile[i]);
        path.replace('&', "&&");
        mnuFileRecent_[i]->setText(used ? QString("&%1 %2").arg(i + 1).arg(path) : QString());
    }
    mnuFileBar3_->setVisible(r.RecentCount > 0);
}

// ---- router -----------------------------------------------------------------

Panel* FrmWeight::PanelFor(int view) {
    std::unique_ptr<Panel>* panel = nullptr;
    switch (view) {
        case CmdNew:
        case CmdChangeInfo: panel = &fileInfo_; break;
        case CmdEdit: panel = &editor_; break;
        case CmdWeightPlot:
        case CmdGoalPlot: panel = &plot_; break;
        case CmdAnalysis: panel = &analysis_; break;
        default: return nullptr;
    }
    BuildPanels();
    return panel->get();
}

// The canvas's name while a panel is up, as a screen reader says it.
const char* FrmWeight::ViewName(int code) {
    switch (code) {
        case CmdNew: return "New weight file";
        case CmdChangeInfo: return "Change file info";
        case CmdEdit: return "Weight editor";
        case CmdWeightPlot: return "Weight plot";
        case CmdGoalPlot: return "Goal plot";
        case CmdAnalysis: return "Weight and calorie analysis";
        default: return nullptr;
    }
}

void FrmWeight::RunCommand(int code) {
    if (ended_) return;
    // Leaving from a panel (the window's close box): the panel ends first,
    // keeping what was typed there; one whose checks fail stays up and the
    // exit stops. `behind` is the panel still up when the exit asks to save:
    // one that only stored what was typed (the editor, a plot, the analysis).
    // The file information panel ends as its OK does, checked and
    // re-indexed, and leaves the main display up; a cancelled exit shows
    // that, not the panel the plan has already left.
    std::int16_t behind = -1;
    if (code == CmdExit)
        if (Panel* panel = PanelFor(state_.CurrentView)) {
            if (!panel->Commit()) return;
            behind = state_.CurrentView;
        }
    toolbar_->HideTip();
    state_.CurrentCommand = static_cast<std::int16_t>(code);
    if (code != CmdOpen && code != CmdSaveAs && code != CmdExit) {
        // Until the panel's Open has succeeded the canvas stays the cleared
        // main display: nothing of a panel that may yet refuse is drawn.
        panelOpen_ = false;
        SetMainControlsVisible(false);
        toolbar_->StopTipTimer();
    }
    state_.CurrentView = static_cast<std::int16_t>(code);
    // A screen reader names the panel when the keyboard enters it.
    if (const char* name = ViewName(code)) canvas_->setAccessibleName(name);
    opening_ = code;
    switch (code) {
        case CmdNew: files_->NewFile(); break;
        case CmdOpen: files_->OpenFile(); break;
        case CmdSaveAs: files_->SaveFile(true); break;
        case CmdExit: CmdExitProgram(); break;
        case CmdEdit: state_.PaintReady = 1; [[fallthrough]];
        case CmdChangeInfo:
        case CmdWeightPlot:
        case CmdGoalPlot:
        case CmdAnalysis: PanelFor(code)->Open(code); break;
        default: ShowMainDisplay(); break;  // no such command: never strand the user
    }
    opening_ = -1;
    if (!ended_ && state_.CurrentView == code && PanelFor(code) != nullptr && !panelOpen_) {
        panelOpen_ = true;
        canvas_->RequestPaint();
    }
    // An exit that did not end leaves that panel up as it was.
    if (!ended_ && behind != -1) {
        state_.CurrentView = behind;
        canvas_->RequestPaint();
    }
}

// The panel being opened will stay up: it is drawn now, before its controls
// show. Only within the opening; any other time a panel queues its paint.
bool FrmWeight::DrawOpeningPanel() {
    if (ended_ || opening_ == -1 || state_.CurrentView != opening_) return false;
    panelOpen_ = true;
    canvas_->PaintNow();
    return true;
}

void FrmWeight::ShowMainDisplay() {
    panelOpen_ = false;
    canvas_->setAccessibleName({});
    canvas_->Cls();
    state_.CurrentView = -1;
    SetMainControlsVisible(true);
    // The panel's focused button has gone: keys go to the window again.
    QWidget* focus = QApplication::focusWidget();
    if (isVisible() && (focus == nullptr || !focus->isVisible())) setFocus();
}

int FrmWeight::AskToSave(const std::string& title, const std::string& action) {
    return files_->AskToSave(title, action);
}

void FrmWeight::OpenFileInfo() { PanelFor(CmdNew)->Open(CmdNew); }

void FrmWeight::SaveCommand() {
    if (ended_) return;
    toolbar_->HideTip();
    SaveFile(state_.doc.FileTitle == "NEW");
}

bool FrmWeight::SaveFile(bool askName) { return files_->SaveFile(askName); }

std::string FrmWeight::UpperCase(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

std::string FrmWeight::DefaultFolder() { return DocumentsFolder(); }

std::string DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return (!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath()).toStdString();
}

void FrmWeight::OpenRecentEntry(int index) {
    if (!ended_ && files_->PickRecentEntry(index)) RunCommand(CmdOpen);
}

void FrmWeight::OpenNamedFile(const std::string& path) {
    if (!ended_ && files_->PickNamedFile(path)) RunCommand(CmdOpen);
}

void FrmWeight::CmdExitProgram() {
    if (const int status = files_->Exit(); status >= 0) End(status);
}

void FrmWeight::End(int status) {
    ended_ = true;
    toolbar_->StopTipTimer();
    env_.quit(status);
}

void FrmWeight::HelpContents() {
    if (ended_) return;
    toolbar_->HideTip();
    env_.help.ShowContents(JoinPath(state_.StartDir, "weight.hlp"));
}

FrmAbout& FrmWeight::About() {
    if (!about_) about_ = new FrmAbout(this);
    return *about_;
}

void FrmWeight::ShowAbout() {
    if (ended_) return;
    toolbar_->HideTip();
    About().exec();
}

// ---- painting and mouse -----------------------------------------------------

void FrmWeight::PaintRequest() {
    if (ended_) return;
    if (state_.PaintReady == 0) {
        state_.PaintReady = 1;
        return;
    }
    Redraw();
}

void FrmWeight::Redraw() {
    if (ended_) return;
    if (state_.CurrentView == -1) {
        canvas_->FillBox(110, -2, 642, 380, canvas_->BackColor());
        return;
    }
    if (Panel* p = PanelFor(state_.CurrentView); p != nullptr && panelOpen_) p->Paint();
}

void FrmWeight::CanvasMousePress(QPointF point, Qt::MouseButton button) {
    if (!ended_ && state_.CurrentView == CmdEdit) editor_->MousePress(point.x(), point.y(), button);
}

void FrmWeight::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    // The size to restore was the whole screen for the client area alone;
    // the window manager's frame would put the title bar above the screen.
    // Fitted when the manager has restored the size and framed the window
    // again, which comes after this event and in several steps.
    if ((old & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        fitTimer_.start();
}

void FrmWeight::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (fitTimer_.isActive()) fitTimer_.start();
}

void FrmWeight::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (fitTimer_.isActive()) fitTimer_.start();
}

void FrmWeight::FitInsideScreen() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    const QScreen* s = screen();
    if (s == nullptr) return;
    const QRect avail = s->availableGeometry();
    const QMargins m = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    QRect frame = geometry().marginsAdded(m);
    frame.setWidth(std::min(frame.width(), avail.width()));
    frame.setHeight(std::min(frame.height(), avail.height()));
    frame.moveLeft(std::clamp(frame.left(), avail.left(), avail.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), avail.top(), avail.bottom() - frame.height() + 1));
    const QRect client = frame.marginsRemoved(m);
    if (client != geometry()) setGeometry(client);
}

void FrmWeight::closeEvent(QCloseEvent* event) {
    if (!ended_) RunCommand(CmdExit);
    // A panel that refused to end, a cancelled save question, or a save that
    // did not happen keeps the window open.
    if (ended_) event->accept();
    else event->ignore();
}

// ---- tool tips --------------------------------------------------------------

bool FrmWeight::FirstOpeningPrepared() const { return firstOpening_ != nullptr && firstOpening_->Prepared(); }

}  // namespace pondrel
