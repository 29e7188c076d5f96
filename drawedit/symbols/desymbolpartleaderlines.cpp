/*
 * Holds a symbol's leader lines as start points, end points and directions. updatePart replaces
 * the three lists together and keeps lineFlag.
 */
#include "tqdrawedit/desymbolpartleaderlines.h"

DESymbolPartLeaderLines::DESymbolPartLeaderLines(int id, const Points& startPoints, const Points& endPoints,
                                                 const Points& directions, bool lineFlag, const DESymbolData& parent)
    : DESymbolPart(id, DEEntityType::LeaderLinesPart, parent),
      startPoints(startPoints),
      endPoints(endPoints),
      directions(directions),
      lineFlag(lineFlag)
{
    // Added to the default marking the base constructor sets; updatePart does not touch it.
    marking |= DEEntityMarking::Unpickable;
}

DEBoundingBox DESymbolPartLeaderLines::calcBoundingBox(const PlaneScreenMap&) const
{
    DEBoundingBox box;
    // Directions are vectors, not positions, so they stay out of the box; with no points it
    // remains as constructed.
    for (const Points* points : {&startPoints, &endPoints})
        for (const vnvec::DVec2& p : *points) box.expandWithPoint(p);
    return box;
}

void DESymbolPartLeaderLines::updatePart(const Points& startPoints, const Points& endPoints, const Points& directions)
{
    this->startPoints = startPoints;
    this->endPoints = endPoints;
    this->directions = directions;
}
