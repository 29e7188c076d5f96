#include "tqmesh/mesh.h"

#include "checksumfold.h"
#include "rowrecord.h"
#include "runrecord.h"

#include "tqmesh/bmtype.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

using tqmesh::writeThenRecord;

constexpr const char* meshSource = "mesh";

[[noreturn]] void unsupported(int line)
{
    throw vnbase::Exception(meshSource, line, "Unsupported_operation_on_this_type_of_object");
}

int checkedDimension(int sdim)
{
    if (sdim < 0 || sdim > 3)
        throw vnbase::Exception(meshSource, __LINE__, "Internal_mesh_error",
                                "Space dimension " + std::to_string(sdim) + " is not 0 to 3");
    return sdim;
}

[[noreturn]] void meshMeshError(int line, const std::string& detail)
{
    throw vnbase::Exception(meshSource, line, "Internal_mesh_error", detail);
}

// The recorder's form of a view of rows: the list of the rows' counts.
template <typename T>
std::vector<std::int64_t> rowCounts(const JArray<JArray<T>>& rows)
{
    std::vector<std::int64_t> counts;
    for (std::int64_t i = 0; i < rows.size; ++i) counts.push_back(rows.data[i].size);
    return counts;
}

// The common count of a view's rows, which must number expectedRows.
template <typename T>
std::size_t commonCount(const JArray<JArray<T>>& rows, std::size_t expectedRows)
{
    if (rows.size < 0 || static_cast<std::size_t>(rows.size) != expectedRows)
        meshMeshError(__LINE__, std::to_string(expectedRows) + " rows expected, " + std::to_string(rows.size) + " given");
    const std::int64_t n = expectedRows ? rows.data[0].size : 0;
    for (std::size_t i = 0; i < expectedRows; ++i)
        if (rows.data[i].size != n || n < 0) meshMeshError(__LINE__, "Rows of unequal length");
    return static_cast<std::size_t>(n);
}

std::size_t firstIndex(int first)
{
    if (first < 0) meshMeshError(__LINE__, "Negative first index " + std::to_string(first));
    return static_cast<std::size_t>(first);
}

int recordedDimension(const Mesh* mesh, int sdim)
{
    tqstub::record("Mesh::Mesh", mesh, sdim);
    return sdim;
}

// The vertex count of a table that has sdim rows of one length.
std::size_t vertexCount(const Mesh::VertexTable& vertices, int sdim)
{
    if (vertices.size() != static_cast<std::size_t>(sdim))
        throw vnbase::Exception(meshSource, __LINE__, "Internal_mesh_error", "One vertex row per coordinate expected");
    if (vertices.empty()) return 0;
    const std::size_t n = vertices.front().size();
    for (const auto& row : vertices)
        if (row.size() != n) throw vnbase::Exception(meshSource, __LINE__, "Internal_mesh_error", "Vertex rows of unequal length");
    return n;
}

}  // namespace

int Mesh::renumberElemVersion = 0;

Mesh::Mesh() : Mesh(0, Silent{}) { tqstub::record("Mesh::Mesh", this); }

Mesh::Mesh(int sdim) : Mesh(recordedDimension(this, sdim), Silent{}) {}

Mesh::Mesh(int sdim, Silent)
    : sdim_(checkedDimension(sdim)), vertices_(static_cast<std::size_t>(sdim)), domains_(static_cast<std::size_t>(sdim) + 1)
{
}

Mesh::~Mesh() = default;

void Mesh::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << tqmesh::recordVersion << sdim_;
    tqmesh::writeRows(out, vertices_);
    tqmesh::writeRows(out, domains_);
    out << static_cast<int>(blocks_.size());
    for (const auto& [type, indices] : blocks_) out << type << indices;
}

void Mesh::deserializeRaw(ISerialStream& in)
{
    tqmesh::readRecordVersion(in, meshSource);
    int sdim = 0;
    in >> sdim;
    checkedDimension(sdim);
    auto vertices = tqmesh::readRows<double>(in);
    vertexCount(vertices, sdim);
    auto domains = tqmesh::readRows<int>(in);
    int blockCount = 0;
    in >> blockCount;
    ElementBlocks blocks;
    for (int k = 0; k < blockCount; ++k) {
        std::string type;
        std::vector<int> indices;
        in >> type >> indices;
        blocks[type] = std::move(indices);
    }
    sdim_ = sdim;
    vertices_.swap(vertices);
    domains_.swap(domains);
    blocks_.swap(blocks);
}

