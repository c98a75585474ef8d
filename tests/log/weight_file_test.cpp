/*
 * Checks the weight file format from both sides: writing a log as text, and reading text or a disk
 * file back into a log. The logs come from two builders, one that must produce exactly the text in
 * kExample and one filled with conspicuous values, so that stored, cleared and untouched fields
 * can be told apart. Reading fills the caller's log as it goes along, which is why several tests
 * inspect the log after a failed read. Writing changes the log too, because it refreshes the day
 * and entry counts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "log/calendar.h"
#include "log/field_reader.h"
#include "log/input_file.h"
#include "log/weight_file.h"

using namespace pondrel;

namespace {

const std::string kExample = "0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n2\r\n1,150\r\n3,149.5\r\n";

std::string Fixture(const std::string& name) { return std::string(PONDREL_FIXTURES) + "/" + name; }

// Profile, start weight and goal date stay as NewWeightLog leaves them, so comparing with kExample
// also pins those start-up values, among them a goal one year after the start.
WeightLog ExampleLog() {
    WeightLog log = NewWeightLog(3, 15, 1996);
    log.GoalWeight = 140;
    log.Weights[1] = 150;
    log.Weights[3] = 149.5;
    return log;
}

// A log whose values all differ from the start-up ones, to see what a read changed.
WeightLog Scribbled() {
    WeightLog log;
    // Sex 1 and build 2 are legal but differ from the 0 and 1 in kExample, so a read that skipped
    // them would show.
    log.Sex = 1, log.Build = 2, log.HeightFeet = 9, log.HeightInches = 9, log.Age = 99;
    log.StartMonth = log.StartDay = log.StartYear = 7;
    log.GoalMonth = log.GoalDay = log.GoalYear = 7;
    log.StartWeight = log.GoalWeight = log.EntryCount = 7;
    // After a read, 0 in a slot means the day was cleared, 7 means the read did not touch it.
    log.Weights.fill(7);
    return log;
}

TEST(WeightFile, WritesTheExampleByteForByte) {
    WeightLog log = ExampleLog();
    EXPECT_EQ(WeightFileText(log), kExample);
    // Both counts are results of the WeightFileText call above, so they can only be checked after
    // it. The dates lie 365 days apart and both ends count, which makes 366 plan days.
    EXPECT_EQ(log.EntryCount, 2);
    EXPECT_EQ(log.DayCount, 366);
}

TEST(WeightFile, WriterSkipsZeroWeightsAndDaysBeyondThePlan) {
    WeightLog log = ExampleLog();
    log.Weights[1] = 0;
    log.Weights[3] = 0;
    log.Weights[367] = 155;  // left over from a longer plan
    // Index 0 is no plan day: the writer covers days 1 to DayCount, here 366, so neither this
    // weight nor the one at 367 may be written or counted.
    log.Weights[0] = 155;
    EXPECT_EQ(WeightFileText(log), "0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n0\r\n");
    EXPECT_EQ(log.EntryCount, 0);
}

TEST(WeightFile, ReadsTheExample) {
    WeightLog log = Scribbled();
    // The second read runs only if the assertion fails, as gtest evaluates the streamed message
    // only then.
    ASSERT_TRUE(ReadWeightText(kExample, log)) << ReadWeightText(kExample, log).error;
    EXPECT_EQ(log.Sex, 0);
    EXPECT_EQ(log.Build, 1);
    EXPECT_EQ(log.HeightFeet, 5);
    EXPECT_EQ(log.HeightInches, 6);
    EXPECT_EQ(log.Age, 30);
    EXPECT_EQ(log.StartMonth, 3);
    EXPECT_EQ(log.StartDay, 15);
    EXPECT_EQ(log.StartYear, 1996);
    EXPECT_EQ(log.GoalYear, 1997);
    EXPECT_EQ(log.StartWeight, 150);
    EXPECT_EQ(log.GoalWeight, 140);
    EXPECT_EQ(log.DayCount, 366);
    EXPECT_EQ(log.EntryCount, 2);
    EXPECT_EQ(log.Weights[1], 150);
    // Day 2 has no record; its 0 comes from clearing days 1 to 366 before the records are stored.
    EXPECT_EQ(log.Weights[2], 0);
    EXPECT_EQ(log.Weights[3], 149.5);
    EXPECT_EQ(log.Weights[366], 0);
    EXPECT_EQ(log.Weights[367], 7);  // beyond the plan: untouched, never read
}

TEST(WeightFile, OtherSpellingsReadLikeTheCommaForm) {
    // In order: blanks instead of commas; bare LF; blanks and tabs mixed with commas and no final
    // line end; fields grouped on other lines than usual; a quoted field and text after the last
    // record. Line ends separate fields just as commas do, and reading stops once the announced
    // number of records is in.
    const std::vector<std::string> forms = {
        "0 1 5 6 30\r\n3 15 1996\r\n150\r\n3 15 1997\r\n140\r\n2\r\n1 150\r\n3 149.5\r\n",
        "0,1,5,6,30\n3,15,1996\n150\n3,15,1997\n140\n2\n1,150\n3,149.5\n",
        "  0 ,\t1, 5,6 , 30\r\n3\t15\t1996\r\n 150 \r\n3,15,1997\r\n140\r\n2\r\n1  150\r\n3,149.5",
        "0,1,5,6,30,3,15,1996,150\r\n3,15,1997,140,2,1,150,3,149.5\r\n",
        std::string("\"0\",1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n2\r\n1,150\r\n3,149.5\r\n") +
            "anything after the last record\r\n",
    };
    // Starts from Scribbled like each log below, so the slots beyond day 366 hold 7 on both sides
    // and the whole arrays can be compared.
    WeightLog expected = Scribbled();
    ASSERT_TRUE(ReadWeightText(kExample, expected));
    for (const auto& text : forms) {
        SCOPED_TRACE(text);
        WeightLog log = Scribbled();
        const FileResult r = ReadWeightText(text, log);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(WeightFileText(log), kExample);
        EXPECT_EQ(log.Weights, expected.Weights);
    }
}

// Files from disk that spell the example otherwise: blanks between the
// fields and LF line ends; a UTF-8 byte order mark before the first field.
TEST(WeightFile, OtherSpellingsOfTheExampleReadFromDisk) {
    for (const char* name : {"blank_separated_lf.wyw", "byte_order_mark.wyw"}) {
        SCOPED_TRACE(name);
        WeightLog log = Scribbled();
        const FileResult r = ReadWeightFile(Fixture(name), log);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(WeightFileText(log), kExample);
    }
}

TEST(WeightFile, EmptyFieldReadsAsZero) {
    WeightLog log = Scribbled();
    // Two commas in a row leave the inches empty. In the record "1," the line end closes the empty
    // weight, so the reader does not take the 3 of the next line for it.
    ASSERT_TRUE(ReadWeightText("0,1,5,,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n2\r\n1,\r\n3,149.5\r\n", log));
    EXPECT_EQ(log.HeightInches, 0);
    EXPECT_EQ(log.Weights[1], 0);
}

TEST(WeightFile, EndsAfterLine5WithTheHeaderAlreadyRead) {
    WeightLog log = Scribbled();
    const FileResult r = ReadWeightFile(Fixture("ends_after_line5.wyw"), log);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "The weight file " + Fixture("ends_after_line5.wyw") +
                           " cannot be used. Line 6: the file ends before the number of weight records.");
    EXPECT_EQ(log.Sex, 0);
    EXPECT_EQ(log.Age, 30);
    EXPECT_EQ(log.StartYear, 1996);
    EXPECT_EQ(log.GoalWeight, 140);
    EXPECT_EQ(log.DayCount, 366);
    EXPECT_EQ(log.Weights[1], 0);    // the plan's days were cleared
    EXPECT_EQ(log.Weights[367], 7);  // the rest was not
    // The count is the field that is missing, so EntryCount keeps its scribbled value although the
    // days are already cleared.
    EXPECT_EQ(log.EntryCount, 7);
}

TEST(WeightFile, DayRecordsBeforeAFailureStayStored) {
    WeightLog log = Scribbled();
    const FileResult r = ReadWeightFile(Fixture("day_number_2000.wyw"), log);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "The weight file " + Fixture("day_number_2000.wyw") +
                           " cannot be used. Line 8: the day number 2000 is outside 0 to 1850.");
    EXPECT_EQ(log.Weights[1], 150);
    // EntryCount takes the number announced in the file before the records are read, so after a
    // failure it does not tell how many of them were stored.
    EXPECT_EQ(log.EntryCount, 2);
}

TEST(WeightFile, PlanLongerThan1850DaysFails) {
    WeightLog log = Scribbled();
    const FileResult r = ReadWeightFile(Fixture("plan_longer_than_1850_days.wyw"), log);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error, "The weight file " + Fixture("plan_longer_than_1850_days.wyw") +
                           " cannot be used. Line 4: the goal date makes the plan 2193 days long, "
                           "more than 1850.");
    // The date itself is valid and is stored; only the length computed from it is refused, before
    // any day is cleared.
    EXPECT_EQ(log.GoalYear, 2006);
    EXPECT_EQ(log.Weights[1850], 7);  // nothing was cleared

    // 1850 days exactly is allowed.
    const double goal = DayNumber(1, 1, 2000) + 1849;
    const Date g = DateOfDayNumber(goal);
    const std::string text = "0,1,5,6,30\r\n1,1,2000\r\n150\r\n" + std::to_string(g.month) + "," +
                             std::to_string(g.day) + "," + std::to_string(g.year) + "\r\n140\r\n1\r\n1850,140\r\n";
    ASSERT_TRUE(ReadWeightText(text, log));
    EXPECT_EQ(log.DayCount, 1850);
    EXPECT_EQ(log.Weights[1850], 140);
}

// The error has no path in front because ReadWeightText gets only the text; ReadWeightFile puts
// "The weight file ... cannot be used." before the same message.
struct BadFile {
    std::string text;
    std::string error;
};

TEST(WeightFile, FailuresNameTheLineAndTheField) {
    // Completes a file whose second line is bad, so that this line is the only thing wrong with
    // it.
    const std::string tail = "150\r\n3,15,1997\r\n140\r\n0\r\n";
    const std::vector<BadFile> cases = {
        {"", "Line 1: the file ends before the sex."},
        {"0,1,5\r\n", "Line 1: the file ends before the height in inches."},
        {"0,1,5,6,30\r\nx,15,1996\r\n" + tail, "Line 2: the start month \"x\" is not a number."},
        {"0,1,5,6,30\r\n3,nan,1996\r\n" + tail, "Line 2: the start day \"nan\" is not a number."},
        {"0,1,5,6,30\r\n3,15,inf\r\n" + tail, "Line 2: the start year \"inf\" is not a number."},
        {"0,1,5,6,30\r\n3,15,1996\r\n0x10\r\n", "Line 3: the start weight \"0x10\" is not a number."},
        {"0,1,5,6,30\r\n3,15,1996\r\n12abc\r\n", "Line 3: the start weight \"12abc\" is not a number."},
        {"0,1,5,6,40000\r\n", "Line 1: the age 40000 is outside -32768 to 32767."},
        {"0,1,5,6,-32769\r\n", "Line 1: the age -32769 is outside -32768 to 32767."},
        {"2,1,5,6,30\r\n", "Line 1: the sex 2 is not 0 (female) or 1 (male)."},
        {"-1,1,5,6,30\r\n", "Line 1: the sex -1 is not 0 (female) or 1 (male)."},
        {"0,3,5,6,30\r\n", "Line 1: the build 3 is not 0 (small), 1 (medium) or 2 (large)."},
        {"1.5,1,5,6,30\r\n", "Line 1: the sex 1.5 is not 0 (female) or 1 (male)."},
        {"0,1,5,6,30\r\n,15,1996\r\n", "Line 2: the start month 0 is outside 1 to 12."},
        {"0,-1,5,6,30\r\n", "Line 1: the build -1 is not 0 (small), 1 (medium) or 2 (large)."},
        {"0,1,5,6,30\r\n13,15,1996\r\n", "Line 2: the start month 13 is outside 1 to 12."},
        {"0,1,5,6,30\r\n0,15,1996\r\n", "Line 2: the start month 0 is outside 1 to 12."},
        {"0,1,5,6,30\r\n3,32,1996\r\n", "Line 2: the start day 32 is outside 1 to 31."},
        {"0,1,5,6,30\r\n3,15,1996\r\n150\r\n12.5,1,1997\r\n", "Line 4: the goal month 12.5 is outside 1 to 12."},
        {"0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,0,1997\r\n", "Line 4: the goal day 0 is outside 1 to 31."},
        {"0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n2\r\n1,150\r\n",
         "Line 8: the file ends before the day number."},
        {"0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n1\r\n-1,150\r\n",
         "Line 7: the day number -1 is outside 0 to 1850."},
        {"0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n1\r\n2000,150\r\n",
         "Line 7: the day number 2000 is outside 0 to 1850."},
        {"0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n1\r\n2\r\n",
         "Line 7: the file ends before the weight."},
        {"0,1,5,6,30\r\n3,15,1e306\r\n150\r\n3,15,1e306\r\n140\r\n0\r\n",
         "Line 2: the start year \"1e306\" needs more than 64 digits as a plain number."},
        {"0,1,5,6,30\r\n3,15,1996\r\n" + std::string(65, '1') + "\r\n",
         "Line 3: the start weight \"1111111111111111111111111111111111111111\xE2\x80\xA6\" is longer "
         "than 64 characters."},
        {"0,1,5,6,30\r\n3,15,1996\r\n\x01\xFFweight\r\n",
         "Line 3: the start weight \"\\x01\\xFFweight\" is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WeightLog log = Scribbled();
        const FileResult r = ReadWeightText(c.text, log);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(WeightFile, RejectedProfileAndDateValuesAreNotStored) {
    WeightLog log = Scribbled();
    // A value is checked before it is stored, so a bad field leaves its old value in place while
    // the fields before it are already replaced.
    EXPECT_FALSE(ReadWeightText("0,7,5,6,30\r\n", log));
    EXPECT_EQ(log.Sex, 0);    // read before the fault
    EXPECT_EQ(log.Build, 2);  // the rejected 7 never reached the log

    log = Scribbled();
    EXPECT_FALSE(ReadWeightText("0,1,5,6,30\r\n14,15,1996\r\n", log));
    EXPECT_EQ(log.StartMonth, 7);
}

TEST(WeightFile, DayZeroAndDaysBeyondThePlanAreAccepted) {
    WeightLog log = Scribbled();
    // The reader checks day numbers against the fixed range 0 to 1850, not against the 366 days of
    // this plan, and the records need not be in ascending order.
    const FileResult r = ReadWeightText(
        "0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n3\r\n0,151\r\n1850,152\r\n367,153\r\n", log);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(log.Weights[0], 151);
    EXPECT_EQ(log.Weights[1850], 152);
    EXPECT_EQ(log.Weights[367], 153);
    // Nothing of that reaches the file again.
    EXPECT_EQ(WeightFileText(log), "0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n0\r\n");
}

TEST(WeightFile, GoalBeforeStartClearsNoDay) {
    WeightLog log = Scribbled();
    const FileResult r = ReadWeightText("0,1,5,6,30\r\n3,15,1997\r\n150\r\n3,15,1996\r\n140\r\n1\r\n2,149\r\n", log);
    ASSERT_TRUE(r) << r.error;
    // 365 days backwards plus the one for counting both ends gives -364. That is no failure; the
    // clearing of days 1 to DayCount simply has nothing to do.
    EXPECT_EQ(log.DayCount, -364);
    EXPECT_EQ(log.Weights[1], 7);
    EXPECT_EQ(log.Weights[2], 149);
}

TEST(WeightFile, DuplicateDayKeepsTheLaterWeight) {
    WeightLog log = Scribbled();
    // Records are stored in file order, so the second one for day 4 overwrites the first, and both
    // use up one of the announced two.
    ASSERT_TRUE(
        ReadWeightText("0,1,5,6,30\r\n3,15,1996\r\n150\r\n3,15,1997\r\n140\r\n2\r\n4,150\r\n4,148.25\r\n", log));
    EXPECT_EQ(log.Weights[4], 148.25);
}

TEST(WeightFile, RoundTripKeepsFractionsAndEveryDay) {
    WeightLog log = NewWeightLog(1, 1, 2020);
    log.GoalMonth = 1, log.GoalDay = 23, log.GoalYear = 2025;  // 1850 days
    log.Sex = 1, log.Build = 2, log.HeightFeet = 6, log.HeightInches = 1, log.Age = 45;
    log.StartWeight = 210.75;
    log.GoalWeight = 180.5;
    // The fractions are long, for instance 150.115625 on day 1, and the step of 3 leaves days
    // without a weight between them. The last day filled is 1849.
    for (int k = 1; k <= kMaxPlanDays; k += 3) log.Weights[k] = 150 + k / 64.0 + 0.1;
    const std::string text = WeightFileText(log);
    ASSERT_EQ(log.DayCount, kMaxPlanDays);

    WeightLog back = Scribbled();
    const FileResult r = ReadWeightText(text, back);
    ASSERT_TRUE(r) << r.error;
    // Compared exactly, not within a tolerance: the written digits must restore the very same
    // double, and days without a record must come back as 0.
    for (int k = 1; k <= kMaxPlanDays; ++k) ASSERT_EQ(back.Weights[k], log.Weights[k]) << k;
    EXPECT_EQ(back.StartWeight, 210.75);
    EXPECT_EQ(back.GoalWeight, 180.5);
    EXPECT_EQ(back.EntryCount, log.EntryCount);
    EXPECT_EQ(WeightFileText(back), text);
}

TEST(WeightFile, NumbersOfMoreThan15DigitsReadBackUnchanged) {
    WeightLog log = Scribbled();
    const FileResult r = ReadWeightFile(Fixture("year_sixteen_digits.wyw"), log);
    ASSERT_TRUE(r) << r.error;
    // Sixteen digits, but below 2 to the power 53, so a double holds this year exactly.
    ASSERT_EQ(log.StartYear, 1210411111111105.0);
    // This sum needs 17 significant digits to read back as the same double; 15 digits would give
    // 0.3, which is a different one.
    log.Weights[3] = 0.1 + 0.2;  // 0.30000000000000004
    const std::string text = WeightFileText(log);
    EXPECT_NE(text.find("1,1,1210411111111105\r\n"), std::string::npos) << text;
    // The writer drops the zero before the decimal point. The line ends in the search text make
    // sure that the whole record matches, not a part of a longer number.
    EXPECT_NE(text.find("\r\n3,.30000000000000004\r\n"), std::string::npos) << text;

    WeightLog back = Scribbled();
    const FileResult again = ReadWeightText(text, back);
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(back.StartYear, log.StartYear);
    EXPECT_EQ(back.GoalYear, log.GoalYear);
    EXPECT_EQ(back.DayCount, log.DayCount);
    EXPECT_EQ(back.Weights[3], log.Weights[3]);
    EXPECT_EQ(WeightFileText(back), text);
}

TEST(WeightFile, WriteAndReadThroughTheDisk) {
    const auto dir = std::filesystem::temp_directory_path() / "pondrel_weight_file_test";
    // A failed ASSERT leaves the test before the clean-up at its end, so files of an earlier run
    // may still be here and would upset the count of directory entries.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "diet.wyw").string();

    WeightLog log = ExampleLog();
    ASSERT_TRUE(WriteWeightFile(path, log));
    std::string bytes;
    // Reads the raw bytes rather than a parsed log, so a change to the CRLF line ends on the way
    // to disk would be noticed.
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, kExample);

    WeightLog back = Scribbled();
    ASSERT_TRUE(ReadWeightFile(path, back));
    EXPECT_EQ(back.Weights[3], 149.5);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temp left
    std::filesystem::remove_all(dir);
}

TEST(WeightFile, OpenFailureNamesThePathAndTheReason) {
    WeightLog log = Scribbled();
    const std::string path = Fixture("no_such_file.wyw");
    const FileResult r = ReadWeightFile(path, log);
    ASSERT_FALSE(r);
    // A file that cannot be opened has no line to blame, so the message gives the system's reason
    // without the "cannot be used" wording.
    EXPECT_EQ(r.error, "The file " + path + " could not be opened: No such file or directory.");
    EXPECT_EQ(log.Sex, 1);  // untouched

    const FileResult dir = ReadWeightFile(PONDREL_FIXTURES, log);
    ASSERT_FALSE(dir);
    EXPECT_EQ(dir.error, std::string("The file ") + PONDREL_FIXTURES + " could not be opened: Is a directory.");
}

}  // namespace
