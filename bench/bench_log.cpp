// Writing and reading a weight file with every one of the 1850 plan days
// recorded: as text in memory, and through the disk.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "weight_file.h"

namespace {

using namespace pondrel;

WeightLog FullLog() {
    WeightLog log = NewWeightLog(1, 1, 2020);
    log.GoalMonth = 1, log.GoalDay = 23, log.GoalYear = 2025;  // 1850 days
    log.GoalWeight = 140;
    for (int k = 1; k <= kMaxPlanDays; ++k) log.Weights[static_cast<std::size_t>(k)] = 200 - k / 20.0;
    return log;
}

void BM_WriteText(benchmark::State& state) {
    WeightLog log = FullLog();
    for (auto _ : state) benchmark::DoNotOptimize(WeightFileText(log));
}
BENCHMARK(BM_WriteText);

void BM_ReadText(benchmark::State& state) {
    WeightLog log = FullLog();
    const std::string text = WeightFileText(log);
    WeightLog target;
    for (auto _ : state) {
        FileResult r = ReadWeightText(text, target);
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(target.Weights.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadText);

std::string BenchPath() {
    return (std::filesystem::temp_directory_path() / "pondrel_bench_log.wyw").string();
}

void BM_WriteFile(benchmark::State& state) {
    WeightLog log = FullLog();
    const std::string path = BenchPath();
    for (auto _ : state) {
        FileResult r = WriteWeightFile(path, log);
        if (!r) state.SkipWithError(r.error.c_str());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteFile);

void BM_ReadFile(benchmark::State& state) {
    WeightLog log = FullLog();
    const std::string path = BenchPath();
    if (!WriteWeightFile(path, log)) state.SkipWithError("could not write the file");
    WeightLog target;
    for (auto _ : state) {
        FileResult r = ReadWeightFile(path, target);
        if (!r) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(target.Weights.data());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadFile);

}  // namespace

BENCHMARK_MAIN();
