#pragma once
#include <array>
#include <optional>
#include <string>

#include "log/std_table.h"
#include "log/weight_log.h"

namespace pondrel {

// ---- Profile figures -------------------------------------------------------

// The weight of the last plan day (DayCount down to 1) that has one.
std::optional<double> LastRecordedWeight(const WeightLog& log);

// A weight as the analysis uses it: nearest whole pound, halves to even.
double WholePounds(double weight);

// 12 x feet + inches.
int HeightInInches(int heightFeet, int heightInches);

// 697.5 x weight / height^2 in single precision; 0 for a zero height,
// which has no meaningful index.
float MassIndex(double weight, int heightInches);

// "5 ft 6 in": feet and inches without the leading blank.
std::string HeightText(int heightFeet, int heightInches);

// Where a weight lies against the standard range.
struct RangeResult {
    bool within = true;
    int distance = 0;  // pounds outside the range, 0 when within
    std::string word;  // "below", "above" or "" when within
};
RangeResult CompareWithRange(double weight, WeightRange range);

// "are within this range." / "are 1 pound below this range." / "are 5 pounds above this range."
std::string RangeVerdict(const RangeResult& result);

// ---- Calorie figures ---------------------------------------------------------
// Energy in hundreds of calories per day; one pound of body weight is 35 of them.

struct CalorieBase {
    double A = 0;  // base
    double B = 0;  // per pound
};
// Female (0): 7.25 + 0.13 per pound; male (1): 8.84 + 0.16 per pound.
CalorieBase CalorieBaseOf(int sex);

// (A + B x) less 5 per cent per ten years above 25 (more below), double precision.
double MaintenanceHundreds(int sex, int age, double weight);

// Whole tens of calories, cut off: 10 x floor(10 x hundreds).
int CaloriesOf(double hundreds);

// Calories per day that keep a weight.
int MaintenanceCalories(int sex, int age, double weight);

// One row of the table of steady rates: rate k / 2 pounds per week.
struct CalorieRow {
    int k = 0;
    double rate = 0;      // pounds per week
    double days = 0;      // whole days to the goal
    double hundreds = 0;  // constant daily intake, hundreds of calories
    int calories = 0;     // per day, whole tens
    double weeks = 0;     // one decimal, cut off
};

// The intake that brings the weight from W to G in the row's days when each
// day changes the weight by (intake - maintenance of the present weight) / 35.
// Requires W != G.
CalorieRow GoalRateRow(int sex, int age, double W, double G, int k);
std::array<CalorieRow, 4> CalorieTable(int sex, int age, double W, double G);

}  // namespace pondrel
