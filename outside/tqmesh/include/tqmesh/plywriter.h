#pragma once

#include "tqmesh/export.h"

#include <fstream>

class Mesh;
namespace vnbase {
class Prop;
}

namespace vnmesh {

// Writes a mesh as ASCII PLY 1.0: a comment, the vertices as double x, y, z (0 for coordinates
// past the space dimension) and one face per complete "tri" and "quad" element.
class TQMESH_API PlyWriter {
public:
    // Records "vnmesh::PlyWriter::PlyWriter(#writer, #props, #mesh)", then opens the file of the
    // string property "filename" (absent: "Property_not_given"; not creatable:
    // "Cannot_open_file"). The writer reads the mesh while it lives.
    PlyWriter(const vnbase::Prop& props, const Mesh& mesh);
    PlyWriter(const PlyWriter&) = delete;
    PlyWriter& operator=(const PlyWriter&) = delete;
    // Closes the file.
    ~PlyWriter();

    // Writes the first line, records "vnmesh::PlyWriter::write(#writer)", then writes the rest; a
    // failed stream is "Error_writing_file".
    void write();

private:
    const Mesh& mesh_;
    std::ofstream out_;
};

}  // namespace vnmesh
