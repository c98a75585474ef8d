#include "cli.h"

#include <ostream>
#include <sstream>

#include "commands.h"
#include "message_text.h"

namespace pondrel::cli {

namespace {

constexpr const char* kOverview =
    "Usage: pondrel-cli COMMAND [options]\n"
    "Brings weights in and out of Pondrel plans (.wyw), reports and prints them without the window.\n"
    "\n"
    "Commands:\n"
    "  import PLAN.wyw INPUT.csv   put the weights of a CSV export into the plan's days\n"
    "  export PLAN.wyw [-o OUT]    write the plan's days as CSV (date, weight, goal, trend)\n"
    "  new PLAN.wyw --start DATE --start-weight W --goal DATE --goal-weight W\n"
    "                              make a new plan, with the checks of the file information panel\n"
    "  report PLAN.wyw [--json]    the results, the analysis and the trend figures\n"
    "  print PLAN.wyw --listing|--weight-plot|--goal-plot|--analysis -o OUT.pdf|OUT.png\n"
    "                              the printouts of the Print buttons, or a panel as a picture\n"
    "\n"
    "Options:\n"
    "  -h, --help     this text; pondrel-cli COMMAND --help describes a command\n"
    "  -v, --version  the version\n"
    "\n"
    "\"-\" in place of a file reads standard input or writes standard output.\n"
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
    std::istringstream lines(text);
    std::string line;
    // Names and values from files and arguments may hold control bytes (a
    // terminal escape in a file name): none reaches the terminal as such.
    while (std::getline(lines, line)) err << "pondrel-cli: " << Escaped(line) << "\n";
    err.flush();
}

}  // namespace

GuiNeed NeedsGui(const QStringList& args) {
    if (args.size() < 2 || args[1] != "print") return GuiNeed::None;
    for (const QString& a : args)
        if (a.endsWith(".png", Qt::CaseInsensitive)) return GuiNeed::Widgets;
    return GuiNeed::Painting;
}

int RunCli(const QStringList& args, CliIo& io) {
    if (args.size() < 2) {
        Message(io.err, "no command given; see pondrel-cli --help");
        return kBadUsage;
    }
    const QString first = args[1];
    if (first == "-h" || first == "--help" || first == "help") {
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
    QStringList rest = args.mid(1);
    rest[0] = "pondrel-cli " + first;
    try {
        return command(rest, io);
    } catch (const CliError& e) {
        Message(io.err, e.what());
        return e.status;
    }
}

}  // namespace pondrel::cli
