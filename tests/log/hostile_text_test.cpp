// Texts from files that try to cost time, hide bytes or drop good entries:
// a huge record count, bad lines in weight.ini, control bytes in month
// names, invisible characters in quoted values.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "log/message_text.h"
#include "log/recent_files.h"
#include "log/std_table.h"
#include "log/weight_file.h"

using namespace pondrel;

namespace {

const std::string kHeader = "0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n";

std::string DeliveredTable() {
    std::ifstream in(PONDREL_DATA "/table.dat", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HostileText, ACountBeyondThePlansDaysIsRefusedAtOnce) {
    WeightLog log;
    const auto begun = std::chrono::steady_clock::now();
    const FileResult r = ReadWeightText(kHeader + "1000000000\r\n" + std::string(4u << 20, ',') + "\r\n", log);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "Line 6: the file announces 1000000000 weight records, more than the 366 days of its plan.");
    // Reading 4 MB of empty records would take far longer than a glance.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));

    // As many records as the plan has days still read.
    std::string full = kHeader + "366\r\n";
    for (int k = 1; k <= 366; ++k) full += std::to_string(k) + ",150\r\n";
    EXPECT_TRUE(ReadWeightText(full, log));

    // A plan without days keeps records in the slots a day number names.
    const std::string backwards = "0,1,5,6,30\r\n3,15,1997\r\n150\r\n3,15,1996\r\n140\r\n";
    EXPECT_EQ(ReadWeightText(backwards + "1852\r\n", log).error,
              "Line 6: the file announces 1852 weight records, more than the 1851 day numbers (0 to 1850) a "
              "record may name.");
}

TEST(HostileText, LineNumbersCountTheFilesLines) {
    // Three records announced, two given on one line: the file ends on its
    // eighth line (the one after the last line end), not on record line 9.
    WeightLog log;
    EXPECT_EQ(ReadWeightText(kHeader + "3\r\n1 150 2 149\r\n", log).error,
              "Line 8: the file ends before the day number.");
    EXPECT_EQ(ReadWeightText(kHeader + "3\r\n1 150 2 149", log).error, "Line 7: the file ends before the day number.");
}

TEST(HostileText, ABadSettingsLineDropsOnlyItsOwnEntry) {
    const std::string longPath = "/" + std::string(5000, 'p') + ".wyw";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"a path over 4096 bytes",
         "/a.wyw\r\n" + longPath + "\r\n/c.wyw\r\n/d.wyw\r\n",
         {"/a.wyw", "/c.wyw", "/d.wyw"}},
        {"an unterminated quote", "\"/a.wyw\r\n\"/b.wyw\"\r\n/c.wyw\r\n", {"/b.wyw", "/c.wyw"}},
        {"a quoted path over 4096 bytes", "\"" + longPath + "\"\r\n/b.wyw\r\n", {"/b.wyw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecentFiles recent = LoadRecentFilesText(c.text);
        ASSERT_EQ(recent.RecentCount, static_cast<int>(c.kept.size()));
        for (std::size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(recent.RecentFile[i], c.kept[i]);
        // And so the settings written at Exit keep them.
        EXPECT_EQ(LoadRecentFilesText(RecentFilesText(recent)).RecentFile, recent.RecentFile);
    }
}

TEST(HostileText, MonthNamesWithControlBytesAreRefused) {
    for (const std::string& bad : {std::string("J\x1B[31m\0an", 9), std::string("Ja\x7Fn"),
                                   std::string("J\xC2\x9B"
                                               "an")}) {
        std::string table = DeliveredTable();
        table.replace(table.find("Jan"), 3, bad);
        StdTableData loaded;
        const FileResult r = LoadStdTableText(table, loaded);
        ASSERT_FALSE(r) << bad;
        EXPECT_NE(r.error.find("the name \"" + Escaped(bad) + "\" of month 1 holds a control character."),
                  std::string::npos)
            << r.error;
    }
    // Names in other scripts are fine.
    std::string table = DeliveredTable();
    table.replace(table.find("Jan"), 3, "J\xC3\xA4nner");
    StdTableData loaded;
    ASSERT_TRUE(LoadStdTableText(table, loaded));
    EXPECT_EQ(loaded.Month(1), "J\xC3\xA4nner");
}

TEST(HostileText, QuotedValuesShowControlAndInvisibleCharactersAsEscapes) {
    struct Case {
        std::string value, quoted;
    };
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF"
         "0",
         "\"\\xEF\\xBB\\xBF0\""},  // byte order mark
        {"1\xE2\x80\x8B"
         "2",
         "\"1\\xE2\\x80\\x8B2\""},  // zero-width space
        {"a\xE2\x80\xAE"
         "b",
         "\"a\\xE2\\x80\\xAEb\""},                       // right-to-left override
        {"\x1B]2;title\x07", "\"\\x1B]2;title\\x07\""},  // terminal escape
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},              // a printable letter stays
        {std::string(100, 'x'), "\"" + std::string(40, 'x') + "\xE2\x80\xA6\""},
    };
    for (const Case& c : cases) EXPECT_EQ(Quoted(c.value), c.quoted) << Escaped(c.value);

    WeightLog log;
    EXPECT_EQ(ReadWeightText("\xEF\xBB\xBF\xEF\xBB\xBF"
                             "0,1,5,6,30\r\n",
                             log)
                  .error,
              "Line 1: the sex \"\\xEF\\xBB\\xBF0\" is not a number.");
}

}  // namespace
