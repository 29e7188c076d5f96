// Render data of a mesh and a mesh from render data: recorded, with the carriers filled so that
// the bridge can see which objects reached the library.
#include "tqmesh/mesh.h"

#include "runrecord.h"

#include "stubkit/recorder.h"
#include "tqdatacarrier/renderdraw1d.h"
#include "tqdatacarrier/renderdraw2d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/rendermeshcollection.h"
#include "tqutil/exception.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using vndatacarrier::RenderDrawGeom;

// A new carrier of the kind a mesh of that space dimension draws.
std::shared_ptr<RenderDrawGeom> newCarrier(int sdim)
{
    switch (sdim) {
    case 1:
        return std::make_shared<vndatacarrier::RenderDraw1D>(10, 0);
    case 2:
        return std::make_shared<vndatacarrier::RenderDraw2D>(7, 0);
    default:
        return std::make_shared<vndatacarrier::RenderDraw3D>(3, 0);
    }
}

}  // namespace

void Mesh::generateRenderDrawGeom(const std::shared_ptr<Geom>& geometry, const std::vector<std::vector<int>>& entities,
                                  int first, int second, int third, const std::string& text,
                                  std::shared_ptr<RenderDrawGeom>& carrier, vnutil::RunInfo& run) const
{
    tqmesh::recordRun("Mesh::generateRenderDrawGeom", run, this, geometry, entities, first, second, third, text, carrier);
    if (!carrier) carrier = newCarrier(sdim_);
    carrier->label = text;
    carrier->id = first;
}

void Mesh::generateRenderDraw(const std::vector<std::shared_ptr<Geom>>& geometries,
                              const std::vector<unsigned char>& flags, int option, const std::string& text,
                              std::vector<std::shared_ptr<RenderDrawGeom>>& carriers, vnutil::RunInfo& run)
{
    tqmesh::recordRun("Mesh::generateRenderDraw", run, geometries, flags, option, text, carriers);
    for (std::size_t i = 0; i < carriers.size(); ++i) {
        if (!carriers[i]) throw vnbase::Exception("mesh", __LINE__, "Internal_mesh_error", "Render carrier expected");
        carriers[i]->label = text;
        carriers[i]->id = static_cast<int>(i);
    }
}

void Mesh::generateMeshCollection(const std::shared_ptr<Geom>& geometry, const std::vector<std::vector<int>>& entities,
                                  vndatacarrier::RenderMeshCollection& collection) const
{
    tqstub::record("Mesh::generateMeshCollection", this, geometry, entities, &collection);
}

void Mesh::createFromRenderDrawGeom(const RenderDrawGeom& carrier)
{
    tqstub::record("Mesh::createFromRenderDrawGeom", this, &carrier);
}

void Mesh::updateTriMeshCollEdg(int index, const std::vector<int>& edges)
{
    tqstub::record("Mesh::updateTriMeshCollEdg", this, index, edges);
}
