#pragma once
// Reading the text of a CSV export: its encoding, comment lines, the
// delimiter and the rows, each with the line it starts on. The CSV syntax
// itself (quoting, line ends) is libcsv's.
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
};

// Rows of `text` split at `delimiter`. Lines whose first non-blank character
// is '#' (outside a quoted field) are comments and give no row; empty lines
// give none either. At most `maxLines` physical lines are read (0: all).
// False (with `why`) when libcsv cannot read the text.
bool ReadCsvRows(std::string_view text, char delimiter, std::vector<CsvRow>& rows,
                 std::string& why, int maxLines = 0);

// Delimiters tried when none is given, in order of preference.
inline constexpr char kDelimiters[] = {',', ';', '\t'};

// "comma", "semicolon", "tab" or the character itself.
std::string DelimiterName(char delimiter);

}  // namespace pondrel::cli
