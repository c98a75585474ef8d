#include <gtest/gtest.h>

#include "field_reader.h"

using namespace pondrel;

namespace {

struct DecimalCase {
    const char* text;
    bool ok;
    double value;
};

TEST(ParseDecimal, StrictSyntax) {
    const std::vector<DecimalCase> cases = {
        {"150", true, 150},   {"149.5", true, 149.5}, {".5", true, 0.5},   {"5.", true, 5},
        {"-3", true, -3},     {"+2", true, 2},        {"1e3", true, 1000}, {"2.5E-1", true, 0.25},
        {"-.25", true, -0.25}, {"007", true, 7},
        {"nan", false, 0},    {"NaN", false, 0},      {"inf", false, 0},   {"-infinity", false, 0},
        {"0x10", false, 0},   {"12abc", false, 0},    {"", false, 0},      {"-", false, 0},
        {".", false, 0},      {"1e", false, 0},       {"1e+", false, 0},   {"1.2.3", false, 0},
        {"1,5", false, 0},    {" 1", false, 0},       {"1 ", false, 0},    {"1e999", false, 0},
        {"--1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        EXPECT_EQ(ParseDecimal(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -99);
    }
}

TEST(FieldReader, SeparatorsBlanksAndLineNumbers) {
    FieldReader r("  1,\t2 3\r\n,4\n\"5\"\r\n");
    double v = -1;
    const std::vector<std::pair<double, int>> expected = {
        {1, 1}, {2, 1}, {3, 1}, {0, 2}, {4, 2}, {5, 3}};
    for (const auto& [value, line] : expected) {
        ASSERT_EQ(r.ReadNumber(v), FieldReader::Status::Ok);
        EXPECT_EQ(v, value);
        EXPECT_EQ(r.Line(), line);
    }
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.ReadNumber(v), FieldReader::Status::EndOfFile);
}

TEST(FieldReader, Int16RangeAndRounding) {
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
    FieldReader r("  \"C:/My Files/a.wyw\" rest\r\n/home/b.wyw,x\n\r\n\"\"\r\n");
    std::string s;
    const std::vector<std::string> expected = {"C:/My Files/a.wyw", "/home/b.wyw", "", ""};
    for (const auto& e : expected) {
        ASSERT_EQ(r.ReadLineField(s), FieldReader::Status::Ok);
        EXPECT_EQ(s, e);
    }
    EXPECT_EQ(r.ReadLineField(s), FieldReader::Status::EndOfFile);
}

}  // namespace
