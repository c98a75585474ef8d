// Pondrel: starts the main window in the current folder with the real
// dialogs, printer and help window.
#include <QApplication>
#include <QDate>
#include <QDir>

#include "frm_weight.h"
#include "help_viewer.h"
#include "qt_dialogs.h"
#include "qt_print_page.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pondrel");
    QApplication::setApplicationVersion(PONDREL_VERSION);
    // No display name: Qt would append it to the caption, which must read
    // exactly "Pondrel, Current File: ...".

    const std::string startDir = QDir::currentPath().toStdString();
    const QDate today = QDate::currentDate();

    pondrel::QtDialogs dialogs(nullptr);
    pondrel::QtPrintTarget printer(dialogs, startDir);
    pondrel::HelpWindow help;

    bool quitRequested = false;
    int status = 0;
    pondrel::AppEnvironment env{startDir,  today.month(), today.day(), today.year(),
                                dialogs,   printer,       help,
                                [&](int s) {
                                    quitRequested = true;
                                    status = s;
                                    QCoreApplication::exit(s);
                                }};
    pondrel::FrmWeight window(std::move(env));
    // Start-up may already have ended the program (no standard table).
    if (quitRequested) return status;
    window.showMaximized();
    const int loop = QApplication::exec();
    return quitRequested ? status : loop;
}
