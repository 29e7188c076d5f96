#pragma once

#include "tqmesh/export.h"
#include "tqmesh/meshimporter.h"

#include <vector>

namespace vnmesh {

// The objects of a 3MF model, handed over one at a time by a caller that reads the package. The
// conversion gives one mesh per object, in the order of addMesh.
class TQMESH_API ThreeMFReader : public MeshImporter {
public:
    // Recorded as "vnmesh::ThreeMFReader::ThreeMFReader(#reader)".
    ThreeMFReader();

    // Records the call and keeps the object: the x, y and z rows of its vertices, the first,
    // second and third corner rows of its triangles, and the triangles' entities (0 past the
    // list's end). Checked by the conversion.
    void addMesh(int id, const std::vector<std::vector<double>>& vertices, const std::vector<std::vector<int>>& corners,
                 const std::vector<int>& entities);
    // Record only.
    void addBuildItem(int id, const std::vector<std::vector<double>>& transform);
    void addComponent(int id, int objectId, const std::vector<std::vector<double>>& transform);

    // An object that has not three vertex rows of one length and three corner rows of one length,
    // or a corner that is no vertex, fails with "Error_parsing_file".
    void convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) override;

private:
    struct Object {
        int id;
        std::vector<std::vector<double>> vertices;
        std::vector<std::vector<int>> corners;
        std::vector<int> entities;
    };

    std::vector<Object> objects_;
};

}  // namespace vnmesh
