#pragma once
// pondrel-cli: the commands, callable in-process (tests, benchmarks) with
// their standard streams, the local time zone and today's date supplied.
#include <QDate>
#include <QStringList>
#include <QTimeZone>
#include <iosfwd>

namespace pondrel::cli {

struct CliIo {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    QTimeZone local = QTimeZone::systemTimeZone();
    QDate today = QDate::currentDate();
    // Where the error of a failed write to `out` is kept (errno), if known.
    const int* outError = nullptr;
};

// Exit statuses.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kBadUsage = 2;

// Runs one command line; args[0] is the program name. Messages go to
// io.err, each starting with "pondrel-cli: ".
int RunCli(const QStringList& args, CliIo& io);

// What the command line needs of Qt's GUI, so that main makes the right
// application on the offscreen platform before RunCli: printing to PDF
// paints (fonts), a picture of a panel needs the widgets.
enum class GuiNeed { None, Painting, Widgets };
GuiNeed NeedsGui(const QStringList& args);

}  // namespace pondrel::cli
