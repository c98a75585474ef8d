#include "log/message_text.h"

namespace pondrel {

namespace {

constexpr std::size_t kShownCharacters = 40;

bool EndsSentence(char c) { return c == '.' || c == '!' || c == '?'; }

// Characters that show nothing (format characters, joiners, direction marks,
// separators that break lines, the byte order mark, tags): a value holding
// one looks like another value.
bool Invisible(unsigned cp) {
    static constexpr struct {
        unsigned first, last;
    } kRanges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& r : kRanges)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

// Length of the valid UTF-8 sequence at s[i], 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned min = 0;
    if (b >= 0xC2 && b <= 0xDF) n = 2, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, min = 0x10000;
    else return 0;
    if (i + n > s.size()) return 0;
    unsigned cp = b & (0x3F >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    // C1 controls are not printable either, and invisible characters would
    // hide what a value really holds.
    if ((cp >= 0x80 && cp < 0xA0) || Invisible(cp)) return 0;
    return n;
}

}  // namespace

std::string JoinSentences(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) {
        while (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.remove_suffix(1);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        // A reason that already ends with a full stop ends once.
        while (part.size() >= 2 && part.back() == '.' && EndsSentence(part[part.size() - 2])) part.remove_suffix(1);
        if (part.empty()) continue;
        if (!out.empty()) out += ' ';
        out += part;
        if (!EndsSentence(part.back())) out += '.';
    }
    return out;
}

std::string_view FileLeftByFailedSave(const FileResult& failed, bool existed) {
    if (failed.partlyWritten) return "The file on disk may now be incomplete";
    return existed ? "The file on disk is unchanged" : "No file was written";
}

namespace {

std::string Printable(std::string_view value, std::size_t maxChars) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < value.size();) {
        // Tested before the next character is taken, so a value of exactly maxChars characters
        // gets no ellipsis.
        if (shown == maxChars) return out + "\xE2\x80\xA6";  // …
        const auto b = static_cast<unsigned char>(value[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += value[i++];
        } else if (const std::size_t n = b >= 0x80 ? Utf8Length(value, i) : 0; n > 0) {
            out.append(value.substr(i, n));
            i += n;
        } else {
            // Escapes a single byte and resumes at the next, so valid text after a broken sequence
            // still shows. An escape counts as one character, though it adds four to the output.
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
            ++i;
        }
        ++shown;
    }
    return out;
}

}  // namespace

std::string Shown(std::string_view value) { return Printable(value, kShownCharacters); }

std::string Escaped(std::string_view value) { return Printable(value, std::string_view::npos); }

std::string Quoted(std::string_view value) { return "\"" + Shown(value) + "\""; }

}  // namespace pondrel
