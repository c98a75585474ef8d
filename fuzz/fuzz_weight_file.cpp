// Feeds arbitrary bytes to the weight-file reader: it must fail cleanly,
// never crash or read outside the log; and whatever it accepts must be
// written and read back as the same log, both as text and through the real
// save into a file (in a temporary folder) and the real file reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_folder.h"
#include "log/weight_file.h"

namespace {

// The log as a file keeps it: profile, dates, plan span and the weights of
// the plan's days.
bool SameLog(const pondrel::WeightLog& a, const pondrel::WeightLog& b) {
    if (a.Sex != b.Sex || a.Build != b.Build || a.HeightFeet != b.HeightFeet || a.HeightInches != b.HeightInches ||
        a.Age != b.Age || a.StartMonth != b.StartMonth || a.StartDay != b.StartDay || a.StartYear != b.StartYear ||
        a.StartWeight != b.StartWeight || a.GoalMonth != b.GoalMonth || a.GoalDay != b.GoalDay ||
        a.GoalYear != b.GoalYear || a.GoalWeight != b.GoalWeight || a.DayCount != b.DayCount ||
        a.EntryCount != b.EntryCount)
        return false;
    for (int k = 1; k <= a.DayCount && k <= pondrel::kMaxPlanDays; ++k)
        if (a.Weights[static_cast<std::size_t>(k)] != b.Weights[static_cast<std::size_t>(k)]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pondrel::WeightLog log = pondrel::NewWeightLog(3, 15, 1996);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!pondrel::ReadWeightText(text, log)) return 0;
    const std::string written = pondrel::WeightFileText(log);  // also recounts EntryCount
    pondrel::WeightLog back = pondrel::NewWeightLog(1, 1, 2000);
    if (!pondrel::ReadWeightText(written, back) || !SameLog(log, back)) std::abort();

    // The same through the save: the file holds exactly the text, reads
    // back as the same log, and a second save over the file just read (its
    // identity expected) goes ahead.
    const std::string path = pondrel::fuzz::FolderPath("plan.wyw");
    pondrel::FileIdentity saved;
    pondrel::SaveOptions options;
    options.saved = &saved;
    if (!pondrel::WriteWeightFile(path, log, options)) std::abort();
    pondrel::WeightLog fromFile = pondrel::NewWeightLog(1, 1, 2000);
    pondrel::FileIdentity read;
    if (!pondrel::ReadWeightFile(path, fromFile, &read) || !SameLog(log, fromFile) || !(read == saved)) std::abort();
    options.expected = read;
    if (!pondrel::WriteWeightFile(path, fromFile, options)) std::abort();
    return 0;
}
