// pondrel-cli new: a plan made with the checks of the file information panel.
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <ostream>

#include "cli/commands.h"
#include "cli/export_csv.h"
#include "panels/file_info_rules.h"
#include "log/message_text.h"

namespace pondrel::cli {

namespace {

// Makes a plan file from command-line options under the rules of the file information panel.
// CmdNew fills a fresh WeightLog, computes the plan's span, tests the goal date and then the
// weekly change, reindexes the weights and saves at the end, so a refusal on the way writes
// nothing. The unit must be known before the weights are read, and the sex before the height is
// checked. The helpers turn option texts into stored values or end in BadUsage; DateOption takes
// only dates that exist, so 2024-02-30 is refused.
QDate DateOption(const CommandLine& cl, const QString& option) {
    const QDate d = QDate::fromString(cl.parser.value(option), Qt::ISODate);
    if (!d.isValid())
        BadUsage("--" + option.toStdString() + " takes a date as yyyy-mm-dd, e.g. 2024-03-15, not " +
                 Quoted(cl.Value(option)));
    return d;
}

// The result is in pounds whichever unit was typed. The range is tested after the conversion, so
// one pair of limits serves both units: 450 kg is about 992 lb and passes, 500 kg is about 1102 lb
// and is refused.
double WeightOption(const CommandLine& cl, const QString& option, Unit unit) {
    const auto v = ParseNumber(cl.Value(option), false);
    if (!v) BadUsage("--" + option.toStdString() + " takes a number, not " + Quoted(cl.Value(option)));
    const double lb = ToStoredPounds(*v, unit);
    if (lb < 1 || lb > 999)
        BadUsage("--" + option.toStdString() + " " + cl.Value(option) + " " + UnitName(unit) +
                 " is outside 1 to 999 lb");
    return lb;
}

// "5ft6in", "5ft", "5'6\"", "66in", "168cm": total inches, or -1.
int HeightInches(const QString& text) {
    const QString t = text.trimmed().toLower();
    // Feet must be whole. The inches may be left out, or stand without their mark, so 5ft, 5'6 and
    // 5ft 6 match as well as 5ft6in.
    static const QRegularExpression feet(R"(^(\d+)\s*(?:ft|')\s*(?:(\d+)\s*(?:in|")?)?$)");
    static const QRegularExpression inches(R"(^(\d+(?:\.\d+)?)\s*(?:in|")$)");
    static const QRegularExpression cm(R"(^(\d+(?:\.\d+)?)\s*cm$)");
    if (const auto m = feet.match(t); m.hasMatch()) {
        const int in = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        // After feet, inches run from 0 to 11: 5ft12in is refused and not read as 6ft, while
        // 5ft6in gives 12 * 5 + 6 = 66.
        if (in > 11) return -1;
        return 12 * m.captured(1).toInt() + in;
    }
    if (const auto m = inches.match(t); m.hasMatch()) return static_cast<int>(std::lround(m.captured(1).toDouble()));
    // Rounded to the nearest whole inch, as above: 168 / 2.54 is 66.14 and gives 66.
    if (const auto m = cm.match(t); m.hasMatch()) return static_cast<int>(std::lround(m.captured(1).toDouble() / 2.54));
    // A bare number such as 66 ends here too, because each pattern asks for a unit.
    return -1;
}

// A check's message box as one sentence.
std::string MessageText(const CheckMessage& message) {
    std::string out;
    for (const CellText& line : message.lines) {
        std::string t = line.text;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        // No blank goes before the first text, and the trailing blanks of each line are gone by
        // now, so two pieces of text are joined by a single blank.
        if (!out.empty()) out += ' ';
        out += t;
    }
    return out;
}

// The value of a field's scroll bar must lie in its range, as in the panel.
void InRange(const WeightLog& log, const StdTableData& table, int field, int value, const std::string& what) {
    // The limits are worked out from the log as it stands, so a field that they depend on must be
    // set before the call.
    const ScrollSetup s = FieldScroll(log, table, field);
    if (value < s.minimum || value > s.maximum)
        BadUsage(what + " must lie between " + std::to_string(s.minimum) + " and " + std::to_string(s.maximum));
}

// The weight comes in pounds whichever unit is shown: 150 lb is 68.04 kg, given to one decimal
// place.
std::string Weight(double lb, Unit unit) {
    return unit == Unit::Kg ? Decimal(lb * kKgPerLb, 1) + " kg" : Decimal(lb, 2) + " lb";
}

}  // namespace

