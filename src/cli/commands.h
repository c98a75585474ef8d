#pragma once
// One function per command; each parses its own options.
#include "cli/cli_common.h"
#include "cli/columns.h"

namespace pondrel::cli {

int CmdImport(const QStringList& args, CliIo& io);
int CmdExport(const QStringList& args, CliIo& io);
int CmdNew(const QStringList& args, CliIo& io);
int CmdReport(const QStringList& args, CliIo& io);
int CmdPrint(const QStringList& args, CliIo& io);

// --unit kg|lb (lb when absent); bad usage for anything else.
Unit UnitOption(const CommandLine& cl);

}  // namespace pondrel::cli
