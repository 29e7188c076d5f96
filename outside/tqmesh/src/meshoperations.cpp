// The operations on a whole mesh: recorded, with the few effects the bridge can observe.
#include "tqmesh/mesh.h"

#include "runrecord.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqgeom/geom0.h"
#include "tqutil/exception.h"

#include <string>
#include <utility>

namespace {

using tqmesh::callerEnvironment;
using tqmesh::recordRun;

// The recorder's form of a vector: the list of its three values.
std::vector<double> values(const vnvec::DVec3& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

void Mesh::enrich(vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run)
{
    recordRun("Mesh::enrich", run, this, &first, &second);
}

void Mesh::del(vnbase::Prop& first, vnbase::Prop& second) { tqstub::record("Mesh::del", this, &first, &second); }

void Mesh::getCopyMapping(vnbase::Prop& first, vnbase::Prop& second) const
{
    tqstub::record("Mesh::getCopyMapping", this, &first, &second);
}

void Mesh::copy(const Geom& geometry, vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run)
{
    callerEnvironment();
    recordRun("Mesh::copy", run, this, &geometry, &first, &second);
}

void Mesh::copy(const GeomMesh& source, const Mesh& sourceMesh, const Geom* geometry, vnbase::Prop& first,
                vnbase::Prop& second, vnutil::RunInfo& run)
{
    callerEnvironment();
    recordRun("Mesh::copy", run, this, &source, &sourceMesh, geometry, &first, &second);
}

void Mesh::canonize(std::string first, std::string second, std::shared_ptr<const Mesh> reference,
                    std::vector<std::vector<int>>& rows)
{
    tqstub::record("Mesh::canonize", this, first, second, reference);
    rows = tqstub::cannedRows("Mesh::canonize");
}

std::shared_ptr<Geom> Mesh::toGeom(vnbase::Prop& props, vnutil::RunInfo& run) const
{
    recordRun("Mesh::toGeom", run, this, &props);
    return std::make_shared<Geom0>();
}

void Mesh::improveParameterization(std::shared_ptr<Mesh>& target, vnbase::Prop& props, vnutil::RunInfo& run)
{
    callerEnvironment();
    recordRun("Mesh::improveParameterization", run, this, target, &props);
    target = std::make_shared<Mesh>(sdim_);
}

std::vector<int> Mesh::partitionClosedEdges(int option)
{
    tqstub::record("Mesh::partitionClosedEdges", this, option);
    return tqstub::cannedList("Mesh::partitionClosedEdges");
}

void Mesh::buildMeshImportOperation(vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run)
{
    callerEnvironment();
    recordRun("Mesh::buildMeshImportOperation", run, this, &first, &second);
}

void Mesh::buildMeshOperation(const Geom* geometry, vnbase::Prop& first, vnbase::Prop& second, vnutil::RunInfo& run)
{
    callerEnvironment();
    recordRun("Mesh::buildMeshOperation", run, this, geometry, &first, &second);
}

void Mesh::smooth(vnbase::Prop& first, vnbase::Prop& second, const std::shared_ptr<Geom>& geometry)
{
    tqstub::record("Mesh::smooth", this, &first, &second, geometry);
}

void Mesh::transform(const vnvec::DVec3& shift, vnvec::DVec3 rotationAxis, double angle, const vnvec::DVec3& factors,
                     const vnvec::DVec3& centre)
{
    tqstub::record("Mesh::transform", this, values(shift), values(rotationAxis), angle, values(factors), values(centre));
    if (angle != 0.0)
        throw vnbase::Exception("mesh", __LINE__, "Unsupported_operation_on_this_type_of_object");
    countVertices();
    for (int d = 0; d < sdim_; ++d)
        for (double& value : vertices_[static_cast<std::size_t>(d)])
            value = centre[d] + factors[d] * (value - centre[d]) + shift[d];
}

void Mesh::removeUnusedMeshVtx() { tqstub::record("Mesh::removeUnusedMeshVtx", this); }

void Mesh::makeLinear() { tqstub::record("Mesh::makeLinear", this); }

void Mesh::convertTo3D() { tqstub::record("Mesh::convertTo3D", this); }

void Mesh::renumberElem(bool flag) { tqstub::record("Mesh::renumberElem", this, flag); }
