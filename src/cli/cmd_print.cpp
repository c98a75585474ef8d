#include "commands.h"
namespace pondrel::cli {
int CmdPrint(const QStringList&, CliIo&) { Fail("not yet"); }
}
