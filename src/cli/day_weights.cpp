/*
 * Reduces the weighings of a day to one weight, by two routes. MergeSameDay sorts a whole list and
 * cuts it into runs of equal days; DayFolder needs no sorting, as Add updates running figures in
 * the slot of the row's day. Store reads those figures once all rows are added, applies the rule
 * and writes to the log. Both routes trust times only when every row of a day has one, so a change
 * to ties or rounding belongs in both.
 */
#include "cli/day_weights.h"

#include <algorithm>
#include <cmath>

namespace pondrel::cli {

std::vector<DayWeight> MergeSameDay(std::vector<Weighing> w, SameDay rule) {
    std::stable_sort(w.begin(), w.end(), [](const Weighing& a, const Weighing& b) {
        return a.dayNumber != b.dayNumber ? a.dayNumber < b.dayNumber : a.line < b.line;
    });
    std::vector<DayWeight> days;
    for (std::size_t i = 0; i < w.size();) {
        std::size_t j = i;
        // One row without a time turns the whole day to file order: its msOfDay of -1 would
        // otherwise count as earlier than midnight.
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
            // Rows of 150.1, 150.2 and 150.2 average 150.1667 and give 150.17.
            d.pounds = std::round(sum / static_cast<double>(j - i) * 100.0) / 100.0;
        } else {
            // Ties in time go to the row met first (or last) in the file.
            auto earlier = [allTimed](const Weighing& a, const Weighing& b) {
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

DayFolder::DayFolder(double startDayNumber, double dayCount)
    : start_(startDayNumber), days_(static_cast<std::size_t>(std::max(dayCount, 0.0))) {}

void DayFolder::Add(const Weighing& w) {
    const double k = w.dayNumber - start_;
    // With a start of 100 and 7 days, day 106 falls in slot 6 and day 107 is outside.
    if (k < 0 || k >= static_cast<double>(days_.size())) {
        // The first outside row sets both bounds, since their initial 0 is no real day.
        if (outside_ == 0 || w.dayNumber < firstOutside_) firstOutside_ = w.dayNumber;
        if (outside_ == 0 || w.dayNumber > lastOutside_) lastOutside_ = w.dayNumber;
        ++outside_;
        return;
    }
    Day& d = days_[static_cast<std::size_t>(k)];
    if (d.rows == 0) {
        d.firstLine = d.lastLine = d.earliest = d.latest = w;
    } else {
        if (w.line < d.firstLine.line) d.firstLine = w;
        if (w.line >= d.lastLine.line) d.lastLine = w;
        auto before = [](const Weighing& a, const Weighing& b) {
            return a.msOfDay != b.msOfDay ? a.msOfDay < b.msOfDay : a.line < b.line;
        };
        // Kept up even when a row has no time; Store ignores both unless allTimed held to the end.
        if (before(w, d.earliest)) d.earliest = w;
        if (!before(w, d.latest)) d.latest = w;
    }
    d.allTimed = d.allTimed && w.msOfDay >= 0;
    d.sum += w.pounds;
    ++d.rows;
}

ImportCounts DayFolder::Store(WeightLog& log, SameDay rule, bool replace) const {
    ImportCounts c;
    c.outside = outside_;
    c.firstOutside = firstOutside_;
    c.lastOutside = lastOutside_;
    for (std::size_t k = 0; k < days_.size(); ++k) {
        const Day& d = days_[k];
        if (d.rows == 0) continue;
        double pounds = 0;
        if (rule == SameDay::Mean) pounds = std::round(d.sum / d.rows * 100.0) / 100.0;
        else if (rule == SameDay::First) pounds = (d.allTimed ? d.earliest : d.firstLine).pounds;
        else pounds = (d.allTimed ? d.latest : d.lastLine).pounds;
        c.merged += d.rows - 1;
        // Weights counts days from 1, so slot k of the folder is day k + 1, and 0 there means no
        // weight yet.
        double& slot = log.Weights[k + 1];
        // Tested before the replace rule, so importing the same rows again reports them as
        // unchanged even with replace.
        if (slot == pounds) {
            ++c.unchanged;
        } else if (slot != 0 && !replace) {
            ++c.kept;
        } else {
            if (slot != 0) ++c.replaced;
            slot = pounds;
            ++c.daysStored;
        }
    }
    return c;
}

ImportCounts StoreDayWeights(WeightLog& log, const std::vector<Weighing>& weighings, SameDay rule, bool replace) {
    DayFolder folder(log.StartDayNumber, log.DayCount);
    for (const Weighing& w : weighings) folder.Add(w);
    return folder.Store(log, rule, replace);
}

}  // namespace pondrel::cli