std::string Mesh::getClassID() const { return "Mesh"; }

std::uint64_t Mesh::calculateCheckSum() const
{
    tqstub::record("Mesh::calculateCheckSum", this);
    tqmesh::ChecksumFold fold;
    fold.add(sdim_);
    fold.addRows(vertices_);
    fold.addRows(domains_);
    fold.addCount(blocks_.size());
    for (const auto& [type, indices] : blocks_) {
        fold.addText(type);
        fold.addRow(indices);
    }
    return fold.value();
}

int Mesh::getSDim() const
{
    tqstub::record("Mesh::getSDim", this);
    return sdim_;
}

std::size_t Mesh::countVertices() const { return vertexCount(vertices_, sdim_); }

void Mesh::bounds(double* out) const
{
    const std::size_t n = countVertices();
    for (int d = 0; d < sdim_; ++d) {
        const auto& row = vertices_[static_cast<std::size_t>(d)];
        const auto [low, high] = std::minmax_element(row.begin(), row.end());
        out[2 * d] = n ? *low : 0.0;
        out[2 * d + 1] = n ? *high : 0.0;
    }
}

void Mesh::getBounds(double* out, bool second) const
{
    tqstub::record("Mesh::getBounds", this, second);
    bounds(out);
}

bool Mesh::isEntityLinear(int edim, int ent) const
{
    tqstub::record("Mesh::isEntityLinear", this, edim, ent);
    return false;
}

void Mesh::getLinearEntityData(int, int, LinearEntityData&) const { unsupported(__LINE__); }

const std::shared_ptr<EdgePolygon>& Mesh::getEdgePolygon(int, bool) const { unsupported(__LINE__); }

void Mesh::computeEdgePolygons() const { unsupported(__LINE__); }

void Mesh::getVtxCoord(Array<double, 2>& coords) const
{
    const std::size_t n = countVertices();
    coords.resize(static_cast<std::size_t>(sdim_), n);
    for (int d = 0; d < sdim_; ++d)
        for (std::size_t v = 0; v < n; ++v) coords(static_cast<std::size_t>(d), v) = vertices_[static_cast<std::size_t>(d)][v];
}

int Mesh::getNumEnt(int edim) const
{
    tqstub::record("Mesh::getNumEnt", this, edim);
    if (edim < 0 || static_cast<std::size_t>(edim) >= domains_.size()) return 0;
    const auto& row = domains_[static_cast<std::size_t>(edim)];
    return row.empty() ? 0 : std::max(*std::max_element(row.begin(), row.end()) + 1, 0);
}

std::shared_ptr<vngeom::DomAdj> Mesh::getDomAdj() const { unsupported(__LINE__); }

double Mesh::getGScale(BoxType type) const
{
    tqstub::record("Mesh::getGScale", this, type);
    std::vector<double> box(2 * static_cast<std::size_t>(sdim_));
    bounds(box.data());
    double scale = 0.0;
    for (std::size_t k = 0; k < box.size(); ++k) scale = std::max(scale, k % 2 ? box[k] : -box[k]);
    return scale == 0.0 ? 1.0 : scale;
}

std::shared_ptr<vndatacarrier::RenderDrawGeom> Mesh::generateRenderDraw(const std::shared_ptr<GeomMesh>&, int) const
{
    unsupported(__LINE__);
}

void Mesh::getCurvaturePropertiesStartGuess(int dim, int entity, double, bool withAxis, Array<double, 2>& points,
                                            Array<double, 1>& guess) const
{
    tqstub::record("Mesh::getCurvaturePropertiesStartGuess", this, dim, entity, withAxis);
    const auto sdim = static_cast<std::size_t>(sdim_);
    points.resize(sdim, std::size_t{0});
    guess.resize(sdim + (withAxis ? 4 : 2));
    guess.fill(0.0);
    guess[guess.numel() - 2] = std::numeric_limits<double>::infinity();
}

int Mesh::getNumMeshVtx() const
{
    tqstub::record("Mesh::getNumMeshVtx", this);
    return static_cast<int>(countVertices());
}

bool Mesh::hasUpdatedHighOrderData() const
{
    tqstub::record("Mesh::hasUpdatedHighOrderData", this);
    return tqstub::cannedBool("Mesh::hasUpdatedHighOrderData", false);
}

