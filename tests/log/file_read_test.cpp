// Reading files a user did not mean to give the program, or that another
// program damaged: special files, endless fields, garbage, byte order marks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "log/input_file.h"
#include "log/message_text.h"
#include "log/recent_files.h"
#include "log/std_table.h"
#include "temp_folder.h"
#include "log/weight_file.h"

using namespace pondrel;
namespace fs = std::filesystem;

namespace {

const std::string kHeader = "0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n";

// EXPECT is used because ASSERT needs a function returning void; if reading fails, the test is
// marked failed but goes on with whatever text there is.
std::string DeliveredTable() {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(PONDREL_DATA "/table.dat", text));
    return text;
}

using FileRead = pondrel::testing::TempFolder;

TEST_F(FileRead, OnlyRegularFilesAreReadByEveryReader) {
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);  // would block a plain open for ever
    fs::create_symlink("/dev/zero", Path("zero"));     // would be read without end
    for (const char* name : {"pipe", "zero"}) {
        SCOPED_TRACE(name);
        // For the link the message names the path that was asked for, not the device behind it.
        const std::string expected = "The file " + Path(name) + " is not a regular file.";
        WeightLog log;
        EXPECT_EQ(ReadWeightFile(Path(name), log).error, expected);
        StdTableData table;
        EXPECT_EQ(LoadStdTable(Path(name), table).error, expected);
        // This loader returns no error, so a refusal shows only as an empty list.
        EXPECT_EQ(LoadRecentFiles(Path(name)).RecentCount, 0);
    }
}

TEST_F(FileRead, NoFieldIsReadPastItsBound) {
    // A weight file whose start weight never ends.
    Put(Path("long.wyw"), "0,1,5,6,30\r\n3,15,1996\r\n" + std::string(5u << 20, '7'));
    WeightLog log;
    // Two limits meet here: a field may have 64 characters, and a message quotes the first 40 of
    // them followed by an ellipsis, the three bytes E2 80 A6.
    EXPECT_EQ(ReadWeightFile(Path("long.wyw"), log).error,
              "The weight file " + Path("long.wyw") + " cannot be used. Line 3: the start weight \"" +
                  std::string(40, '7') + "\xE2\x80\xA6\" is longer than 64 characters.");

    // A table whose first month name never ends.
    std::string table = DeliveredTable();
    // The letters go directly in front of "Jan", so the numbers before them still load and the
    // failure falls on the first month name.
    table.insert(table.find("Jan"), std::string(5u << 20, 'J'));
    Put(Path("table.dat"), table);
    StdTableData loaded;
    const FileResult r = LoadStdTable(Path("table.dat"), loaded);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("the name of month 1 \"JJJJ"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("\xE2\x80\xA6\" is longer than 64 characters."), std::string::npos);
    // The bound shows that the five million letters did not find their way into the message.
    EXPECT_LT(r.error.size(), Path("table.dat").size() + 150) << r.error;

    // Settings whose second line is a megabyte long: that entry is passed
    // over, the others kept.
    Put(Path("weight.ini"), "/a.wyw\r\n/" + std::string(1u << 20, 'p') + "\r\n/c.wyw\r\n");
    // The entry after the dropped one moves up, so "/c.wyw" is at index 1 and not 2.
    const RecentFiles recent = LoadRecentFiles(Path("weight.ini"));
    EXPECT_EQ(recent.RecentCount, 2);
    EXPECT_EQ(recent.RecentFile[0], "/a.wyw");
    EXPECT_EQ(recent.RecentFile[1], "/c.wyw");
}

TEST_F(FileRead, TheWeightReaderStopsAfterTheAnnouncedRecords) {
    // What follows the last record is never read: here a gigabyte of NUL
    // bytes in a sparse file.
    const std::string path = Path("sparse.wyw");
    // The 1 announces a single record, and the line after it is that record.
    Put(path, kHeader + "1\r\n1,150\r\n");
    fs::resize_file(path, 1ull << 30);
    WeightLog log;
    const FileResult r = ReadWeightFile(path, log);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(log.Weights[1], 150);
}

TEST(FileReadText, AByteOrderMarkIsSkippedByEveryReader) {
    StdTableData table;
    // The mark stands directly before the first number, which could not be parsed with it.
    const FileResult t = LoadStdTableText("\xEF\xBB\xBF" + DeliveredTable(), table);
    ASSERT_TRUE(t) << t.error;
    EXPECT_EQ(table.Month(1), "Jan");

    const RecentFiles recent = LoadRecentFiles(PONDREL_FIXTURES "/settings_bom_nul_entry.ini");
    ASSERT_GE(recent.RecentCount, 1);
    EXPECT_EQ(recent.RecentFile[0], "/home/ann/a.wyw");
    // (the weight file's byte order mark: WeightFile.AByteOrderMarkIsSkipped)
}

