// pondrel-cli: the command-line companion of Pondrel.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <iostream>
#include <memory>

#include "cli/cli.h"

namespace {
// Qt's own notes (fonts, runtime folders, "QPainter::begin(): Returned
// false") are for its developers: the commands check what they asked of Qt
// and say in their own words what failed and what to do. A fatal one ends
// the program as Qt would.
void QtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) return;
    std::cerr << "pondrel-cli: internal error: " << text.toStdString() << std::endl;
}
// Standard output through write(2), keeping the error of a failed write so
// that the message can name it.
class StdoutBuffer : public std::streambuf {
public:
    StdoutBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
    ~StdoutBuffer() override { sync(); }
    int error = 0;

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const char* p = pbase();
        while (p < pptr()) {
            const ssize_t n = ::write(STDOUT_FILENO, p, static_cast<std::size_t>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = n < 0 ? errno : EIO;
                setp(buffer_, buffer_ + sizeof buffer_);
                return -1;
            }
            p += n;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }

private:
    char buffer_[64 * 1024];
};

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
    // Qt takes the user's locale for the C library too; numbers in files and
    // on the terminal are written and read with a decimal point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName("pondrel-cli");
    QCoreApplication::setApplicationVersion(PONDREL_VERSION);
    std::ios::sync_with_stdio(false);
    StdoutBuffer stdoutBuffer;
    std::ostream out(&stdoutBuffer);
    pondrel::cli::CliIo io{std::cin, out, std::cerr};
    io.outError = &stdoutBuffer.error;
    return pondrel::cli::RunCli(args, io);
}
