#pragma once

#include "renderdraw3dsupport.h"
#include "tqdatacarrier/renderdrawgeom3d.h"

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
    const vndatacarrier::Adjacent& solidSheets = carrier.getSolidToSheetAdjacent();
    const int* sheets = solidSheets.getAdjacents(solid);
    for (int k = 0; k < solidSheets.getNumberOfAdjacents(solid); ++k)
        if (!test(carrier.sheet(sheets[k]))) return false;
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

}  // namespace vngeom::renderdraw3d
