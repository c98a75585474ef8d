/*
 * Works out the figures of the weight and calorie analysis in free functions that keep no state.
 * For calories, a base line chosen by sex is adjusted for age and then cut to whole tens. The
 * table of rates starts from the same base line, once for each of its four speeds.
 */
#include "analysis/analysis.h"

#include <algorithm>
#include <cmath>

#include "log/number_format.h"

namespace pondrel {

std::optional<double> LastRecordedWeight(const WeightLog& log) {
    // A count from a foreign file must not walk past the array.
    double last = std::floor(log.DayCount);
    last = std::clamp(last, 0.0, static_cast<double>(kMaxPlanDays));
    for (int d = static_cast<int>(last); d >= 1; --d) {
        // A stored 0 marks a day without a weight, so the search steps back past it.
        if (log.Weights[static_cast<std::size_t>(d)] != 0) return log.Weights[static_cast<std::size_t>(d)];
    }
    return std::nullopt;
}

double WholePounds(double weight) { return RoundHalfEven(weight); }

int HeightInInches(int heightFeet, int heightInches) { return 12 * heightFeet + heightInches; }

float MassIndex(double weight, int heightInches) {
    if (heightInches == 0) return 0.0f;
    const float h = static_cast<float>(heightInches);
    return 697.5f * static_cast<float>(weight) / (h * h);
}

std::string HeightText(int heightFeet, int heightInches) {
    std::string text = NumText(heightFeet) + " ft" + NumText(heightInches) + " in";
    // Only the blank that stands for a plus sign goes; a minus stays visible.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

RangeResult CompareWithRange(double weight, WeightRange range) {
    RangeResult r;
    // Both ends belong to the range: a weight equal to low or high keeps the defaults, within and
    // distance 0.
    if (weight < range.low) {
        r.within = false;
        r.distance = SaturatedInt(range.low - weight);
        r.word = "below";
    } else if (weight > range.high) {
        r.within = false;
        r.distance = SaturatedInt(weight - range.high);
        r.word = "above";
    }
    return r;
}

std::string RangeVerdict(const RangeResult& result) {
    if (result.within) return "are within this range.";
    return "are" + NumText(result.distance) + (result.distance == 1 ? " pound " : " pounds ") + result.word +
           " this range.";
}

CalorieBase CalorieBaseOf(int sex) {
    if (sex == 1) return {8.84, 0.16};
    return {7.25, 0.13};
}

double MaintenanceHundreds(int sex, int age, double weight) {
    const CalorieBase c = CalorieBaseOf(sex);
    double m = c.A + c.B * weight;
    // For sex 1, age 45 and 180 pounds, 37.64 loses 3.764 and leaves 33.876, which CaloriesOf
    // turns into 3380.
    m = m - 0.05 * m * (age - 25) / 10;
    return m;
}

int CaloriesOf(double hundreds) { return SaturatedInt(10 * std::floor(10 * hundreds)); }

int MaintenanceCalories(int sex, int age, double weight) { return CaloriesOf(MaintenanceHundreds(sex, age, weight)); }

CalorieRow GoalRateRow(int sex, int age, double W, double G, int k) {
    const CalorieBase c = CalorieBaseOf(sex);
    const float f = 1.0f - 0.05f * static_cast<float>(age - 25) / 10.0f;
    const double a2 = c.A * static_cast<double>(f);
    const double b2 = c.B * static_cast<double>(f);

    CalorieRow row;
    row.k = k;
    row.rate = k / 2.0;
    // Days are rounded before anything else uses them: one pound at k = 4 gives 3.5, so 4 days,
    // and the weeks become 0.5.
    row.days = RoundHalfEven(7 * std::fabs(W - G) / (0.5 * k));
    const float exponent = static_cast<float>(-b2 * row.days / 35);
    const double e = std::exp(static_cast<double>(exponent));
    const float ahead = static_cast<float>(G - W * e);
    const float share = static_cast<float>(1 - e);
    // Solves the daily change for the intake: the weight drifts towards the level ahead / share,
    // where intake equals maintenance, and e is the part of the starting gap left after row.days.
    // Equal weights would make share 0.
    row.hundreds = a2 + b2 * static_cast<double>(ahead) / static_cast<double>(share);
    row.calories = CaloriesOf(row.hundreds);
    row.weeks = std::floor(10 * row.days / 7) / 10;
    return row;
}

std::array<CalorieRow, 4> CalorieTable(int sex, int age, double W, double G) {
    std::array<CalorieRow, 4> rows;
    for (int k = 1; k <= 4; ++k) rows[static_cast<std::size_t>(k - 1)] = GoalRateRow(sex, age, W, G, k);
    return rows;
}

}  // namespace pondrel
