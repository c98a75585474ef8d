#include "help_viewer.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace pondrel {

HelpWindow::HelpWindow() : browser_(new QTextBrowser) {
    browser_->setObjectName("helpWindow");
    browser_->setWindowTitle("Pondrel Help");
    browser_->setOpenExternalLinks(true);
    browser_->resize(720, 640);
}

HelpWindow::~HelpWindow() { delete browser_; }

void HelpWindow::ShowContents(const std::string& path) {
    const QString file = QString::fromStdString(path);
    QFile in(file);
    if (in.open(QIODevice::ReadOnly)) {
        // Relative links and pictures resolve against the help file's folder.
        browser_->setSearchPaths({QFileInfo(file).absolutePath()});
        browser_->setHtml(QString::fromUtf8(in.readAll()));
        browser_->moveCursor(QTextCursor::Start);
    } else {
        browser_->setHtml(
            QString("<h2>Help is not available</h2><p>The help file <b>%1</b> could not be "
                    "opened: %2.</p><p>Pondrel looks for <i>weight.hlp</i> in the folder it "
                    "was started in. Start Pondrel with its run command, which copies the "
                    "help file there, or copy it there yourself.</p>")
                .arg(file.toHtmlEscaped(), in.errorString().toHtmlEscaped()));
    }
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
}

}  // namespace pondrel
