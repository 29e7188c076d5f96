/*
 * Computes the line, leader feet and label of a distance dimension and turns drags back into its
 * stored offsets. dimensionLine gives the geometry that placeDistanceParts spreads over three
 * slots; dragDistance is the inverse, projecting the pointer on the measuring vector and its left
 * normal.
 */
#include "dimensionlayout.h"

#include "symbolpartplacement.h"
#include "tqdrawedit/deedge.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desymboldata.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

constexpr double ON_SEGMENT_TOLERANCE = 1e-10;
constexpr int EDGE_SELECTION = 1;

// Quarter turn to the left at unit length: (3, 4) gives (-0.8, 0.6). A zero vector would divide by
// zero, so v needs a length.
DVec2 dimensionlayoutLeftNormal(const DVec2& v) { return DVec2(-v.y(), v.x()) / v.norm(); }

// The straight edge a selection names, null for anything else.
const DEEdge* selectedStraightEdge(const DESketchAccess& sketch, const DEEntitySelection& selection)
{
    if (selection.type != EDGE_SELECTION || !sketch.objectExists(selection.objectId)) return nullptr;
    const DERenderObject& object = sketch.getObject(selection.objectId);
    if (selection.index < 0 || static_cast<std::size_t>(selection.index) >= object.edges.size()) return nullptr;
    const DEEdge* edge = object.edges[selection.index].get();
    // A curved edge is refused because the callers take the foot on the segment between the edge's
    // ends.
    return edge && edge->isStraight() ? edge : nullptr;
}

}  // namespace

DVec2 nearerSegmentEnd(const DVec2& s, const DVec2& e, const DVec2& p)
{
    return (s - p).norm2() < (e - p).norm2() ? s : e;
}

DVec2 footOnSegment(const DVec2& s, const DVec2& e, const DVec2& p)
{
    return p.onSegment(s, e, ON_SEGMENT_TOLERANCE) ? p : nearerSegmentEnd(s, e, p);
}

DVec2 footForSelection(const DESketchAccess& sketch, const std::vector<DEEntitySelection>& selections,
                       std::size_t index, const DVec2& measured, const DVec2& end)
{
    if (index >= selections.size()) return measured;
    const DEEdge* edge = selectedStraightEdge(sketch, selections[index]);
    if (!edge) return measured;
    DVec2 s;
    DVec2 e;
    edge->getStartEnd(s, e);
    return footOnSegment(s, e, end);
}

DimensionLine dimensionLine(const DVec2& start, const DVec2& m, double disp, const DVec2& fallback)
{
    // For start (0, 0), m (4, 0) and disp 2 the normal is (0, 1), the line runs from (0, 2) to (4,
    // 2) and halfLength is 2.
    const DVec2 normal = m.norm2() > 0.0 ? dimensionlayoutLeftNormal(m) : dimensionlayoutLeftNormal(fallback);
    const DVec2 a0 = start + disp * normal;
    return {a0, a0 + m, normal, static_cast<float>(0.5 * m.norm())};
}

void placeDistanceParts(DESymbolData& symbol, const DistanceParts& p)
{
    // The symbol's parts must already have these three slots, as placing does not grow the list.
    placeArrow(symbol, p.firstSlot, p.line.a0, p.line.a1, p.interior, p.line.halfLength, p.aligned, false);
    placeLeaderLines(symbol, p.firstSlot + 1, p.feet, p.ends, {p.line.normal, p.line.normal});
    placeTextLabel(symbol, p.firstSlot + 2, p.text, p.labelPosition, p.labelFlag1, false);
}

void dragDistance(const DVec2& p0, const DVec2& m, const DVec2& p, bool label, double& aDispl, double& lPos,
                  bool& interior, bool& modified)
{
    // The position along m, 0 at p0 and 1 at its far end: p0 (0, 0), m (4, 0) and p (3, 2) give 12
    // / 16 = 0.75, and aDispl becomes 2.
    const double t = dot(m, p - p0) / m.norm2();
    // A NaN t puts the label at 1, while for the arrow it fails both comparisons and clears
    // interior.
    if (label)
        storeIfChanged(lPos, std::max(std::isnan(t) ? 1.0 : std::min(t, 1.0), 0.0), modified);
    else
        storeIfChanged(interior, t >= 0.0 && t <= 1.0, modified);
    storeIfChanged(aDispl, dot(p - p0, dimensionlayoutLeftNormal(m)), modified);
}
