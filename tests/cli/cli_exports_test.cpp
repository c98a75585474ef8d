// The corpus of export layouts: each file in fixtures/exports, a few rows as
// its app writes them, imported with no option (or those its .expected file
// names) in the zone it names, must store exactly the (date, lb) pairs
// listed beside it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "log/calendar.h"
#include "cli_run.h"
#include "cli/export_csv.h"
#include "log/weight_file.h"

namespace pondrel {
namespace {

struct ExportCase {
    std::string name, file, zone;
    std::vector<std::string> options;
    std::map<std::string, double> weights;  // ISO date -> pounds
};
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

std::string Dir() { return std::string(PONDREL_FIXTURES) + "/exports/"; }

std::vector<ExportCase> Corpus() {
    std::vector<ExportCase> cases;
    const QStringList names = QDir(QString::fromStdString(Dir())).entryList({"*.expected"}, QDir::Files, QDir::Name);
    for (const QString& n : names) {
        ExportCase c;
        c.name = n.chopped(9).toStdString();
        std::ifstream in(Dir() + n.toStdString());
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream s(line);
            std::string key;
            s >> key;
            if (key == "file:") {
                s >> c.file;
            } else if (key == "zone:") {
                s >> c.zone;
            } else if (key == "options:") {
                for (std::string o; s >> o;) c.options.push_back(o);
            } else {
                double lb = 0;
                s >> lb;
                c.weights[key] = lb;
            }
        }
        cases.push_back(c);
    }
    return cases;
}

class ExportCorpus : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportCorpus, StoresTheListedWeights) {
    const ExportCase& c = GetParam();
    ASSERT_FALSE(c.file.empty());
    ASSERT_FALSE(c.weights.empty());
    QTemporaryDir dir;
    // Two years from 1 January 2024, 200 lb to 180 lb, nothing recorded.
    WeightLog log;
    log.StartMonth = 1;
    log.StartDay = 1;
    log.StartYear = 2024;
    log.GoalMonth = 12;
    log.GoalDay = 31;
    log.GoalYear = 2025;
    log.StartWeight = 200;
    log.GoalWeight = 180;
    log.ComputePlanSpan();
    const std::string plan = dir.filePath("plan.wyw").toStdString();
    ASSERT_TRUE(WriteWeightFile(plan, log).ok);

    // The zone as the program meets it: TZ, and the zone it is given.
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", c.zone.c_str(), 1);
    tzset();
    std::vector<std::string> args{"import", plan, Dir() + c.file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const testing::CliRun r = testing::RunCliWith(args, "", c.zone.c_str());
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    ASSERT_EQ(r.status, 0) << r.err;

    WeightLog back;
    ASSERT_TRUE(ReadWeightFile(plan, back).ok);
    back.ComputePlanSpan();
    std::map<std::string, double> stored;
    for (int d = 1; d <= back.DayCount; ++d)
        if (back.Weights[static_cast<std::size_t>(d)] != 0)
            stored[cli::IsoDate(back.StartDayNumber + d - 1)] = back.Weights[static_cast<std::size_t>(d)];
    EXPECT_EQ(stored, c.weights) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Exports, ExportCorpus, ::testing::ValuesIn(Corpus()),
                         [](const auto& p) { return p.param.name; });

TEST(ExportCorpusSize, HoldsAtLeastThirtyLayouts) { EXPECT_GE(Corpus().size(), 30u); }

}  // namespace
}  // namespace pondrel
