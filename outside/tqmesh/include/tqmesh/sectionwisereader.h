#pragma once

#include "tqmesh/export.h"
#include "tqmesh/mesh.h"
#include "tqmesh/meshimporter.h"

#include <string>

namespace vnmesh {

// Reads the text that SectionwiseWriter writes into one mesh with the same space dimension,
// vertex table, domain rows and element blocks.
class TQMESH_API SectionwiseReader : public MeshImporter {
public:
    // Records "vnmesh::SectionwiseReader::SectionwiseReader(#reader, path)", then reads the file:
    // one that cannot be opened fails with "Cannot_open_file" (the path as detail), other content
    // with "Error_parsing_file".
    explicit SectionwiseReader(const std::wstring& path);

    void convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) override;

private:
    int sdim_ = 0;
    Mesh::VertexTable vertices_;
    Mesh::DomainTable domains_;
    Mesh::ElementBlocks blocks_;
};

}  // namespace vnmesh
