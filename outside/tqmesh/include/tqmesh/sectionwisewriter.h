#pragma once

#include "tqmesh/export.h"

#include <fstream>
#include <memory>

class Mesh;
namespace vnbase {
class Prop;
}

namespace vnmesh {

// Writes a mesh as a text of its own, line by line: "tqmesh sectionwise 1", "sdim d",
// "vertices n" and n lines of d coordinates, "domains" and one line per domain row (its count,
// then its values), "blocks b" and per block a line with its name and element count followed by
// one line per element (its vertex indices).
class TQMESH_API SectionwiseWriter {
public:
    // Records "vnmesh::SectionwiseWriter::SectionwiseWriter(#writer, #props, #mesh)", keeps a share
    // of the mesh, then opens the file of the string property "filename" (absent:
    // "Property_not_given"; not creatable: "Cannot_open_file").
    SectionwiseWriter(const vnbase::Prop& props, std::shared_ptr<Mesh>& mesh);
    SectionwiseWriter(const SectionwiseWriter&) = delete;
    SectionwiseWriter& operator=(const SectionwiseWriter&) = delete;
    // Closes the file and drops the share of the mesh.
    ~SectionwiseWriter();

    // Writes the first line, records "vnmesh::SectionwiseWriter::write(#writer)", then writes the
    // rest; a failed stream is "Error_writing_file".
    void write();

private:
    std::shared_ptr<Mesh> mesh_;
    std::ofstream out_;
};

}  // namespace vnmesh
