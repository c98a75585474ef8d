/*
 * Holds the rules behind the file information controls, free of widgets: which labels belong to a
 * field, what range and value the scroll bar takes, and how a changed value is stored. FieldScroll
 * and StoreFieldValue form a pair, one reading a field as a whole number and the other writing it
 * back, so their units must agree. The plan checks work on a span taken from the log's day
 * numbers, which must be computed beforehand. ReindexWeights moves the daily weights to their
 * slots in the changed plan.
 */
#include "panels/file_info_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "log/number_format.h"

namespace pondrel {

namespace {

// Indexed by label, in the same order as the texts and names below. The label gets the width of
// its sample, so a longer value needs a longer sample.
constexpr std::array<LabelSpot, kFileInfoLabelCount> kSpots{{
    {37, 7, "May"},      // start month
    {41, 7, "00"},       // start day
    {44, 7, "0000"},     // start year
    {40, 8, "000"},      // start weight
    {37, 10, "May"},     // goal month
    {41, 10, "00"},      // goal day
    {44, 10, "0000"},    // goal year
    {40, 11, "000"},     // goal weight
    {37, 13, "Female"},  // sex
    {37, 14, "00"},      // age
    {38, 15, "00"},      // feet
    {43, 15, "00"},      // inches
    {39, 16, "Medium"},  // build
}};

// Dates and weights are doubles in the log; rounding to the nearest keeps a value just under 3
// from becoming 2, as a plain cast would make it.
int ToInt(double value) { return static_cast<int>(std::lround(value)); }

int TotalInches(const WeightLog& log) { return 12 * log.HeightFeet + log.HeightInches; }

// Rounding the feet down keeps the inches within 0 to 11: 77 gives 6 ft and 77 - 72 = 5 in.
void SetHeight(WeightLog& log, int totalInches) {
    const int feet = static_cast<int>(std::floor(totalInches / 12.0));
    log.HeightFeet = static_cast<std::int16_t>(feet);
    log.HeightInches = static_cast<std::int16_t>(totalInches - 12 * feet);
}

// A month change pulls the day back to the new month's last day.
bool PullDay(double month, double& day, double year, const StdTableData& table) {
    // Going from 31 January to February 1996, the last day is 29, so the day becomes 29. The true
    // result tells the caller to refresh the day label as well.
    const int last = table.DaysInMonth(ToInt(month), ToInt(year));
    if (day > last) {
        day = last;
        return true;
    }
    return false;
}

}  // namespace

const LabelSpot& FileInfoLabelSpot(int labelIndex) {
    if (labelIndex < 0 || labelIndex >= kFileInfoLabelCount) return kSpots[0];
    return kSpots[static_cast<std::size_t>(labelIndex)];
}

// Labels 0 to 9 match fields 1 to 10 one for one; the height then takes two labels, which ends the
// fixed offset. LabelsOfField is the inverse and has to change together with this.
int FieldOfLabel(int labelIndex) {
    if (labelIndex >= 0 && labelIndex <= 9) return labelIndex + 1;
    if (labelIndex == 10 || labelIndex == 11) return FieldHeight;
    if (labelIndex == 12) return FieldBuild;
    return 0;
}

std::vector<int> LabelsOfField(int field) {
    if (field >= FieldStartMonth && field <= FieldAge) return {field - 1};
    if (field == FieldHeight) return {10, 11};
    if (field == FieldBuild) return {12};
    return {};
}

// Stepping by one relies on consecutive field numbers from FieldStartMonth to FieldBuild. The walk
// wraps around at both ends.
int NextField(int field) { return field >= FieldBuild ? FieldStartMonth : field + 1; }
int PreviousField(int field) { return field <= FieldStartMonth ? FieldBuild : field - 1; }

// The result 0 means no move, which works because 0 is not a field number. Enter goes forward
// only.
int FieldAfterKey(int field, int keyCode, bool shift) {
    if (keyCode == kKeyTab && shift) return PreviousField(field);
    if ((keyCode == kKeyEnter || keyCode == kKeyTab) && !shift) return NextField(field);
    return 0;
}

std::string FileInfoLabelText(const WeightLog& log, const StdTableData& table, int labelIndex) {
    switch (labelIndex) {
        case 0: return table.Month(ToInt(log.StartMonth));
        case 1: return FormatPicture(log.StartDay, "##");
        case 2: return FormatPicture(log.StartYear, "####");
        case 3: return FormatPicture(log.StartWeight, "##0");
        case 4: return table.Month(ToInt(log.GoalMonth));
        case 5: return FormatPicture(log.GoalDay, "##");
        case 6: return FormatPicture(log.GoalYear, "####");
        case 7: return FormatPicture(log.GoalWeight, "##0");
        case 8: return SexName(log.Sex);
        case 9: return FormatPicture(log.Age, "##");
        case 10: return FormatPicture(log.HeightFeet, "#");
        case 11: return FormatPicture(log.HeightInches, "#0");
        case 12: return BuildName(log.Build);
        default: return {};
    }
}

std::string FileInfoLabelName(int labelIndex) {
    static const char* const kNames[kFileInfoLabelCount] = {
        "Start month", "Start day", "Start year", "Start weight", "Goal month",    "Goal day", "Goal year",
        "Goal weight", "Sex",       "Age",        "Height feet",  "Height inches", "Build"};
    if (labelIndex < 0 || labelIndex >= kFileInfoLabelCount) return {};
    return kNames[labelIndex];
}

std::string FileInfoFieldName(int field) {
    if (field == FieldHeight) return "Height";
    const std::vector<int> labels = LabelsOfField(field);
    return labels.empty() ? std::string() : FileInfoLabelName(labels.front());
}

std::string FileInfoFieldValue(const WeightLog& log, const StdTableData& table, int field) {
    if (field == FieldHeight) return NumTextTrim(log.HeightFeet) + " ft" + NumText(log.HeightInches) + " in";
    const std::vector<int> labels = LabelsOfField(field);
    if (labels.empty()) return {};
    std::string text = FileInfoLabelText(log, table, labels.front());
    // Leading blanks from the number pictures are dropped. For a text of blanks alone,
    // find_first_not_of gives npos and erase empties the string.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// Each set reads minimum, maximum, small step, large step, value. A day's maximum follows the
// month and year in the log, 29 for February 1996, so the set-up must be taken afresh whenever the
// day field is entered.
ScrollSetup FieldScroll(const WeightLog& log, const StdTableData& table, int field) {
    switch (field) {
        case FieldStartMonth: return {1, 12, 1, 1, ToInt(log.StartMonth)};
        case FieldStartDay:
            return {1, table.DaysInMonth(ToInt(log.StartMonth), ToInt(log.StartYear)), 1, 5, ToInt(log.StartDay)};
        case FieldStartYear: return {1950, 2200, 1, 10, ToInt(log.StartYear)};
        case FieldStartWeight: return {0, 999, 1, 10, ToInt(RoundHalfEven(log.StartWeight))};
        case FieldGoalMonth: return {1, 12, 1, 1, ToInt(log.GoalMonth)};
        case FieldGoalDay:
            return {1, table.DaysInMonth(ToInt(log.GoalMonth), ToInt(log.GoalYear)), 1, 5, ToInt(log.GoalDay)};
        case FieldGoalYear: return {1950, 2200, 1, 10, ToInt(log.GoalYear)};
        case FieldGoalWeight: return {0, 999, 1, 10, ToInt(RoundHalfEven(log.GoalWeight))};
        case FieldSex: return {0, 1, 1, 1, log.Sex};
        case FieldAge: return {10, 99, 1, 10, log.Age};
        // Height is a single number of inches here. For sex 1 the range 60 to 80 is 5 ft 0 in to 6
        // ft 8 in; otherwise 54 to 76 is 4 ft 6 in to 6 ft 4 in.
        case FieldHeight:
            return log.Sex == 1 ? ScrollSetup{60, 80, 1, 1, TotalInches(log)}
                                : ScrollSetup{54, 76, 1, 1, TotalInches(log)};
        case FieldBuild: return {0, 2, 1, 1, log.Build};
        default: return {};
    }
}

// Turns 5 ft 14 in into 6 ft 2 in without changing the total. The result is true only when the
// stored pair changed, so the caller knows whether to refresh its labels.
bool NormaliseHeight(WeightLog& log) {
    const int feet = log.HeightFeet, inches = log.HeightInches;
    SetHeight(log, TotalInches(log));
    return feet != log.HeightFeet || inches != log.HeightInches;
}

// Returns the indexes of the labels whose text may have changed, none for an unknown field. The
// value is not checked against a range here; it is expected to come from a scroll bar set up by
// FieldScroll.
std::vector<int> StoreFieldValue(WeightLog& log, const StdTableData& table, int field, int value) {
    const double v = value;
    switch (field) {
        case FieldStartMonth:
            log.StartMonth = v;
            if (PullDay(log.StartMonth, log.StartDay, log.StartYear, table)) return {0, 1};
            return {0};
        case FieldStartDay: log.StartDay = v; return {1};
        case FieldStartYear: log.StartYear = v; return {2};
        case FieldStartWeight:
            log.StartWeight = v;
            // Slot 1 holds the weight of the first plan day, so it is written together with the
            // start weight.
            log.Weights[1] = log.StartWeight;
            return {3};
        case FieldGoalMonth:
            log.GoalMonth = v;
            if (PullDay(log.GoalMonth, log.GoalDay, log.GoalYear, table)) return {4, 5};
            return {4};
        case FieldGoalDay: log.GoalDay = v; return {5};
        case FieldGoalYear: log.GoalYear = v; return {6};
        case FieldGoalWeight: log.GoalWeight = v; return {7};
        case FieldSex: {
            log.Sex = static_cast<std::int16_t>(value);
            bool pulled = false;
            // Brings the height into the range FieldScroll uses for the new sex: 6 ft 7 in becomes
            // 6 ft 4 in (76) for sex 0, and 4 ft 9 in becomes 5 ft 0 in (60) for sex 1. Otherwise
            // the height bar would be set up with a value outside its limits.
            if (log.Sex == 0 && log.HeightFeet == 6 && log.HeightInches > 4) {
                log.HeightInches = 4;
                pulled = true;
            } else if (log.Sex == 1 && log.HeightFeet == 4) {
                log.HeightFeet = 5;
                log.HeightInches = 0;
                pulled = true;
            }
            if (pulled) return {8, 10, 11};
            return {8};
        }
        case FieldAge: log.Age = static_cast<std::int16_t>(value); return {9};
        case FieldHeight: SetHeight(log, value); return {10, 11};
        case FieldBuild: log.Build = static_cast<std::int16_t>(value); return {12};
        default: return {};
    }
}

std::vector<CellText> FileInfoCaptions(int code) {
    const int heading = 14, caption = 11;
    std::vector<CellText> t;
    t.push_back({code == 2 ? "CHANGE FILE INFO" : "NEW WEIGHT FILE", 40.5, 4.75, heading, CellText::Centred, true});
    t.push_back({"Start:", 40.5, 6, caption, CellText::Centred, false});
    t.push_back({"Goal:", 40.5, 9, caption, CellText::Centred, false});
    t.push_back({"Profile:", 40.5, 12, caption, CellText::Centred, false});
    const std::array<std::pair<const char*, double>, 8> rows{{{"Date", 7},
                                                              {"Weight", 8},
                                                              {"Date", 10},
                                                              {"Weight", 11},
                                                              {"Sex", 13},
                                                              {"Age", 14},
                                                              {"Height", 15},
                                                              {"Build", 16}}};
    for (const auto& [text, row] : rows) t.push_back({text, 31, row, caption, CellText::At, false});
    t.push_back({"ft", 40.5, 15, caption, CellText::At, false});
    t.push_back({"in", 45.5, 15, caption, CellText::At, false});
    t.push_back({"Change:", 40.5, 17.5, heading, CellText::Centred, false});
    // The commas stand at column 43, between the day at 41 and the year at 44 in kSpots. Captions
    // and spots share their rows, so a label moved there needs its caption moved here.
    t.push_back({",", 43, 7, 15, CellText::At, false});
    t.push_back({",", 43, 10, 15, CellText::At, false});
    return t;
}

// The start day itself is not counted: a goal on the day after the start gives 1.
double PlanSpanDays(const WeightLog& log) { return log.GoalDayNumber - log.StartDayNumber; }

// Whole spans from 1 to 1844 days pass, so a goal on the start day is refused.
bool GoalDatePasses(double span) { return span > 0 && span < 1845; }

// Over 30 days a change of 8 gives 56 <= 60 and passes, while 9 gives 63 and fails. Exactly 2 in 7
// days is still allowed.
bool WeeklyChangePasses(double startWeight, double goalWeight, double span) {
    // |change| / (span / 7) <= 2, kept free of the inexact division by 7.
    return std::fabs(goalWeight - startWeight) * 7.0 <= 2.0 * span;
}

// Takes the largest whole change within the limit. Rounding down matters: 30 days allow 8.57, and
// a suggestion of 9 would itself be refused. For a goal that failed the check, the result lies
// between the start weight and that goal, or on the start weight when not even one whole pound
// fits.
double SuggestedGoalWeight(double startWeight, double goalWeight, double span) {
    const double m = std::floor(2.0 * span / 7.0);
    if (goalWeight > startWeight) return startWeight + m;
    if (goalWeight < startWeight) return startWeight - m;
    return goalWeight;
}

// Meant for a span that GoalDatePasses refused, as any positive span gets the text about five
// years.
CheckMessage GoalDateMessage(double span) {
    CheckMessage msg{{19, 9, 55, 6, 14, 4}, {}};
    const int blue = 1;
    if (span <= 0) {
        msg.lines = {{"Goal date is", 58, 7, blue},
                     {"before start ", 58, 8, blue},
                     {"date.", 58, 9, blue},
                     {"Please adjust. ", 58, 10.5, blue}};
    } else {
        msg.lines = {{"Goal date is more", 56, 7, blue},
                     {"than five years", 56, 8, blue},
                     {"after start date.", 56, 9, blue},
                     {"Please adjust. ", 56, 10.5, blue}};
    }
    return msg;
}

CheckMessage WeeklyChangeMessage() {
    const int blue = 1;
    return {{19, 10, 55, 6, 14, 4},
            {{"Weight should ", 57, 7, blue},
             {"not change by ", 57, 8, blue},
             {"more than two ", 57, 9, blue},
             {"pounds per week.", 57, 10, blue},
             {"Please adjust -", 57, 11.5, blue},
             {"suggestion shown.", 57, 12.5, blue}}};
}

void ReindexWeights(const PlanDays& before, const PlanDays& after, bool openedForChange,
                    std::array<double, kMaxPlanDays + 1>& w) {
    // Indexes stay inside the array whatever the plan lengths say, so a log
    // with inconsistent lengths cannot write past it.
    const auto lastSlot = static_cast<long>(kMaxPlanDays);
    // This access does no check of its own. The loops keep d in bounds because newL and last are
    // capped, and inside guards the source slot d + k.
    auto at = [&](long d) -> double& { return w[static_cast<std::size_t>(d)]; };
    auto inside = [&](long d) { return d >= 1 && d <= lastSlot; };
    const long L = std::lround(before.length);
    const long newL = std::min(std::lround(after.length), lastSlot);

    // Plans that share a single day already overlap. Without a common day no old weight belongs to
    // the new plan, so its slots are emptied.
    const bool overlap = after.goal >= before.start && after.start <= before.goal;
    if (!openedForChange || !overlap) {
        for (long d = 1; d <= newL; ++d) at(d) = 0;
        return;
    }
    // The number of days the start moved, negative for an earlier start. The weight of new day d
    // stood on old day d + k.
    const long k = std::lround(after.start - before.start);
    if (k <= 0) {
        // With an earlier goal, copying ends at the new plan's last day; otherwise it ends where
        // the old plan's last day now lies, L - k.
        long last = after.goal < before.goal ? newL : L - k;
        last = std::min(last, lastSlot);
        // Weights move to higher slots, so the loop runs downwards to read each slot before
        // overwriting it. With L 10, k -3 and the same goal, last is 13: slot 13 takes slot 10,
        // and so on down to slot 4 taking slot 1. Slots 1 to 3 are the added days and are emptied
        // below.
        for (long d = last; d >= 1 - k; --d) at(d) = inside(d + k) ? at(d + k) : 0;
        if (last != newL)
            for (long d = last + 1; d <= newL; ++d) at(d) = 0;
        if (k != 0)
            for (long d = 1; d <= std::min(-k, lastSlot); ++d) at(d) = 0;
    } else {
        // Weights move to lower slots, so the loop runs upwards to read each slot before
        // overwriting it. With L 10 and k 3, slot 1 takes slot 4 and slot 7 takes slot 10; from
        // slot 8 on, d + k exceeds L and the day is left empty.
        for (long d = 1; d <= newL; ++d) at(d) = (d + k <= L && inside(d + k)) ? at(d + k) : 0;
    }
}

}  // namespace pondrel
