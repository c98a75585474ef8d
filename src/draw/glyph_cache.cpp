#include "draw/glyph_cache.h"

#include <QtGlobal>
#include <algorithm>

namespace pondrel {

bool QtDrawsFromGlyphCache(const QFont& font) {
    // Read once, as Qt reads it.
    static const int maxCached = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
    return font.pixelSize() <= (maxCached > 0 ? std::min(maxCached, 64) : 64);
}

}  // namespace pondrel
