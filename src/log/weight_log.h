#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace pondrel {

inline constexpr int kMaxPlanDays = 1850;

// The one document of the program: plan, profile and daily weights.
struct WeightLog {
    std::int16_t Sex = 0;    // 0 female, 1 male
    std::int16_t Build = 1;  // 0 small, 1 medium, 2 large
    std::int16_t HeightFeet = 5;
    std::int16_t HeightInches = 6;  // 0 to 11
    std::int16_t Age = 30;

    double StartMonth = 1, StartDay = 1, StartYear = 2000;
    double StartWeight = 150;
    double GoalMonth = 1, GoalDay = 1, GoalYear = 2001;
    double GoalWeight = 150;

    double StartDayNumber = 0, GoalDayNumber = 0;
    double DayCount = 0;  // both end days counted

    // Weights[k] = weight of plan day k (1..DayCount); 0 = none; slot 0 unused.
    std::array<double, kMaxPlanDays + 1> Weights{};
    double EntryCount = 0;

    double TodayMonth = 1, TodayDay = 1, TodayYear = 2000;

    // StartDayNumber, GoalDayNumber and DayCount from the six date fields.
    void ComputePlanSpan();

    // Goal weight of plan day d on the straight line from StartWeight
    // (d = 1) that reaches GoalWeight at d = DayCount + 1.
    double GoalLineValue(double d) const;

    bool operator==(const WeightLog&) const = default;
};

// A log with the start-up values: start today, goal one year later,
// 150 lb, female, 30 years, 5 ft 6 in, medium build.
WeightLog NewWeightLog(int todayMonth, int todayDay, int todayYear);

// Display names of the profile codes; an out-of-range code gives "".
const std::string& SexName(int sex);      // 0 "Female", 1 "Male"
const std::string& BuildName(int build);  // 0 "Small", 1 "Medium", 2 "Large"

// Which file the log belongs to and whether it needs saving.
struct DocumentState {
    std::string FileTitle = "NEW";  // name without folder and extension
    std::string FilePath;
    bool Saved = true;
};

}  // namespace pondrel
