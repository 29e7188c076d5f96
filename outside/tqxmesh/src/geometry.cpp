#include "tqxmesh/xmesh.h"

#include "operations.h"

#include "stubkit/canned.h"
#include "tqmesh/mesh.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using tqstub::cannedBool;
using tqstub::cannedNumber;
using tqxmesh::detail::begin;

namespace {

// The first sdim coordinate names, each behind prefix.
std::vector<std::string> coordinateNames(int sdim, const std::string& prefix)
{
    static const char* const coordinates[] = {"x", "y", "z"};
    std::vector<std::string> names;
    for (int d = 0; d < std::clamp(sdim, 0, 3); ++d) names.push_back(prefix + coordinates[d]);
    return names;
}

}  // namespace

void Xmesh::addGeometry(int geomNum, std::shared_ptr<Geom>& geom, double scale, std::shared_ptr<Mesh>& mesh,
                        bool meshed, const std::vector<std::vector<std::string>>& nested,
                        const std::vector<std::string>& names, const NativeObjectTag<Geom>& geomTag,
                        const std::string& text, const NativeObjectTag<Mesh>& meshTag)
{
    begin("Xmesh::addGeometry", this, geomNum, &geom, scale, &mesh, meshed, nested, names, geomTag.number, geomTag.tag,
          text, meshTag.number, meshTag.tag);
    std::lock_guard lock(mutex_);
    if (!geometries_.count(geomNum)) geomNums_.push_back(geomNum);
    geometries_[geomNum] = Geometry{geom, scale, mesh};
    geomTags_.emplace_back(geomTag.number, geomTag.tag);
    geomNumOfTag_[geomTag.tag] = geomNum;
    meshes_[geomNum].push_back(mesh);
    meshTags_[geomNum].emplace_back(meshTag.number, meshTag.tag);
}

void Xmesh::addUndefGeomTag(int geomNum, const NativeObjectTag<Geom>& tag)
{
    begin("Xmesh::addUndefGeomTag", this, geomNum, tag.number, tag.tag);
    std::lock_guard lock(mutex_);
    geomTags_.emplace_back(tag.number, tag.tag);
    geomNumOfTag_[tag.tag] = geomNum;
}

Xmesh::TagPairList Xmesh::getGeomTagPairs() const
{
    begin("Xmesh::getGeomTagPairs", this);
    std::lock_guard lock(mutex_);
    return geomTags_;
}

const std::vector<int>& Xmesh::getGeomNums() const
{
    begin("Xmesh::getGeomNums", this);
    return geomNums_;
}

const Xmesh::TagPairList& Xmesh::getGeomTags() const
{
    begin("Xmesh::getGeomTags", this);
    return geomTags_;
}

int Xmesh::getGeomNum(const std::string& tag) const
{
    begin("Xmesh::getGeomNum", this, tag);
    std::lock_guard lock(mutex_);
    const auto found = geomNumOfTag_.find(tag);
    return found == geomNumOfTag_.end() ? -1 : found->second;
}

void Xmesh::setGeomMap(const std::vector<int>& map)
{
    begin("Xmesh::setGeomMap", this, map);
    std::lock_guard lock(mutex_);
    geomMap_ = map;
}

const std::vector<int>& Xmesh::getGeomMap()
{
    begin("Xmesh::getGeomMap", this);
    return geomMap_;
}

std::shared_ptr<Xmesh::TagPairList> Xmesh::getUsedMeshes(int geomNum) const
{
    begin("Xmesh::getUsedMeshes", this, geomNum);
    std::lock_guard lock(mutex_);
    const auto found = meshTags_.find(geomNum);
    return std::make_shared<TagPairList>(found == meshTags_.end() ? TagPairList() : found->second);
}

void Xmesh::setUseInteriorBnd(const bool& use) { begin("Xmesh::setUseInteriorBnd", this, use); }

void Xmesh::setMesh(int geomNum, std::shared_ptr<Mesh> mesh, const NativeObjectTag<Mesh>& tag,
                    const std::vector<int>& entities)
{
    begin("Xmesh::setMesh", this, geomNum, mesh, tag.number, tag.tag, entities);
    std::lock_guard lock(mutex_);
    meshes_[geomNum].push_back(std::move(mesh));
    meshTags_[geomNum].emplace_back(tag.number, tag.tag);
}

