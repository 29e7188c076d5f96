#include "tqxmesh/xmesh.h"

#include "operations.h"

#include "stubkit/canned.h"
#include "tqmesh/mesh.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <memory>
#include <utility>

using tqstub::cannedNumber;
using tqxmesh::detail::begin;
using tqxmesh::ExclusiveUse;

namespace {

const char* runForm(const vnutil::RunInfo& run) { return run.isActive() ? "started" : "fresh"; }

}  // namespace

std::shared_ptr<vnmesh::MeshBase> Xmesh::getDeformedMesh(vnutil::RunInfo& run, std::shared_ptr<vnbase::Prop>& props)
{
    begin("Xmesh::getDeformedMesh", this, runForm(run), &props);
    if (tqstub::result("Xmesh::getDeformedMesh") == "empty") return {};
    return std::make_shared<Mesh>(sdim_.load());
}

void Xmesh::getMeshSizeField(vnutil::RunInfo& run, std::shared_ptr<vnbase::Prop>& field, vnbase::Prop& props)
{
    begin("Xmesh::getMeshSizeField", this, runForm(run), &field, &props);
}

void Xmesh::getMeshSizeFieldFromErrorSol(vnutil::RunInfo& run, vnbase::Prop& first, vnbase::Prop& second,
                                         std::shared_ptr<vnbase::Prop>& field)
{
    begin("Xmesh::getMeshSizeFieldFromErrorSol", this, runForm(run), &first, &second, &field);
}

int Xmesh::getMeshRefinementVectorFromSizeSol(vnutil::RunInfo& run, const Mesh& mesh, std::shared_ptr<vnbase::Prop>& size,
                                              std::shared_ptr<vnbase::Prop>& vector)
{
    begin("Xmesh::getMeshRefinementVectorFromSizeSol", this, runForm(run), &mesh, &size, &vector);
    return cannedNumber<int>("Xmesh::getMeshRefinementVectorFromSizeSol", 0);
}

void Xmesh::getMeshRefinementVectorFromErrorSol(vnutil::RunInfo& run, vnbase::Prop& error,
                                                std::shared_ptr<vnbase::Prop>& vector, const Mesh& mesh)
{
    begin("Xmesh::getMeshRefinementVectorFromErrorSol", this, runForm(run), &error, &vector, &mesh);
}

void Xmesh::getUndefValuesCoord(std::shared_ptr<vnbase::Prop>& coords) const
{
    begin("Xmesh::getUndefValuesCoord", this, &coords);
}

void Xmesh::getUndefValuesCoordVecSize(std::shared_ptr<vnbase::Prop>& sizes) const
{
    ExclusiveUse exclusive;
    begin("Xmesh::getUndefValuesCoordVecSize", this, &sizes);
}

std::vector<std::vector<std::string>> Xmesh::getUndefValuesNames() const
{
    ExclusiveUse exclusive;
    begin("Xmesh::getUndefValuesNames", this);
    std::lock_guard lock(mutex_);
    return undefNames_;
}

std::vector<std::string> Xmesh::getUndefValuesMeshList() const
{
    begin("Xmesh::getUndefValuesMeshList", this);
    std::lock_guard lock(mutex_);
    return undefMeshList_;
}

void Xmesh::setSDim(int sdim) { sdim_ = sdim; }

void Xmesh::setUndefValues(std::vector<std::vector<std::string>> names, std::vector<std::string> meshList)
{
    std::lock_guard lock(mutex_);
    undefNames_ = std::move(names);
    undefMeshList_ = std::move(meshList);
}
