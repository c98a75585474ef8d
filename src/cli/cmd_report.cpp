// pondrel-cli report: the results boxes, the analysis and the trend figures.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <ostream>

#include "analysis/analysis_sheet.h"
#include "cli/commands.h"
#include "cli/export_csv.h"
#include "log/message_text.h"
#include "log/number_format.h"
#include "plots/plot_data.h"
#include "cli/trend.h"

namespace pondrel::cli {

namespace {

// Gathers the results boxes, the analysis and the trend of a plan and writes them as text or as
// one JSON object. CmdReport computes them all from the same log before it chooses the form, so
// both forms rest on the same values. Results and AnalysisLines turn texts laid out for a box or a
// page into plain lines. The last recorded weight decides how much there is: without one the text
// stops after the plan line and this message, and the JSON gives this message as the reason for
// its nulls.
constexpr const char* kNoWeights = "No weight values found.";

// Strips blanks only; tabs and line ends stay. A text of nothing but blanks is caught first,
// because substr would throw when started at npos. For "  ab " the start is 2 and the length 3 - 2
// + 1 = 2.
std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The results box as lines of text: the texts of one row side by side, a
// caption ("Goal Rate:") with the row under it, and the sentence the box
// writes over several rows as one line.
std::vector<std::string> BoxLines(const std::vector<BoxText>& texts) {
    struct Row {
        std::string text;
        bool fragment = false;  // one left-aligned piece of a sentence
        bool caption = false;   // one centred text ending in ':'
    };
    std::vector<Row> rows;
    double lastRow = -1;
    for (const BoxText& t : texts) {
        const std::string text = Trimmed(t.text);
        // A new row starts wherever the row number changes, so the texts must arrive grouped by
        // row; a number that came back later would start a second row.
        if (rows.empty() || t.row != lastRow) {
            rows.push_back({text, t.align == BoxText::Left && t.column == 63,
                            t.align == BoxText::Centre && !text.empty() && text.back() == ':'});
        } else {
            // The blank is left out while the row is still empty, so an empty first piece does not
            // indent the line.
            rows.back().text += (rows.back().text.empty() ? "" : " ") + text;
            // Both marks describe a text that stands alone on its row, so a second piece takes
            // them away.
            rows.back().fragment = rows.back().caption = false;
        }
        lastRow = t.row;
    }
    std::vector<std::string> lines;
    bool joinNext = false, inSentence = false;
    for (const Row& r : rows) {
        // Both flags are false for the first row, so lines.back() is never asked of an empty list.
        // A caption "Goal Rate:" draws the following row onto its line, and neighbouring fragments
        // run together until a row that is not one.
        if (joinNext || (r.fragment && inSentence)) {
            lines.back() += " " + r.text;
        } else {
            lines.push_back(r.text);
        }
        joinNext = r.caption;
        inSentence = r.fragment;
    }
    return lines;
}

// Gives an empty list when the data pass fails. The calls depend on their order: the pass fills
// data, ScaleAndTrend works on it, and ResultsTexts reads the outcome.
std::vector<std::string> Results(WeightLog& log, const StdTableData& table, PlotKind kind) {
    PlotData data;
    if (!RunDataPass(log, kind, data)) return {};
    ScaleAndTrend(log, data);
    return BoxLines(ResultsTexts(log, table, data));
}

// The analysis as its printout has it, without the page's margins and the
// title and file lines.
std::vector<std::string> AnalysisLines(AnalysisSheet& sheet) {
    std::vector<std::string> lines = AnalysisPrintout(sheet);
    std::vector<std::string> body;
    bool begun = false;
    int titleLines = 2;
    for (const std::string& line : lines) {
        // Empty lines at the top are not counted as title lines.
        if (!begun && line.empty()) continue;
        begun = true;
        // Counts down from 2, so the first line with text and the one right after it are dropped,
        // whatever they hold.
        if (titleLines > 0) {
            --titleLines;
            continue;
        }
        std::string t = line;
        // At most 23 blanks are taken off, so deeper indents keep their shape: 27 blanks leave 4,
        // while a line with only 5 loses just those. A line without text is cleared by this cut
        // and the loop that strips trailing blanks.
        const std::size_t margin = std::min<std::size_t>(
            23, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
        t.erase(0, margin);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        body.push_back(t);
    }
    while (!body.empty() && body.front().empty()) body.erase(body.begin());
    while (!body.empty() && body.back().empty()) body.pop_back();
    return body;
}

QJsonArray Strings(const std::vector<std::string>& lines) {
    QJsonArray a;
    for (const auto& l : lines) a.append(QString::fromStdString(l));
    return a;
}

// A single-precision figure as the window shows it (its rounding rule is
// the one the panel and the printout use), as a JSON number.
double AsShown(float v) {
    // Formatting first and reading the text back makes the JSON number agree with the text form: a
    // figure of 27.04 is given with one decimal, not with the long tail of a float turned into a
    // double.
    const std::string t = Trimmed(FormatPictureSingle(v, "###.0"));
    double d = 0;
    // from_chars does not skip leading blanks, hence the trimming, and expects a decimal point in
    // any locale. If the text cannot be read, d keeps its 0.
    std::from_chars(t.data(), t.data() + t.size(), d);
    return d;
}

std::string Pounds(double lb) { return Decimal(lb, 2) + " lb"; }

}  // namespace

// Long because it writes the report's sections in order, as text or as
// JSON; few branches each.
int CmdReport(const QStringList& args, CliIo& io) {
    CommandLine cl("report", "PLAN.wyw [--json]",
                   "The weight results and goal results (the sentences of the results boxes, the cursor\n"
                   "on the last recorded day), the analysis (profile, mass index, standard range,\n"
                   "calories and the four-rate table) and the trend figures, as text or JSON.");
    cl.parser.addOption({"json", "Write JSON instead of text."});
    AddTableOption(cl);
    if (!cl.Parse(args, io.out, 1, 1)) return kDone;
    const StdTableData table = LoadTable(cl.Value("table"));
    Plan plan = LoadPlan(cl.Positional(0), io);
    // A reference and not a copy: Results takes the log as non-const, so its passes work on the
    // plan's own log, which the later steps then read.
    WeightLog& log = plan.log;
    if (log.DayCount < 1)
        Fail("the plan " + cl.Positional(0) + " has no days (its goal date is before its start date)");

    const std::vector<std::string> weightResults = Results(log, table, PlotKind::Weight);
    const std::vector<std::string> goalResults = Results(log, table, PlotKind::Goal);
    const auto last = LastRecordedWeight(log);
    std::optional<AnalysisSheet> sheet;
    std::vector<std::string> analysis;
    if (last) {
        // Computed for the last recorded weight in whole pounds. Without one, sheet and analysis
        // stay empty, and they are used below only where last has been tested.
        sheet = ComputeAnalysisSheet(log, table, WholePounds(*last), plan.title);
        analysis = AnalysisLines(*sheet);
    }
    const TrendFigures trend = ComputeTrendFigures(log);
    int recorded = 0;
    // Days run from 1 to DayCount inclusive, and a weight of 0 marks a day without a record; each
    // comparison adds 0 or 1.
    for (int d = 1; d <= log.DayCount; ++d) recorded += log.Weights[static_cast<std::size_t>(d)] != 0;

    if (cl.Has("json")) {
        // The same keys whatever the data: a figure that cannot be given is
        // null, and the reason of its section says why.
        const QJsonValue none(QJsonValue::Null);
        // Gives null when the figures are present and the reason only when they are missing.
        auto reasonOr = [&](bool present, const char* why) { return present ? none : QJsonValue(why); };
        QJsonObject planObj{{"file", QString::fromStdString(plan.title)},
                            {"start", QString::fromStdString(IsoDate(log.StartDayNumber))},
                            {"goal", QString::fromStdString(IsoDate(log.GoalDayNumber))},
                            {"start_weight_lb", log.StartWeight},
                            {"goal_weight_lb", log.GoalWeight},
                            {"days", log.DayCount},
                            {"recorded_days", recorded}};
        QJsonObject root{{"plan", planObj}, {"reason", reasonOr(last.has_value(), kNoWeights)}};
        root["weight_results"] = last ? QJsonValue(Strings(weightResults)) : none;
        root["goal_results"] = last ? QJsonValue(Strings(goalResults)) : none;

        QJsonObject a{{"sex", none},
                      {"age", none},
                      {"height", none},
                      {"build", none},
                      {"weight_lb", none},
                      {"mass_index", none},
                      {"goal_weight_lb", none},
                      {"goal_mass_index", none},
                      {"standard_range_lb", none},
                      {"range_verdict", none},
                      {"maintenance_calories", none},
                      {"goal_maintenance_calories", none},
                      {"rates", none},
                      {"lines", none},
                      {"reason", reasonOr(last.has_value(), kNoWeights)}};
        if (last) {
            const AnalysisSheet& s = *sheet;
            QJsonArray rates;
            // Without the table no row is added, and rates becomes an empty array where a plan
            // without weights has null.
            for (const CalorieRow& r : s.rows)
                if (s.tablePresent)
                    rates.append(QJsonObject{
                        {"calories_per_day", r.calories}, {"rate_lb_per_week", r.rate}, {"weeks", r.weeks}});
            a["sex"] = QString::fromStdString(SexName(s.sex));
            a["age"] = s.age;
            a["height"] = QString::fromStdString(HeightText(s.heightFeet, s.heightInches));
            a["build"] = QString::fromStdString(BuildName(s.build));
            a["weight_lb"] = s.W;
            a["mass_index"] = AsShown(s.massW);
            a["goal_weight_lb"] = s.G;
            a["goal_mass_index"] = AsShown(s.massG);
            a["standard_range_lb"] = QJsonObject{{"low", s.range.low}, {"high", s.range.high}};
            a["range_verdict"] = QString::fromStdString(RangeVerdict(s.rangeW));
            a["maintenance_calories"] = s.maintainW;
            a["goal_maintenance_calories"] = s.maintainG;
            a["rates"] = rates;  // empty when the weight is the goal weight: no rate leads anywhere
            a["lines"] = Strings(analysis);
        }
        root["analysis"] = a;

        QJsonObject t{{"trend_weight_lb", none},
                      {"date", none},
                      {"rate_lb_per_week", none},
                      {"values_used", none},
                      {"goal_weight_reached", none},
                      {"goal_weight_not_reached", none},
                      {"reason", reasonOr(last.has_value(), kNoWeights)}};
        if (last) {
            // Rounded to two decimals by way of hundredths: 172.3456 becomes 17234.56, then 17235,
            // then 172.35. The rate below is treated alike.
            t["trend_weight_lb"] = std::round(trend.weight * 100) / 100;
            // lastDay counts from 1, so day 1 is the start date itself; hence the - 1.
            t["date"] = QString::fromStdString(IsoDate(log.StartDayNumber + trend.lastDay - 1));
            t["rate_lb_per_week"] = std::round(trend.ratePerWeek * 100) / 100;
            t["values_used"] = trend.valuesUsed;
            // One of the two keys is filled, with the date or with the reason, and the other stays
            // null.
            if (trend.reaches) t["goal_weight_reached"] = QString::fromStdString(IsoDate(trend.reachDayNumber));
            else t["goal_weight_not_reached"] = QString::fromStdString(trend.whyNot);
        }
        root["trend"] = t;
        io.out << QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
        return kDone;
    }

    std::ostream& o = io.out;
    o << "PLAN " << Escaped(plan.title) << ": " << log.DayCount << " days from " << IsoDate(log.StartDayNumber)
      << " at " << Pounds(log.StartWeight) << " to " << IsoDate(log.GoalDayNumber) << " at " << Pounds(log.GoalWeight)
      << "; " << recorded << (recorded == 1 ? " day" : " days") << " recorded\n";
    // A plan without weights is no error: the plan line and the message are written, and the
    // command still ends with kDone.
    if (!last) {
        o << "\n" << kNoWeights << "\n";
        return kDone;
    }
    // The list holds pointers, so the two vectors are not copied for the loop.
    for (const auto* section : {&weightResults, &goalResults}) {
        o << "\n";
        for (const auto& line : *section) o << line << "\n";
    }
    o << "\nANALYSIS\n";
    for (const auto& line : analysis) o << line << "\n";
    o << "\nTREND\n";
    o << "Trend weight: " << Pounds(trend.weight) << " on " << IsoDate(log.StartDayNumber + trend.lastDay - 1) << "\n";
    o << "Trend rate: " << Decimal(trend.ratePerWeek, 2) << " lb per week (least-squares slope of the last "
      << trend.valuesUsed << " trend values)\n";
    // The same choice as in the JSON: reachDayNumber is used only when reaches is true, whyNot
    // only when it is false.
    if (trend.reaches)
        o << "Goal weight of " << Pounds(log.GoalWeight) << " reached at that rate on " << IsoDate(trend.reachDayNumber)
          << "\n";
    else o << "Goal weight of " << Pounds(log.GoalWeight) << " not reached at that rate: " << trend.whyNot << "\n";
    return kDone;
}

}  // namespace pondrel::cli
