#include "cli/csv_text.h"

#include <csv.h>

#include <algorithm>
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
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else return false;
        if (i + static_cast<std::size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr std::array<std::uint32_t, 4> kMin{0, 0x80, 0x800, 0x10000};
        if (cp < kMin[static_cast<std::size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Windows-1252 bytes 0x80..0x9F; the rest of the upper half is Latin-1.
constexpr std::array<std::uint16_t, 32> kCp1252High{0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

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

// The physical lines of a text: ends at LF (CR LF included), or at CR in a
// text that has no LF at all.
struct Lines {
    std::string_view text;
    char newline;
    std::size_t at = 0;
    explicit Lines(std::string_view t)
        : text(t),
          newline(t.find('\n') == std::string_view::npos && t.find('\r') != std::string_view::npos ? '\r' : '\n') {}
    // The next line with its line end; false at the end of the text.
    bool Next(std::string_view& line) {
        if (at >= text.size()) return false;
        std::size_t end = text.find(newline, at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        line = text.substr(at, end - at);
        at = end;
        return true;
    }
};

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// The text after '#' when the line is a comment.
bool CommentText(std::string_view line, std::string_view& text) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] != '#') return false;
    text = WithoutLineEnd(line.substr(first + 1));
    return true;
}

struct Collector {
    RowSink* sink;
    CsvRow current;
    bool started = false;   // a field of the current row was seen
    bool rowEnded = false;  // a row ended during the line just fed
    bool stop = false;      // the sink asked to end the pass
};

void OnField(void* s, std::size_t n, void* data) {
    auto* c = static_cast<Collector*>(data);
    c->started = true;
    if (c->current.width++ < kKeptFields) {
        const char* text = static_cast<const char*>(s);
        c->current.fields.emplace_back(text ? text : "", text ? std::min(n, kKeptFieldBytes) : 0);
    }
}

void OnRowEnd(int, void* data) {
    auto* c = static_cast<Collector*>(data);
    c->rowEnded = true;
    if (!c->started) return;
    bool empty = true;
    for (const auto& f : c->current.fields)
        if (!f.empty()) empty = false;
    if (!empty && !c->stop && !c->sink->Row(c->current)) c->stop = true;
    c->current.fields.clear();
    c->current.width = 0;
    c->started = false;
}

bool ForEachBlankRow(std::string_view text, RowSink& sink, int maxLines) {
    Lines lines(text);
    std::string_view line;
    CsvRow row;
    int number = 0;
    while (lines.Next(line)) {
        ++number;
        std::string_view comment;
        if (CommentText(line, comment)) {
            sink.Comment(number, comment);
        } else {
            row.fields.clear();
            row.width = 0;
            row.line = number;
            const std::string_view body = WithoutLineEnd(line);
            std::size_t i = 0;
            while (true) {
                i = body.find_first_not_of(" \t", i);
                if (i == std::string_view::npos) break;
                std::size_t e = body.find_first_of(" \t", i);
                if (e == std::string_view::npos) e = body.size();
                if (row.width++ < kKeptFields)
                    row.fields.emplace_back(body.substr(i, std::min(e - i, kKeptFieldBytes)));
                i = e;
            }
            if (row.width > 0 && !sink.Row(row)) return true;
        }
        if (maxLines > 0 && number >= maxLines) break;
    }
    return true;
}

constexpr int kCsvOptions = CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL;

const char* QuotingWhy(bool atEnd) {
    return atEnd ? "a quoted field is never closed (a double quote is missing)"
                 : "its quoting cannot be read (a double quote inside a field that does not start with one, "
                   "or text after a closing one)";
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
        if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        text = IsValidUtf8(bytes) ? std::string(bytes) : FromCp1252(bytes);
    }
    if (text.find('\0') != std::string::npos) {
        why = "it is not a text file (it holds NUL bytes)";
        return false;
    }
    return true;
}

bool ForEachRow(std::string_view text, char delimiter, RowSink& sink, std::string& why, int maxLines) {
    if (delimiter == ' ') return ForEachBlankRow(text, sink, maxLines);
    csv_parser parser;
    auto start = [&] {
        if (csv_init(&parser, kCsvOptions) != 0) return false;
        csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
        // A long field grows the reader's buffer in large steps, not 128 bytes at a time.
        csv_set_blk_size(&parser, std::size_t{64} * 1024);
        return true;
    };
    if (!start()) {
        why = "the CSV reader could not start";
        return false;
    }
    Collector c{&sink, {}};
    Lines lines(text);
    std::string_view line;
    int number = 0;
    bool atRowStart = true;      // the next line starts a row
    std::size_t rowStartAt = 0;  // offset of the line the open row starts on
    int rowStartLine = 0;
    // After a malformed row: a new parser from the line after its first.
    auto restart = [&](bool atEnd) {
        sink.Malformed(rowStartLine, QuotingWhy(atEnd));
        csv_free(&parser);
        c.current.fields.clear();
        c.current.width = 0;
        c.started = false;
        lines.at = rowStartAt;
        lines.Next(line);
        number = rowStartLine;
        atRowStart = true;
        return start();
    };
    while (!c.stop) {
        const std::size_t lineAt = lines.at;
        if (!lines.Next(line)) {
            const bool open = !atRowStart || c.started;
            if (csv_fini(&parser, OnField, OnRowEnd, &c) != 0 && open && rowStartLine > 0) {
                if (!restart(true)) break;
                continue;
            }
            break;
        }
        ++number;
        std::string_view comment;
        if (atRowStart && CommentText(line, comment)) {
            sink.Comment(number, comment);
        } else {
            if (atRowStart) {
                rowStartAt = lineAt;
                rowStartLine = number;
                c.current.line = number;
            }
            c.rowEnded = false;
            if (csv_parse(&parser, line.data(), line.size(), OnField, OnRowEnd, &c) != line.size()) {
                if (!restart(false)) break;
                continue;
            }
            // A line end outside quotes ended the row; inside them it goes on.
            atRowStart = c.rowEnded;
        }
        if (maxLines > 0 && number >= maxLines) {
            if (!c.stop) csv_fini(&parser, OnField, OnRowEnd, &c);
            break;
        }
    }
    csv_free(&parser);
    return true;
}

bool ReadCsvRows(std::string_view text, char delimiter, std::vector<CsvRow>& rows, std::string& why, int maxLines) {
    struct All : RowSink {
        std::vector<CsvRow>* rows;
        std::string bad;
        bool Row(const CsvRow& row) override {
            rows->push_back(row);
            return true;
        }
        void Malformed(int line, const std::string& w) override {
            if (bad.empty()) bad = "line " + std::to_string(line) + ": " + w;
        }
    } all;
    all.rows = &rows;
    if (!ForEachRow(text, delimiter, all, why, maxLines)) return false;
    if (!all.bad.empty()) {
        why = all.bad;
        return false;
    }
    return true;
}

std::string DelimiterName(char delimiter) {
    switch (delimiter) {
        case ',': return "comma";
        case ';': return "semicolon";
        case '\t': return "tab";
        case ' ': return "blank";
        default: return std::string(1, delimiter);
    }
}

}  // namespace pondrel::cli
