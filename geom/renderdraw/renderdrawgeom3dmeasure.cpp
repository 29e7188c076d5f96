// Lengths, areas and volumes of the entities of a 3D render carrier and of their boundaries.
#include "renderdraw3dsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using renderdraw3d::boundingSheets;
using renderdraw3d::fail;
using renderdraw3d::floatDifference;
using renderdraw3d::positionOf;
using renderdraw3d::requireIndex;

// An ordered set of entity numbers in which each toggle inserts an absent entity with its
// orientation or removes a present one; it holds the toggles only, so that its cost follows
// them rather than the entity table.
class ToggleSet {
public:
    explicit ToggleSet(int count) : count_(count) {}

    void toggle(int entity, signed char orientation)
    {
        requireIndex(entity, count_, __LINE__, "TOLVEX_assertion_failure");
        toggles_.emplace_back(entity, orientation);
    }

    // Calls visit(entity, orientation) for the members in ascending order while it returns true:
    // an entity toggled an odd number of times, with the orientation of its last toggle.
    template <typename Visit>
    void forEach(Visit&& visit) const
    {
        std::vector<std::pair<int, signed char>> sorted = toggles_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < sorted.size();) {
            std::size_t end = k + 1;
            while (end < sorted.size() && sorted[end].first == sorted[k].first) ++end;
            if ((end - k) % 2 == 1 && !visit(sorted[k].first, sorted[end - 1].second)) return;
            k = end;
        }
    }

private:
    int count_;
    std::vector<std::pair<int, signed char>> toggles_;
};

// Segment lengths in float, summed in double; 0 for an invalid curve.
double curveLength(const vndatacarrier::Curve3D& curve)
{
    if (!curve.isValid()) return 0;
    const std::vector<vndatacarrier::Vertex3D>& v = curve.getVertexArray();
    double sum = 0;
    for (std::size_t k = 1; k < v.size(); ++k) {
        const float dx = v[k].x - v[k - 1].x;
        const float dy = v[k].y - v[k - 1].y;
        const float dz = v[k].z - v[k - 1].z;
        sum += std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    return sum;
}

// Half the cross product length per triangle, differences in float; 0 for an incomplete sheet.
double sheetArea(const vndatacarrier::Sheet3D& sheet)
{
    if (!sheet.isComplete()) return 0;
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& t = sheet.getTriangleArray();
    double sum = 0;
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        const vnvec::DVec3 e1 = floatDifference(v[t[k]], v[t[k + 1]]);
        const vnvec::DVec3 e2 = floatDifference(v[t[k]], v[t[k + 2]]);
        sum += cross(e1, e2).norm();
    }
    return 0.5 * sum;
}

// Six times the signed volume of the cones from apex c over the sheet's triangles.
double sheetConeVolume6(const vndatacarrier::Sheet3D& sheet, const vnvec::DVec3& c)
{
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& t = sheet.getTriangleArray();
    double sum = 0;
    for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
        const vnvec::DVec3 p0 = positionOf(v[t[k]]);
        const vnvec::DVec3 p1 = positionOf(v[t[k + 1]]);
        const vnvec::DVec3 p2 = positionOf(v[t[k + 2]]);
        sum += dot(p1 - p0, cross(p2 - p1, c - p1));
    }
    return sum;
}

bool bothSidesEqual(const vndatacarrier::Sheet3D& sheet) { return sheet.getSolid(0) == sheet.getSolid(1); }

// The boundary of the listed solids: their sheets that bound one side only, each with +1 when
// the listed solid lies on its side 0; a sheet met twice drops out.
ToggleSet solidBoundary(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<int>& solids)
{
    ToggleSet boundary(carrier.getNumSheets());
    for (int s : solids) {
        requireIndex(s, carrier.getNumSolids(), __LINE__, "TOLVEX_assertion_failure");
        for (int k : boundingSheets(carrier, s)) {
            const vndatacarrier::Sheet3D& sheet = carrier.sheet(k);
            if (!bothSidesEqual(sheet)) boundary.toggle(k, sheet.getSolid(0) == s ? 1 : -1);
        }
    }
    return boundary;
}

