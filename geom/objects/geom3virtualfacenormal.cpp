/*
 * Finds the normal of a virtual face at a virtual vertex by walking the vertex's real vertices and
 * their adjacent real faces until one belongs to the virtual face. The real geometry computes the
 * normal for that pair, and it is negated if the real face lies against the virtual one.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>

void Geom3Virtual::getFacNormalInVtx(int fac, int vtx, vnvec::DVec3& n) const
{
    const vngeom::VirtualEnt::RealEntList faces = keptRealEnts(2, fac);
    vngeom::VirtualEnt::RealEntList vertices;
    topo->getRealEnt(0, vtx, vertices, false);
    const vngeom::DomAdj::AdjLists& vertexFaces = realGeom->getDomAdj()->getAdjForDimPair(0, 2, vngeom::MergeVoidRegions);
    const auto onFace = [&faces](int realFace) {
        return std::any_of(faces.begin(), faces.end(), [realFace](const auto& f) { return f.first == realFace; });
    };
    for (const auto& [realVertex, vertexDir] : vertices) {
        // A real vertex outside the lists (-1: none) meets no face.
        if (realVertex < 0 || static_cast<std::size_t>(realVertex) >= vertexFaces.size()) continue;
        for (const auto& [realFace, faceSide] : vertexFaces[static_cast<std::size_t>(realVertex)]) {
            if (!onFace(realFace)) continue;
            // The first match decides, even where another real face of a composite face would give
            // a different normal at this vertex.
            realGeom->getFacNormalInVtx(realFace, realVertex, n);
            if (topo->getRealFacDirection(realFace) == vngeom::DirAgainst) n = -n;
            return;
        }
    }
    throw vnbase::Exception("geom3virtual", __LINE__, "Internal_geometry_error");
}
