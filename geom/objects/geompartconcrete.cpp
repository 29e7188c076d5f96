/*
 * Routes edge splits on a general part to the 2D or 3D implementation and converts between the
 * general and the dimension-specific part types. The two partition methods differ only in whether
 * the split points come as parameters or as coordinates, and both leave the choice to splitByDim.
 */
#include "tqgeom/geompart.h"

#include "../base/basefailures.h"

#include "tqgeom/geom2part.h"
#include "tqgeom/geom3part.h"
#include "tqutil/exception.h"

using namespace base_detail;

namespace {

// The part's own split for its space dimension.
template <typename Split2, typename Split3>
void splitByDim(Geom& g, Split2 split2, Split3 split3)
{
    // A dimension other than 2 or 3 throws before either split runs, so the output lists stay
    // untouched.
    const int sdim = g.getSDim();
    if (sdim == 2)
        split2(geom2part_cast(g));
    else if (sdim == 3)
        split3(geom3part_cast(g));
    else
        throw vnbase::Exception(GEOMPART_SOURCE, __LINE__, "Internal_geometry_error");
}

}  // namespace

void GeomPart::partitionEdgeFromParamPart(int edge, const std::vector<double>& params, bool flag,
                                          std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    // The lambdas capture by reference, which holds because splitByDim runs them before it
    // returns.
    splitByDim(
        geomPart(), [&](Geom2Part& p) { p.partitionEdgeFromParam(edge, params, flag, newVertices, newEdges); },
        [&](Geom3Part& p) { p.partitionEdgeFromParam(edge, params, flag, newVertices, newEdges); });
}

void GeomPart::partitionEdgeFromCoordPart(int edge, const std::vector<double>& coords, bool flag,
                                          std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    splitByDim(
        geomPart(), [&](Geom2Part& p) { p.partitionEdgeFromCoord(edge, coords, flag, newVertices, newEdges); },
        [&](Geom3Part& p) { p.partitionEdgeFromCoord(edge, coords, flag, newVertices, newEdges); });
}

std::shared_ptr<GeomPart> geompart_cast(std::shared_ptr<Geom>& geom)
{
    // A null geometry also takes the 3D cast below, because the test for null guards the getSDim
    // call.
    if (geom && geom->getSDim() == 2)
        return geom2part_cast(geom);
    return geom3part_cast(geom);
}

// The conversion to the base shares ownership with the caller's pointer.
std::shared_ptr<GeomPart> geompart_cast(std::shared_ptr<Geom2Part>& part) { return part; }

std::shared_ptr<GeomPart> geompart_cast(std::shared_ptr<Geom3Part>& part) { return part; }

// The raw pointer owns nothing and is valid only as long as the part it came from.
GeomPart* geompart_cast(Geom2Part& part) { return &part; }

GeomPart* geompart_cast(Geom3Part& part) { return &part; }
