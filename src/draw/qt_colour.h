#pragma once
#include <QColor>

#include "draw/palette.h"

namespace pondrel {

// A palette colour (0xRRGGBB) as Qt's colour.
inline QColor ToQColor(Rgb c) {
    return QColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF));
}

}  // namespace pondrel
