#pragma once

#include "tqmesh/export.h"

#include <memory>

class Mesh;
namespace vnbase {
class Prop;
}

namespace vnmesh {

// Writes a mesh as a 3MF package: the entries "[Content_Types].xml", "_rels/.rels" and
// "3D/3dmodel.model", the model in millimetres with one object (the vertices, 0 for coordinates
// past the space dimension, and the triangles of the complete "tri" elements, each complete
// "quad" as two) and one build item.
class TQMESH_API ThreeMFWriter {
public:
    // Records "vnmesh::ThreeMFWriter::writeMesh(#props, #mesh)", then writes the whole file named
    // by the string property "filename" (absent: "Property_not_given") and closes it; a file that
    // cannot be created fails with "Cannot_open_file" and the path as detail, and leaves what was
    // at the path before.
    static void writeMesh(const vnbase::Prop& props, const std::shared_ptr<Mesh>& mesh);
};

}  // namespace vnmesh
