/*
 * Turns the program's arguments into a weight file to open, or a text and exit status, leaving
 * printing and exiting to the caller. AsksForInfoOnly scans raw argv, so it needs no Qt object.
 * ParseCommandLine does the full parse and returns at the first case that applies: bad option,
 * help, version, too many files.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstring>

namespace pondrel {

bool AsksForInfoOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // After "--" arguments are file names, so "-- --help" asks for no help.
        if (std::strcmp(argv[i], "--") == 0) return false;
        for (const char* option : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    }
    return false;
}

std::string VersionLine() { return "Pondrel " PONDREL_VERSION; }

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Pondrel, a weight-goal planner: a plan from a start weight to a goal weight, daily "
        "weights, plots and a calorie analysis.\nIt reads table.dat, weight.hlp and weight.ini "
        "from the folder it is started in; pondrel-launch prepares that folder.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("file", "Weight file (.wyw) to open at start, as File, Open does.",
                                 "[file.wyw]");

    CommandLine result;
    const std::string program =
        arguments.isEmpty() ? "pondrel" : QFileInfo(arguments.first()).fileName().toStdString();
    // Unlike process(), parse() returns on a mistake instead of printing and exiting, so the error
    // can travel in the result.
    if (!parser.parse(arguments)) {
        result.exitNow = true;
        result.status = 2;
        result.err = program + ": " + parser.errorText().toStdString() + " Try " + program +
                     " --help.\n";
        return result;
    }
    // The option kept in `help` does not cover --help-all, which is therefore looked up by name.
    // Help wins when the version is also asked for.
    if (parser.isSet(help) || parser.isSet("help-all")) {
        result.exitNow = true;
        result.out = parser.helpText().toStdString();
        return result;
    }
    if (parser.isSet(version)) {
        result.exitNow = true;
        result.out = VersionLine() + "\n";
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.exitNow = true;
        result.status = 2;
        result.err = program + ": give at most one weight file; " + std::to_string(files.size()) +
                     " were given. Try " + program + " --help.\n";
        return result;
    }
    // An empty argument counts towards the limit above but leaves `file` unset.
    if (files.size() == 1 && !files.first().isEmpty())
        result.file = QFileInfo(files.first()).absoluteFilePath().toStdString();
    return result;
}

}  // namespace pondrel
