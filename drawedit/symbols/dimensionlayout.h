#pragma once

// Layout and drag rules shared by the dimension symbols.

#include "tqdrawedit/desymbolpartleaderlines.h"
#include "tqdrawedit/desketchaccess.h"
#include "tqutil/vnvec.h"

#include <cstddef>
#include <string>
#include <vector>

class DESymbolData;

// The end of the segment from s to e nearer to p; e on a tie or a NaN distance.
vnvec::DVec2 nearerSegmentEnd(const vnvec::DVec2& s, const vnvec::DVec2& e, const vnvec::DVec2& p);
// p itself when it lies on the segment from s to e within 1e-10, else the nearer end.
vnvec::DVec2 footOnSegment(const vnvec::DVec2& s, const vnvec::DVec2& e, const vnvec::DVec2& p);
// The foot of the leader line that ends at end for the selection at index: on the straight edge
// the selection names, footOnSegment; otherwise (a vertex, a curved edge, or a selection, object
// or edge that does not exist) the measured point.
vnvec::DVec2 footForSelection(const DESketchAccess& sketch,
                              const std::vector<DEEntitySelection>& selections, std::size_t index,
                              const vnvec::DVec2& measured, const vnvec::DVec2& end);

// A dimension line at the offset disp from start along the left normal of the measuring vector m.
struct DimensionLine {
    vnvec::DVec2 a0;
    vnvec::DVec2 a1;
    vnvec::DVec2 normal;
    float halfLength;
};

// normal = left normal of m, or of fallback when m has no length.
DimensionLine dimensionLine(const vnvec::DVec2& start, const vnvec::DVec2& m, double disp,
                            const vnvec::DVec2& fallback);

// The arrow, leader lines and label of one distance in slots first to first + 2.
struct DistanceParts {
    int firstSlot;
    DimensionLine line;
    DESymbolPartLeaderLines::Points feet;
    DESymbolPartLeaderLines::Points ends;
    vnvec::DVec2 labelPosition;
    const std::string& text;
    bool interior;
    bool aligned;
    bool labelFlag1;
};
void placeDistanceParts(DESymbolData& symbol, const DistanceParts& parts);

// Stores value and sets modified when it differs from field; a NaN on either side differs.
template <typename T>
void storeIfChanged(T& field, T value, bool& modified)
{
    if (field == value) return;
    field = value;
    modified = true;
}

// A drag of a distance's arrow (label false) or label (label true) to p, the distance measured
// by m (|m|^2 > 0) from p0: the arrow decides interior, the label slides lPos within [0, 1];
// both move the line sideways to p.
void dragDistance(const vnvec::DVec2& p0, const vnvec::DVec2& m, const vnvec::DVec2& p, bool label, double& aDispl,
                  double& lPos, bool& interior, bool& modified);
