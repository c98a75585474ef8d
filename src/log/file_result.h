#pragma once
#include <string>

namespace pondrel {

// Outcome of a file operation: ok, or a description a user can act on.
struct FileResult {
    bool ok = true;
    std::string error;          // empty when ok
    bool partlyWritten = false;  // a failed save had begun overwriting the file in place

    static FileResult Success() { return {}; }
    static FileResult Failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace pondrel
