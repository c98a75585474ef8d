/*
 * Writes floating-point values as text by way of decimal digits: a value's magnitude becomes a
 * Decimal, and picture rounding and layout then work on its digit strings, not on binary
 * arithmetic. A Decimal carries no sign, and it is empty for zero as well as for NaN and infinity,
 * so the public functions deal with non-finite values first and pass or add the sign themselves.
 * The functions at the end round or convert the number itself and use no Decimal.
 */
#include "log/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace pondrel {

namespace {

// |value| as plain decimal digits, 15 significant digits at most, no
// exponent: intPart without leading zeros ("" for 0), fracPart without
// trailing zeros.
struct Decimal {
    std::string intPart;
    std::string fracPart;
};

// The shortest round-trip form, when it is plain and has at most 15
// significant digits, is the 15-digit rounding with its zeros dropped.
bool ShortPlain(double a, Decimal& d) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, a);
    if (res.ec != std::errc()) return false;
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    // to_chars picks whichever form is shorter, so even 100000 comes out as "1e+05"; such values
    // are left to Scientific.
    if (s.find('e') != std::string_view::npos) return false;
    const std::size_t dot = s.find('.');
    std::string_view ip = s.substr(0, dot);
    std::string_view fp = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    while (!ip.empty() && ip.front() == '0') ip.remove_prefix(1);
    std::string_view sig = ip.empty() ? fp : std::string_view();
    while (!sig.empty() && sig.front() == '0') sig.remove_prefix(1);
    // Zeros right after the point are not significant when there is no integer part: 0.00123
    // counts 3 digits. With an integer part every digit counts.
    const std::size_t significant = ip.empty() ? sig.size() : ip.size() + fp.size();
    // 0.1 + 0.2 has the shortest form 0.30000000000000004, 17 digits, and is refused here;
    // Scientific then rounds it to 0.3.
    if (significant > 15) return false;
    d.intPart.assign(ip);
    d.fracPart.assign(fp);
    while (!d.fracPart.empty() && d.fracPart.back() == '0') d.fracPart.pop_back();
    return true;
}

// |a| through its scientific form, rounded to 1 + `precision` significant
// digits, or the shortest form that reads back when `precision` is negative.
// `significant` receives the number of significant digits.
Decimal Scientific(double a, int precision, std::size_t& significant) {
    char buf[64];
    const auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific)
                                   : std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision);
    const std::string s(buf, res.ptr);
    const std::size_t e = s.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits += s[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Counted after trailing zeros are dropped, so RoundTripNumText learns how many digits the
    // value really needs.
    significant = digits.size();
    // The exponent says where the point falls among the digits: 1.23e-03 gives -2, so two zeros go
    // before "123" (.00123); 1.5e+20 gives 21, so 19 zeros follow "15".
    const int point = std::atoi(s.c_str() + e + 1) + 1;  // digits before the decimal point
    Decimal d;
    if (point <= 0) {
        d.fracPart = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        d.intPart = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        d.intPart = digits.substr(0, static_cast<std::size_t>(point));
        d.fracPart = digits.substr(static_cast<std::size_t>(point));
    }
    while (!d.fracPart.empty() && d.fracPart.back() == '0') d.fracPart.pop_back();
    return d;
}

Decimal ToDecimal(double value) {
    Decimal d;
    const double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) return d;
    if (ShortPlain(a, d)) return d;
    std::size_t significant = 0;
    // One digit before the point and 14 after it make the 15 significant digits.
    return Scientific(a, 14, significant);
}

std::string Plain(const Decimal& d) {
    if (d.intPart.empty() && d.fracPart.empty()) return "0";
    return d.fracPart.empty() ? d.intPart : d.intPart + "." + d.fracPart;
}

// Rounds the decimal to `places` fraction digits, halves away from zero.
// Returns the integer digits (no leading zeros) and exactly `places` digits.
void RoundDecimal(const Decimal& d, std::size_t places, std::string& intDigits, std::string& fracDigits) {
    std::string frac = d.fracPart;
    // Judged on decimal digits, so 1.005 at two places becomes 1.01 although the stored double
    // lies slightly below 1.005. Must be read before the resize cuts that digit off.
    const bool up = frac.size() > places && frac[places] >= '5';
    frac.resize(places, '0');
    // Joining both parts lets a carry cross the point: 9.996 at two places is "999", becomes
    // "000", gains a leading 1 and splits into "10" and "00".
    std::string all = d.intPart + frac;
    if (up) {
        std::size_t i = all.size();
        bool carry = true;
        while (carry && i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                carry = false;
            }
        }
        // The carry ran off the left end, or there were no digits at all, as for 0.6 at zero
        // places, which becomes "1".
        if (carry) all.insert(all.begin(), '1');
    }
    intDigits = all.substr(0, all.size() - places);
    fracDigits = all.substr(all.size() - places);
    std::size_t lead = 0;
    while (lead < intDigits.size() && intDigits[lead] == '0') ++lead;
    intDigits.erase(0, lead);
}

// The digits of a single-precision value as its shortest round-trip
// decimal form: 20.15f reads 20.15, not 20.149999618530273.
Decimal ToDecimal(float value) {
    Decimal d;
    const float a = std::fabs(value);
    if (a == 0 || !std::isfinite(a)) return d;
    // Fixed form never has an exponent to undo, and 128 bytes hold it for any float: at most 39
    // integer digits, or some 50 characters for the smallest values.
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t dot = s.find('.');
    std::string_view ip = s.substr(0, dot);
    while (!ip.empty() && ip.front() == '0') ip.remove_prefix(1);
    d.intPart.assign(ip);
    if (dot != std::string_view::npos) d.fracPart.assign(s.substr(dot + 1));
    while (!d.fracPart.empty() && d.fracPart.back() == '0') d.fracPart.pop_back();
    return d;
}

