#pragma once
#include <QStringList>
#include <optional>
#include <string>

namespace pondrel {

// What the command line asks for: a weight file to open at start, or only
// a text to print (help, version, a mistake) and a status to end with.
struct CommandLine {
    std::optional<std::string> file;  // absolute path
    bool exitNow = false;
    int status = 0;
    std::string out, err;  // texts for standard output and error
};

// The arguments without the options QApplication takes for itself
// (-platform NAME, -style=NAME, --reverse, ...), so the rest can be judged
// before a display is opened.
QStringList WithoutQtOptions(const QStringList& arguments);

// `arguments` starts with the program name, as QCoreApplication::arguments()
// gives it. A relative file path is made absolute against the current folder.
CommandLine ParseCommandLine(const QStringList& arguments);

// The program's name and version, as --version prints them.
std::string VersionLine();

}  // namespace pondrel
