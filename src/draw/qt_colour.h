#pragma once
#include <QColor>

#include "palette.h"

namespace pondrel {

// A palette colour (0xRRGGBB) as Qt's colour.
inline QColor ToQColor(Rgb c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

}  // namespace pondrel
