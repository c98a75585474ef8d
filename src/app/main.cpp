// Pondrel: starts the main window in the current folder with the real
// dialogs, printer and help window; opens the weight file named on the
// command line, if any.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <cstdio>

#include "app/command_line.h"
#include "app/frm_weight.h"
#include "app/help_viewer.h"
#include "app/qt_dialogs.h"
#include "draw/qt_print_page.h"

namespace {

void SetIdentity() {
    QCoreApplication::setApplicationName("Pondrel");
    QCoreApplication::setApplicationVersion(PONDREL_VERSION);
    // No display name: Qt would append it to the caption, which must read
    // exactly "Pondrel, Current File: ...".
}

// Prints what the command line asked for; true when the program ends here.
bool Answered(const pondrel::CommandLine& line) {
    std::fputs(line.out.c_str(), stdout);
    std::fputs(line.err.c_str(), stderr);
    return line.exitNow;
}

}  // namespace

int main(int argc, char** argv) {
    // Help, version and mistakes are answered before a display is needed:
    // without one, QApplication would abort. Qt's own options are left for it.
    {
        QCoreApplication core(argc, argv);
        SetIdentity();
        const pondrel::CommandLine line = pondrel::ParseCommandLine(
            pondrel::WithoutQtOptions(QCoreApplication::arguments()));
        if (Answered(line)) return line.status;
    }
    QApplication app(argc, argv);
    SetIdentity();
    // Parsed after QApplication has taken its own options (-platform, ...).
    const pondrel::CommandLine line = pondrel::ParseCommandLine(QCoreApplication::arguments());
    if (Answered(line)) return line.status;

    const std::string startDir = QDir::currentPath().toStdString();
    const QDate today = QDate::currentDate();

    pondrel::QtDialogs dialogs(nullptr);
    pondrel::QtPrintTarget printer(dialogs, pondrel::DocumentsFolder());
    pondrel::HelpWindow help;

    bool quitRequested = false;
    int status = 0;
    pondrel::AppEnvironment env{startDir,
                                today.month(),
                                today.day(),
                                today.year(),
                                dialogs,
                                printer,
                                help,
                                [&](int s) {
                                    quitRequested = true;
                                    status = s;
                                    QCoreApplication::exit(s);
                                },
                                line.file.value_or("")};
    pondrel::FrmWeight window(std::move(env));
    // Start-up may already have ended the program (no standard table).
    if (quitRequested) return status;
    window.showMaximized();
    const int loop = QApplication::exec();
    return quitRequested ? status : loop;
}
