/*
 * Runs one command line and turns its outcome into an exit status. Run answers help and version
 * requests itself, or looks the command up and calls it with rewritten arguments; a CliError
 * thrown by the command becomes a message and its status. Finish then checks that standard output
 * took everything, and can turn success into failure. NeedsGui inspects the same arguments on its
 * own and runs nothing.
 */
#include "cli/cli.h"

#include <cstring>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "log/message_text.h"

namespace pondrel::cli {

namespace {

// A command is listed here, in Find and in Run's message for unknown commands; the three must
// agree.
constexpr const char* kOverview =
    "Usage: pondrel-cli COMMAND [options]\n"
    "Brings weights in and out of Pondrel plans (.wyw), reports and prints them without the window.\n"
    "\n"
    "Commands:\n"
    "  import PLAN.wyw INPUT       put the weights of an export (CSV, text columns, JSON) into the\n"
    "                              plan's days\n"
    "  export PLAN.wyw [-o OUT]    write the plan's days as CSV (date, weight, goal, trend)\n"
    "  new PLAN.wyw --start DATE --start-weight W --goal DATE --goal-weight W\n"
    "                              make a new plan, with the checks of the file information panel\n"
    "  report PLAN.wyw [--json]    the results, the analysis and the trend figures\n"
    "  print PLAN.wyw --listing|--weight-plot|--goal-plot|--analysis -o OUT.pdf|OUT.png\n"
    "                              the printouts of the Print buttons, or a panel as a picture\n"
    "\n"
    "Options:\n"
    "  -h, --help     this text; pondrel-cli COMMAND --help (or pondrel-cli help COMMAND)\n"
    "                 describes a command\n"
    "  -v, --version  the version\n"
    "\n"
    "\"-\" in place of a file reads standard input or writes standard output.\n"
    "Files read (plans, exports) are at most 16 MiB. Dates are converted to the zone TZ names\n"
    "(the system's zone when TZ is unset).\n"
    "Exit status: 0 done, 1 failed, 2 bad usage.\n";

using Command = int (*)(const QStringList&, CliIo&);

Command Find(const QString& name) {
    if (name == "import") return CmdImport;
    if (name == "export") return CmdExport;
    if (name == "new") return CmdNew;
    if (name == "report") return CmdReport;
    if (name == "print") return CmdPrint;
    return nullptr;
}

void Message(std::ostream& err, const std::string& text) {
    // Split before escaping, so a line break in the text stays one and each line gets its own
    // prefix.
    std::istringstream lines(text);
    std::string line;
    // Names and values from files and arguments may hold control bytes (a
    // terminal escape in a file name): none reaches the terminal as such.
    while (std::getline(lines, line)) err << "pondrel-cli: " << Escaped(line) << "\n";
    err.flush();
}

// Whatever went to standard output must have arrived: a full disk or a
// closed pipe behind it is a failure, not a quiet cut.
int Finish(int status, CliIo& io) {
    // Taken before the flush, to tell a write that failed while the command ran from one that
    // shows only now.
    const bool failedBefore = !io.out;
    io.out.flush();
    if (io.out) return status;
    if (status != kDone && failedBefore) return status;  // the command said so already
    // Reached when the command reported success, or when its output fails only at the flush; the
    // status then becomes kFailed even if it was kBadUsage.
    const int error = io.outError ? *io.outError : 0;
    Message(io.err, std::string("could not write to standard output") +
                        (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) +
                        "; what it holds is incomplete.\nRun the command again with standard output on a disk "
                        "with room (or give a file where the command takes one).");
    return kFailed;
}

int Run(const QStringList& args, CliIo& io);

}  // namespace

int RunCli(const QStringList& args, CliIo& io) { return Finish(Run(args, io), io); }

GuiNeed NeedsGui(const QStringList& args) {
    if (args.size() < 2 || args[1] != "print") return GuiNeed::None;
    // An argument in any position counts, in any case of letters: -o Plot.PNG gives Widgets.
    for (const QString& a : args)
        if (a.endsWith(".png", Qt::CaseInsensitive)) return GuiNeed::Widgets;
    return GuiNeed::Painting;
}

namespace {

int Run(const QStringList& args, CliIo& io) {
    if (args.size() < 2) {
        Message(io.err, "no command given; see pondrel-cli --help");
        return kBadUsage;
    }
    QString first = args[1];
    QStringList rest = args.mid(1);
    // "help COMMAND" is "COMMAND --help".
    if (first == "help" && args.size() > 2 && Find(args[2])) {
        // Words after the command are dropped. An unknown name after help does not get here and
        // shows the overview instead.
        first = args[2];
        rest = QStringList{first, "--help"};
    } else if (first == "-h" || first == "--help" || first == "help") {
        io.out << kOverview;
        return kDone;
    }
    if (first == "-v" || first == "--version") {
        io.out << "pondrel-cli " << PONDREL_VERSION << "\n";
        return kDone;
    }
    const Command command = Find(first);
    if (!command) {
        Message(io.err, "unknown command " + Quoted(first.toStdString()) +
                            "; the commands are import, export, new, report and print (see pondrel-cli --help)");
        return kBadUsage;
    }
    // Element 0 is the program name to QCommandLineParser, so options and files start at index 1.
    rest[0] = "pondrel-cli " + first;
    try {
        return command(rest, io);
    } catch (const CliError& e) {
        // Fail, FailWith and BadUsage end here, however deep in the command they were called.
        Message(io.err, e.what());
        return e.status;
    }
}

}  // namespace

}  // namespace pondrel::cli