// Long because it is the list of options of `new`, each read and checked
// in turn; few branches each.
int CmdNew(const QStringList& args, CliIo& io) {
    CommandLine cl("new", "PLAN.wyw --start DATE --start-weight W --goal DATE --goal-weight W [options]",
                   "Makes a new plan. The plan must be at least one day and less than five years long\n"
                   "and ask for at most two pounds of change per week; otherwise the messages of the\n"
                   "file information panel are shown with the suggested goal weight, and nothing is written.");
    cl.parser.addOptions({
        {"start", "Start date, yyyy-mm-dd.", "DATE"},
        {"start-weight", "Weight on the start date.", "W"},
        {"goal", "Goal date, yyyy-mm-dd.", "DATE"},
        {"goal-weight", "Weight aimed at on the goal date.", "W"},
        {"sex", "female or male (default female).", "SEX"},
        {"age", "Age in years, 10 to 99 (default 30).", "N"},
        {"height", "Height: 5ft6in, 66in or 168cm (default 5ft6in).", "H"},
        {"build", "small, medium or large (default medium).", "BUILD"},
        {"unit", "The weights given are in kg or lb (default lb).", "UNIT"},
        {"force", "Replace PLAN.wyw when it exists."},
    });
    AddTableOption(cl);
    if (!cl.Parse(args, io.out, 1, 1)) return kDone;
    // The options are tried in this order, and the first one missing is the one named.
    for (const char* required : {"start", "start-weight", "goal", "goal-weight"})
        if (!cl.Has(required)) BadUsage(std::string("--") + required + " is required; see pondrel-cli new --help");
    const std::string path = cl.Positional(0);
    const Unit unit = UnitOption(cl);
    const StdTableData table = LoadTable(cl.Value("table"));

    // Sex, age, height and build keep the values set here when their options are absent.
    WeightLog log = NewWeightLog(io.today.month(), io.today.day(), io.today.year());
    const QDate start = DateOption(cl, "start"), goal = DateOption(cl, "goal");
    log.StartMonth = start.month();
    log.StartDay = start.day();
    log.StartYear = start.year();
    log.GoalMonth = goal.month();
    log.GoalDay = goal.day();
    log.GoalYear = goal.year();
    // Both dates are already in the log at this point, because FieldScroll is given the log to
    // find the limits.
    InRange(log, table, FieldStartYear, start.year(), "the year of --start");
    InRange(log, table, FieldGoalYear, goal.year(), "the year of --goal");
    log.StartWeight = WeightOption(cl, "start-weight", unit);
    log.GoalWeight = WeightOption(cl, "goal-weight", unit);

    // Must come before the height, whose range is looked up for the sex now in the log.
    if (cl.Has("sex")) {
        const std::string s = cl.Value("sex");
        if (s == "female") log.Sex = 0;
        else if (s == "male") log.Sex = 1;
        else BadUsage("--sex takes female or male, not " + Quoted(s));
    }
    if (cl.Has("age")) {
        bool ok = false;
        // toInt clears ok for text that is not a whole number, such as 30.5 or an empty value,
        // where the returned 0 alone would say nothing.
        const int age = cl.parser.value("age").toInt(&ok);
        if (!ok) BadUsage("--age takes a whole number of years, not " + Quoted(cl.Value("age")));
        InRange(log, table, FieldAge, age, "--age");
        // Narrowed only after the range check, so that an oversized number is refused instead of
        // being cut to 16 bits.
        log.Age = static_cast<std::int16_t>(age);
    }
    if (cl.Has("height")) {
        const int inches = HeightInches(cl.parser.value("height"));
        if (inches < 0) BadUsage("--height takes 5ft6in, 66in or 168cm, not " + Quoted(cl.Value("height")));
        InRange(log, table, FieldHeight, inches, "--height in inches (for this sex)");
        // 66 inches become 5 feet and 6 inches; the remainder keeps the inches within 0 to 11.
        log.HeightFeet = static_cast<std::int16_t>(inches / 12);
        log.HeightInches = static_cast<std::int16_t>(inches % 12);
    }
    if (cl.Has("build")) {
        const std::string b = cl.Value("build");
        if (b == "small") log.Build = 0;
        else if (b == "medium") log.Build = 1;
        else if (b == "large") log.Build = 2;
        else BadUsage("--build takes small, medium or large, not " + Quoted(b));
    }
    // Days count from 1 in Weights, so the start weight is also the recorded weight of the first
    // day.
    log.Weights[1] = log.StartWeight;

    // The checks that guard the panel's OK, in the same order.
    log.ComputePlanSpan();
    const double span = PlanSpanDays(log);
    if (!GoalDatePasses(span))
        Fail(MessageText(GoalDateMessage(span)) +
             "\ngive a --goal date after --start and less than five years after it.");
    // Comes after the goal date check, so the span over which the change is spread is already
    // known to be acceptable.
    if (!WeeklyChangePasses(log.StartWeight, log.GoalWeight, span)) {
        double suggested = SuggestedGoalWeight(log.StartWeight, log.GoalWeight, span);
        std::string shown = Weight(suggested, unit);
        if (unit == Unit::Kg) {
            // A tenth of a kilogram, on the start weight's side, still passes.
            const double kg = suggested * kKgPerLb;
            // Rounding to the nearest tenth could land beyond the limit. When losing, a suggestion
            // of 191 lb is 86.64 kg; it goes up to 86.7, where plain rounding would give 86.6, a
            // larger loss than allowed. When gaining, it goes down instead.
            const double toward = suggested > log.StartWeight ? std::floor(kg * 10) / 10 : std::ceil(kg * 10) / 10;
            shown = Decimal(toward, 1) + " kg";
        }
        Fail(MessageText(WeeklyChangeMessage()) + "\nsuggested goal weight: " + shown +
             " (give it with --goal-weight), or a later --goal date.");
    }
    // A default PlanDays stands in for the earlier plan, since a new one has no former days to
    // move weights from.
    const PlanDays before{};
    ReindexWeights(before, PlanDays{log.StartDayNumber, log.GoalDayNumber, log.DayCount}, false, log.Weights);

    // A link to a file not yet made is an existing name too.
    const QFileInfo existing(QString::fromStdString(path));
    // exists() follows a link and is false when the target is missing, hence the second test.
    // Standard output, "-", needs no --force.
    if (path != "-" && (existing.exists() || existing.isSymLink()) && !cl.Has("force"))
        Fail(path + " exists; give --force to replace it");
    SavePlan(path, log, io);
    // With "-" the plan itself goes to standard output, and this line would get mixed into it.
    if (path != "-")
        io.out << Escaped(path) << ": " << log.DayCount << " days from " << IsoDate(log.StartDayNumber) << " at "
               << Weight(log.StartWeight, unit) << " to " << IsoDate(log.GoalDayNumber) << " at "
               << Weight(log.GoalWeight, unit) << "\n";
    return kDone;
}

}  // namespace pondrel::cli