// Element types and blocks.

const std::vector<int>* Mesh::block(int position) const
{
    const auto found = blocks_.find(BMType(position).name());
    return found == blocks_.end() ? nullptr : &found->second;
}

std::size_t Mesh::elementCount(int position) const
{
    const std::vector<int>* indices = block(position);
    return indices ? indices->size() / static_cast<std::size_t>(BMType(position).numVertices()) : 0;
}

int Mesh::typeAt(int t) const
{
    int seen = 0;
    for (int position = 0; position < BMType::tableSize; ++position)
        if (elementCount(position) > 0 && seen++ == t) return position;
    meshMeshError(__LINE__, "No element type " + std::to_string(t));
}

int Mesh::namedType(const std::string& name) const
{
    const int position = BMType::find(name);
    if (position < 0) meshMeshError(__LINE__, "Unknown element type " + name);
    if (BMType(position).eDim() > sdim_) meshMeshError(__LINE__, "Element type " + name + " above the space dimension");
    return position;
}

std::size_t Mesh::entityOffset(int position) const
{
    const int dim = BMType(position).eDim();
    std::size_t offset = 0;
    for (int earlier = 0; earlier < position; ++earlier)
        if (BMType(earlier).eDim() == dim) offset += elementCount(earlier);
    return offset;
}

int Mesh::entityOf(int position, std::size_t element) const
{
    const int dim = BMType(position).eDim();
    if (dim > sdim_) meshMeshError(__LINE__, "Element type " + BMType(position).name() + " above the space dimension");
    if (static_cast<std::size_t>(dim) >= domains_.size()) return -1;
    const auto& row = domains_[static_cast<std::size_t>(dim)];
    const std::size_t at = entityOffset(position) + element;
    return at < row.size() ? row[at] : -1;
}

std::vector<int> Mesh::entitiesOf(int position) const
{
    std::vector<int> entities(elementCount(position));
    for (std::size_t e = 0; e < entities.size(); ++e) entities[e] = entityOf(position, e);
    return entities;
}

bool Mesh::isIncomplete(int position, std::size_t element) const
{
    const auto nv = static_cast<std::size_t>(BMType(position).numVertices());
    const auto first = block(position)->begin() + static_cast<std::ptrdiff_t>(element * nv);
    return std::any_of(first, first + static_cast<std::ptrdiff_t>(nv), [](int v) { return v < 0; });
}

template <typename Visit>
void Mesh::forEachElement(int dim, Visit&& visit) const
{
    for (int position = 0; position < BMType::tableSize; ++position) {
        if (BMType(position).eDim() != dim) continue;
        const std::size_t n = elementCount(position);
        for (std::size_t e = 0; e < n; ++e) visit(position, e);
    }
}

void Mesh::growBlock(int position, std::size_t count)
{
    const std::size_t old = elementCount(position);
    if (count <= old) return;
    const BMType type(position);
    const auto dim = static_cast<std::size_t>(type.eDim());
    if (domains_.size() <= dim) domains_.resize(dim + 1);
    auto& row = domains_[dim];
    const std::size_t at = entityOffset(position) + old;
    if (row.size() > at) row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), count - old, -1);
    blocks_[type.name()].resize(count * static_cast<std::size_t>(type.numVertices()), -1);
}

int Mesh::getNumTypes() const
{
    tqstub::record("Mesh::getNumTypes", this);
    int n = 0;
    for (int position = 0; position < BMType::tableSize; ++position) n += elementCount(position) > 0;
    return n;
}

int Mesh::getNumAllElem(int t) const
{
    tqstub::record("Mesh::getNumAllElem", this, t);
    return static_cast<int>(elementCount(typeAt(t)));
}

int Mesh::getNumIncompleteElem(int t) const
{
    tqstub::record("Mesh::getNumIncompleteElem", this, t);
    const int position = typeAt(t);
    int n = 0;
    for (std::size_t e = 0; e < elementCount(position); ++e) n += isIncomplete(position, e);
    return n;
}

int Mesh::getNumElem(int t, const std::vector<int>& entities) const
{
    tqstub::record("Mesh::getNumElem", this, t, entities);
    const int position = typeAt(t);
    const std::set<int> listed(entities.begin(), entities.end());
    int n = 0;
    for (const int entity : entitiesOf(position)) n += listed.count(entity) > 0;
    return n;
}

