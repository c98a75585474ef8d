#pragma once
// Reading the text of an export: its encoding, then its rows one at a time
// (each with the line it starts on), its comment lines and the rows whose
// quoting cannot be read, so that a pass over millions of rows holds one.
// The CSV syntax itself (quoting, line ends) is libcsv's, in its strict mode.
#include <string>
#include <string_view>
#include <vector>

namespace pondrel::cli {

// The text as UTF-8: a UTF-8 byte order mark is dropped, UTF-16 with a byte
// order mark is converted, and text that is not valid UTF-8 is read as
// Windows-1252. False (with `why`) for data that is not text at all.
bool DecodeText(std::string_view bytes, std::string& text, std::string& why);

struct CsvRow {
    int line = 0;  // 1-based line the row starts on
    std::vector<std::string> fields;
    int width = 0;  // fields in the row; only the first kKeptFields are kept
};

// Fields kept of a row: a header is never wider, and a line of millions of
// delimiters costs no memory per field.
inline constexpr int kKeptFields = 512;
// Bytes kept of a field: a date, a weight or a name is far shorter, and a
// cell of megabytes costs no second copy.
inline constexpr std::size_t kKeptFieldBytes = 4096;

// What a pass over the text meets, in order. Returning false from Row ends
// the pass.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual bool Row(const CsvRow& row) = 0;
    // A comment line (its first non-blank character is '#', outside a
    // quoted field), without the '#'.
    virtual void Comment(int /*line*/, std::string_view /*text*/) {}
    // A row whose quoting cannot be read (a quote left open, a quote inside
    // an unquoted field, text after a closing quote). Reading goes on at the
    // line after the one the row starts on.
    virtual void Malformed(int /*line*/, const std::string& /*why*/) {}
};

// Passes over the rows of `text` split at `delimiter`; ' ' splits at runs
// of blanks and tabs (no quoting), as plain text columns are written.
// Empty lines give no row. At most `maxLines` physical lines are read (0:
// all). False (with `why`) when the CSV reader cannot start.
bool ForEachRow(std::string_view text, char delimiter, RowSink& sink, std::string& why, int maxLines = 0);

// All rows at once (small texts, tests). Malformed rows are an error.
bool ReadCsvRows(std::string_view text, char delimiter, std::vector<CsvRow>& rows, std::string& why, int maxLines = 0);

// Delimiters tried when none is given, in order of preference.
inline constexpr char kDelimiters[] = {',', ';', '\t', ' '};

// "comma", "semicolon", "tab", "blank" or the character itself.
std::string DelimiterName(char delimiter);

}  // namespace pondrel::cli
