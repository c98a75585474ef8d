/*
 * Gives the commands their shared way to read, write, parse options and fail. Failures are thrown
 * as CliError, which unwinds the command, so the helpers hand back no error codes. The path "-"
 * stands for the streams in CliIo when plans, other input or results are read or written. LoadPlan
 * records the identity of the file it read, which can be passed to SavePlan to notice a change in
 * between.
 */
#include "cli/cli_common.h"

#include <QFile>
#include <QFileInfo>
#include <istream>
#include <ostream>

#include "log/atomic_file.h"
#include "log/file_names.h"
#include "log/input_file.h"
#include "log/message_text.h"
#include "log/weight_file.h"

namespace pondrel::cli {

void Fail(const std::string& message) { throw CliError(kFailed, message); }

namespace {
// A save that succeeded with something to say ("saved, but may not be on
// disk yet").
void Warn(CliIo& io, const std::string& warning) {
    // Not a failure: the text goes to the error stream and the exit status is untouched.
    if (warning.empty()) return;
    io.err << "pondrel-cli: " << Escaped(warning) << "\n";
    io.err.flush();
}
}  // namespace
void BadUsage(const std::string& message) { throw CliError(kBadUsage, message); }

void FailWith(std::initializer_list<std::string_view> reasons, std::string_view whatToDo) {
    Fail(JoinSentences(reasons) + "\n" + JoinSentences({whatToDo}));
}

CommandLine::CommandLine(const QString& command, const QString& usage, const QString& description)
    : name(command), synopsis(usage) {
    parser.setApplicationDescription(description);
    // A single dash with a word is a long option: -json means --json, not -j -s -o -n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption: its --help-all would offer Qt's own options.
    parser.addOption({{"h", "help"}, "This text."});
}

bool CommandLine::Parse(const QStringList& args, std::ostream& out, int minPositional, int maxPositional) {
    if (!parser.parse(args)) {
        std::string why = parser.errorText().toStdString();
        if (!why.empty() && why.back() == '.') why.pop_back();
        BadUsage(why + "; see pondrel-cli " + name.toStdString() + " --help");
    }
    // Tested before the count, so that --help works without the files a command requires.
    if (parser.isSet("help")) {
        QString help = parser.helpText();
        // Qt's first line names the program only; name the command as well.
        const qsizetype eol = help.indexOf('\n');
        help.replace(0, eol, "Usage: pondrel-cli " + name + " " + synopsis);
        out << help.toStdString();
        return false;
    }
    const auto n = parser.positionalArguments().size();
    if (n < minPositional || n > maxPositional)
        BadUsage("pondrel-cli " + name.toStdString() + " takes " + synopsis.toStdString() + "; see pondrel-cli " +
                 name.toStdString() + " --help");
    return true;
}

std::string ReadInput(const std::string& path, CliIo& io, const std::string& what) {
    const std::string whatToDo = "Give a " + what + " you may read, of at most " +
                                 std::to_string(kWholeFileLimit >> 20) + " MiB";
    std::string bytes;
    if (path != "-") {
        if (FileResult r = ReadWholeFile(path, bytes); !r) FailWith({r.error}, whatToDo);
        return bytes;
    }
    char chunk[64 * 1024];
    // The last, partly filled chunk makes read fail but still counts through gcount: 100000 bytes
    // come as 65536 and then 34464, and the next try gets 0 and ends the loop.
    while (io.in.read(chunk, sizeof chunk) || io.in.gcount() > 0) {
        const auto n = static_cast<std::size_t>(io.in.gcount());
        // Tested before appending, so bytes never grows past the limit; input of exactly the limit
        // is accepted.
        if (bytes.size() + n > kWholeFileLimit)
            FailWith(
                {"The " + what + " on standard input is larger than " + std::to_string(kWholeFileLimit) + " bytes"},
                whatToDo);
        bytes.append(chunk, n);
    }
    // End of input sets eof and fail, not bad, so it is not taken for a read error.
    if (io.in.bad()) FailWith({"The " + what + " on standard input could not be read"}, whatToDo);
    return bytes;
}

Plan LoadPlan(const std::string& path, CliIo& io) {
    Plan plan;
    FileResult r;
    if (path == "-") {
        // From standard input the title stays NEW and the identity stays as constructed, there
        // being no file.
        r = ReadWeightText(ReadInput(path, io, "plan"), plan.log);
    } else {
        r = ReadWeightFile(path, plan.log, &plan.identity);
        plan.title = SavedTitle(path);
    }
    if (!r)
        FailWith({path == "-" ? "The plan on standard input cannot be used" : "", r.error},
                 "A plan is a .wyw weight file; make one with pondrel-cli new");
    plan.log.ComputePlanSpan();
    return plan;
}

void SavePlan(const std::string& path, WeightLog& log, CliIo& io, const FileIdentity* read) {
    if (path == "-") {
        // A failed write stays in the stream's state, and Finish reports it after the command.
        io.out << WeightFileText(log);
        io.out.flush();
        return;
    }
    // Asked before writing, since afterwards the file may be there because of the save itself.
    const bool existed = QFileInfo::exists(QString::fromStdString(path));
    SaveOptions options;
    if (read != nullptr) options.expected = *read;
    const FileResult r = WriteWeightFile(path, log, options);
    // Tested before the general failure because the advice differs: here a rerun is enough.
    if (r.changedOnDisk)
        FailWith({r.error, FileLeftByFailedSave(r, existed)}, "Run the command again: it reads the plan as it is now");
    if (!r) FailWith({r.error, FileLeftByFailedSave(r, existed)}, "Run the command again once the plan can be written");
    Warn(io, r.warning);
}

StdTableData LoadTable(const std::string& path) {
    StdTableData table;
    std::string text;
    // The value is empty when --table is left out, as the option declares no default; the table
    // then comes from the Qt resources.
    if (path.empty()) {
        QFile f(":/pondrel/table.dat");
        if (!f.open(QIODevice::ReadOnly)) Fail("the built-in standard table is missing");
        text = f.readAll().toStdString();
        if (FileResult r = LoadStdTableText(text, table); !r)
            FailWith({"The built-in standard table cannot be used", r.error}, "Give a table file with --table");
        return table;
    }
    if (FileResult r = LoadStdTable(path, table); !r) FailWith({r.error}, "Leave out --table to use the delivered one");
    return table;
}

void AddTableOption(CommandLine& cl) {
    cl.parser.addOption({"table", "Standard weight table file (default: the delivered table.dat).", "FILE"});
}

void WriteOutput(const std::string& path, const std::string& bytes, CliIo& io, const std::string& what) {
    if (path.empty() || path == "-") {
        // Written by length, so zero bytes in a PDF or picture pass through.
        io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        io.out.flush();
        // Once this has failed the command, Finish sees the broken stream and adds no second
        // message.
        if (!io.out) Fail("cannot write the " + what + " to standard output");
        return;
    }
    const bool existed = QFileInfo::exists(QString::fromStdString(path));
    const FileResult r = ReplaceFileAtomically(path, bytes);
    if (!r) FailWith({r.error, FileLeftByFailedSave(r, existed)}, "Give -o another file, or - for standard output");
    Warn(io, r.warning);
}

}  // namespace pondrel::cli