int Mesh::getNumVertices(int t) const
{
    tqstub::record("Mesh::getNumVertices", this, t);
    return BMType(typeAt(t)).numVertices();
}

int Mesh::getNumNodes(int t) const
{
    tqstub::record("Mesh::getNumNodes", this, t);
    return BMType(typeAt(t)).numVertices();
}

int Mesh::getEDim(int t) const
{
    tqstub::record("Mesh::getEDim", this, t);
    return BMType(typeAt(t)).eDim();
}

int Mesh::getElemOrder(int t) const
{
    tqstub::record("Mesh::getElemOrder", this, t);
    typeAt(t);
    return 1;
}

bool Mesh::isSimplexElem(int t) const
{
    tqstub::record("Mesh::isSimplexElem", this, t);
    return BMType(typeAt(t)).isSimplex();
}

bool Mesh::isBlockElem(int t) const
{
    tqstub::record("Mesh::isBlockElem", this, t);
    return BMType(typeAt(t)).isBlock();
}

bool Mesh::isPrismElem(int t) const
{
    tqstub::record("Mesh::isPrismElem", this, t);
    return BMType(typeAt(t)).isPrism();
}

int Mesh::getNumDom(int d) const
{
    tqstub::record("Mesh::getNumDom", this, d);
    if (d < 0 || static_cast<std::size_t>(d) >= domains_.size()) return 0;
    std::set<int> distinct;
    for (const int entity : domains_[static_cast<std::size_t>(d)])
        if (entity >= 0) distinct.insert(entity);
    return static_cast<int>(distinct.size());
}

int Mesh::getNumMeshVtxSel(int d, const std::vector<int>& entities) const
{
    tqstub::record("Mesh::getNumMeshVtxSel", this, d, entities);
    const std::set<int> listed(entities.begin(), entities.end());
    std::set<int> vertices;
    forEachElement(d, [&](int position, std::size_t e) {
        if (!listed.count(entityOf(position, e))) return;
        const auto nv = static_cast<std::size_t>(BMType(position).numVertices());
        for (std::size_t k = 0; k < nv; ++k) {
            const int v = (*block(position))[e * nv + k];
            if (v >= 0) vertices.insert(v);
        }
    });
    return static_cast<int>(vertices.size());
}

int Mesh::getNumConComp() const
{
    tqstub::record("Mesh::getNumConComp", this);
    return tqstub::cannedNumber<int>("Mesh::getNumConComp", 1);
}

void Mesh::getTypes(std::vector<std::string>& names) const
{
    tqstub::record("Mesh::getTypes", this);
    names.clear();
    for (int position = 0; position < BMType::tableSize; ++position)
        if (elementCount(position) > 0) names.push_back(BMType(position).name());
}

void Mesh::getVtxCoord(std::vector<std::vector<double>>& rows) const
{
    tqstub::record("Mesh::getVtxCoord", this);
    countVertices();
    rows = vertices_;
}

const std::vector<int>& Mesh::getGeomDom(int d) const
{
    tqstub::record("Mesh::getGeomDom", this, d);
    if (d < 0 || d > sdim_ || static_cast<std::size_t>(d) >= domains_.size())
        meshMeshError(__LINE__, "No domain row " + std::to_string(d));
    return domains_[static_cast<std::size_t>(d)];
}

std::vector<int> Mesh::getIncompleteDomains() const
{
    tqstub::record("Mesh::getIncompleteDomains", this);
    std::set<int> domains;
    forEachElement(sdim_, [&](int position, std::size_t e) {
        if (isIncomplete(position, e)) domains.insert(std::max(entityOf(position, e), -1) + 1);
    });
    return {domains.begin(), domains.end()};
}

bool Mesh::hasIncompleteDomains() const
{
    tqstub::record("Mesh::hasIncompleteDomains", this);
    bool found = false;
    forEachElement(sdim_, [&](int position, std::size_t e) { found = found || isIncomplete(position, e); });
    return found;
}

void Mesh::meshedDomains(int dim, int n, int* out) const
{
    writeThenRecord("Mesh::meshedDomains", [&] {
        if (n <= 0) return;
        std::fill(out, out + n, 0);
        forEachElement(dim, [&](int position, std::size_t e) {
            const int entity = entityOf(position, e);
            if (entity >= 0 && entity < n) out[entity] = 1;
        });
    }, this, dim, n);
}

