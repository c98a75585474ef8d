#include "field_reader.h"

#include <charconv>
#include <cmath>

#include "picture.h"

namespace pondrel {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

FieldReader::FieldReader(std::string text) : text_(std::move(text)) {}

bool FieldReader::AtEnd() const {
    std::size_t p = pos_;
    while (p < text_.size() && IsBlank(text_[p])) ++p;
    return p >= text_.size();
}

int FieldReader::Line() const { return fieldLine_; }

// Skips the blanks before a field; false when the text has ended.
static bool SkipLeading(const std::string& t, std::size_t& pos) {
    while (pos < t.size() && IsBlank(t[pos])) ++pos;
    return pos < t.size();
}

// After a field: blanks, then one comma or one line end (CRLF, LF or CR).
static void ConsumeSeparator(const std::string& t, std::size_t& pos, int& line) {
    while (pos < t.size() && IsBlank(t[pos])) ++pos;
    if (pos >= t.size()) return;
    if (t[pos] == ',') {
        ++pos;
    } else if (t[pos] == '\r') {
        ++pos;
        if (pos < t.size() && t[pos] == '\n') ++pos;
        ++line;
    } else if (t[pos] == '\n') {
        ++pos;
        ++line;
    }
}

// A quoted field: the text up to the closing quote (or the end of the text).
static std::string ReadQuoted(const std::string& t, std::size_t& pos, int& line) {
    ++pos;  // opening quote
    std::size_t end = pos;
    while (end < t.size() && t[end] != '"') {
        if (t[end] == '\n') ++line;
        ++end;
    }
    std::string out = t.substr(pos, end - pos);
    pos = end < t.size() ? end + 1 : end;
    return out;
}

// The next field as text: quoted, or up to a comma or line end (a number
// also ends at a blank). False at the end of the text.
bool FieldReader::NextField(bool numeric, std::string& field) {
    if (!SkipLeading(text_, pos_)) {
        fieldLine_ = line_;
        lastField_.clear();
        return false;
    }
    fieldLine_ = line_;
    if (text_[pos_] == '"') {
        field = ReadQuoted(text_, pos_, line_);
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]) &&
               !(numeric && IsBlank(text_[pos_])))
            ++pos_;
        field = text_.substr(start, pos_ - start);
        while (!field.empty() && IsBlank(field.back())) field.pop_back();
    }
    ConsumeSeparator(text_, pos_, line_);
    lastField_ = field;
    return true;
}

FieldReader::Status FieldReader::ReadNumber(double& value) {
    std::string field;
    if (!NextField(true, field)) return Status::EndOfFile;
    if (field.empty()) {
        value = 0;
        return Status::Ok;
    }
    double v = 0;
    if (!ParseDecimal(field, v)) return Status::NotANumber;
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

FieldReader::Status FieldReader::ReadText(std::string& value) {
    std::string field;
    if (!NextField(false, field)) return Status::EndOfFile;
    value = field;
    return Status::Ok;
}

FieldReader::Status FieldReader::ReadLineField(std::string& value) {
    if (pos_ >= text_.size()) {
        fieldLine_ = line_;
        lastField_.clear();
        return Status::EndOfFile;
    }
    fieldLine_ = line_;
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    std::string field;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        field = ReadQuoted(text_, pos_, line_);
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
        field = text_.substr(start, pos_ - start);
        while (!field.empty() && IsBlank(field.back())) field.pop_back();
    }
    // The rest of the line belongs to no field.
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
    if (pos_ < text_.size()) {
        if (text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        ++line_;
    }
    lastField_ = field;
    value = field;
    return Status::Ok;
}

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
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;

    std::string body(text.substr(bodyStart));
    // from_chars wants a digit before the point.
    if (body[0] == '.') body.insert(body.begin(), '0');
    double v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
    if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return false;
    if (!std::isfinite(v)) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace pondrel
