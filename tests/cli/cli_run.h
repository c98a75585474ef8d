/*
 * RunCliWith puts the program name ahead of the arguments, feeds stdinText to cli::RunCli and
 * returns the status and both outputs as a CliRun, so a test can check a whole command line
 * without starting a process. CliFixture gives the paths of the input files.
 */
#pragma once
// Runs pondrel-cli in-process with captured streams, a fixed zone and date.
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace pondrel::testing {

struct CliRun {
    int status = -1;
    std::string out, err;
};

inline CliRun RunCliWith(const std::vector<std::string>& args, const std::string& stdinText = "",
                         const char* zone = "America/New_York") {
    std::istringstream in(stdinText);
    std::ostringstream out, err;
    cli::CliIo io{in, out, err, QTimeZone(zone), QDate(2024, 3, 10)};
    QStringList list{"pondrel-cli"};
    for (const auto& a : args) list << QString::fromStdString(a);
    CliRun r;
    r.status = cli::RunCli(list, io);
    r.out = out.str();
    r.err = err.str();
    return r;
}

inline std::string CliFixture(const std::string& name) { return std::string(PONDREL_FIXTURES) + "/cli/" + name; }

}  // namespace pondrel::testing
