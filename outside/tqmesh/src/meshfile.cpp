#include "meshfile.h"

#include "tqmesh/mesh.h"
#include "tqutil/exception.h"
#include "tqutil/multibyte.h"
#include "tqutil/prop.h"

#include <charconv>
#include <iterator>
#include <sstream>

namespace tqmesh {

std::shared_ptr<Mesh> surfaceMesh(const SurfaceTable& table)
{
    auto mesh = std::make_shared<Mesh>(3);
    auto& rows = mesh->getMeshVtxRef();
    const std::size_t n = table.vertexCount();
    for (auto& row : rows) row.reserve(n);
    for (std::size_t v = 0; v < n; ++v)
        for (std::size_t d = 0; d < 3; ++d) rows[d].push_back(table.coordinates[3 * v + d]);
    auto& blocks = mesh->getElementBlocksRef();
    if (!table.triangles.empty()) blocks["tri"] = table.triangles;
    if (!table.quads.empty()) blocks["quad"] = table.quads;
    auto& faces = mesh->getAllGeomDomRef()[2];
    faces = table.triangleEntities;
    faces.insert(faces.end(), table.quadEntities.begin(), table.quadEntities.end());
    return mesh;
}

std::string readWholeFile(const std::wstring& path, const char* source, int line)
{
    std::ifstream in(*vn::MultiByteString(path), std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) throw vnbase::Exception(source, line, "Cannot_open_file", *vn::UTF8String(path));
    return std::move(bytes).str();
}

std::ofstream openOutput(const vnbase::Prop& props, const char* source, int line)
{
    return openOutput(props.getString("filename"), source, line);
}

std::ofstream openOutput(const std::string& path, const char* source, int line)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw vnbase::Exception(source, line, "Cannot_open_file", path);
    return out;
}

void checkWritten(const std::ostream& out, const char* source, int line)
{
    if (!out) throw vnbase::Exception(source, line, "Error_writing_file", "The output stream failed");
}

void appendNumber(std::string& out, double value)
{
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendNumber(std::string& out, long long value)
{
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

bool isComplete(const int* corners, std::size_t n, std::size_t vertexCount)
{
    for (std::size_t k = 0; k < n; ++k)
        if (corners[k] < 0 || static_cast<std::size_t>(corners[k]) >= vertexCount) return false;
    return true;
}

std::vector<const int*> completeElements(const Mesh& mesh, const char* type, std::size_t nv)
{
    std::vector<const int*> elements;
    const auto& blocks = mesh.getElementBlocksRef();
    const auto block = blocks.find(type);
    if (block == blocks.end()) return elements;
    const auto vertexCount = static_cast<std::size_t>(mesh.getNumMeshVtx());
    const std::vector<int>& corners = block->second;
    for (std::size_t at = 0; at + nv <= corners.size(); at += nv)
        if (isComplete(&corners[at], nv, vertexCount)) elements.push_back(&corners[at]);
    return elements;
}

std::vector<std::array<int, 3>> surfaceTriangles(const Mesh& mesh)
{
    std::vector<std::array<int, 3>> triangles;
    for (const int* e : completeElements(mesh, "tri", 3)) triangles.push_back({e[0], e[1], e[2]});
    for (const int* e : completeElements(mesh, "quad", 4)) {
        triangles.push_back({e[0], e[1], e[2]});
        triangles.push_back({e[0], e[2], e[3]});
    }
    return triangles;
}

double coordinate(const Mesh& mesh, std::size_t v, std::size_t d)
{
    const auto& rows = mesh.getMeshVtxRef();
    return d < rows.size() ? rows[d][v] : 0.0;
}

}  // namespace tqmesh
