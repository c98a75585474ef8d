#include "draw/text_lines.h"

#include <utility>

namespace pondrel {

void TextLines::Text(const std::string& text) { current_ += text; }

void TextLines::Tab(int column) {
    const std::size_t target = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    if (current_.size() > target) {
        // Already past the column: continue at that column of the next line.
        lines_.push_back(std::move(current_));
        current_.clear();
    }
    current_.append(target - current_.size(), ' ');
}

void TextLines::EndLine() {
    lines_.push_back(std::move(current_));
    current_.clear();
}

std::vector<std::string> TextLines::Take() {
    std::vector<std::string> out = std::move(lines_);
    lines_.clear();
    return out;
}

}  // namespace pondrel
