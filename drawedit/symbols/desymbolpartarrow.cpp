/*
 * Holds an arrow between two points of a symbol. A new layout moves it through updatePart, which
 * leaves aligned, enabled and radial as constructed.
 */
#include "tqdrawedit/desymbolpartarrow.h"

DESymbolPartArrow::DESymbolPartArrow(int id, const vnvec::DVec2& start, const vnvec::DVec2& end, bool interior,
                                     bool aligned, bool enabled, bool radial, float halfLength,
                                     const DESymbolData& parent)
    : DESymbolPart(id, DEEntityType::ArrowPart, parent),
      start(start),
      end(end),
      interior(interior),
      aligned(aligned),
      enabled(enabled),
      halfLength(halfLength),
      radial(radial)
{
}

DEBoundingBox DESymbolPartArrow::calcBoundingBox(const PlaneScreenMap&) const
{
    // Two x values, then two y values; only the end points count, not halfLength or the size of an
    // arrowhead.
    return {start.x(), end.x(), start.y(), end.y()};
}

void DESymbolPartArrow::updatePart(const vnvec::DVec2& start, const vnvec::DVec2& end, bool interior, float halfLength)
{
    this->start = start;
    this->end = end;
    this->interior = interior;
    this->halfLength = halfLength;
}
