/*
 * Fills a drawing carrier from a cached rendering mesh and reports whether there was one. Without
 * a cache or a mesh for the given index and flag it returns false and leaves the carrier
 * untouched, but a carrier of the wrong type throws.
 */
#include "tqgeom/geom3virtual.h"

#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqutil/exception.h"

#include <vector>

bool Geom3Virtual::getRenderDrawGeomFromRenderingMeshCache(vndatacarrier::RenderDrawGeom* carrier, int index,
                                                           bool flag) const
{
    auto* carrier3 = dynamic_cast<vndatacarrier::RenderDrawGeom3D*>(carrier);
    if (!carrier3)
        throw vnbase::Exception("geom3virtual", __LINE__, "Internal_geometry_error",
                                "RenderDrawGeom3D object expected");
    if (!renderCache) return false;
    const vngeom::RenderingMesh3D* mesh = renderCache->getRenderingMesh(index, flag, true);
    if (!mesh) return false;
    std::vector<std::vector<int>> missing;
    mesh->getRenderDrawGeom(*this, *carrier3, missing);
    // The maps exist just on carriers of this further type. They are set up with the entity counts
    // of the virtual geometry, not those of the real one.
    if (auto* maps = dynamic_cast<vndatacarrier::RenderGeom3D*>(carrier3)) {
        maps->initPointMap(getNumVtx());
        maps->initEdgeMap(getNumEdg());
        maps->initFaceMap(getNumFac());
        maps->initDomainMap(getNumDom());
    }
    return true;
}

void Geom3Virtual::setVirtRenderCache(int, bool, const vndatacarrier::RenderDrawGeom3D&) const {}