void Mesh::getEntityRank(int dim, std::vector<int>& ranks) const
{
    tqstub::record("Mesh::getEntityRank", this, dim);
    ranks = tqstub::cannedList("Mesh::getEntityRank");
}

// Blocks through views.

void Mesh::setMeshVertexBlk(int first, const JArray<JArray<double>>& rows)
{
    tqstub::record("Mesh::setMeshVertexBlk", this, first, rowCounts(rows));
    const std::size_t start = firstIndex(first);
    const std::size_t m = commonCount(rows, static_cast<std::size_t>(sdim_));
    const std::size_t n = std::max(countVertices(), start + m);
    for (std::size_t d = 0; d < vertices_.size(); ++d) {
        vertices_[d].resize(n, 0.0);
        std::copy_n(rows.data[d].data, m, vertices_[d].begin() + static_cast<std::ptrdiff_t>(start));
    }
}

void Mesh::getMeshVertexBlk(int first, JArray<JArray<double>>& rows) const
{
    writeThenRecord("Mesh::getMeshVertexBlk", [&] {
        const std::size_t start = firstIndex(first);
        const std::size_t n = countVertices();
        const std::size_t left = n > start ? n - start : 0;
        const std::size_t dims = std::min(static_cast<std::size_t>(sdim_), static_cast<std::size_t>(std::max<std::int64_t>(rows.size, 0)));
        for (std::size_t d = 0; d < dims; ++d) {
            const std::size_t m = std::min(left, static_cast<std::size_t>(std::max<std::int64_t>(rows.data[d].size, 0)));
            if (m > 0) std::copy_n(vertices_[d].begin() + static_cast<std::ptrdiff_t>(start), m, rows.data[d].data);
        }
    }, this, first, rowCounts(rows));
}

void Mesh::setElemBlk(const std::string& type, int first, const JArray<JArray<int>>& rows)
{
    tqstub::record("Mesh::setElemBlk", this, type, first, rowCounts(rows));
    const int position = namedType(type);
    const auto nv = static_cast<std::size_t>(BMType(position).numVertices());
    const std::size_t start = firstIndex(first);
    const std::size_t m = commonCount(rows, nv);
    growBlock(position, start + m);
    auto& indices = blocks_[BMType(position).name()];
    for (std::size_t k = 0; k < nv; ++k)
        for (std::size_t j = 0; j < m; ++j) indices[(start + j) * nv + k] = rows.data[k].data[j];
}

void Mesh::getElemBlk(const std::string& type, int first, JArray<JArray<int>>& rows) const
{
    writeThenRecord("Mesh::getElemBlk", [&] {
        const int position = namedType(type);
        const auto nv = static_cast<std::size_t>(BMType(position).numVertices());
        const std::size_t start = firstIndex(first);
        const std::size_t count = elementCount(position);
        const std::size_t left = count > start ? count - start : 0;
        const std::size_t vertices = std::min(nv, static_cast<std::size_t>(std::max<std::int64_t>(rows.size, 0)));
        for (std::size_t k = 0; k < vertices; ++k) {
            const std::size_t m = std::min(left, static_cast<std::size_t>(std::max<std::int64_t>(rows.data[k].size, 0)));
            for (std::size_t j = 0; j < m; ++j) rows.data[k].data[j] = (*block(position))[(start + j) * nv + k];
        }
    }, this, type, first, rowCounts(rows));
}

void Mesh::setElemEntityBlk(const std::string& type, int first, const JArray<int>& values)
{
    tqstub::record("Mesh::setElemEntityBlk", this, type, first, values.size);
    const int position = namedType(type);
    const std::size_t start = firstIndex(first);
    const auto m = static_cast<std::size_t>(std::max<std::int64_t>(values.size, 0));
    if (start + m > elementCount(position)) meshMeshError(__LINE__, "No such elements of type " + type);
    const auto dim = static_cast<std::size_t>(BMType(position).eDim());
    if (domains_.size() <= dim) domains_.resize(dim + 1);
    auto& row = domains_[dim];
    const std::size_t at = entityOffset(position) + start;
    if (row.size() < at + m) row.resize(at + m, -1);
    std::copy_n(values.data, m, row.begin() + static_cast<std::ptrdiff_t>(at));
}