TEST(FileReadText, RecentEntriesWithNulOrControlBytesAreDropped) {
    const RecentFiles recent = LoadRecentFiles(PONDREL_FIXTURES "/settings_bom_nul_entry.ini");
    EXPECT_EQ(recent.RecentCount, 2);
    EXPECT_EQ(recent.RecentFile[0], "/home/ann/a.wyw");
    EXPECT_EQ(recent.RecentFile[1], "/home/ann/b.wyw");
}

TEST(FileReadText, GarbageIsQuotedShortAndPrintable) {
    std::string garbage;
    // 37 is odd, so 256 steps in a row give each byte value once, and 300 steps cover them all; i
    // = 7 gives 259 % 256 = 3.
    for (int i = 0; i < 300; ++i) garbage += static_cast<char>((i * 37) % 256);
    // Without separators, quotes and line ends the garbage stays one field.
    garbage.erase(
        std::remove_if(garbage.begin(), garbage.end(),
                       [](char c) { return c == ',' || c == '\r' || c == '\n' || c == '"' || c == ' ' || c == '\t'; }),
        garbage.end());
    WeightLog log;
    // 60 bytes are under the limit of 64, so the complaint is about the number and not the length,
    // but over 40, so the quotation is cut.
    const FileResult r = ReadWeightText(garbage.substr(0, 60) + ",1,5,6,30\r\n", log);
    ASSERT_FALSE(r);
    EXPECT_LT(r.error.size(), 200u) << r.error;
    EXPECT_NE(r.error.find("\xE2\x80\xA6\" is not a number."), std::string::npos) << r.error;
    // The cast matters where char is signed: the ellipsis bytes would be negative and count as
    // below 0x20.
    for (char c : r.error) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << r.error;
}

struct ShownCase {
    const char* name;
    std::string value;
    std::string shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShownCase. Failures then print the name instead of raw control bytes.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownValue : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownValue, CutAndEscaped) { EXPECT_EQ(Shown(GetParam().value), GetParam().shown); }

// The limit of 40 counts characters of the input, not of the result. In the broken text C3
// announces a second byte that "(" cannot be, so C3 alone is escaped and "(" is kept. The text
// with a NUL needs its length, 5, since it would otherwise end after the "a". The names become
// part of the test names and so hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Messages, ShownValue,
    ::testing::Values(ShownCase{"Plain", "150x", "150x"},
                      ShownCase{"ControlBytes", std::string("a\0b\x1b\x7f", 5), "a\\x00b\\x1B\\x7F"},
                      ShownCase{"BrokenUtf8", "\xC3(\xFF", "\\xC3(\\xFF"},
                      ShownCase{"ValidUtf8Kept", "W\xC3\xA9ight \xE2\x98\x83", "W\xC3\xA9ight \xE2\x98\x83"},
                      ShownCase{"ExactlyForty", std::string(40, 'x'), std::string(40, 'x')},
                      ShownCase{"CutAfterForty", std::string(41, 'x'), std::string(40, 'x') + "\xE2\x80\xA6"},
                      ShownCase{"EscapesCountAsOne", std::string(45, '\x01'),
                                [] {
                                    // 40 escapes of four characters make 160, then the ellipsis
                                    // stands for the 5 bytes left out.
                                    std::string s;
                                    for (int i = 0; i < 40; ++i) s += "\\x01";
                                    return s + "\xE2\x80\xA6";
                                }()}),
    [](const ::testing::TestParamInfo<ShownCase>& p) { return std::string(p.param.name); });

// A missing full stop is added, a doubled one reduced to one, a question mark left as the end, and
// an empty sentence skipped without a spare blank.
TEST(JoinSentences, EachSentenceEndsOnce) {
    EXPECT_EQ(JoinSentences({"Could not write /a: No space left on device.", "No file was written"}),
              "Could not write /a: No space left on device. No file was written.");
    EXPECT_EQ(JoinSentences({"Pondrel cannot start", "", "Line 3: x..", "Try again?"}),
              "Pondrel cannot start. Line 3: x. Try again?");
}

}  // namespace
