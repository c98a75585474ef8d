// What is left of a command line for the check made before a display is
// opened: Qt's own options go, with their values; everything else stays.
#include <gtest/gtest.h>

#include <QStringList>

#include "app/command_line.h"

namespace pondrel {
namespace {

struct Case {
    QStringList given, kept;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.given.join(' ').toStdString(); }

class WithoutQtOptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(WithoutQtOptionsTest, KeepsOnlyThePrograms) { EXPECT_EQ(WithoutQtOptions(GetParam().given), GetParam().kept); }

INSTANTIATE_TEST_SUITE_P(
    CommandLines, WithoutQtOptionsTest,
    ::testing::Values(Case{{"pondrel", "-platform", "offscreen", "a.wyw"}, {"pondrel", "a.wyw"}},
                      Case{{"pondrel", "--platform", "xcb", "--reverse"}, {"pondrel"}},
                      Case{{"pondrel", "-style=fusion", "-stylesheet", "s.qss", "-display", ":1"}, {"pondrel"}},
                      Case{{"pondrel", "-qmljsdebugger=port:1234", "-nograb", "--help"}, {"pondrel", "--help"}},
                      // Not Qt's: refused later as the program's own mistakes.
                      Case{{"pondrel", "--bogus", "-x"}, {"pondrel", "--bogus", "-x"}},
                      Case{{"pondrel", "-platformx"}, {"pondrel", "-platformx"}},
                      // After --, a name that looks like an option is a file.
                      Case{{"pondrel", "--", "-platform", "x"}, {"pondrel", "--", "-platform", "x"}},
                      Case{{"pondrel", "-"}, {"pondrel", "-"}}));

TEST(CommandLineMistakes, GiveTheUsage) {
    for (const QStringList& wrong : {QStringList{"pondrel", "--bogus"}, QStringList{"pondrel", "a.wyw", "b.wyw"}}) {
        const CommandLine r = ParseCommandLine(WithoutQtOptions(wrong));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("\nUsage: pondrel [options] [file.wyw]\n"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ParseCommandLine(WithoutQtOptions({"pondrel", "--bogus"})).err,
              "pondrel: Unknown option 'bogus'.\nUsage: pondrel [options] [file.wyw]\n"
              "Try pondrel --help.\n");
}

}  // namespace
}  // namespace pondrel
