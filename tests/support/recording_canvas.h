#pragma once
#include <string>
#include <vector>

#include "draw/canvas.h"

namespace pondrel::testing {

// One drawing call as recorded.
struct CanvasOp {
    enum Kind { Line, LineTo, Box, FillBox, PSet, Circle, Text, Cls, BackColor } kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Text: (x1, y1) top-left, x2 = right end
    Rgb colour = 0;
    std::string text;
    int width = 1, style = 0;
    bool bold = false;
    double fontScale = 1.0;
};

// A canvas that draws nothing and records every call. Text measures
// 7 units a character and 14 high (scaled by the font scale), so tests can
// compute positions exactly.
class RecordingCanvas : public Canvas {
public:
    void Line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void LineTo(double x2, double y2, Rgb colour) override;
    void Box(double x1, double y1, double x2, double y2, Rgb colour) override;
    void FillBox(double x1, double y1, double x2, double y2, Rgb colour) override;
    void PSet(double x, double y, Rgb colour) override;
    void Circle(double x, double y, double radius, Rgb colour) override;
    void SetCurrent(double x, double y) override {
        curX_ = x;
        curY_ = y;
    }
    double CurrentX() const override { return curX_; }
    double CurrentY() const override { return curY_; }
    void Print(const std::string& text, Rgb colour) override;
    double TextWidth(const std::string& text) override;
    double TextHeight(const std::string& text) override;
    void SetBold(bool bold) override { bold_ = bold; }
    void SetFontScale(double scale) override { scale_ = scale; }
    Rgb BackColor() const override { return back_; }
    void SetBackColor(Rgb colour) override;
    void Cls() override;
    void SetDrawWidth(int pixels) override { width_ = pixels; }
    void SetDrawStyle(int style) override { style_ = style; }
    void SetHourglass(bool busy) override {
        busy_ = busy;
        if (busy) ++hourglassCount;
    }

    std::vector<CanvasOp> ops;
    int hourglassCount = 0;
    bool Busy() const { return busy_; }
    bool Bold() const { return bold_; }
    int DrawWidth() const { return width_; }
    int DrawStyle() const { return style_; }

    // Recorded texts only, in order.
    std::vector<CanvasOp> Texts() const;
    // The first text op whose text equals `text`; nullptr if none.
    const CanvasOp* FindText(const std::string& text) const;
    // All texts whose top is at canvas row `row` (y = 14 (row - 1)), left to right.
    std::vector<std::string> TextsOnRow(double row) const;
    void Clear() { ops.clear(); }

private:
    CanvasOp Base(CanvasOp::Kind kind) const;
    double curX_ = 0, curY_ = 0;
    Rgb back_ = 0xFFFFFF;
    bool bold_ = false;
    double scale_ = 1.0;
    int width_ = 1, style_ = 0;
    bool busy_ = false;
};

}  // namespace pondrel::testing
