#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "log/file_identity.h"
#include "log/file_result.h"

namespace pondrel {

class ByteSource;

// Longest field the readers take in: far above any valid value, so that a
// damaged or hostile file costs neither memory nor time.
inline constexpr std::size_t kMaxNumberField = 64;  // also a month name
inline constexpr std::size_t kMaxPathField = 4096;

// Reads the comma-or-line-end separated fields of the program's text files,
// streaming from a source or from a text in memory. Blanks and tabs before a
// field are skipped; a number also ends at a blank or tab; a text field may
// be quoted; an empty field reads as 0 (or ""). LF and CRLF line ends are
// both accepted, and a UTF-8 byte order mark at the start is skipped.
class FieldReader {
public:
    explicit FieldReader(std::string text);
    explicit FieldReader(ByteSource& source);  // the source must outlive the reader

    // TooLong: the field runs past its limit (it is not read further).
    // TooManyDigits: a number whose plain decimal form would be longer than
    // kMaxNumberField, so that it could not be written back and read again.
    // Unclosed: a quoted line field whose line ends before its closing quote.
    enum class Status { Ok, EndOfFile, NotANumber, OutOfRange, TooLong, TooManyDigits, Unclosed };

    Status ReadNumber(double& value);
    Status ReadInt16(std::int16_t& value);  // a whole number from -32768 to 32767
    Status ReadText(std::string& value, std::size_t limit = kMaxNumberField);

    // Reads the rest of the current line as one text field (quoted or up to
    // the first comma); used for one-path-per-line settings. A field that
    // runs past the limit is TooLong, one whose quote is not closed on its
    // line Unclosed; either way the reader moves on to the next line.
    Status ReadLineField(std::string& value, std::size_t limit = kMaxPathField);

    bool AtEnd();
    int Line() const;  // 1-based line of the field last read
    // The field last read as the file spells it (cut after its limit).
    const std::string& LastField() const { return lastField_; }
    // What is wrong with the field last read, for a failed status, quoted
    // as messages quote it: "\"x\" is not a number".
    std::string Problem(Status s) const;

private:
    // The byte at the read position (-1 at the end); inline, as it runs for
    // every byte of a file.
    int Peek() {
        if (pos_ < buffer_.size()) return static_cast<unsigned char>(buffer_[pos_]);
        return PeekAfterFill();
    }
    int PeekAfterFill();
    int Get();
    bool Fill();
    bool SkipBlanks();
    void ConsumeSeparator();
    bool ReadQuoted(std::string& out, std::size_t limit);
    Status NextField(bool numeric, std::size_t limit);

    ByteSource* source_ = nullptr;
    std::string buffer_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int fieldLine_ = 1;
    std::size_t lastLimit_ = 0;
    std::string lastField_;
};

// Strict decimal number syntax: optional sign, digits with one optional
// point, optional exponent. "nan", "inf" and "0x10" are not numbers.
bool ParseDecimal(std::string_view text, double& value);

// The steps every reader of a file takes: opens `path`, hands its fields to
// `read`, and reports an open or read failure as it stands, and a failure
// of the content after "<kind> P cannot be used" (kind: "The weight file").
// `identity`, when given, gets the file's identity as opened.
FileResult ReadFileFields(const std::string& path, const std::string& kind,
                          const std::function<FileResult(FieldReader&)>& read, FileIdentity* identity = nullptr);

}  // namespace pondrel
