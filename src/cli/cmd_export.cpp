// pondrel-cli export: a plan's days as CSV.
#include "cli/commands.h"
#include "cli/export_csv.h"
#include "log/message_text.h"

namespace pondrel::cli {

// Writes the days of a loaded plan as CSV, with the weights in the unit chosen by --unit.
// CmdExport parses the arguments, settles the unit before the plan is loaded, refuses a plan
// without days and hands the finished text to WriteOutput. UnitOption gives pounds when the option
// is absent and ends in BadUsage for anything but the exact words kg and lb; the import and new
// commands call it too.
Unit UnitOption(const CommandLine& cl) {
    if (!cl.Has("unit")) return Unit::Lb;
    const std::string u = cl.Value("unit");
    if (u == "kg") return Unit::Kg;
    if (u == "lb") return Unit::Lb;
    BadUsage("--unit takes kg or lb, not " + Quoted(u));
}

int CmdExport(const QStringList& args, CliIo& io) {
    CommandLine cl("export", "PLAN.wyw [-o OUT.csv] [--unit kg|lb] [--all-days]",
                   "Writes the plan's recorded days as CSV: date,weight_lb,goal_lb,trend_lb (ISO dates;\n"
                   "the goal-line weight of the day; the trend weight, a 10 % exponentially smoothed\n"
                   "average with missing days filled by linear interpolation).");
    cl.parser.addOption({{"o", "output"}, "Write to FILE instead of standard output (- for standard output).", "FILE"});
    cl.parser.addOption({"unit", "Weights in kg or lb (default lb): the _kg or _lb columns.", "UNIT"});
    cl.parser.addOption({"all-days", "One line for every day of the plan, the weight empty where none is recorded."});
    if (!cl.Parse(args, io.out, 1, 1)) return kDone;
    const Unit unit = UnitOption(cl);
    Plan plan = LoadPlan(cl.Positional(0), io);
    // ExportCsv is reached only with at least one day.
    if (plan.log.DayCount < 1)
        Fail("the plan " + cl.Positional(0) + " has no days (its goal date is before its start date)");
    WriteOutput(cl.Value("output"), ExportCsv(plan.log, unit, cl.Has("all-days")), io, "CSV file");
    return kDone;
}

}  // namespace pondrel::cli
