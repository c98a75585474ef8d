/*
 * Feeds small texts to the decimal parser and the field reader and compares values, statuses and
 * line numbers. One reader is used for a whole text, so each expectation depends on the reads
 * before it: a read that stops too early or too late shifts everything after it. Two tests compare
 * rather than list results: the parser against std::from_chars bit by bit, and a reader fed in
 * small pieces against one that holds the same text in memory.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>

#include "log/byte_source.h"
#include "log/field_reader.h"

using namespace pondrel;

namespace {

// The value counts only where ok is true; for refused texts it is a filler.
struct DecimalCase {
    const char* text;
    bool ok;
    double value;
};

TEST(ParseDecimal, StrictSyntax) {
    const std::vector<DecimalCase> cases = {
        {"150", true, 150},    {"149.5", true, 149.5},  {".5", true, 0.5},   {"5.", true, 5},
        {"-3", true, -3},      {"+2", true, 2},         {"1e3", true, 1000}, {"2.5E-1", true, 0.25},
        {"-.25", true, -0.25}, {"007", true, 7},        {"nan", false, 0},   {"NaN", false, 0},
        {"inf", false, 0},     {"-infinity", false, 0}, {"0x10", false, 0},  {"12abc", false, 0},
        {"", false, 0},        {"-", false, 0},         {".", false, 0},     {"1e", false, 0},
        {"1e+", false, 0},     {"1.2.3", false, 0},     {"1,5", false, 0},   {" 1", false, 0},
        {"1 ", false, 0},      {"1e999", false, 0},     {"--1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // -99 is the value of no case, so a refused text that still wrote to its target would show
        // here.
        double v = -99;
        EXPECT_EQ(ParseDecimal(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -99);
    }
}

TEST(FieldReader, SeparatorsBlanksAndLineNumbers) {
    FieldReader r("  1,\t2 3\r\n,4\n\"5\"\r\n");
    double v = -1;
    const std::vector<std::pair<double, int>> expected = {{1, 1}, {2, 1}, {3, 1}, {0, 2}, {4, 2}, {5, 3}};
    for (const auto& [value, line] : expected) {
        ASSERT_EQ(r.ReadNumber(v), FieldReader::Status::Ok);
        EXPECT_EQ(v, value);
        // The line is that of the field just read: after the 3 it is still 1, although a line
        // break follows directly.
        EXPECT_EQ(r.Line(), line);
    }
    // The line break after the last field does not start another, empty field.
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.ReadNumber(v), FieldReader::Status::EndOfFile);
}

TEST(FieldReader, Int16RangeAndRounding) {
    // Rounding comes before the range check: -32768.4 becomes -32768 and is accepted. The refused
    // 32768 is still consumed, so the next read gets 2.5.
    FieldReader r("32767,-32768,32768,2.5,3.5,-32768.4");
    std::int16_t v = 0;
    EXPECT_EQ(r.ReadInt16(v), FieldReader::Status::Ok);
    EXPECT_EQ(v, 32767);
    EXPECT_EQ(r.ReadInt16(v), FieldReader::Status::Ok);
    EXPECT_EQ(v, -32768);
    EXPECT_EQ(r.ReadInt16(v), FieldReader::Status::OutOfRange);
    EXPECT_EQ(v, -32768);  // a failed read leaves the target alone
    EXPECT_EQ(r.ReadInt16(v), FieldReader::Status::Ok);
    EXPECT_EQ(v, 2);  // halves to even
    EXPECT_EQ(r.ReadInt16(v), FieldReader::Status::Ok);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(r.ReadInt16(v), FieldReader::Status::Ok);
    EXPECT_EQ(v, -32768);
}

TEST(FieldReader, TextFields) {
    // Blanks around an unquoted text are dropped, and a comma inside quotes belongs to the text.
    FieldReader r("\"Jan\",31\r\n  Feb ,28\r\n\"a, b\"\r\n");
    std::string s;
    double v = 0;
    ASSERT_EQ(r.ReadText(s), FieldReader::Status::Ok);
    EXPECT_EQ(s, "Jan");
    ASSERT_EQ(r.ReadNumber(v), FieldReader::Status::Ok);
    EXPECT_EQ(v, 31);
    ASSERT_EQ(r.ReadText(s), FieldReader::Status::Ok);
    EXPECT_EQ(s, "Feb");
    ASSERT_EQ(r.ReadNumber(v), FieldReader::Status::Ok);
    ASSERT_EQ(r.ReadText(s), FieldReader::Status::Ok);
    EXPECT_EQ(s, "a, b");
    EXPECT_EQ(r.ReadText(s), FieldReader::Status::EndOfFile);
}

TEST(FieldReader, LineFields) {
    // One call takes the first field of a line and passes over the rest, here " rest" and ",x". An
    // empty line and a quoted empty text both give an empty string with Ok, so only the status
    // tells them from the end.
    FieldReader r("  \"C:/My Files/a.wyw\" rest\r\n/home/b.wyw,x\n\r\n\"\"\r\n");
    std::string s;
    const std::vector<std::string> expected = {"C:/My Files/a.wyw", "/home/b.wyw", "", ""};
    for (const auto& e : expected) {
        ASSERT_EQ(r.ReadLineField(s), FieldReader::Status::Ok);
        EXPECT_EQ(s, e);
    }
    EXPECT_EQ(r.ReadLineField(s), FieldReader::Status::EndOfFile);
}

// Short decimals are parsed without from_chars: the two must agree on every
// value, to the last bit, the sign of zero included.
TEST(ParseDecimal, AgreesWithFromChars) {
    // These sit around the digit counts where a double stops being exact: 15 digits always fit
    // below 2^53 = 9007199254740992, while the digits of 9007199254.740993 form 2^53 + 1, the
    // first whole number a double cannot hold.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.0",
                                      "-0.000",
                                      "999999999999999",
                                      "0.000000000000001",
                                      "123456789012345.",
                                      ".123456789012345",
                                      "9007199254.740993",
                                      "0.1",
                                      "0.3",
                                      "2.675",
                                      "1e-1",
                                      "1234567890123456",
                                      "0.0000000000000001"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int n = 0; n < 20000; ++n) {
        std::string t = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 17);
        // With 3 digits the point is 0 to 4: 0 gives ".ddd", while 3 and 4 are never reached by
        // the loop and leave a whole number.
        const int point = static_cast<int>(random() % (digits + 2));  // past the end: none
        for (int d = 0; d < digits; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        double parsed = 0;
        ASSERT_TRUE(ParseDecimal(t, parsed));
        const bool negative = t[0] == '-';
        // from_chars gets the unsigned digits, and the sign is put on afterwards, so "-0.000" is
        // expected to be negative zero.
        std::string body = t.substr(negative ? 1 : 0);
        if (body[0] == '.') body.insert(body.begin(), '0');
        double expected = 0;
        std::from_chars(body.data(), body.data() + body.size(), expected);
        if (negative) expected = -expected;
        // Compared as bits because 0.0 == -0.0 holds for doubles and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(parsed), std::bit_cast<std::uint64_t>(expected))
            << parsed << " against " << expected;
    }
}

// Hands out its text a few bytes at a time, so that fields cross the ends
// of what the reader holds.
class TrickleSource : public ByteSource {
public:
    explicit TrickleSource(std::string text) : text_(std::move(text)) {}
    // After the first 4 bytes the pieces are 2, 1, 2, 1 and so on: at 4 it gives 1 + 4 % 3 = 2, at
    // 6 it gives 1. Once the text is used up the minimum is 0, which reports the end.
    std::size_t Read(char* buffer, std::size_t size) override {
        // The first piece holds the byte order mark, as a file's first read does.
        const std::size_t n = std::min({size, text_.size() - at_, at_ == 0 ? std::size_t{4} : 1 + at_ % 3});
        std::memcpy(buffer, text_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

TEST(FieldReader, StreamedInPiecesReadsAsFromMemory) {
    const std::string text = "\xEF\xBB\xBF  12.5,\t-3 7\r\n,\"quoted, text\",word word \n" + std::string(70, '9') +
                             ",1e2\r" + std::string(80, 'x') + "\n42";
    FieldReader whole(text);
    TrickleSource source(text);
    FieldReader pieces(source);
    // The 42 is field 9, so the last two reads compare how both readers behave at the end.
    for (int field = 0; field < 12; ++field) {
        SCOPED_TRACE(field);
        double a = -1, b = -1;
        std::string sa, sb;
        // Numbers, but the quoted and the long texts as texts.
        const bool asText = field == 4 || field == 5 || field == 8;
        const auto ra = asText ? whole.ReadText(sa) : whole.ReadNumber(a);
        const auto rb = asText ? pieces.ReadText(sb) : pieces.ReadNumber(b);
        // Only agreement is asked for, also where a read fails, as the run of 70 nines may.
        EXPECT_EQ(ra, rb);
        EXPECT_EQ(a, b);
        EXPECT_EQ(sa, sb);
        EXPECT_EQ(whole.LastField(), pieces.LastField());
        EXPECT_EQ(whole.Line(), pieces.Line());
    }
}

}  // namespace
