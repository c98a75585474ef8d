/*
 * Reduces imported weighings to one weight per day and writes them into a plan's day slots.
 * StoreDayWeights sets aside and counts rows outside the plan, lets MergeSameDay pick or average
 * within each day, then compares each result with its slot. A slot of 0 counts as empty.
 */
#include "day_weights.h"

#include <algorithm>
#include <cmath>

namespace pondrel::cli {

std::vector<DayWeight> MergeSameDay(std::vector<Weighing> w, SameDay rule) {
    // The loop below finds a day's rows as one run, so equal days must be adjacent.
    std::stable_sort(w.begin(), w.end(), [](const Weighing& a, const Weighing& b) {
        return a.dayNumber != b.dayNumber ? a.dayNumber < b.dayNumber : a.line < b.line;
    });
    std::vector<DayWeight> days;
    for (std::size_t i = 0; i < w.size();) {
        std::size_t j = i;
        bool allTimed = true;
        double sum = 0;
        while (j < w.size() && w[j].dayNumber == w[i].dayNumber) {
            allTimed = allTimed && w[j].msOfDay >= 0;
            sum += w[j].pounds;
            ++j;
        }
        const auto begin = w.begin() + static_cast<std::ptrdiff_t>(i);
        const auto end = w.begin() + static_cast<std::ptrdiff_t>(j);
        DayWeight d{w[i].dayNumber, 0, static_cast<int>(j - i)};
        if (rule == SameDay::Mean) {
            // 180.25 and 180.50 average to 180.375, which is stored as 180.38.
            d.pounds = std::round(sum / static_cast<double>(j - i) * 100.0) / 100.0;
        } else {
            // Ties in time go to the row met first (or last) in the file.
            auto earlier = [allTimed](const Weighing& a, const Weighing& b) {
                // A single row without a time makes file order decide for the whole day.
                if (allTimed && a.msOfDay != b.msOfDay) return a.msOfDay < b.msOfDay;
                return a.line < b.line;
            };
            d.pounds = rule == SameDay::First ? std::min_element(begin, end, earlier)->pounds
                                              : std::max_element(begin, end, earlier)->pounds;
        }
        days.push_back(d);
        i = j;
    }
    return days;
}

ImportCounts StoreDayWeights(WeightLog& log, const std::vector<Weighing>& weighings, SameDay rule,
                             bool replace) {
    ImportCounts c;
    std::vector<Weighing> inside;
    inside.reserve(weighings.size());
    for (const Weighing& w : weighings) {
        // Slots count from 1: the plan's start day gives k = 1.
        const double k = w.dayNumber - log.StartDayNumber + 1;
        if (k < 1 || k > log.DayCount) {
            // The first outside row sets both bounds, as their initial 0 is no real day.
            if (c.outside == 0 || w.dayNumber < c.firstOutside) c.firstOutside = w.dayNumber;
            if (c.outside == 0 || w.dayNumber > c.lastOutside) c.lastOutside = w.dayNumber;
            ++c.outside;
        } else {
            inside.push_back(w);
        }
    }
    for (const DayWeight& d : MergeSameDay(std::move(inside), rule)) {
        c.merged += d.rows - 1;
        // Only days that passed the range check get here, so the index lies between 1 and
        // DayCount.
        double& slot = log.Weights[static_cast<std::size_t>(d.dayNumber - log.StartDayNumber + 1)];
        if (slot == d.pounds) {
            ++c.unchanged;
        } else if (slot != 0 && !replace) {
            ++c.kept;
        } else {
            if (slot != 0) ++c.replaced;
            slot = d.pounds;
            ++c.daysStored;
        }
    }
    return c;
}

}  // namespace pondrel::cli
