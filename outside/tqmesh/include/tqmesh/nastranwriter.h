#pragma once

#include "tqmesh/export.h"

#include <fstream>

class Mesh;
namespace vnbase {
class Prop;
}

namespace vnmesh {

// Writes a mesh as free-field NASTRAN bulk data: "BEGIN BULK", GRID cards (ids from 1, three
// coordinates, 0 past the space dimension), one card per complete element (CROD, CTRIA3, CQUAD4,
// CTETRA, CPENTA, CHEXA by block, ids from 1, property id the element's entity plus 1) and
// "ENDDATA".
class TQMESH_API NastranWriter {
public:
    // Records "vnmesh::NastranWriter::NastranWriter(#writer, #props, #mesh)", then opens the file
    // of the string property "filename" (absent: "Property_not_given"; not creatable:
    // "Cannot_open_file"). The writer reads the mesh while it lives.
    NastranWriter(const vnbase::Prop& props, const Mesh& mesh);
    NastranWriter(const NastranWriter&) = delete;
    NastranWriter& operator=(const NastranWriter&) = delete;
    // Closes the file.
    ~NastranWriter();

    // Writes "BEGIN BULK", records "vnmesh::NastranWriter::write(#writer)", then writes the rest;
    // a failed stream is "Error_writing_file".
    void write();

private:
    const Mesh& mesh_;
    std::ofstream out_;
};

}  // namespace vnmesh
