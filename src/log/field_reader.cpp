#include "log/field_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

#include "log/byte_source.h"
#include "log/input_file.h"
#include "log/message_text.h"
#include "log/number_format.h"

namespace pondrel {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

namespace {
constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Beyond this magnitude (or below its inverse) a number's plain decimal form
// may exceed kMaxNumberField; within it, 17 digits always fit.
constexpr double kPlainSafe = 1e40;
}  // namespace

FieldReader::FieldReader(std::string text) : buffer_(std::move(text)) {
    if (buffer_.rfind(kByteOrderMark, 0) == 0) pos_ = 3;
}

FieldReader::FieldReader(ByteSource& source) : source_(&source) {
    Fill();
    if (buffer_.rfind(kByteOrderMark, 0) == 0) pos_ = 3;
}

bool FieldReader::Fill() {
    if (source_ == nullptr) return false;
    buffer_.resize(kChunk);
    buffer_.resize(source_->Read(buffer_.data(), buffer_.size()));
    pos_ = 0;
    return !buffer_.empty();
}

int FieldReader::PeekAfterFill() {
    if (!Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
}

int FieldReader::Get() {
    const int c = Peek();
    if (c >= 0) ++pos_;
    return c;
}

// Skips the blanks before a field; false when the text has ended.
bool FieldReader::SkipBlanks() {
    while (IsBlank(static_cast<char>(Peek()))) ++pos_;
    return Peek() >= 0;
}

bool FieldReader::AtEnd() { return !SkipBlanks(); }

int FieldReader::Line() const { return fieldLine_; }

// After a field: blanks, then one comma or one line end (CRLF, LF or CR).
void FieldReader::ConsumeSeparator() {
    if (!SkipBlanks()) return;
    const int c = Peek();
    if (c == ',') {
        ++pos_;
    } else if (c == '\r') {
        ++pos_;
        if (Peek() == '\n') ++pos_;
        ++line_;
    } else if (c == '\n') {
        ++pos_;
        ++line_;
    }
}

// A quoted field: the text up to the closing quote (or the end of the
// text). False when it runs past `limit`.
bool FieldReader::ReadQuoted(std::string& out, std::size_t limit) {
    ++pos_;  // opening quote
    for (int c = Get(); c >= 0 && c != '"'; c = Get()) {
        if (c == '\n') ++line_;
        out += static_cast<char>(c);
        if (out.size() > limit) return false;
    }
    return true;
}

// The next field as text, into lastField_: quoted, or up to a comma or line
// end (a number also ends at a blank).
FieldReader::Status FieldReader::NextField(bool numeric, std::size_t limit) {
    std::string& field = lastField_;
    field.clear();
    if (!SkipBlanks()) {
        fieldLine_ = line_;
        return Status::EndOfFile;
    }
    fieldLine_ = line_;
    lastLimit_ = limit;
    bool within = true;
    if (Peek() == '"') {
        within = ReadQuoted(field, limit);
    } else {
        // A run of the buffer at a time: a field crosses a chunk's end
        // rarely. It stops one byte past the limit, as a field too long is
        // not read further.
        while (Peek() >= 0) {
            const char* begin = buffer_.data() + pos_;
            const char* end = begin + std::min(buffer_.size() - pos_, limit + 1 - field.size());
            const char* stop = begin;
            while (stop != end && *stop != ',' && !IsLineEnd(*stop) && !(numeric && IsBlank(*stop))) ++stop;
            field.append(begin, stop);
            pos_ += static_cast<std::size_t>(stop - begin);
            if (field.size() > limit) {
                within = false;
                break;
            }
            if (pos_ < buffer_.size()) break;  // at the field's end
        }
        if (within)
            while (!field.empty() && IsBlank(field.back())) field.pop_back();
    }
    if (!within) return Status::TooLong;
    ConsumeSeparator();
    return Status::Ok;
}

FieldReader::Status FieldReader::ReadNumber(double& value) {
    if (const Status s = NextField(true, kMaxNumberField); s != Status::Ok) return s;
    const std::string& field = lastField_;
    if (field.empty()) {
        value = 0;
        return Status::Ok;
    }
    double v = 0;
    if (!ParseDecimal(field, v)) return Status::NotANumber;
    const double a = std::fabs(v);
    if (a != 0 && (a >= kPlainSafe || a < 1 / kPlainSafe) && RoundTripNumText(v).size() > kMaxNumberField)
        return Status::TooManyDigits;
    value = v;
    return Status::Ok;
}

FieldReader::Status FieldReader::ReadInt16(std::int16_t& value) {
    double v = 0;
    const Status s = ReadNumber(v);
    if (s != Status::Ok) return s;
    // Whole-number fields are rounded the same way as every other
    // conversion to a whole number.
    const double r = RoundHalfEven(v);
    if (r < -32768 || r > 32767) return Status::OutOfRange;
    value = static_cast<std::int16_t>(r);
    return Status::Ok;
}

FieldReader::Status FieldReader::ReadText(std::string& value, std::size_t limit) {
    if (const Status s = NextField(false, limit); s != Status::Ok) return s;
    value = lastField_;
    return Status::Ok;
}

FieldReader::Status FieldReader::ReadLineField(std::string& value, std::size_t limit) {
    fieldLine_ = line_;
    lastField_.clear();
    lastLimit_ = limit;
    if (Peek() < 0) return Status::EndOfFile;
    std::string field;
    Status status = Status::Ok;
    while (IsBlank(static_cast<char>(Peek()))) ++pos_;
    if (Peek() == '"') {
        // A quoted field ends on its own line: a quote left open spoils
        // this line only, never the lines after it.
        ++pos_;
        status = Status::Unclosed;
        for (int c = Peek(); c >= 0 && !IsLineEnd(static_cast<char>(c)); c = Peek()) {
            ++pos_;
            if (c == '"') {
                status = Status::Ok;
                break;
            }
            field += static_cast<char>(c);
            if (field.size() > limit) {
                status = Status::TooLong;
                break;
            }
        }
    } else {
        for (int c = Peek(); c >= 0 && c != ',' && !IsLineEnd(static_cast<char>(c)); c = Peek()) {
            field += static_cast<char>(c);
            ++pos_;
            if (field.size() > limit) {
                status = Status::TooLong;
                break;
            }
        }
        if (status == Status::Ok)
            while (!field.empty() && IsBlank(field.back())) field.pop_back();
    }
    // The rest of the line belongs to no field; a bad line is passed over
    // whole, so that the next call reads the next line.
    while (Peek() >= 0) {
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + buffer_.size();
        const char* stop = begin;
        while (stop != end && !IsLineEnd(*stop)) ++stop;
        pos_ += static_cast<std::size_t>(stop - begin);
        if (stop != end) break;
    }
    lastField_ = field;
    if (const int end = Peek(); end >= 0) {
        if (end == '\r') ++pos_;
        if (Peek() == '\n') ++pos_;
        ++line_;
    }
    if (status != Status::Ok) return status;
    value = field;
    return Status::Ok;
}

std::string FieldReader::Problem(Status s) const {
    switch (s) {
        case Status::NotANumber: return Quoted(lastField_) + " is not a number";
        case Status::OutOfRange: return Shown(lastField_) + " is outside -32768 to 32767";
        case Status::TooLong:
            return Quoted(lastField_) + " is longer than " + std::to_string(lastLimit_) + " characters";
        case Status::Unclosed: return Quoted(lastField_) + " has no closing quote on its line";
        case Status::TooManyDigits:
            return Quoted(lastField_) + " needs more than " + std::to_string(kMaxNumberField) +
                   " digits as a plain number";
        case Status::EndOfFile:
        case Status::Ok: break;
    }
    return {};
}

// One function: a hand-written scanner of sign, digits, point and exponent
// whose branches are the grammar; split, the state (digits seen, where the
// point was) would pass between the pieces.
bool ParseDecimal(std::string_view text, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t bodyStart = i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    bool exponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;

    // Up to 15 digits and no exponent, the digits as a whole number and the
    // power of ten of the point are both exact doubles, and one division of
    // exact values is rounded correctly: the same number from_chars gives,
    // at a fraction of the cost (a weight file is some 4,000 of these).
    if (digits <= 15 && !exponent) {
        static constexpr double kTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        std::int64_t whole = 0;
        int after = 0;  // digits after the point
        bool point = false;
        for (std::size_t k = bodyStart; k < text.size(); ++k) {
            if (text[k] == '.') {
                point = true;
                continue;
            }
            whole = whole * 10 + (text[k] - '0');
            if (point) ++after;
        }
        const double v = static_cast<double>(whole) / kTen[after];
        value = negative ? -v : v;
        return true;
    }

    std::string_view body = text.substr(bodyStart);
    // from_chars wants a digit before the point.
    std::string withZero;
    if (body[0] == '.') body = withZero = "0" + std::string(body);
    double v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return false;
    if (!std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

FileResult ReadFileFields(const std::string& path, const std::string& kind,
                          const std::function<FileResult(FieldReader&)>& read, FileIdentity* identity) {
    InputFile file;
    if (FileResult r = file.Open(path); !r) return r;
    if (identity != nullptr) *identity = file.Identity();
    FieldReader fields(file);
    FileResult result = read(fields);
    if (!file.ReadStatus()) return file.ReadStatus();
    if (!result)
        return FileResult::Failure(JoinSentences({kind + " " + Escaped(path) + " cannot be used", result.error}));
    return result;
}

}  // namespace pondrel
