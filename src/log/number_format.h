#pragma once
// Numbers as the program shows and writes them: picture formats ("###.0"),
// the shortest decimal forms, and the rounding rules they share.
#include <string>

namespace pondrel {

// Number shown with a picture format such as "###.0", "##0", "0000",
// " #0.0" or "0.0 lb": 0 = digit always shown, # = digit shown when
// significant, "." = decimal point, anything else copied. Rounded to the
// picture's decimals, halves away from zero on the decimal value. A minus
// sign stands directly before the first shown digit (or the point).
std::string FormatPicture(double value, const std::string& picture);

// The same for a single-precision value, rounded from its own shortest
// decimal form (20.15f gives "20.2" with "###.0"), not from the wider
// binary value it widens to.
std::string FormatPictureSingle(float value, const std::string& picture);

// Shortest plain decimal form with a leading blank when not negative and a
// minus sign when negative; no leading zero before the point: 0.5 -> " .5".
std::string NumText(double value);

// NumText without its leading blank (for texts that must not start with it).
std::string NumTextTrim(double value);

// The shortest plain decimal form that reads back as exactly `value`, in
// the style of NumTextTrim (no exponent, no zero before the point); a value
// of 15 significant digits or fewer reads exactly as NumTextTrim gives it.
// The weight-file writer writes every number this way.
std::string RoundTripNumText(double value);

// The whole part of `value` (cut toward zero) as an int, held at the int
// range and 0 for NaN: a value from a file, however large, never reaches
// an undefined conversion.
int SaturatedInt(double value);

// Nearest integer, halves to the even neighbour (150.5 -> 150, 151.5 -> 152).
double RoundHalfEven(double value);

// floor(0.5 + 100 x) / 100, used for axis labels.
double Round2(double value);

}  // namespace pondrel
