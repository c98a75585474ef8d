#pragma once
#include <string>
#include <vector>

namespace pondrel {

// Builds printed text lines item by item, the way line printing works:
// Text() appends, Tab(n) moves to text column n (from 1) or, when already
// past it, to column n of a new line; EndLine() finishes the line.
class TextLines {
public:
    void Text(const std::string& text);
    void Tab(int column);
    void EndLine();
    // A full line in one go ("" gives an empty line).
    void Line(const std::string& text) {
        Text(text);
        EndLine();
    }

    // Finished lines (a pending partial line is not included).
    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string> Take();

private:
    std::vector<std::string> lines_;
    std::string current_;
};

}  // namespace pondrel
