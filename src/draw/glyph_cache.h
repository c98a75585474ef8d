#pragma once
// The one place that leans on how Qt's raster engine draws text: whether a
// font's glyphs come from Qt's glyph cache (blended from cached masks, the
// baseline on a whole pixel) or are filled as outlines (smoothed at the
// fraction of a pixel they stand on, several times dearer). The canvas keeps
// stamps of texts only where glyphs are outlines.
//
// Checked against Qt 6.4.2 (Debian 12): the raster engine caches glyphs up
// to 64 pixels (QT_MAX_CACHED_GLYPH_SIZE lowers the limit; raising it makes
// Qt 6.4 draw no glyph above 64 pixels at all). tests/draw/glyph_cache_test
// fails when Qt draws otherwise.
#include <QFont>

namespace pondrel {

// True when Qt draws `font` (a pixel-sized font) from its glyph cache.
bool QtDrawsFromGlyphCache(const QFont& font);

}  // namespace pondrel
