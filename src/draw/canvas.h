#pragma once
#include <string>

#include "draw/palette.h"

namespace pondrel {

// The 640 x 350 logical drawing surface of the main window. Coordinates are
// canvas units (fractions allowed); text cells are 8 x 14 units.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void Line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // From the current position; the end becomes the current position.
    virtual void LineTo(double x2, double y2, Rgb colour) = 0;
    virtual void Box(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // Filled; with x1 == x2 or y1 == y2 it draws a line one pen width wide.
    virtual void FillBox(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    // A point; it becomes the current position.
    virtual void PSet(double x, double y, Rgb colour) = 0;
    // Outline circle, radius in horizontal units.
    virtual void Circle(double x, double y, double radius, Rgb colour) = 0;

    virtual void SetCurrent(double x, double y) = 0;
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;

    // Writes text with its top-left at the current position; the current
    // x advances by the text's width.
    virtual void Print(const std::string& text, Rgb colour) = 0;
    virtual double TextWidth(const std::string& text) = 0;   // canvas units
    virtual double TextHeight(const std::string& text) = 0;  // canvas units
    virtual void SetBold(bool bold) = 0;
    // Font size relative to the canvas font (1.0 normal; the calendar uses 0.8).
    virtual void SetFontScale(double scale) = 0;

    virtual Rgb BackColor() const = 0;
    // Changes the background, clears the canvas and asks for a repaint.
    virtual void SetBackColor(Rgb colour) = 0;
    virtual void Cls() = 0;  // clear to the background colour

    virtual void SetDrawWidth(int pixels) = 0;  // 1 or 2
    virtual void SetDrawStyle(int style) = 0;   // 0 solid, 1 dash, 2 dot, 3 dash-dot

    virtual void SetHourglass(bool busy) = 0;

    // The texts drawn between these form one block, read as a whole (a
    // sentence over several lines). Surfaces that keep no texts ignore it.
    virtual void BeginTextBlock() {}
    virtual void EndTextBlock() {}
    // The texts drawn while this is on are what the picture shows as chosen
    // (the calendar's highlighted day). Surfaces that keep no texts ignore it.
    virtual void SetTextSelected(bool) {}
};

// Shows the hourglass while it lives, whatever way the scope is left.
class Hourglass {
public:
    explicit Hourglass(Canvas& canvas) : canvas_(canvas) { canvas_.SetHourglass(true); }
    ~Hourglass() { canvas_.SetHourglass(false); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    Canvas& canvas_;
};

// Opens and closes text blocks as a run of texts names them: texts with the
// same non-zero block number in a row form one block, 0 is no block.
class TextBlocks {
public:
    explicit TextBlocks(Canvas& canvas) : canvas_(canvas) {}
    ~TextBlocks() { Enter(0); }
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    void Enter(int block) {
        if (block == open_) return;
        if (open_ != 0) canvas_.EndTextBlock();
        if (block != 0) canvas_.BeginTextBlock();
        open_ = block;
    }

private:
    Canvas& canvas_;
    int open_ = 0;
};

}  // namespace pondrel
