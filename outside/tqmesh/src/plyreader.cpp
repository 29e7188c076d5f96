#include "tqmesh/plyreader.h"

#include "meshfile.h"
#include "textscan.h"

#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"

#include <string_view>
#include <vector>

namespace {

constexpr const char* plyReaderSource = "plyreader";

struct PlyProperty {
    bool list;
    std::string name;
};

struct PlyElement {
    std::string name;
    std::size_t count;
    std::vector<PlyProperty> properties;

    // The position of the property, or -1.
    int find(std::string_view wanted) const
    {
        for (std::size_t k = 0; k < properties.size(); ++k)
            if (properties[k].name == wanted) return static_cast<int>(k);
        return -1;
    }
};

std::vector<PlyElement> readPlyHeader(tqmesh::TextScanner& in)
{
    in.requireLine();
    in.expect("ply");
    in.endLine();
    in.requireLine();
    in.expect("format");
    in.expect("ascii");
    in.expect("1.0");
    in.endLine();
    std::vector<PlyElement> elements;
    while (true) {
        in.requireLine();
        const std::string_view keyword = in.word();
        if (keyword == "end_header") break;
        if (keyword == "comment" || keyword == "obj_info") continue;
        if (keyword == "element") {
            std::string name(in.word());
            elements.push_back({std::move(name), in.count(2), {}});
        } else if (keyword == "property" && !elements.empty()) {
            std::string_view type = in.word();
            const bool list = type == "list";
            if (list) {
                in.word();
                type = in.word();
            }
            if (type.empty()) in.fail("Property type expected");
            elements.back().properties.push_back({list, std::string(in.word())});
        } else {
            in.fail("Unknown header line \"" + std::string(keyword) + "\"");
        }
        in.endLine();
    }
    return elements;
}

// The values of one element line: the scalars as doubles and the first list's values.
struct PlyLine {
    std::vector<double> scalars;
    std::vector<long long> list;
};

void readPlyLine(tqmesh::TextScanner& in, const PlyElement& element, int listAt, PlyLine& line)
{
    in.requireLine();
    line.scalars.clear();
    line.list.clear();
    for (std::size_t k = 0; k < element.properties.size(); ++k) {
        if (!element.properties[k].list) {
            line.scalars.push_back(in.number<double>());
            continue;
        }
        const std::size_t n = in.count(2);
        for (std::size_t j = 0; j < n; ++j) {
            const auto value = in.number<long long>();
            if (static_cast<int>(k) == listAt) line.list.push_back(value);
        }
        line.scalars.push_back(0);
    }
    in.endLine();
}

void readPlyVertices(tqmesh::TextScanner& in, const PlyElement& element, tqmesh::SurfaceTable& faces)
{
    const int at[3] = {element.find("x"), element.find("y"), element.find("z")};
    for (int k : at)
        if (k < 0 || element.properties[static_cast<std::size_t>(k)].list) in.fail("Vertex coordinates x, y, z expected");
    PlyLine line;
    for (std::size_t v = 0; v < element.count; ++v) {
        readPlyLine(in, element, -1, line);
        for (int k : at) faces.coordinates.push_back(line.scalars[static_cast<std::size_t>(k)]);
    }
}

void readPlyFaces(tqmesh::TextScanner& in, const PlyElement& element, std::size_t vertexCount,
                  tqmesh::SurfaceTable& faces)
{
    int listAt = element.find("vertex_indices");
    if (listAt < 0) listAt = element.find("vertex_index");
    if (listAt < 0 || !element.properties[static_cast<std::size_t>(listAt)].list) in.fail("Face vertex list expected");
    PlyLine line;
    for (std::size_t f = 0; f < element.count; ++f) {
        readPlyLine(in, element, listAt, line);
        const std::size_t n = line.list.size();
        if (n != 3 && n != 4) in.fail("A face of 3 or 4 corners expected");
        auto& corners = n == 3 ? faces.triangles : faces.quads;
        for (long long v : line.list) {
            if (v < 0 || static_cast<unsigned long long>(v) >= vertexCount) in.fail("Corner is no vertex");
            corners.push_back(static_cast<int>(v));
        }
        (n == 3 ? faces.triangleEntities : faces.quadEntities).push_back(0);
    }
}

tqmesh::SurfaceTable readPly(const std::string& text)
{
    tqmesh::TextScanner in(text, plyReaderSource);
    tqmesh::SurfaceTable faces;
    bool verticesRead = false;
    for (const PlyElement& element : readPlyHeader(in)) {
        if (element.name == "vertex" && !verticesRead) {
            readPlyVertices(in, element, faces);
            verticesRead = true;
        } else if (element.name == "face") {
            if (!verticesRead) in.fail("Faces before the vertices");
            readPlyFaces(in, element, faces.vertexCount(), faces);
        } else {
            PlyLine skipped;
            for (std::size_t k = 0; k < element.count; ++k) readPlyLine(in, element, -1, skipped);
        }
    }
    if (!verticesRead) in.fail("No vertex element");
    if (in.nextLine()) in.fail("Text after the last element");
    return faces;
}

}  // namespace

namespace vnmesh {

PlyReader::PlyReader(const std::wstring& path)
{
    tqstub::record("vnmesh::PlyReader::PlyReader", this, path);
    faces_ = std::make_unique<const tqmesh::SurfaceTable>(readPly(tqmesh::readWholeFile(path, plyReaderSource, __LINE__)));
}

PlyReader::~PlyReader() = default;

void PlyReader::convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run)
{
    recordConversion("vnmesh::PlyReader::convertToMeshes", a, b, run);
    replaceMeshes({tqmesh::surfaceMesh(*faces_)});
}

}  // namespace vnmesh
