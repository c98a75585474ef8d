#pragma once
// Weighings of an export put into a plan's days: several on one day become
// one, days outside the plan are counted, days with a weight keep it unless
// asked to replace.
#include <string>
#include <vector>

#include "log/weight_log.h"

namespace pondrel::cli {

struct Weighing {
    double dayNumber = 0;  // local calendar day, Julian day number
    int msOfDay = -1;      // time of day in ms; -1 when the row has none
    double pounds = 0;     // already rounded to 0.01 lb
    int line = 0;          // where it was read (file order)
};

enum class SameDay { First, Last, Mean };

struct ImportCounts {
    int daysStored = 0;                        // days given a new weight
    int replaced = 0;                          // of them, days whose earlier weight was overwritten
    int kept = 0;                              // days that kept their earlier (different) weight
    int unchanged = 0;                         // days that already held the same weight
    int merged = 0;                            // rows folded into another row of their day
    int outside = 0;                           // rows dated outside the plan
    double firstOutside = 0, lastOutside = 0;  // day numbers of those rows
};

// One weight per day: "first" is the earliest time of that day when every
// row of the day has a time, else the first row in the file; "last" the
// same the other way; "mean" the average, rounded to 0.01 lb.
struct DayWeight {
    double dayNumber = 0;
    double pounds = 0;
    int rows = 0;
};
std::vector<DayWeight> MergeSameDay(std::vector<Weighing> weighings, SameDay rule);

// The weighings of a plan's days gathered one at a time, holding no more
// than a few figures per day however many rows an export has; Store then
// gives what MergeSameDay and StoreDayWeights give for the same rows.
class DayFolder {
public:
    DayFolder(double startDayNumber, double dayCount);
    void Add(const Weighing& w);
    ImportCounts Store(WeightLog& log, SameDay rule, bool replace) const;

private:
    struct Day {
        int rows = 0;
        bool allTimed = true;
        double sum = 0;
        Weighing firstLine, lastLine, earliest, latest;  // by file order; by time, ties by file order
    };
    double start_;
    std::vector<Day> days_;
    int outside_ = 0;
    double firstOutside_ = 0, lastOutside_ = 0;
};

// Puts the day weights into the plan's days. The plan span must be computed.
ImportCounts StoreDayWeights(WeightLog& log, const std::vector<Weighing>& weighings, SameDay rule, bool replace);

}  // namespace pondrel::cli
