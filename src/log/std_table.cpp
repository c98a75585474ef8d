/*
 * Reads a table of weight figures followed by the month names and lengths, and answers lookups
 * from it. Text and file loading share one reader routine, which takes the fields in a fixed order
 * and stops at the first bad one with a message naming its line. It fills the caller's table as it
 * goes, so after a failure the values read before it stay there. The lookups check or clamp their
 * arguments before they index.
 */
#include "log/std_table.h"

#include <algorithm>
#include <cmath>

#include "log/calendar.h"
#include "log/field_reader.h"
#include "log/message_text.h"
#include "log/number_format.h"

namespace pondrel {

namespace {
constexpr int kRows = 27;
constexpr int kCols = 13;
constexpr int kValues = kRows * kCols;

std::string Where(const FieldReader& r) { return "Line " + std::to_string(r.Line()) + ": "; }

// C0 controls, DEL and the C1 controls (U+0080 to U+009F in UTF-8).
bool HoldsControlCharacter(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F) return true;
        // In UTF-8 the byte C2 leads U+0080 to U+00BF, so the second byte decides: C2 85 is a
        // control, while C2 A0, the no-break space, passes.
        if (b == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next < 0xA0) return true;
        }
    }
    return false;
}
}  // namespace

// A month outside 1 to 12 gives 0 days, so a test of a day against this length fails for it.
int StdTableData::DaysInMonth(int month, int year) const {
    if (month < 1 || month > 12) return 0;
    int days = static_cast<int>(MonthDays[static_cast<std::size_t>(month)]);
    // The table holds the length for a normal year, so a stored 28 becomes 29 in a leap year.
    if (month == 2 && IsLeapYear(year)) ++days;
    return days;
}

// The result refers into the table and lasts only as long as it does; the static empty string
// gives a bad month something lasting to refer to.
const std::string& StdTableData::Month(int month) const {
    static const std::string none;
    if (month < 1 || month > 12) return none;
    return MonthName[static_cast<std::size_t>(month)];
}

namespace {

FileResult LoadStdTableFields(FieldReader& reader, StdTableData& table) {
    for (int i = 0; i < kValues; ++i) {
        double v = 0;
        const auto s = reader.ReadNumber(v);
        if (s == FieldReader::Status::EndOfFile)
            return FileResult::Failure(Where(reader) + "the table ends before value " + std::to_string(i + 1) + " of " +
                                       std::to_string(kValues) + ".");
        if (s != FieldReader::Status::Ok)
            return FileResult::Failure(Where(reader) + "the table value " + reader.Problem(s) + ".");
        // The stored figures include clothing; the program works without it.
        if (v > 0) v -= 5;
        // Values come row by row, 13 to a row: the 14th (i = 13) goes to row 1, column 0. Zero and
        // negative figures are stored as read.
        table.StdTable[static_cast<std::size_t>(i / kCols)][static_cast<std::size_t>(i % kCols)] = v;
    }
    for (std::size_t m = 1; m <= 12; ++m) {
        std::string name;
        const auto named = reader.ReadText(name);
        // A name that is too long gets its own message; any other failure is reported as the table
        // ending early.
        if (named == FieldReader::Status::TooLong)
            return FileResult::Failure(Where(reader) + "the name of month " + std::to_string(m) + " " +
                                       reader.Problem(named) + ".");
        if (named != FieldReader::Status::Ok)
            return FileResult::Failure(Where(reader) + "the table ends before the name of month " + std::to_string(m) +
                                       ".");
        // A name is shown on every date of the program: a control byte in
        // it would reach the screen and the printer as it stands.
        if (HoldsControlCharacter(name))
            return FileResult::Failure(Where(reader) + "the name " + Quoted(name) + " of month " + std::to_string(m) +
                                       " holds a control character.");
        // Stored only after the check above, so a name with a control character never enters the
        // table.
        table.MonthName[m] = name;
        double days = 0;
        const auto s = reader.ReadNumber(days);
        if (s == FieldReader::Status::EndOfFile)
            return FileResult::Failure(Where(reader) + "the table ends before the length of month " +
                                       std::to_string(m) + ".");
        if (s != FieldReader::Status::Ok)
            return FileResult::Failure(Where(reader) + "the length of month " + std::to_string(m) + " " +
                                       reader.Problem(s) + ".");
        // Every date check and calendar counts on a real month length.
        if (days != std::floor(days) || days < 1 || days > 31)
            return FileResult::Failure(Where(reader) + "the length " + Quoted(reader.LastField()) + " of month " +
                                       std::to_string(m) + " is not a whole number from 1 to 31.");
        // What arrives here is whole and in range, so DaysInMonth loses nothing when it casts to
        // int. A length of 30.5 or NaN differs from its own floor and has already been turned
        // away.
        table.MonthDays[m] = days;
    }
    return FileResult::Success();
}

}  // namespace

FileResult LoadStdTableText(const std::string& text, StdTableData& table) {
    FieldReader reader(text);
    return LoadStdTableFields(reader, table);
}

FileResult LoadStdTable(const std::string& path, StdTableData& table) {
    return ReadFileFields(path, "The standard table file",
                          [&table](FieldReader& fields) { return LoadStdTableFields(fields, table); });
}

WeightRange StdWeightRange(const StdTableData& table, int sex, int build, int heightFeet, int heightInches) {
    // An unknown sex or build gives the range 0 to 0 instead of reading some other column.
    if (sex < 0 || sex > 1 || build < 0 || build > 2) return {};
    // 5 feet 7 inches is 67 inches and lands on row 13; 4 feet gives 48, six below the first row,
    // and is held at row 0.
    const int h = 12 * heightFeet + heightInches;
    // Heights beyond the table use its first or last row.
    const int r = std::clamp(h - 54, 0, kRows - 1);
    // Each sex has six columns and each build a low and high pair within them, with sex 1 first.
    // Sex 1 with build 1 reads columns 3 and 4; sex 0 with build 2 reads 11 and 12, the last of
    // the row, so c + 1 stays inside it. Column 0 is not used here.
    const int c = (1 - sex) * 6 + build * 2 + 1;
    const auto& row = table.StdTable[static_cast<std::size_t>(r)];
    // Halves go to the even neighbour, so 150.5 shows as 150. The clamp comes before the cast
    // because converting a double beyond the int range is undefined.
    auto whole = [](double v) { return static_cast<int>(std::clamp(RoundHalfEven(v), -32768.0, 32767.0)); };
    return WeightRange{whole(row[static_cast<std::size_t>(c)]), whole(row[static_cast<std::size_t>(c) + 1])};
}

}  // namespace pondrel
