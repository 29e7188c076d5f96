#pragma once

#include "tqmesh/export.h"
#include "tqmesh/meshimporter.h"

#include <memory>
#include <string>
#include <vector>

namespace tqmesh {
struct SurfaceTable;
}

// Reads an ASCII STL file of one or more solids, or a binary one (exactly 84 + 50 n bytes for
// its count n). The conversion gives one mesh whose vertices of equal coordinates are merged;
// the entity of a triangle is the index of its solid (0 in a binary file).
class TQMESH_API StlMeshReader : public MeshImporter {
public:
    // Records "StlMeshReader::StlMeshReader(#reader, path)", then reads the file: one that cannot
    // be opened fails with "Cannot_open_file" (the path as detail), other content with
    // "Error_parsing_file".
    explicit StlMeshReader(const std::wstring& path);
    ~StlMeshReader() override;

    void convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) override;

    // Records "StlMeshReader::getSelectionLabels(#reader)" and replaces labels by the solids'
    // names as written, one per ASCII solid; none for a binary file.
    void getSelectionLabels(std::vector<std::string>& labels) const;

private:
    std::unique_ptr<const tqmesh::SurfaceTable> faces_;
    std::vector<std::string> labels_;
};
