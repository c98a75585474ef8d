// pondrel-cli: the command-line companion of Pondrel.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "cli.h"

namespace {
// Qt's own notes (fonts, runtime folders) follow the program's convention.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Debug chatter, and the offscreen platform's note on a session without
    // a runtime folder (cron, ssh), tell the user nothing to act on.
    if (type == QtDebugMsg || type == QtInfoMsg || text.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    std::cerr << "pondrel-cli: " << text.toStdString() << "\n";
}
}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QtMessage);
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // Printouts and pictures need the widgets, never a display.
    std::unique_ptr<QCoreApplication> app;
    const pondrel::cli::GuiNeed need = pondrel::cli::NeedsGui(args);
    if (need != pondrel::cli::GuiNeed::None && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (need == pondrel::cli::GuiNeed::Widgets) {
        app = std::make_unique<QApplication>(argc, argv);
    } else if (need == pondrel::cli::GuiNeed::Painting) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("pondrel-cli");
    QCoreApplication::setApplicationVersion(PONDREL_VERSION);
    std::ios::sync_with_stdio(false);
    pondrel::cli::CliIo io{std::cin, std::cout, std::cerr};
    return pondrel::cli::RunCli(args, io);
}