// The apex: the centre of the carrier's box, formed in float.
vnvec::DVec3 boxCentre(const vndatacarrier::BoundingBox3D& box)
{
    return {(box.getMinX() + box.getMaxX()) * 0.5f, (box.getMinY() + box.getMaxY()) * 0.5f,
            (box.getMinZ() + box.getMaxZ()) * 0.5f};
}

double solidsVolume(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<int>& solids, bool& complete)
{
    const ToggleSet boundary = solidBoundary(carrier, solids);
    const vnvec::DVec3 apex = boxCentre(carrier.getBoundingBox());
    double sum = 0;
    boundary.forEach([&](int s, signed char orientation) {
        const vndatacarrier::Sheet3D& sheet = carrier.sheet(s);
        complete = sheet.isComplete();
        if (complete) sum += orientation * sheetConeVolume6(sheet, apex);
        return complete;
    });
    return complete ? sum / 6.0 : 0;
}

// The sum of measure over the listed entities of a table of count; 0 with complete false at
// the first entity that lacks its render data.
template <typename Entity, typename Measure>
double listedSum(const std::vector<int>& entities, int count, Entity&& entity, Measure&& measure, bool& complete)
{
    double sum = 0;
    for (int e : entities) {
        requireIndex(e, count, __LINE__, "TOLVEX_assertion_failure");
        const auto& item = entity(e);
        if (!measure(item, sum)) {
            complete = false;
            return 0;
        }
    }
    return sum;
}

// The sum of measure over the members of the boundary in ascending order; 0 at the first one
// that is not valid.
template <typename Entity, typename Measure>
double boundarySum(const ToggleSet& boundary, Entity&& entity, Measure&& measure)
{
    double sum = 0;
    bool valid = true;
    boundary.forEach([&](int e, signed char) {
        const auto& item = entity(e);
        valid = item.isValid();
        sum += measure(item);
        return valid;
    });
    return valid ? sum : 0;
}

double sheetsBoundaryLength(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<int>& sheets)
{
    ToggleSet boundary(carrier.getNumCurves());
    const vndatacarrier::Adjacent& sheetCurves = carrier.getSheetToCurveAdjacent();
    for (int s : sheets) {
        requireIndex(s, carrier.getNumSheets(), __LINE__, "TOLVEX_assertion_failure");
        const int* curves = sheetCurves.getAdjacents(s);
        const int* orientations = sheetCurves.getAdjacentOrientations(s);
        for (int k = 0; k < sheetCurves.getNumberOfAdjacents(s); ++k)
            if (orientations[k] != 2) boundary.toggle(curves[k], 1);
    }
    return boundarySum(boundary, [&](int c) -> const auto& { return carrier.curve(c); }, curveLength);
}

double solidsBoundaryArea(const vndatacarrier::RenderDrawGeom3D& carrier, const std::vector<int>& solids)
{
    return boundarySum(solidBoundary(carrier, solids), [&](int s) -> const auto& { return carrier.sheet(s); },
                       sheetArea);
}

}  // namespace

double RenderDrawGeom3DAlgo::getMeasure(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                                        const std::vector<int>& entities, bool& complete)
{
    complete = true;
    switch (dim) {
    case 1:
        return listedSum(
            entities, carrier.getNumCurves(), [&](int c) -> const auto& { return carrier.curve(c); },
            [](const vndatacarrier::Curve3D& curve, double& sum) {
                sum += curveLength(curve);
                return curve.isValid();
            },
            complete);
    case 2:
        return listedSum(
            entities, carrier.getNumSheets(), [&](int s) -> const auto& { return carrier.sheet(s); },
            [](const vndatacarrier::Sheet3D& sheet, double& sum) {
                sum += sheetArea(sheet);
                return sheet.isComplete();
            },
            complete);
    case 3:
        return solidsVolume(carrier, entities, complete);
    default:
        return 0;
    }
}

double RenderDrawGeom3DAlgo::getBndMeasure(const vndatacarrier::RenderDrawGeom3D& carrier, int dim,
                                           const std::vector<int>& entities)
{
    switch (dim) {
    case 2:
        return sheetsBoundaryLength(carrier, entities);
    case 3:
        return solidsBoundaryArea(carrier, entities);
    default:
        return 0;
    }
}

}  // namespace vngeom
