/*
 * Checks atomic replacement of files, joining of paths, the standard weight table and the
 * recent-file list. The table tests build a synthetic text in which a value tells its own
 * position, load it, and look ranges up in the result; the table delivered with the program is
 * then held against published figures. The list tests work on text in memory first and then save
 * and load through a real folder, where the written bytes matter as much as the paths read back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

#include "log/atomic_file.h"
#include "log/file_names.h"
#include "log/recent_files.h"
#include "log/std_table.h"
#include "temp_folder.h"

using namespace pondrel;
namespace fs = std::filesystem;

namespace {

class TempDir : public pondrel::testing::TempFolder {
protected:
    static std::string Read(const std::string& path) { return Bytes(path); }
};

using AtomicFile = TempDir;

// The first call creates the file and the second replaces it, so both ways are covered by the
// count of one.
TEST_F(AtomicFile, ReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = Path("weight.ini");
    ASSERT_TRUE(ReplaceFileAtomically(path, "old\r\n"));
    ASSERT_TRUE(ReplaceFileAtomically(path, "new\r\n"));
    EXPECT_EQ(Read(path), "new\r\n");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, ReplacedFileKeepsItsPermissions) {
    const std::string path = Path("diet.wyw");
    ASSERT_TRUE(ReplaceFileAtomically(path, "old"));
    // This is mode 0640, which a new file would not get under the common masks 022 and 077; a
    // match therefore means that the mode was carried over from the old file.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, mode);
    ASSERT_TRUE(ReplaceFileAtomically(path, "new"));
    EXPECT_EQ(fs::status(path).permissions(), mode);
    EXPECT_EQ(Read(path), "new");
}

TEST_F(AtomicFile, MissingFolderIsReported) {
    const std::string path = Path("missing/diet.wyw");
    const FileResult r = ReplaceFileAtomically(path, "x");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "Could not write " + path + ": No such file or directory.");
    // The missing folder is not created on the way.
    EXPECT_EQ(FileCount(), 0u);
}

TEST(JoinPath, OneSeparatorEvenAtTheRoot) {
    EXPECT_EQ(JoinPath("/", "weight.ini"), "/weight.ini");
    EXPECT_EQ(JoinPath("/home/ann", "weight.ini"), "/home/ann/weight.ini");
    EXPECT_EQ(JoinPath("/home/ann/", "table.dat"), "/home/ann/table.dat");
    // An empty folder gives the bare name, not a path at the root.
    EXPECT_EQ(JoinPath("", "table.dat"), "table.dat");
}

// ---- standard table ----

std::string TableText(double firstValue, double negative) {
    // Builds 27 rows of 13 numbers, 351 in all, then 12 lines with a quoted month name and its
    // days. A cell holds 100 * row + column, so 1604 can only be row 16, column 4. Columns 1 to 3
    // of the first row are replaced to try a chosen value, a second one and zero.
    std::string t;
    for (int r = 0; r < 27; ++r) {
        for (int c = 0; c < 13; ++c) {
            double v = 100 * r + c;
            if (r == 0 && c == 1) v = firstValue;
            if (r == 0 && c == 2) v = negative;
            if (r == 0 && c == 3) v = 0;
            // The cast drops any fraction, so the two arguments should be whole numbers.
            t += std::to_string(static_cast<int>(v)) + (c < 12 ? "," : "\r\n");
        }
    }
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 0; m < 12; ++m) t += "\"" + std::string(names[m]) + "\"," + std::to_string(days[m]) + "\r\n";
    return t;
}

TEST(StdTable, LowersPositiveValuesByFive) {
    StdTableData table;
    ASSERT_TRUE(LoadStdTableText(TableText(150, -3), table));
    // Values above zero come out 5 lower, 150 as 145; zero and negative ones stay as they are.
    EXPECT_EQ(table.StdTable[0][1], 145);
    EXPECT_EQ(table.StdTable[0][2], -3);
    EXPECT_EQ(table.StdTable[0][3], 0);
    EXPECT_EQ(table.StdTable[16][4], 1604 - 5);
    EXPECT_EQ(table.StdTable[26][12], 2612 - 5);
    EXPECT_EQ(table.Month(1), "Jan");
    EXPECT_EQ(table.Month(12), "Dec");
    // A month outside 1 to 12 gives an empty name here, and 0 days below, instead of an error.
    EXPECT_EQ(table.Month(13), "");
    // The table holds 28 for February and the year adds the leap day: 2000 has one because it
    // divides by 400, while 1900 divides by 100 only and has none.
    EXPECT_EQ(table.DaysInMonth(2, 1999), 28);
    EXPECT_EQ(table.DaysInMonth(2, 2000), 29);
    EXPECT_EQ(table.DaysInMonth(2, 1900), 28);
    EXPECT_EQ(table.DaysInMonth(4, 2000), 30);
    EXPECT_EQ(table.DaysInMonth(0, 2000), 0);
}

// The first four fields are what is asked; row and column say where the lower bound is expected in
// the table.
struct RangeCase {
    int sex, build, feet, inches;
    int row, column;
};

TEST(StdTable, LookupRowsAndColumns) {
    StdTableData table;
    ASSERT_TRUE(LoadStdTableText(TableText(105, 105), table));
    // The row is the height in inches less 54, held within 0 to 26: 5 ft 10 in is 70, so row 16; 4
    // ft 0 in gives -6 and so row 0; 7 ft 2 in gives 32 and so row 26. The column is 1 for men
    // (sex 1) or 7 for women (sex 0), plus twice the build: a woman of build 2 has 7 + 4 = 11.
    const std::vector<RangeCase> cases = {
        {1, 1, 5, 10, 16, 3},  // man 5 ft 10 in, medium
        {0, 0, 4, 6, 0, 7},    // woman 4 ft 6 in, small
        {1, 2, 6, 8, 26, 5},   // man 6 ft 8 in, large
        {0, 2, 5, 6, 12, 11},  // woman 5 ft 6 in, large
        {1, 0, 4, 0, 0, 1},    // below the table: first row
        {0, 1, 7, 2, 26, 9},   // above the table: last row
        {1, 1, -3, 0, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.feet) + "'" + std::to_string(c.inches));
        const WeightRange w = StdWeightRange(table, c.sex, c.build, c.feet, c.inches);
        EXPECT_EQ(w.low, table.StdTable[c.row][c.column]);
        // The upper bound is always the cell to the right of the lower one.
        EXPECT_EQ(w.high, table.StdTable[c.row][c.column + 1]);
    }
}

TEST(StdTable, ShortOrMalformedTextFails) {
    StdTableData table;
    const std::string full = TableText(150, 150);
    // 40 characters end within the first rows, and the message tells how many numbers a full table
    // has, 27 * 13 = 351.
    const FileResult shortValues = LoadStdTableText(full.substr(0, 40), table);
    ASSERT_FALSE(shortValues);
    EXPECT_NE(shortValues.error.find("of 351"), std::string::npos) << shortValues.error;

    // Five months are left, so the sixth is the first one missing.
    const FileResult noMonths = LoadStdTableText(full.substr(0, full.find("\"Jun\"")), table);
    ASSERT_FALSE(noMonths);
    EXPECT_NE(noMonths.error.find("month 6"), std::string::npos) << noMonths.error;

    std::string bad = full;
    // This overwrites "0," at the start, and the first field becomes "x4150".
    bad.replace(0, 2, "x4");
    EXPECT_FALSE(LoadStdTableText(bad, table));

    // Month lengths that no calendar can use (found by fuzzing: 1e26 overflowed).
    for (const char* length : {"1e26", "0", "32", "30.5", "-31"}) {
        std::string wrong = full;
        // The opening quote, "Feb", the closing quote and the comma are 6 characters, so the two
        // replaced ones are the 28.
        wrong.replace(wrong.find("\"Feb\",28") + 6, 2, length);
        const FileResult r = LoadStdTableText(wrong, table);
        ASSERT_FALSE(r) << length;
        EXPECT_NE(r.error.find("of month 2 is not a whole number from 1 to 31."), std::string::npos) << r.error;
    }
}

TEST(StdTable, FuzzedTableWithAHugeMonthLengthIsRefused) {
    StdTableData table;
    const FileResult r = LoadStdTable(PONDREL_FIXTURES "/table_month_length_huge.dat", table);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("is not a whole number from 1 to 31."), std::string::npos) << r.error;
}

TEST(StdTable, FailureNamesTheFile) {
    StdTableData table;
    // A weight file serves as the malformed table: it can be opened, so the failure comes from its
    // content and must still name the path.
    const std::string path = std::string(PONDREL_FIXTURES) + "/ends_after_line5.wyw";
    const FileResult r = LoadStdTable(path, table);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;

    const FileResult missing = LoadStdTable("/nonexistent/table.dat", table);
    EXPECT_EQ(missing.error, "The file /nonexistent/table.dat could not be opened: No such file or directory.");
}

TEST(StdTable, DeliveredTableLoads) {
    StdTableData table;
    const FileResult r = LoadStdTable(std::string(PONDREL_DATA) + "/table.dat", table);
    ASSERT_TRUE(r) << r.error;
    // Published: man 5 ft 10 in, medium frame, 151-163 with clothing.
    const WeightRange man = StdWeightRange(table, 1, 1, 5, 10);
    EXPECT_EQ(man.low, 146);
    EXPECT_EQ(man.high, 158);
    // Published: woman 5 ft 6 in, small frame, 120-133.
    const WeightRange woman = StdWeightRange(table, 0, 0, 5, 6);
    EXPECT_EQ(woman.low, 115);
    EXPECT_EQ(woman.high, 128);
    for (std::size_t row = 0; row < 27; ++row) {
        // Column 0 is the height in inches, from 54 up by one a row. Loading lowers it by 5 like
        // any other positive value, so row 16 holds 65 and not 70.
        EXPECT_EQ(table.StdTable[row][0], 54 + static_cast<double>(row) - 5);
        // The odd columns are lower bounds, each with its upper bound to the right. A taller row
        // may repeat a lower bound but never go below it.
        for (std::size_t c = 1; c <= 12; c += 2) {
            EXPECT_LT(table.StdTable[row][c], table.StdTable[row][c + 1]) << row << "," << c;
            if (row > 0) {
                EXPECT_GE(table.StdTable[row][c], table.StdTable[row - 1][c]) << row << "," << c;
            }
        }
    }
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(table.Month(m).size(), 3u);
        // MonthDays is counted from 1, the array here from 0.
        EXPECT_EQ(table.MonthDays[static_cast<std::size_t>(m)], days[m - 1]);
    }
    EXPECT_EQ(table.Month(9), "Sep");
}

// ---- recent-file list ----

RecentFiles List(std::vector<std::string> paths) {
    // Fills the list directly, without the update function that is under test. The caller must
    // pass no more paths than the list has places, which is four.
    RecentFiles r;
    for (std::size_t i = 0; i < paths.size(); ++i) r.RecentFile[i] = paths[i];
    r.RecentCount = static_cast<int>(paths.size());
    return r;
}

struct UpdateCase {
    const char* what;
    std::vector<std::string> before;
    std::string file;
    std::vector<std::string> after;
};

TEST(RecentFiles, UpdateOrder) {
    const std::vector<UpdateCase> cases = {
        {"first file", {}, "/a.wyw", {"/a.wyw"}},
        {"new file on top", {"/a.wyw", "/b.wyw"}, "/c.wyw", {"/c.wyw", "/a.wyw", "/b.wyw"}},
        {"fifth drops the oldest", {"/a", "/b", "/c", "/d"}, "/e", {"/e", "/a", "/b", "/c"}},
        {"middle moves to the top", {"/a", "/b", "/c", "/d"}, "/c", {"/c", "/a", "/b", "/d"}},
        {"last moves to the top", {"/a", "/b", "/c", "/d"}, "/d", {"/d", "/a", "/b", "/c"}},
        {"first again changes nothing", {"/a", "/b", "/c"}, "/a", {"/a", "/b", "/c"}},
        {"case kept and compared exactly", {"/diet/john.wyw"}, "/DIET/JOHN.WYW", {"/DIET/JOHN.WYW", "/diet/john.wyw"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecentFiles r = List(c.before);
        // The file moves to the top if it is already listed, and only the entries that stood above
        // it move down: "/c" in a, b, c, d gives c, a, b, d. A new file moves all of them down,
        // and a fifth pushes out the last.
        RFile_Update(r, c.file);
        EXPECT_EQ(r.RecentCount, static_cast<int>(c.after.size()));
        // All four places are compared, so a leftover path behind the count would be noticed too.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(r.RecentFile[i], i < c.after.size() ? c.after[i] : "");
    }
}

TEST(RecentFiles, LoadForms) {
    const RecentFiles r = LoadRecentFilesText(
        "\"/home/ann/My Diet.wyw\"\r\n  /home/ann/b.wyw\r\n\"\"\r\n\r\n/ignored/fifth.wyw\r\n");
    EXPECT_EQ(r.RecentCount, 2);
    EXPECT_EQ(r.RecentFile[0], "/home/ann/My Diet.wyw");
    EXPECT_EQ(r.RecentFile[1], "/home/ann/b.wyw");
    EXPECT_EQ(r.RecentFile[2], "");

    const RecentFiles empty = LoadRecentFilesText("\r\n\r\n\"\"\r\n\r\n");
    EXPECT_EQ(empty.RecentCount, 0);
    for (const auto& f : empty.RecentFile) EXPECT_EQ(f, "");

    // Plain line feeds are accepted, and the last line needs no line end.
    const RecentFiles lf = LoadRecentFilesText("/a.wyw\n/b.wyw");
    EXPECT_EQ(lf.RecentCount, 2);
    EXPECT_EQ(lf.RecentFile[1], "/b.wyw");

    // A free line between used ones: the used entries stay together on top.
    const RecentFiles gap = LoadRecentFilesText("\r\n/a.wyw\r\n\r\n/b.wyw\r\n");
    EXPECT_EQ(gap.RecentCount, 2);
    EXPECT_EQ(gap.RecentFile[0], "/a.wyw");
    EXPECT_EQ(gap.RecentFile[1], "/b.wyw");
}

using RecentFile = TempDir;

TEST_F(RecentFile, SaveAndLoadBack) {
    const std::string path = JoinPath(dir_.string(), "weight.ini");
    EXPECT_EQ(LoadRecentFiles(path).RecentCount, 0);  // missing file: empty list

    RecentFiles r = List({"/home/ann/a.wyw", "/home/ann/B.wyw"});
    ASSERT_TRUE(SaveRecentFiles(path, r));
    // There are always four quoted lines, with an empty pair of quotes for a free place, each
    // ended by a carriage return and line feed.
    EXPECT_EQ(Read(path), "\"/home/ann/a.wyw\"\r\n\"/home/ann/B.wyw\"\r\n\"\"\r\n\"\"\r\n");
    const RecentFiles back = LoadRecentFiles(path);
    EXPECT_EQ(back.RecentCount, 2);
    EXPECT_EQ(back.RecentFile, r.RecentFile);

    // The index starts at 0, the number shown at 1.
    EXPECT_EQ(RecentCaption(r, 0), "&1 /home/ann/a.wyw");
    EXPECT_EQ(RecentCaption(r, 1), "&2 /home/ann/B.wyw");

    // A path holding a double quote reads back as it was.
    const RecentFiles quoted = List({"/home/ann/my \"diet\".wyw"});
    ASSERT_TRUE(SaveRecentFiles(path, quoted));
    EXPECT_EQ(LoadRecentFiles(path).RecentFile, quoted.RecentFile);
}

TEST_F(RecentFile, AnUnchangedListLeavesTheFileAsItIs) {
    const std::string path = JoinPath(dir_.string(), "weight.ini");
    const RecentFiles r = List({"/home/ann/a.wyw"});
    ASSERT_TRUE(SaveRecentFiles(path, r));
    const auto written = fs::last_write_time(path);
    // The time is set back an hour because two saves in quick succession could carry the same
    // time; a rewrite now would differ by the whole hour.
    fs::last_write_time(path, written - std::chrono::hours(1));
    ASSERT_TRUE(SaveRecentFiles(path, r));
    EXPECT_EQ(fs::last_write_time(path), written - std::chrono::hours(1));

    // The same paths written another way (unquoted, a longer file) are
    // written anew in the program's own form.
    for (const std::string& old :
         std::vector<std::string>{"/home/ann/a.wyw\r\n\r\n\r\n\r\n", RecentFilesText(r) + "more\r\n"}) {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the save looks at it. The second text begins with exactly what would be
        // written, so comparing only that much would wrongly count it as unchanged.
        std::ofstream(path, std::ios::binary) << old;
        ASSERT_TRUE(SaveRecentFiles(path, r));
        EXPECT_EQ(Read(path), RecentFilesText(r));
    }
}

}  // namespace
