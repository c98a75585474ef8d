// Writing and reading a weight file with every one of the 1850 plan days
// recorded: as text in memory, and through the disk; and reading damaged
// files of every kind.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "log/recent_files.h"
#include "log/std_table.h"
#include "log/weight_file.h"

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

std::string BenchPath() { return (std::filesystem::temp_directory_path() / "pondrel_bench_log.wyw").string(); }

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

// Damaged or hostile files: each must be refused (or read) at once, with
// the reader's memory independent of the file's size. Peak memory of the
// whole process is reported as the counter peak_MB.
enum Hostile { kLongField, kSparseTail, kTableLongName, kSettingsLongPath };

std::string HostilePath(Hostile kind) {
    return (std::filesystem::temp_directory_path() / ("pondrel_bench_hostile_" + std::to_string(kind))).string();
}

void MakeHostile(Hostile kind) {
    const std::string path = HostilePath(kind);
    std::ofstream out(path, std::ios::binary);
    switch (kind) {
        case kLongField:  // a 100 MB start weight
            out << "0,1,5,6,30\r\n3,15,1996\r\n";
            for (int mb = 0; mb < 100; ++mb) out << std::string(1u << 20, '7');
            break;
        case kSparseTail:  // a valid file followed by a gigabyte of NUL bytes
            out << "0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n1\r\n1,150\r\n";
            out.close();
            std::filesystem::resize_file(path, 1ull << 30);
            break;
        case kTableLongName:  // a 5 MB month name after a few values
            out << "1,2,3," << std::string(5u << 20, 'J');
            break;
        case kSettingsLongPath:  // a 1 MB path
            out << "/" << std::string(1u << 20, 'p') << "\r\n";
            break;
    }
}

void BM_ReadHostile(benchmark::State& state) {
    const auto kind = static_cast<Hostile>(state.range(0));
    MakeHostile(kind);
    const std::string path = HostilePath(kind);
    for (auto _ : state) {
        WeightLog log;
        StdTableData table;
        switch (kind) {
            case kLongField:
            case kSparseTail: benchmark::DoNotOptimize(ReadWeightFile(path, log)); break;
            case kTableLongName: benchmark::DoNotOptimize(LoadStdTable(path, table)); break;
            case kSettingsLongPath: benchmark::DoNotOptimize(LoadRecentFiles(path)); break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadHostile)
    ->ArgName("kind")
    ->Arg(kLongField)
    ->Arg(kSparseTail)
    ->Arg(kTableLongName)
    ->Arg(kSettingsLongPath)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
