#pragma once

#include "tqxmesh/export.h"
#include "tqxmesh/fwd.h"

#include "serializable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Mesh;

namespace vnbase {
class Prop;
}
namespace vnmesh {
class MeshBase;
}
namespace vnutil {
class RunInfo;
}

// The extended finite-element model; class id "Xmesh", with an empty raw record. Its shared
// pointer can be exchanged with a proxy's std::shared_ptr<vnbase::Serializable>, the base coming
// first. Every operation records its call, the model first, and obeys armed failures; results
// are the documented defaults or canned results. What one operation sets, another reads back.
class TQXMESH_API Xmesh : public vnbase::Serializable, public std::enable_shared_from_this<Xmesh> {
public:
    Xmesh();
    // Records "Xmesh::~Xmesh"; never throws.
    ~Xmesh() override;
    Xmesh(const Xmesh&) = delete;
    Xmesh& operator=(const Xmesh&) = delete;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    // Default 0.
    int init();
    // A number of its own per model, from 1 up.
    std::int64_t getInstanceId() const;
    void setModelTag(const std::string& tag);
    // What was set, 0 at first.
    void setDofVersion(int version);
    int getDofVersion() const;
    void restoreState(vnbase::Prop& state);
    // Default sizeof(Xmesh).
    std::int64_t getSizeInMemory() const;
    // True while a model lock is held on the model.
    bool isLocked() const;
    // Stores "ninfo" = 1 (an int) into info.
    void xmeshInfoProps(vnbase::Prop& options, vnbase::Prop& info) const;
    void printReport(const std::string& fileName) const;
    static void clearMATLABFunctions();
    // Keeps a copy of provider, the empty one included.
    void setNativeModelEntityProvider(const std::shared_ptr<NativeModelEntityProvider>& provider);
    void addFileResource(const std::string& name, const std::wstring& path);
    // The warnings in the order they came; empty at first.
    std::vector<std::string> getWarnings(bool all) const;
    void clearWarnings(bool all);
    // The variable errors in the order they came; empty at first.
    std::vector<std::string> getVarErrors();

    // Mesh adaptation. Runs are recorded as "fresh" when never started, else "started"; a
    // property set handed as the caller's own pointer is recorded as the pointer's address, one
    // handed as the set as the set's address, a mesh as its address.
    // A new mesh of the model's space dimension; the canned result "empty" gives an empty one.
    std::shared_ptr<vnmesh::MeshBase> getDeformedMesh(vnutil::RunInfo& run, std::shared_ptr<vnbase::Prop>& props);
    void getMeshSizeField(vnutil::RunInfo& run, std::shared_ptr<vnbase::Prop>& field, vnbase::Prop& props);
    void getMeshSizeFieldFromErrorSol(vnutil::RunInfo& run, vnbase::Prop& first, vnbase::Prop& second,
                                      std::shared_ptr<vnbase::Prop>& field);
    // Default 0.
    int getMeshRefinementVectorFromSizeSol(vnutil::RunInfo& run, const Mesh& mesh, std::shared_ptr<vnbase::Prop>& size,
                                           std::shared_ptr<vnbase::Prop>& vector);
    void getMeshRefinementVectorFromErrorSol(vnutil::RunInfo& run, vnbase::Prop& error,
                                             std::shared_ptr<vnbase::Prop>& vector, const Mesh& mesh);

    // The undefined-value reports; names and mesh list are what the tests set, empty at first.
    void getUndefValuesCoord(std::shared_ptr<vnbase::Prop>& coords) const;
    void getUndefValuesCoordVecSize(std::shared_ptr<vnbase::Prop>& sizes) const;
    std::vector<std::vector<std::string>> getUndefValuesNames() const;
    std::vector<std::string> getUndefValuesMeshList() const;

    // For tests: what the model keeps, filled and read without recording.
    void addWarning(const std::string& warning);
    void addVarError(const std::string& error);
    std::shared_ptr<NativeModelEntityProvider> getNativeModelEntityProvider() const;
    // 3 at first.
    void setSDim(int sdim);
    void setUndefValues(std::vector<std::vector<std::string>> names, std::vector<std::string> meshList);

private:
    friend class XmeshLock;

    const std::int64_t instanceId_;
    std::atomic<int> dofVersion_{0};
    mutable std::mutex mutex_;
    std::string modelTag_;
    std::vector<std::string> warnings_;
    std::vector<std::string> varErrors_;
    std::shared_ptr<NativeModelEntityProvider> provider_;
    std::atomic<int> sdim_{3};
    std::vector<std::vector<std::string>> undefNames_;
    std::vector<std::string> undefMeshList_;
    // The model lock and its depth.
    mutable std::recursive_mutex lock_;
    mutable std::atomic<int> lockDepth_{0};
};
