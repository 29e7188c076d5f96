#pragma once

// What the mesh-file readers and writers share: whole files read, output files opened from a
// property set, the surface meshes that the readers give, numbers written in the classic form.
#include <array>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class Mesh;
namespace vnbase {
class Prop;
}

namespace tqmesh {

// Vertices (x, y, z each) with triangles and quadrilaterals (corners one element after another)
// and the entity of each.
struct SurfaceTable {
    std::vector<double> coordinates;
    std::vector<int> triangles;
    std::vector<int> triangleEntities;
    std::vector<int> quads;
    std::vector<int> quadEntities;

    std::size_t vertexCount() const { return coordinates.size() / 3; }
};

// A mesh of space dimension 3 with the table's vertices, a "tri" and a "quad" block where there
// are such faces, and the entities of the triangles, then of the quadrilaterals, in domain row 2.
std::shared_ptr<Mesh> surfaceMesh(const SurfaceTable& table);

// The bytes of the file at the path; one that cannot be opened or read fails with
// "Cannot_open_file" and the path (UTF-8) as detail, at source and line.
std::string readWholeFile(const std::wstring& path, const char* source, int line);

// An output file, created or emptied, at the string property "filename" of the set (absent:
// the set's "Property_not_given"); one that cannot be created fails with "Cannot_open_file" and
// the path as detail.
std::ofstream openOutput(const vnbase::Prop& props, const char* source, int line);
// The output file at the path (in the locale's multibyte form), refused as above.
std::ofstream openOutput(const std::string& path, const char* source, int line);
// "Error_writing_file" with the detail when the stream failed.
void checkWritten(const std::ostream& out, const char* source, int line);

// The shortest text that reads back as the same double, in the classic form.
void appendNumber(std::string& out, double value);
void appendNumber(std::string& out, long long value);

// Whether the n corners at corners are all vertices of a mesh of vertexCount vertices.
bool isComplete(const int* corners, std::size_t n, std::size_t vertexCount);

// The first corners of the complete elements of the block of that type, nv corners each, in
// block order; none for an absent block.
std::vector<const int*> completeElements(const Mesh& mesh, const char* type, std::size_t nv);
// The complete "tri" elements, then each complete "quad" (a, b, c, d) as (a, b, c) and (a, c, d).
std::vector<std::array<int, 3>> surfaceTriangles(const Mesh& mesh);
// Coordinate d of vertex v, 0 past the space dimension.
double coordinate(const Mesh& mesh, std::size_t v, std::size_t d);

}  // namespace tqmesh