void Xmesh::getMesh(int geomNum, int index, std::shared_ptr<vnmesh::MeshBase>& out) const
{
    begin("Xmesh::getMesh", this, geomNum, index);
    std::lock_guard lock(mutex_);
    const auto found = meshes_.find(geomNum);
    if (found != meshes_.end() && index >= 0 && static_cast<std::size_t>(index) < found->second.size())
        out = found->second[static_cast<std::size_t>(index)];
}

bool Xmesh::existGeom(int geomNum) const
{
    begin("Xmesh::existGeom", this, geomNum);
    std::lock_guard lock(mutex_);
    return geometries_.count(geomNum) > 0;
}

void Xmesh::getGeom(int geomNum, std::shared_ptr<Geom>& out) const
{
    begin("Xmesh::getGeom", this, geomNum, &out);
    std::lock_guard lock(mutex_);
    const auto found = geometries_.find(geomNum);
    out = found == geometries_.end() ? std::shared_ptr<Geom>() : found->second.geom;
}

double Xmesh::getGeometryScale(int geomNum) const
{
    begin("Xmesh::getGeometryScale", this, geomNum);
    std::lock_guard lock(mutex_);
    const auto found = geometries_.find(geomNum);
    return found == geometries_.end() ? 1.0 : found->second.scale;
}

void Xmesh::getMeshGeom(int geomNum, std::shared_ptr<vnmesh::MeshBase>& out) const
{
    begin("Xmesh::getMeshGeom", this, geomNum);
    std::lock_guard lock(mutex_);
    const auto found = geometries_.find(geomNum);
    if (found != geometries_.end()) out = found->second.mesh;
}

bool Xmesh::checkSameGeometries(const Xmesh& other) const
{
    begin("Xmesh::checkSameGeometries", this, &other);
    return cannedBool("Xmesh::checkSameGeometries", false);
}

bool Xmesh::checkSameGeometry(int geomNum, const Xmesh& other, int otherGeomNum) const
{
    begin("Xmesh::checkSameGeometry", this, geomNum, &other, otherGeomNum);
    return cannedBool("Xmesh::checkSameGeometry", false);
}

int Xmesh::getSdim(int geomNum) const
{
    begin("Xmesh::getSdim", this, geomNum);
    return cannedNumber<int>("Xmesh::getSdim", sdim_);
}

const std::vector<std::string>& Xmesh::getGeomSDimNames(int geomNum, std::string frame) const
{
    begin("Xmesh::getGeomSDimNames", this, geomNum, frame);
    std::lock_guard lock(mutex_);
    auto [names, made] = sdimNames_.try_emplace(frame);
    if (made) names->second = coordinateNames(sdim_, frame.empty() ? frame : frame + ".");
    return names->second;
}

std::string Xmesh::getSpatialFrame(int geomNum) const
{
    begin("Xmesh::getSpatialFrame", this, geomNum);
    return tqstub::result("Xmesh::getSpatialFrame").value_or("spatial");
}

std::string Xmesh::getReferenceFrame(int geomNum) const
{
    begin("Xmesh::getReferenceFrame", this, geomNum);
    return tqstub::result("Xmesh::getReferenceFrame").value_or("material");
}

std::vector<std::string> Xmesh::xFindDofNames(Dof_t kind) const
{
    begin("Xmesh::xFindDofNames", this, kind);
    return kind == particlePositionDof ? coordinateNames(sdim_, "p") : std::vector<std::string>();
}

int Xmesh::getNParticles(int geomNum) const
{
    begin("Xmesh::getNParticles", this, geomNum);
    return cannedNumber<int>("Xmesh::getNParticles", 0);
}

bool Xmesh::isParticleGeometry(int geomNum) const
{
    begin("Xmesh::isParticleGeometry", this, geomNum);
    return cannedBool("Xmesh::isParticleGeometry", false);
}

void Xmesh::addXDAttachment(int first, int second, const std::vector<int>& from, const std::vector<int>& to)
{
    begin("Xmesh::addXDAttachment", this, first, second, from, to);
}

void Xmesh::setPointsToAttach(int geomNum, const std::vector<int>& points)
{
    begin("Xmesh::setPointsToAttach", this, geomNum, points);
}

void Xmesh::setExtraDimension(int geomNum, bool on) { begin("Xmesh::setExtraDimension", this, geomNum, on); }

std::vector<std::string> Xmesh::getDimNames(vnbase::Prop& props)
{
    begin("Xmesh::getDimNames", this, &props);
    return coordinateNames(sdim_, "");
}

std::vector<double> Xmesh::getHorder()
{
    begin("Xmesh::getHorder", this);
    return tqstub::cannedList<double>("Xmesh::getHorder");
}
