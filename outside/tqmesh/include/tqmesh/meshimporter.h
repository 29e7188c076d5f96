#pragma once

#include "tqmesh/export.h"

#include <memory>
#include <vector>

class Mesh;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

// The importer face of the mesh-file readers: a conversion fills the list of meshes that the
// importer hands out. Readers are made with new and owned by std::shared_ptr<MeshImporter>.
class TQMESH_API MeshImporter {
public:
    MeshImporter(const MeshImporter&) = delete;
    MeshImporter& operator=(const MeshImporter&) = delete;
    virtual ~MeshImporter();

    // Records "<reader class>::convertToMeshes(#reader, #a, #b, #run)", sets the run's progress
    // message to that name, then replaces the list; a failure leaves the list as it was.
    virtual void convertToMeshes(vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) = 0;

    // Empty before the first conversion.
    const std::vector<std::shared_ptr<Mesh>>& getMeshes() const { return meshes_; }

protected:
    MeshImporter() = default;

    // Records op as convertToMeshes describes it.
    void recordConversion(const char* op, vnbase::Prop& a, vnbase::Prop& b, vnutil::RunInfo& run) const;
    void replaceMeshes(std::vector<std::shared_ptr<Mesh>> meshes) { meshes_.swap(meshes); }

private:
    std::vector<std::shared_ptr<Mesh>> meshes_;
};
