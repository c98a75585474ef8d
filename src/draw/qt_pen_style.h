#pragma once
#include <Qt>

namespace pondrel {

// Pen style codes of the canvas and the printer: 0 solid, 1 dash, 2 dot,
// 3 dash-dot.
inline Qt::PenStyle ToPenStyle(int style) {
    switch (style) {
        case 1: return Qt::DashLine;
        case 2: return Qt::DotLine;
        case 3: return Qt::DashDotLine;
        default: return Qt::SolidLine;
    }
}

}  // namespace pondrel
