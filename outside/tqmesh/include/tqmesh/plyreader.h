#pragma once

#include "tqmesh/export.h"
#include "tqmesh/meshimporter.h"

#include <memory>
#include <string>

namespace tqmesh {
struct SurfaceTable;
}

namespace vnmesh {

// Reads an ASCII PLY 1.0 file: an "element vertex" with the properties x, y and z (other
// properties skipped) and an "element face" with the list "vertex_indices" (or "vertex_index")
// of 3 or 4 corners; other elements are skipped. The conversion gives one mesh, entities 0.
class TQMESH_API PlyReader : public MeshImporter {
public:
    // Records "vnmesh::PlyReader::PlyReader(#reader, path)", then reads the file: one that cannot
    // be opened fails with "Cannot_open_file" (the path as detail), other content with
    // "Error_parsing_file".
    explicit PlyReader(const std::wstring& path);
    ~PlyReader() override;

    void convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) override;

private:
    std::unique_ptr<const tqmesh::SurfaceTable> faces_;
};

}  // namespace vnmesh
