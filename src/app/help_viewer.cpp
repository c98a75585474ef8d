#include "app/help_viewer.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "draw/canvas_accessible.h"
#include "draw/canvas_texts.h"

namespace pondrel {

namespace {

// A button for a navigation action; the action carries the key, so the key
// works wherever the focus is in the window.
QToolButton* NavigationButton(QWidget* window, const char* name, const QString& text, const QKeySequence& key,
                              const QString& keyText) {
    auto* action = new QAction(text, window);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QString("%1 (%2)").arg(QString(text).remove('&'), keyText));
    window->addAction(action);
    auto* button = new QToolButton(window);
    button->setObjectName(QString(name) + "Button");
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Tab and Shift+Tab select the next or previous link, but Qt tells a
// screen reader nothing of it; the browser tells the selection and the caret
// that moved with it, which a screen reader reads as the link's text. Only
// while someone listens (the canvases keep their texts just as long).
class HelpBrowser : public QTextBrowser {
protected:
    bool focusNextPrevChild(bool next) override {
        const QTextCursor before = textCursor();
        const bool moved = QTextBrowser::focusNextPrevChild(next);
        const QTextCursor after = textCursor();
        if (moved && CanvasTexts::Kept() && after.hasSelection() && after != before) {
            QAccessibleTextSelectionEvent selection(this, after.selectionStart(), after.selectionEnd());
            Tell(selection);
            QAccessibleTextCursorEvent caret(this, after.position());
            Tell(caret);
        }
        return moved;
    }
};

}  // namespace

HelpWindow::HelpWindow() = default;

// Made when help is first asked for: a text browser with its window costs a
// noticeable part of start-up, and most runs never open it.
void HelpWindow::Build() {
    if (window_) return;
    // A main window: a screen reader then knows it as a window of its own.
    auto* main = new QMainWindow;
    window_.reset(main);
    auto* w = new QWidget(main);
    main->setCentralWidget(w);
    browser_ = new HelpBrowser;
    main->setObjectName("helpWindow");
    main->setWindowTitle("Pondrel Help");
    main->resize(720, 640);
    browser_->setObjectName("helpBrowser");
    browser_->setAccessibleName("Pondrel Help");
    browser_->setOpenExternalLinks(true);
    // A caret to read by, line by line and word by word, as well as the
    // links by Tab and Enter.
    browser_->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);

    QToolButton* back = NavigationButton(w, "helpBack", "&Back", QKeySequence(Qt::ALT | Qt::Key_Left), "Alt+Left");
    QToolButton* forward = NavigationButton(w, "helpForward", "&Forward", QKeySequence(Qt::ALT | Qt::Key_Right),
                                            "Alt+Right");
    QToolButton* home = NavigationButton(w, "helpContents", "&Contents", QKeySequence(Qt::ALT | Qt::Key_Home),
                                         "Alt+Home");
    QObject::connect(back->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::backward);
    QObject::connect(forward->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::forward);
    QObject::connect(home->defaultAction(), &QAction::triggered, browser_, &QTextBrowser::home);
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back->defaultAction(), &QAction::setEnabled);
    QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward->defaultAction(), &QAction::setEnabled);
    back->defaultAction()->setEnabled(false);
    forward->defaultAction()->setEnabled(false);

    auto* close = new QAction("Close", main);
    close->setObjectName("helpClose");
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, main, &QWidget::close);
    main->addAction(close);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 0);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
}

HelpWindow::~HelpWindow() = default;

QWidget& HelpWindow::Window() {
    Build();
    return *window_;
}

QTextBrowser& HelpWindow::Browser() {
    Build();
    return *browser_;
}

void HelpWindow::ShowContents(const std::string& path) {
    Build();
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        in.close();
        // Loaded by its address, so links inside it (#sections) and relative
        // pictures resolve, and Back and Forward have a history to walk.
        const QUrl url = QUrl::fromLocalFile(file);
        if (browser_->source() != url) browser_->setSource(url, QTextDocument::HtmlResource);
        else browser_->home();
        browser_->clearHistory();
    } else {
        browser_->setHtml(QString("<h2>Help is not available</h2><p>The help file <b>%1</b> could not be "
                                  "opened: %2.</p><p>Pondrel looks for <i>weight.hlp</i> in the folder it "
                                  "was started in. Start Pondrel with the <i>pondrel</i> command, which "
                                  "copies the help file there, or copy it there yourself.</p>")
                              .arg(file.toHtmlEscaped(), in.errorString().toHtmlEscaped()));
        browser_->clearHistory();
    }
    browser_->moveCursor(QTextCursor::Start);
    browser_->setFocus();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace pondrel
