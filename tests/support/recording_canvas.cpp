/*
 * Turns each drawing call into a CanvasOp, so that tests can inspect what was drawn and where.
 * Base stamps every op with the pen and font state of that moment; the drawing methods add
 * coordinates and move the current point, from which LineTo and Print start. Texts, FindText and
 * TextsOnRow search the resulting list.
 */
#include "recording_canvas.h"

#include <algorithm>
#include <cmath>

namespace pondrel::testing {

// Copies the state by value, so a later change of width, style or font doesn't alter ops already
// recorded. Coordinates and colour keep their defaults until the caller sets them.
CanvasOp RecordingCanvas::Base(CanvasOp::Kind kind) const {
    CanvasOp op;
    op.kind = kind;
    op.width = width_;
    op.style = style_;
    op.bold = bold_;
    op.fontScale = scale_;
    return op;
}

void RecordingCanvas::Line(double x1, double y1, double x2, double y2, Rgb colour) {
    CanvasOp op = Base(CanvasOp::Line);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = colour;
    ops.push_back(op);
    curX_ = x2;
    curY_ = y2;
}

void RecordingCanvas::LineTo(double x2, double y2, Rgb colour) {
    CanvasOp op = Base(CanvasOp::LineTo);
    // The start must be taken before the current point moves; it is wherever the last call left
    // off, so successive calls form a connected curve.
    op.x1 = curX_;
    op.y1 = curY_;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = colour;
    ops.push_back(op);
    curX_ = x2;
    curY_ = y2;
}

void RecordingCanvas::Box(double x1, double y1, double x2, double y2, Rgb colour) {
    CanvasOp op = Base(CanvasOp::Box);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = colour;
    ops.push_back(op);
    // The current point ends at the second corner given, even if that is not the lower right one.
    curX_ = x2;
    curY_ = y2;
}

void RecordingCanvas::FillBox(double x1, double y1, double x2, double y2, Rgb colour) {
    CanvasOp op = Base(CanvasOp::FillBox);
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colour = colour;
    ops.push_back(op);
    curX_ = x2;
    curY_ = y2;
}

void RecordingCanvas::PSet(double x, double y, Rgb colour) {
    CanvasOp op = Base(CanvasOp::PSet);
    // Only the first coordinate pair is set; x2 and y2 stay 0 for a point.
    op.x1 = x;
    op.y1 = y;
    op.colour = colour;
    ops.push_back(op);
    curX_ = x;
    curY_ = y;
}

void RecordingCanvas::Circle(double x, double y, double radius, Rgb colour) {
    CanvasOp op = Base(CanvasOp::Circle);
    op.x1 = x;
    op.y1 = y;
    // The radius is kept in x2, and y2 stays 0. The current point becomes the centre.
    op.x2 = radius;
    op.colour = colour;
    ops.push_back(op);
    curX_ = x;
    curY_ = y;
}

void RecordingCanvas::Print(const std::string& text, Rgb colour) {
    CanvasOp op = Base(CanvasOp::Text);
    op.x1 = curX_;
    op.y1 = curY_;
    op.colour = colour;
    op.text = text;
    op.x2 = curX_ + TextWidth(text);
    ops.push_back(op);
    // Only x advances, so a second Print continues on the same row: "DIET" printed at x = 0 with
    // scale 1 ends at 28, where the next text starts.
    curX_ = op.x2;
}

// Counts bytes, not characters, so a non-ASCII letter in UTF-8 measures wider than 7 units.
double RecordingCanvas::TextWidth(const std::string& text) { return 7.0 * scale_ * static_cast<double>(text.size()); }

double RecordingCanvas::TextHeight(const std::string&) { return 14.0 * scale_; }

void RecordingCanvas::SetBackColor(Rgb colour) {
    back_ = colour;
    CanvasOp op = Base(CanvasOp::BackColor);
    op.colour = colour;
    ops.push_back(op);
}

void RecordingCanvas::Cls() {
    CanvasOp op = Base(CanvasOp::Cls);
    // Recorded as an op without dropping the earlier ones: the searches below still find texts
    // drawn before it unless the test calls Clear().
    op.colour = back_;
    ops.push_back(op);
    curX_ = 0;
    curY_ = 0;
}

std::vector<CanvasOp> RecordingCanvas::Texts() const {
    std::vector<CanvasOp> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                 [](const CanvasOp& op) { return op.kind == CanvasOp::Text; });
    return out;
}

// The pointer refers into `ops`, so any further drawing call or Clear() may invalidate it.
const CanvasOp* RecordingCanvas::FindText(const std::string& text) const {
    for (const auto& op : ops)
        if (op.kind == CanvasOp::Text && op.text == text) return &op;
    return nullptr;
}

std::vector<std::string> RecordingCanvas::TextsOnRow(double row) const {
    std::vector<CanvasOp> hits;
    // Rows are 14 units high whatever the font scale: row 1 is y = 0, row 3 is y = 28. The small
    // tolerance absorbs rounding in computed positions.
    for (const auto& op : ops)
        if (op.kind == CanvasOp::Text && std::abs(op.y1 - 14.0 * (row - 1.0)) < 1e-9) hits.push_back(op);
    // Sorted by left edge, since drawing order need not be reading order; texts with the same x
    // keep the order in which they were drawn.
    std::stable_sort(hits.begin(), hits.end(), [](const CanvasOp& a, const CanvasOp& b) { return a.x1 < b.x1; });
    std::vector<std::string> out;
    out.reserve(hits.size());
    for (const auto& op : hits) out.push_back(op.text);
    return out;
}

}  // namespace pondrel::testing
