#include "tqmesh/stlwriter.h"

#include "meshfile.h"

#include "stubkit/recorder.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqmesh/mesh.h"
#include "tqutil/multibyte.h"
#include "tqutil/prop.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>

namespace {

constexpr const char* stlWriterSource = "stlwriter";

using FacetPoint = std::array<double, 3>;

FacetPoint pointOf(const Mesh& mesh, int v)
{
    const auto at = static_cast<std::size_t>(v);
    return {tqmesh::coordinate(mesh, at, 0), tqmesh::coordinate(mesh, at, 1), tqmesh::coordinate(mesh, at, 2)};
}

// The head and the three coordinates in the shortest scientific form that reads back the same.
void appendPoint(std::string& text, const char* head, const FacetPoint& p)
{
    text += head;
    for (double c : p) {
        char buffer[32];
        text += ' ';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, c, std::chars_format::scientific).ptr);
    }
    text += '\n';
}

// The unit normal of the triangle by the right-hand rule; 0 0 0 for a degenerate one.
FacetPoint unitNormal(const FacetPoint& a, const FacetPoint& b, const FacetPoint& c)
{
    const FacetPoint u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const FacetPoint w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    FacetPoint n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0)) return {0, 0, 0};
    for (double& c : n) c /= length;
    return n;
}

void appendFacets(std::string& text, const Mesh& mesh)
{
    for (const auto& t : tqmesh::surfaceTriangles(mesh)) {
        const FacetPoint a = pointOf(mesh, t[0]);
        const FacetPoint b = pointOf(mesh, t[1]);
        const FacetPoint c = pointOf(mesh, t[2]);
        appendPoint(text, "  facet normal", unitNormal(a, b, c));
        text += "    outer loop\n";
        for (const FacetPoint* p : {&a, &b, &c}) appendPoint(text, "      vertex", *p);
        text += "    endloop\n  endfacet\n";
    }
}

void appendFacets(std::string&, const vndatacarrier::RenderDraw3D&) {}

// One solid per object, named by its index's name.
template <typename T>
void writeSolids(const std::wstring& path, const std::vector<std::shared_ptr<T>>& objects,
                 const std::vector<std::wstring>& names)
{
    std::string text;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::string name = i < names.size() ? *vn::UTF8String(names[i]) : "solid" + std::to_string(i);
        text += "solid " + name + '\n';
        if (objects[i]) appendFacets(text, *objects[i]);
        text += "endsolid " + name + '\n';
    }
    std::ofstream out = tqmesh::openOutput(*vn::MultiByteString(path), stlWriterSource, __LINE__);
    out << text;
    out.flush();
    tqmesh::checkWritten(out, stlWriterSource, __LINE__);
}

}  // namespace

namespace vnmesh {

void StlWriter::write(const std::wstring& path, const std::vector<std::shared_ptr<Mesh>>& meshes,
                      const std::vector<std::wstring>& names, vnbase::Prop& props)
{
    tqstub::record("vnmesh::StlWriter::write", path, meshes, names, &props);
    writeSolids(path, meshes, names);
}

void StlWriter::write(const std::wstring& path,
                      const std::vector<std::shared_ptr<vndatacarrier::RenderDraw3D>>& objects,
                      const std::vector<std::wstring>& names, vnbase::Prop& props)
{
    tqstub::record("vnmesh::StlWriter::write", path, objects, names, &props);
    writeSolids(path, objects, names);
}

}  // namespace vnmesh
