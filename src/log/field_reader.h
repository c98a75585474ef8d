#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pondrel {

// Reads the comma-or-line-end separated fields of the program's text files.
// Blanks and tabs before a field are skipped; a number also ends at a blank
// or tab; a text field may be quoted; an empty field reads as 0 (or "").
// LF and CRLF line ends are both accepted.
class FieldReader {
public:
    explicit FieldReader(std::string text);

    enum class Status { Ok, EndOfFile, NotANumber, OutOfRange };

    Status ReadNumber(double& value);
    Status ReadInt16(std::int16_t& value);  // a whole number from -32768 to 32767
    Status ReadText(std::string& value);

    // Reads the rest of the current line as one text field (quoted or up to
    // the first comma); used for one-path-per-line settings.
    Status ReadLineField(std::string& value);

    bool AtEnd() const;
    int Line() const;  // 1-based line of the field last read
    const std::string& LastField() const { return lastField_; }

private:
    bool NextField(bool numeric, std::string& field);
    std::string text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int fieldLine_ = 1;
    std::string lastField_;
};

// Strict decimal number syntax: optional sign, digits with one optional
// point, optional exponent. "nan", "inf" and "0x10" are not numbers.
bool ParseDecimal(std::string_view text, double& value);

}  // namespace pondrel
