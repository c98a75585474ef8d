#include "commands.h"
namespace pondrel::cli {
int CmdReport(const QStringList&, CliIo&) { Fail("not yet"); }
}
