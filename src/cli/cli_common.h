#pragma once
// What every command shares: failures with their exit status, standard
// streams for "-", the plan reader and writer, the standard table.
#include <QCommandLineParser>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "log/atomic_file.h"
#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel::cli {

// Ends the command: status 1 (failed) or 2 (bad usage) with a message that
// says what to do; RunCli prints it after "pondrel-cli: ".
struct CliError : std::runtime_error {
    CliError(int code, const std::string& message) : std::runtime_error(message), status(code) {}
    int status;
};
[[noreturn]] void Fail(const std::string& message);
// A failure from reasons (sentences such as a FileResult's error, which
// names the path) joined as the window joins them, and what to do on a
// line of its own.
[[noreturn]] void FailWith(std::initializer_list<std::string_view> reasons, std::string_view whatToDo);
[[noreturn]] void BadUsage(const std::string& message);

// A command's options: parses args (help handled by the caller through
// WantsHelp), stops with bad usage on unknown options or a wrong number of
// positional arguments.
struct CommandLine {
    QCommandLineParser parser;
    QString name;      // "import"
    QString synopsis;  // "PLAN.wyw INPUT.csv [options]"
    explicit CommandLine(const QString& command, const QString& usage, const QString& description);
    // False when --help was asked (the help text is then written to out).
    bool Parse(const QStringList& args, std::ostream& out, int minPositional, int maxPositional);
    std::string Value(const QString& option) const { return parser.value(option).toStdString(); }
    bool Has(const QString& option) const { return parser.isSet(option); }
    std::string Positional(int i) const { return parser.positionalArguments().at(i).toStdString(); }
    int PositionalCount() const { return static_cast<int>(parser.positionalArguments().size()); }
};

// Bytes of a file, or of standard input for "-", within the same bound.
std::string ReadInput(const std::string& path, CliIo& io, const std::string& what);

// A plan read through the program's own reader, with the title the window
// would show for it ("NEW" for standard input).
struct Plan {
    WeightLog log;
    std::string title = "NEW";
    FileIdentity identity;  // of the file read, for a save over it
};
Plan LoadPlan(const std::string& path, CliIo& io);

// Writes a plan through the program's own safe writer, or to standard
// output for "-". Given the identity of the plan as it was read, a plan
// changed on disk since then is not overwritten: the command fails.
void SavePlan(const std::string& path, WeightLog& log, CliIo& io, const FileIdentity* read = nullptr);

// The standard table: the file given with --table, else the one delivered
// with the program (built in).
StdTableData LoadTable(const std::string& path);
void AddTableOption(CommandLine& cl);

// Writes bytes to a file (replaced safely) or standard output for "-".
void WriteOutput(const std::string& path, const std::string& bytes, CliIo& io, const std::string& what);

}  // namespace pondrel::cli
