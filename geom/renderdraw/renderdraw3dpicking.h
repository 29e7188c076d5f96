#pragma once

#include "renderdraw3druns.h"
#include "renderdraw3dsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// The frame that the 3D picking operations share: the dimension check, the walk over the
// listed entities and the solids answered through their bounding sheets. A test answers one
// mode: curve(Curve3D), sheet(Sheet3D) and solid(int).
namespace vngeom::renderdraw3d {

inline void requirePickingDim(int dim)
{
    if (dim < 1 || dim > 3) fail(__LINE__, "Invalid entity dimension");
}

// The answer of the test for entity e of dimension dim; a number outside its table fails.
template <typename Test>
bool passes(const vndatacarrier::RenderDrawGeom3D& carrier, const Test& test, int dim, int e)
{
    const int count = dim == 1 ? carrier.getNumCurves() : dim == 2 ? carrier.getNumSheets() : carrier.getNumSolids();
    requireIndex(e, count, __LINE__, "TOLVEX_assertion_failure");
    if (dim == 1) return test.curve(carrier.curve(e));
    if (dim == 2) return test.sheet(carrier.sheet(e));
    return test.solid(e);
}

// contained: whether every listed entity passes; touching: whether some does.
template <typename Test>
bool anyOrAll(const vndatacarrier::RenderDrawGeom3D& carrier, const Test& test, int dim, bool contained,
              const std::vector<int>& entities)
{
    requirePickingDim(dim);
    for (int e : entities)
        if (passes(carrier, test, dim, e) != contained) return !contained;
    return contained;
}

template <typename Test>
void appendPassing(const vndatacarrier::RenderDrawGeom3D& carrier, const Test& test, int dim,
                   const std::vector<int>& entities, std::vector<int>& result)
{
    requirePickingDim(dim);
    for (int e : entities)
        if (passes(carrier, test, dim, e)) result.push_back(e);
}

// Whether every sheet bounding the solid passes; a solid without sheets does.
template <typename SheetTest>
bool everyBoundingSheet(const vndatacarrier::RenderDrawGeom3D& carrier, int solid, SheetTest&& test)
{
    for (int k : boundingSheets(carrier, solid))
        if (!test(carrier.sheet(k))) return false;
    return true;
}

template <typename SheetTest>
bool someBoundingSheet(const vndatacarrier::RenderDrawGeom3D& carrier, int solid, SheetTest&& test)
{
    return !everyBoundingSheet(carrier, solid, [&](const vndatacarrier::Sheet3D& s) { return !test(s); });
}

// The x, y, z of a vertex record.
template <typename V>
const float* coordinatesOf(const V& v)
{
    return &v.x;
}

inline vnvec::DVec3 widened(const float* p) { return {p[0], p[1], p[2]}; }

// An entity with render data whose box meets the region's.
template <typename Entity>
bool boxCandidate(const Entity& entity, const vndatacarrier::BoundingBox3D& region)
{
    return entity.isValid() && entity.getBoundingBox().intersects(region);
}

// Whether some segment between consecutive vertices passes; fewer than two vertices never do.
template <typename Test>
bool someCurveSegment(const vndatacarrier::Curve3D& curve, Test&& test)
{
    const std::vector<vndatacarrier::Vertex3D>& v = curve.getVertexArray();
    for (std::size_t k = 1; k < v.size(); ++k)
        if (test(coordinatesOf(v[k - 1]), coordinatesOf(v[k]))) return true;
    return false;
}

template <typename Test>
bool someTriangle(const vndatacarrier::Sheet3D& sheet, Test&& test)
{
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& t = sheet.getTriangleArray();
    for (std::size_t k = 0; k + 2 < t.size(); k += 3)
        if (test(coordinatesOf(v[t[k]]), coordinatesOf(v[t[k + 1]]), coordinatesOf(v[t[k + 2]]))) return true;
    return false;
}

// Whether some triangle of the sheet's runs that reach takes (by their boxes and their groups')
// passes test; as someTriangle when reach leaves out only runs none of whose triangles passes.
template <typename Reach, typename Test>
bool someReachedTriangle(const vndatacarrier::Sheet3D& sheet, Reach&& reach, Test&& test)
{
    const std::vector<vndatacarrier::VertexN3D>& v = sheet.getVertexArray();
    const std::vector<int>& t = sheet.getTriangleArray();
    return visitReachedTriangles(*sheet.getTriangleRunBounds(), sheet, reach, [&](std::size_t k) {
        return test(coordinatesOf(v[t[3 * k]]), coordinatesOf(v[t[3 * k + 1]]), coordinatesOf(v[t[3 * k + 2]]));
    });
}

template <typename V, typename Test>
bool everyPoint(const std::vector<V>& vertices, Test&& test)
{
    return std::all_of(vertices.begin(), vertices.end(), [&](const V& v) { return test(coordinatesOf(v)); });
}

}  // namespace vngeom::renderdraw3d
