#pragma once
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>

namespace pondrel {

inline constexpr int kToolPictureCount = 8;

// Draws toolbar picture `index` (0 new page, 1 open folder, 2 diskette,
// 3 writing hand, 4 line chart, 5 bar chart, 6 bathroom scale, 7 question
// mark) scaled into `box`. Vector drawing, so it is sharp at any size.
void DrawToolPicture(QPainter& painter, int index, const QRectF& box);

// A picture rendered at `logicalSize` pixels times the device pixel ratio.
QPixmap ToolPixmap(int index, int logicalSize, qreal devicePixelRatio);

// The bathroom scale at the usual icon sizes, drawn by the program.
QIcon ScaleIcon();

// The program's icon: the drawn scale, the picture the installed icon files
// hold. Not looked up in the icon theme: reading the theme's index at
// start-up (and the SVG renderer for the installed file) would cost more
// than the rest of the window's set-up.
QIcon AppIcon();

}  // namespace pondrel
