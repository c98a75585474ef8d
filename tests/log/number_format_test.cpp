/*
 * Checks how numbers become text and how they are rounded. FormatPicture follows a picture of #
 * and 0 places, NumText writes up to fifteen significant digits, and RoundTripNumText adds digits
 * where the value would otherwise not read back. The expected texts are exact, so leading spaces,
 * signs and dropped zeros count.
 */
#include <gtest/gtest.h>

#include "log/number_format.h"

using namespace pondrel;

namespace {

struct PictureCase {
    const char* picture;
    double value;
    const char* text;
};

TEST(Picture, Formats) {
    // A 0 place always prints a digit while a # place prints none for a missing one, so 0.26 in
    // "###.0" is ".3" and 0 in "####" is empty. Whole digits beyond the picture are kept. Halves
    // round away from zero on the decimal digits: 2.675 gives "2.68" although the stored double
    // lies slightly below it. A result that rounds to zero loses its minus.
    const std::vector<PictureCase> cases = {
        {"###.0", 0.26, ".3"},
        {"###.0", 150, "150.0"},
        {"###.0", 149.95, "150.0"},
        {"##0", 5, "5"},
        {"##0", 0, "0"},
        {"##0", 1234, "1234"},
        {"##0", 2.5, "3"},
        {"##0", -2.5, "-3"},
        {"##", 5, "5"},
        {"####", 0, ""},
        {"0000", 950, "0950"},
        {" #0.0", 1.5, " 1.5"},
        {" 0.00", 1.5, " 1.50"},
        {"0.0 lb", 1, "1.0 lb"},
        {" ###.0 lb", 0.26, " .3 lb"},
        {" ###.0 lb", -3.25, " -3.3 lb"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.0", -0.04, "0.0"},
        {"#0.0", 999.96, "1000.0"},
        {"##.##", 1.5, "1.5"},
        {"0.#", 3, "3."},
        {"0", 0.5, "1"},
        {"0", 1e15, "1000000000000000"},
        {"###.0", -0.26, "-.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + std::to_string(c.value));
        EXPECT_EQ(FormatPicture(c.value, c.picture), c.text);
    }
}

struct NumCase {
    double value;
    const char* text;
};

TEST(Picture, NumText) {
    // The first character is the sign's column: a space or a minus. Large and small values stay
    // free of exponents, and 0.1 + 0.2 becomes " .3" because its error lies past the fifteenth
    // digit.
    const std::vector<NumCase> cases = {
        {150, " 150"},
        {149.5, " 149.5"},
        {0.5, " .5"},
        {-0.5, "-.5"},
        {-3, "-3"},
        {0, " 0"},
        {-0.0, " 0"},
        {2451545, " 2451545"},
        {0.1 + 0.2, " .3"},
        {1e20, " 100000000000000000000"},
        {1.25e-7, " .000000125"},
        {123456789.123456789, " 123456789.123457"},
        {2.0 / 3, " .666666666666667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumText(c.value), c.text);
    }
    // The trimmed form drops the leading space but keeps a minus.
    EXPECT_EQ(NumTextTrim(150), "150");
    EXPECT_EQ(NumTextTrim(-3.5), "-3.5");
    EXPECT_EQ(NumTextTrim(0.5), ".5");
}

TEST(Picture, Rounding) {
    // Ties go to the even neighbour, 150.5 to 150 but 151.5 to 152, unlike FormatPicture, where
    // 2.5 becomes 3.
    const std::vector<std::pair<double, double>> halfEven = {{150.5, 150}, {151.5, 152}, {-2.5, -2}, {-3.5, -4},
                                                             {2.4, 2},     {2.6, 3},     {-2.6, -3}, {0, 0}};
    for (const auto& [in, out] : halfEven) EXPECT_EQ(RoundHalfEven(in), out) << in;
    EXPECT_DOUBLE_EQ(Round2(1.234), 1.23);
    EXPECT_DOUBLE_EQ(Round2(1.235), 1.24);
    EXPECT_DOUBLE_EQ(Round2(-1.5), -1.5);
}

struct RoundTripCase {
    const char* name;
    double value;
    const char* text;
};

TEST(RoundTripNumText, ShortestPlainFormThatReadsBack) {
    // Here 0.1 + 0.2 needs all seventeen digits, where NumText stops at " .3". Positive values get
    // no leading space.
    const std::vector<RoundTripCase> cases = {
        {"whole", 150, "150"},
        {"fraction", 149.5, "149.5"},
        {"below one", 0.5, ".5"},
        {"negative below one", -0.25, "-.25"},
        {"fifteen digits as NumText", 123456789012.345, "123456789012.345"},
        {"sixteen-digit year", 1210411111111105, "1210411111111105"},
        {"seventeen digits", 0.1 + 0.2, ".30000000000000004"},
        {"large and short", 1e20, "100000000000000000000"},
        {"small and long", 1.2345678901234566e-7, ".00000012345678901234566"},
        {"zero", 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoundTripNumText(c.value), c.text);
        // Checks the table itself: each expected text must parse back to exactly its value.
        EXPECT_EQ(std::stod(std::string(c.text)), c.value);
    }
}

TEST(PictureSingle, ShortestFormOfTheSingleValue) {
    // The float nearest 20.15 widens to slightly less than 20.15, which rounds to 20.1. Rounding
    // its shortest decimal form, 20.15, gives 20.2.
    EXPECT_EQ(FormatPictureSingle(20.15f, "###.0"), "20.2");
    EXPECT_EQ(FormatPicture(static_cast<double>(20.15f), "###.0"), "20.1");  // its widened value
    EXPECT_EQ(FormatPictureSingle(-2.25f, " #0.0"), " -2.3");
    EXPECT_EQ(FormatPictureSingle(0.0f, "###.0"), FormatPicture(0.0, "###.0"));
}

}  // namespace