// The picture rules in one pass over the picture: digit places from the
// right of the point and from its left, each picture character deciding
// what it takes; the branches are those characters.
std::string FormatDecimal(const Decimal& decimal, bool valueNegative, const std::string& picture) {
    const std::size_t point = picture.find('.');
    std::size_t intSlots = 0;
    std::size_t fracSlots = 0;
    for (std::size_t i = 0; i < picture.size(); ++i) {
        if (picture[i] != '0' && picture[i] != '#') continue;
        if (point == std::string::npos || i < point) ++intSlots;
        else ++fracSlots;
    }

    std::string intDigits, fracDigits;
    RoundDecimal(decimal, fracSlots, intDigits, fracDigits);
    // Decided after rounding, so that -0.004 in the picture "0.00" reads "0.00" and not "-0.00".
    const bool negative = valueNegative && (intDigits.find_first_not_of('0') != std::string::npos ||
                                            fracDigits.find_first_not_of('0') != std::string::npos);

    // Fraction digits at trailing '#' places are dropped when zero.
    std::string fracKinds;
    if (point != std::string::npos)
        for (std::size_t i = point + 1; i < picture.size(); ++i)
            if (picture[i] == '0' || picture[i] == '#') fracKinds += picture[i];
    // Stops at the first '0' place or nonzero digit from the right: 2.5 in "0.##" shows one
    // fraction digit. The point itself stays, so 2 gives "2.".
    std::size_t fracShown = fracSlots;
    while (fracShown > 0 && fracKinds[fracShown - 1] == '#' && fracDigits[fracShown - 1] == '0') --fracShown;

    std::string out;
    bool signPlaced = !negative;
    // Puts the minus directly before the first digit or point written, after any literal text:
    // -1.5 in "$0.0" gives "$-1.5". Empty text must not use up the sign.
    auto emitNumeric = [&](const std::string& s) {
        if (s.empty()) return;
        if (!signPlaced) {
            out += '-';
            signPlaced = true;
        }
        out += s;
    };

    const std::size_t L = intDigits.size();
    std::size_t intIndex = 0;   // integer slot, counted from the left
    std::size_t fracIndex = 0;  // fraction slot
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const char c = picture[i];
        const bool slot = c == '0' || c == '#';
        if (slot && (point == std::string::npos || i < point)) {
            const std::size_t fromRight = intSlots - 1 - intIndex;
            // More digits than places: the first place takes all the surplus, so nothing is lost.
            // For 12345 in "000" it writes "123", and the other two places write "4" and "5".
            if (intIndex == 0 && L > intSlots) {
                emitNumeric(intDigits.substr(0, L - intSlots + 1));
            } else if (fromRight < L) {
                emitNumeric(std::string(1, intDigits[L - 1 - fromRight]));
            } else if (c == '0') {
                // No digit reaches this place: '0' pads with a zero, while '#' writes nothing.
                emitNumeric("0");
            }
            ++intIndex;
        } else if (i == point) {
            // Without a place left of the point, the integer digits still have to appear: 12.5 in
            // ".00" gives "12.50", and 0.5 gives ".50".
            if (intSlots == 0) emitNumeric(intDigits);
            emitNumeric(".");
        } else if (slot) {
            if (fracIndex < fracShown) emitNumeric(std::string(1, fracDigits[fracIndex]));
            ++fracIndex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormatPicture(double value, const std::string& picture) {
    // ToDecimal would return an empty Decimal here, which would be laid out as zero.
    if (!std::isfinite(value)) return NumTextTrim(value);
    return FormatDecimal(ToDecimal(value), value < 0, picture);
}

std::string FormatPictureSingle(float value, const std::string& picture) {
    if (!std::isfinite(value)) return NumTextTrim(value);
    // The float argument selects the single-precision ToDecimal; widened to double first, 20.15f
    // would become 20.1499996185303.
    return FormatDecimal(ToDecimal(value), value < 0, picture);
}

std::string NumText(double value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : " Infinity";
    const Decimal d = ToDecimal(value);
    std::string s = Plain(d);
    // Negative zero ends here too, without a minus.
    if (s == "0") return " 0";
    if (d.intPart.empty()) s = "." + d.fracPart;  // no zero before the point
    // A blank holds the place of the minus, so 0.5 gives " .5" and -0.5 gives "-.5"; NumTextTrim
    // removes that blank.
    return (value < 0 ? "-" : " ") + s;
}

std::string NumTextTrim(double value) {
    std::string s = NumText(value);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

std::string RoundTripNumText(double value) {
    if (!std::isfinite(value) || value == 0) return NumTextTrim(value);
    std::size_t significant = 0;
    const Decimal d = Scientific(std::fabs(value), -1, significant);
    // Up to 15 digits NumTextTrim loses nothing. Beyond that the full digits are written: 0.1 +
    // 0.2 gives ".30000000000000004", where NumText gives " .3".
    if (significant <= 15) return NumTextTrim(value);
    const std::string plain = d.intPart.empty() ? "." + d.fracPart : Plain(d);
    return value < 0 ? "-" + plain : plain;
}

int SaturatedInt(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast, because converting an out-of-range double to int is
    // undefined. Values between them lose their fraction toward zero: -2.7 gives -2.
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1;
    // Exactly halfway, the even neighbour wins: 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is
    // -3 and fmod returns -1, hence the comparison with 0 and not with 1.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Halves go upward, not away from zero as in RoundDecimal: 1.125 gives 1.13 but -1.125 gives
// -1.12.
double Round2(double value) { return std::floor(0.5 + 100 * value) / 100; }

}  // namespace pondrel
