/*
 * Qt's own options are dropped by WithoutQtOptions, so that ParseCommandLine, which knows only
 * help, version and one file, need not reject them. ParseCommandLine tests for a parse mistake,
 * then help, version and surplus files, and returns at the first that applies. It prints nothing
 * itself: texts and an exit status go back in the CommandLine.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace pondrel {

QStringList WithoutQtOptions(const QStringList& arguments) {
    // Qt's GUI options, as QGuiApplication, QApplication and the X11
    // platform take them; each may also be written with two dashes.
    static const QStringList withValue = {
        "platform",  "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry", "qwindowtitle",
        "title",     "qwindowicon",        "icon",          "session", "display",         "name",     "style",
        "stylesheet"};
    static const QStringList flags = {"reverse", "testability", "nograb", "dograb", "sync", "widgetcount"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // The program name stays whatever it looks like, and a lone "-" counts as an ordinary
        // argument.
        if (i == 0 || !a.startsWith('-') || a == "-") {
            kept << a;
            continue;
        }
        if (a == "--") {  // everything after it is a file
            // The "--" itself is kept, since the parser needs it to take a later "-x.wyw" as a
            // file.
            kept << arguments.mid(i);
            break;
        }
        // For "--style=fusion" name is "style=fusion" and key is "style".
        const QString name = a.mid(a.startsWith("--") ? 2 : 1);
        const QString key = name.section('=', 0, 0);
        // Flags are compared with the whole name, so "-sync=1" is not dropped.
        if (flags.contains(name) || key == "qmljsdebugger") continue;
        if (withValue.contains(key)) {
            // With "-style fusion" both arguments go; when the value is missing at the end, the
            // loop just stops.
            if (!name.contains('=')) ++i;  // the value is the next argument
            continue;
        }
        kept << a;
    }
    return kept;
}

std::string VersionLine() { return "Pondrel " PONDREL_VERSION; }

namespace {

// The lines after a mistake on the command line.
std::string Usage(const std::string& program) {
    return "Usage: " + program + " [options] [file.wyw]\nTry " + program + " --help.\n";
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Pondrel, a weight-goal planner: a plan from a start weight to a goal weight, daily "
        "weights, plots and a calorie analysis.\nIt reads table.dat, weight.hlp and weight.ini "
        "from the folder it is started in; the pondrel command prepares that folder and starts "
        "Pondrel there.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument("file", "Weight file (.wyw) to open at start, as File, Open does.", "[file.wyw]");

    CommandLine result;
    const std::string program = arguments.isEmpty() ? "pondrel" : QFileInfo(arguments.first()).fileName().toStdString();
    // parse() leaves errors to the code here, where process() would print them and end the
    // program.
    if (!parser.parse(arguments)) {
        result.exitNow = true;
        result.status = 2;
        result.err = program + ": " + parser.errorText().toStdString() + "\n" + Usage(program);
        return result;
    }
    // addHelpOption also registers "help-all", which the option it returns does not cover. Help is
    // tested before version, so it wins when both are given.
    if (parser.isSet(help) || parser.isSet("help-all")) {
        result.exitNow = true;
        // Qt names the program by the path it was started from (for the
        // installed program, one the user never types).
        QString text = parser.helpText();
        const QString started = "Usage: " + QCoreApplication::arguments().value(0);
        if (text.startsWith(started)) text.replace(0, started.size(), "Usage: " + QString::fromStdString(program));
        result.out = text.toStdString();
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
        result.err = program + ": give at most one weight file; " + std::to_string(files.size()) + " were given.\n" +
                     Usage(program);
        return result;
    }
    // An empty name leaves file unset, as if none had been given.
    if (files.size() == 1 && !files.first().isEmpty())
        result.file = QFileInfo(files.first()).absoluteFilePath().toStdString();
    return result;
}

}  // namespace pondrel
