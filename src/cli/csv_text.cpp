/*
 * Turns the bytes of a text file into UTF-8 and splits such text into rows of fields. DecodeText
 * chooses the encoding by byte order mark, then by whether the bytes are valid UTF-8. ReadCsvRows
 * blanks the comment lines and feeds the result to libcsv, whose callbacks OnField and OnRowEnd
 * build the rows in a Collector. The Collector also counts line ends, so that each row carries the
 * number of the line it starts on. Both entry points return false with a reason in `why`.
 */
#include "csv_text.h"

#include <csv.h>

#include <array>
#include <cstdint>

namespace pondrel::cli {

namespace {

// Does not check its input: callers must keep out surrogates and values above 0x10FFFF. 0x20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        int extra = 0;
        std::uint32_t cp = 0;
        // The high bits of the lead byte tell how many bytes follow; its low bits start the code
        // point.
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // Refuses a sequence cut off by the end of the text, before the loop reads past it.
        if (i + static_cast<std::size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point for each number of following bytes, to refuse overlong forms: C0 AF
        // decodes to 0x2F, below 0x80. Entry 0 is not used, as single bytes were handled above.
        static constexpr std::array<std::uint32_t, 4> kMin{0, 0x80, 0x800, 0x10000};
        if (cp < kMin[static_cast<std::size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Windows-1252 bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<std::uint16_t, 32> kCp1252High{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Cannot fail, which makes it the fallback: each byte has a code point, with 0xFFFD for those the
// table leaves undefined.
std::string FromCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) out += ch;
        else if (c < 0xA0) AppendUtf8(out, kCp1252High[c - 0x80]);
        else AppendUtf8(out, c);
    }
    return out;
}

std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size() / 2);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        std::uint32_t u = unit(i);
        // The size check makes sure the second unit is there to be read.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < s.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half of the pair carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200
                // = 0x1F600. The extra step skips the second half.
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // A half without its partner becomes 0xFFFD, because UTF-8 has no form for it. The unit
        // after it is then decoded on its own.
        AppendUtf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    return out;
}

// Blanks comment lines (keeping their line ends, so line numbers stay) and
// leaves everything inside quoted fields alone: a double quote count that is
// odd so far means the next line starts inside a quoted field.
std::string BlankComments(std::string_view text, int maxLines) {
    std::string out;
    out.reserve(text.size());
    bool inQuotes = false;
    int lines = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        // The line end is kept apart from the line, with CR LF taken as one, so it can be copied
        // even when the line is blanked.
        std::size_t next = end;
        if (next < text.size())
            next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        const std::string_view line = text.substr(i, end - i);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool comment = !inQuotes && first != std::string_view::npos && line[first] == '#';
        if (!comment) {
            out.append(line);
            // A doubled quote inside a field flips the state twice and so changes nothing. Quotes
            // in comment lines are not counted.
            for (char c : line)
                if (c == '"') inQuotes = !inQuotes;
        }
        out.append(text.substr(end, next - end));
        i = next;
        // A limit of 0 or less reads the whole text. Comment lines count towards it.
        if (maxLines > 0 && ++lines >= maxLines) break;
    }
    return out;
}

// State passed through libcsv's data pointer. `rows` belongs to the caller; `started` says whether
// `current` already has a field.
struct Collector {
    std::vector<CsvRow>* rows;
    CsvRow current;
    int line = 1;
    bool started = false;
    char newline = '\n';  // the character that ends a line in this text
};

int Count(const char* s, std::size_t n, char c) {
    int k = 0;
    for (std::size_t i = 0; i < n; ++i) k += s[i] == c;
    return k;
}

void OnField(void* s, std::size_t n, void* data) {
    auto* c = static_cast<Collector*>(data);
    // The line number is taken at the first field, before line ends inside quoted fields are
    // added, so a row over several lines reports its first.
    if (!c->started) {
        c->started = true;
        c->current.line = c->line;
    }
    const char* text = static_cast<const char*>(s);
    // A null pointer from the parser becomes an empty field, since a string cannot be built from
    // null.
    c->current.fields.emplace_back(text ? text : "", text ? n : 0);
    if (text) c->line += Count(text, n, c->newline);
}

void OnRowEnd(int terminator, void* data) {
    auto* c = static_cast<Collector*>(data);
    if (c->started) {
        bool empty = true;
        for (const auto& f : c->current.fields)
            if (!f.empty()) empty = false;
        // Rows with nothing but empty fields are dropped, blanked comments among them, yet their
        // line ends still count below.
        if (!empty) c->rows->push_back(std::move(c->current));
        c->current = CsvRow{};
        c->started = false;
    }
    // CR LF reports both characters, and only the one chosen as `newline` adds a line.
    if (terminator == c->newline) ++c->line;
}

}  // namespace

bool DecodeText(std::string_view bytes, std::string& text, std::string& why) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text = FromUtf16(bytes.substr(2), false);
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        text = FromUtf16(bytes.substr(2), true);
    } else {
        // Left in place, the mark would become part of the first header name.
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        text = IsValidUtf8(bytes) ? std::string(bytes) : FromCp1252(bytes);
    }
    // Checked after decoding, because plain letters in UTF-16 hold zero bytes in the file itself.
    if (text.find('\0') != std::string::npos) {
        why = "it is not a text file (it holds zero bytes)";
        return false;
    }
    return true;
}

bool ReadCsvRows(std::string_view text, char delimiter, std::vector<CsvRow>& rows, std::string& why,
                 int maxLines) {
    const std::string plain = BlankComments(text, maxLines);
    csv_parser parser;
    // CSV_REPALL_NL makes the parser report the ends of blank lines too; without it the line
    // numbers would fall behind after each one.
    if (csv_init(&parser, CSV_REPALL_NL) != 0) {
        why = "the CSV reader could not start";
        return false;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    // CR counts as the line end only in a text that has no LF at all.
    Collector c{&rows, {}, 1, false,
                plain.find('\n') == std::string::npos && plain.find('\r') != std::string::npos ? '\r' : '\n'};
    bool ok = csv_parse(&parser, plain.data(), plain.size(), OnField, OnRowEnd, &c) == plain.size();
    // Delivers a last row that has no line end behind it. Rows gathered before an error stay in
    // `rows`.
    if (csv_fini(&parser, OnField, OnRowEnd, &c) != 0) ok = false;
    if (!ok) why = std::string("the CSV reader stopped: ") + csv_strerror(csv_error(&parser));
    csv_free(&parser);
    return ok;
}

std::string DelimiterName(char delimiter) {
    switch (delimiter) {
        case ',': return "comma";
        case ';': return "semicolon";
        case '\t': return "tab";
        default: return std::string(1, delimiter);
    }
}

}  // namespace pondrel::cli
