#include "tqmesh/mesh.h"

#include "checksumfold.h"
#include "rowrecord.h"

#include "exception.h"
#include "serialstream.h"
#include "stubkit/recorder.h"
#include "tqarray/array.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr const char* source = "mesh";

[[noreturn]] void unsupported(int line)
{
    throw vnbase::Exception(source, line, "Unsupported_operation_on_this_type_of_object");
}

int checkedDimension(int sdim)
{
    if (sdim < 0 || sdim > 3)
        throw vnbase::Exception(source, __LINE__, "Internal_mesh_error",
                                "Space dimension " + std::to_string(sdim) + " is not 0 to 3");
    return sdim;
}

// The vertex count of a table that has sdim rows of one length.
std::size_t vertexCount(const Mesh::VertexTable& vertices, int sdim)
{
    if (vertices.size() != static_cast<std::size_t>(sdim))
        throw vnbase::Exception(source, __LINE__, "Internal_mesh_error", "One vertex row per coordinate expected");
    if (vertices.empty()) return 0;
    const std::size_t n = vertices.front().size();
    for (const auto& row : vertices)
        if (row.size() != n) throw vnbase::Exception(source, __LINE__, "Internal_mesh_error", "Vertex rows of unequal length");
    return n;
}

}  // namespace

Mesh::Mesh() : Mesh(0) {}

Mesh::Mesh(int sdim)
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
    tqmesh::readRecordVersion(in, source);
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
    tqstub::record("Mesh::calculateCheckSum");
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

int Mesh::getSDim() const { return sdim_; }

void Mesh::getBounds(double* out, bool) const
{
    const std::size_t n = vertexCount(vertices_, sdim_);
    for (int d = 0; d < sdim_; ++d) {
        const auto& row = vertices_[static_cast<std::size_t>(d)];
        const auto [low, high] = std::minmax_element(row.begin(), row.end());
        out[2 * d] = n ? *low : 0.0;
        out[2 * d + 1] = n ? *high : 0.0;
    }
}

bool Mesh::isEntityLinear(int, int) const { unsupported(__LINE__); }

void Mesh::getLinearEntityData(int, int, LinearEntityData&) const { unsupported(__LINE__); }

const std::shared_ptr<EdgePolygon>& Mesh::getEdgePolygon(int, bool) const { unsupported(__LINE__); }

void Mesh::computeEdgePolygons() const { unsupported(__LINE__); }

void Mesh::getVtxCoord(Array<double, 2>& coords) const
{
    const std::size_t n = vertexCount(vertices_, sdim_);
    coords.resize(static_cast<std::size_t>(sdim_), n);
    for (int d = 0; d < sdim_; ++d)
        for (std::size_t v = 0; v < n; ++v) coords(static_cast<std::size_t>(d), v) = vertices_[static_cast<std::size_t>(d)][v];
}

int Mesh::getNumEnt(int edim) const
{
    if (edim < 0 || static_cast<std::size_t>(edim) >= domains_.size()) return 0;
    const auto& row = domains_[static_cast<std::size_t>(edim)];
    return row.empty() ? 0 : std::max(*std::max_element(row.begin(), row.end()) + 1, 0);
}

std::shared_ptr<vngeom::DomAdj> Mesh::getDomAdj() const { unsupported(__LINE__); }

double Mesh::getGScale(BoxType) const
{
    std::vector<double> bounds(2 * static_cast<std::size_t>(sdim_));
    getBounds(bounds.data(), false);
    double scale = 0.0;
    for (std::size_t k = 0; k < bounds.size(); ++k) scale = std::max(scale, k % 2 ? bounds[k] : -bounds[k]);
    return scale == 0.0 ? 1.0 : scale;
}

std::shared_ptr<vndatacarrier::RenderDrawGeom> Mesh::generateRenderDraw(const std::shared_ptr<GeomMesh>&, int) const
{
    unsupported(__LINE__);
}

void Mesh::getCurvaturePropertiesStartGuess(int, int, double, bool, Array<double, 2>&, Array<double, 1>&) const
{
    unsupported(__LINE__);
}

int Mesh::getNumMeshVtx() const { return static_cast<int>(vertexCount(vertices_, sdim_)); }