void Mesh::getElemEntityBlk(const std::string& type, int first, JArray<int>& values) const
{
    writeThenRecord("Mesh::getElemEntityBlk", [&] {
        const int position = namedType(type);
        const std::size_t start = firstIndex(first);
        const std::size_t count = elementCount(position);
        const std::size_t m = std::min(count > start ? count - start : 0, static_cast<std::size_t>(std::max<std::int64_t>(values.size, 0)));
        for (std::size_t j = 0; j < m; ++j) values.data[j] = entityOf(position, start + j);
    }, this, type, first, values.size);
}

// Whole mesh.

void Mesh::initOriginIndices() { tqstub::record("Mesh::initOriginIndices", this); }

void Mesh::duplicate(Mesh& target) const
{
    tqstub::record("Mesh::duplicate", this, &target);
    target.sdim_ = sdim_;
    target.vertices_ = vertices_;
    target.domains_ = domains_;
    target.blocks_ = blocks_;
}

void Mesh::layDomainRow(int dim, const std::vector<std::vector<int>>& entitiesByType)
{
    std::vector<int> row;
    for (int position = 0; position < BMType::tableSize; ++position)
        if (BMType(position).eDim() == dim)
            row.insert(row.end(), entitiesByType[static_cast<std::size_t>(position)].begin(),
                       entitiesByType[static_cast<std::size_t>(position)].end());
    domains_[static_cast<std::size_t>(dim)] = std::move(row);
}

void Mesh::merge(const Mesh& with)
{
    tqstub::record("Mesh::merge", this, &with);
    std::optional<Mesh> self;
    const Mesh& other = &with == this ? self.emplace(*this) : with;
    if (other.sdim_ != sdim_) meshMeshError(__LINE__, "Meshes of different space dimensions");
    const std::size_t shift = countVertices();
    other.countVertices();
    std::vector<std::vector<int>> entities(BMType::tableSize);
    std::vector<bool> dimHasElements(static_cast<std::size_t>(sdim_) + 1, false);
    for (int position = 0; position < BMType::tableSize; ++position) {
        const int dim = BMType(position).eDim();
        if (dim > sdim_ || (elementCount(position) == 0 && other.elementCount(position) == 0)) continue;
        dimHasElements[static_cast<std::size_t>(dim)] = true;
        entities[static_cast<std::size_t>(position)] = entitiesOf(position);
        const auto theirs = other.entitiesOf(position);
        entities[static_cast<std::size_t>(position)].insert(entities[static_cast<std::size_t>(position)].end(),
                                                            theirs.begin(), theirs.end());
    }
    for (std::size_t d = 0; d < vertices_.size(); ++d)
        vertices_[d].insert(vertices_[d].end(), other.vertices_[d].begin(), other.vertices_[d].end());
    for (int position = 0; position < BMType::tableSize; ++position) {
        const std::vector<int>* theirs = other.block(position);
        if (!theirs || theirs->empty() || BMType(position).eDim() > sdim_) continue;
        auto& mine = blocks_[BMType(position).name()];
        for (const int v : *theirs) mine.push_back(v < 0 ? v : v + static_cast<int>(shift));
    }
    if (domains_.size() <= static_cast<std::size_t>(sdim_)) domains_.resize(static_cast<std::size_t>(sdim_) + 1);
    for (int d = 0; d <= sdim_; ++d)
        if (dimHasElements[static_cast<std::size_t>(d)]) layDomainRow(d, entities);
}

std::int64_t Mesh::getSizeInMemory() const
{
    tqstub::record("Mesh::getSizeInMemory", this);
    std::int64_t doubles = 0;
    std::int64_t ints = 0;
    for (const auto& row : vertices_) doubles += static_cast<std::int64_t>(row.size());
    for (const auto& row : domains_) ints += static_cast<std::int64_t>(row.size());
    for (const auto& [type, indices] : blocks_) ints += static_cast<std::int64_t>(indices.size());
    return tqstub::cannedNumber<std::int64_t>("Mesh::getSizeInMemory", 8 * doubles + 4 * ints);
}

std::vector<int> Mesh::storedHighOrderDataOrders() const
{
    tqstub::record("Mesh::storedHighOrderDataOrders", this);
    return tqstub::cannedList("Mesh::storedHighOrderDataOrders");
}

void Mesh::getOperationDefaults(const Geom* geometry, vnbase::Prop& first, vnbase::Prop& second) const
{
    tqstub::record("Mesh::getOperationDefaults", this, geometry, &first, &second);
}
