/*
 * Supplies construction and copying of GeomMesh, which carry resTol along, and collects the
 * polygons of all edges into one list.
 */
#include "tqgeom/geommesh.h"

#include "tqgeom/csgparam.h"

#include <algorithm>

GeomMesh::GeomMesh() : resTol(vngeom::CsgParam::defaultResTol) {}

GeomMesh::GeomMesh(const GeomMesh& other) : vnbase::Serializable(other), resTol(other.resTol) {}

GeomMesh& GeomMesh::operator=(const GeomMesh& other)
{
    resTol = other.resTol;
    return *this;
}

GeomMesh::~GeomMesh() = default;

void GeomMesh::resetAdjCache() {}

void GeomMesh::getEdgePolygons(std::vector<std::shared_ptr<EdgePolygon>>& out) const
{
    computeEdgePolygons();
    const int n = getNumEnt(1);
    // A negative edge count would turn into a huge unsigned size, so it is treated as 0.
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        out[i] = getEdgePolygon(i, false);
}
