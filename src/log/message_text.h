#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "log/file_result.h"

namespace pondrel {

// The one way a reason is joined into a message: each part becomes a
// sentence that ends once (a missing full stop is added, a doubled one
// dropped), and the parts are joined by one blank. Empty parts are left out.
std::string JoinSentences(std::initializer_list<std::string_view> parts);

// What a failed save left on disk, as every save message says it: the old
// file unchanged, no file at all, or (when the save had begun writing in
// place) a file that may now be incomplete. `existed`: the file was there
// before the save.
std::string_view FileLeftByFailedSave(const FileResult& failed, bool existed);

// The one quoting rule for a value from a file or a command line, in the
// window and in pondrel-cli: bytes that are not printable (control bytes,
// broken UTF-8) and invisible characters (U+FEFF, U+200B, direction marks
// …) shown as \xNN escapes, one per byte, and the text cut to about 40
// characters with "…" so that a garbage field cannot flood a message box
// or a terminal.
std::string Shown(std::string_view value);

// Non-printable bytes and invisible characters shown as escapes, nothing
// cut (for paths and whole messages).
std::string Escaped(std::string_view value);

// Shown, between double quotes.
std::string Quoted(std::string_view value);

}  // namespace pondrel
