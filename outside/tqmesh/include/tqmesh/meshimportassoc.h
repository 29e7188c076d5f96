#pragma once

#include "tqmesh/export.h"
#include "tqutil/serializable.h"

#include <string>
#include <vector>

class Mesh;

namespace vnbase {
class Prop;
}

namespace vnmesh {

// The bookkeeping the mesh library keeps for imported meshes: association entries, the counters of
// association feature and operation ids and a key. Class id "MeshImportAssoc"; the record is
// version 0, the entry count, the two counters and the key, read back whole or not at all.
// Every operation records one line "vnmesh::MeshImportAssoc::op(#assoc, arguments...)", the
// constructors "vnmesh::MeshImportAssoc::MeshImportAssoc()" and "(#source)". The operations from
// updateAssoc to getKey first ask vnbase::VnJCall for the caller's environment, which fails with
// "Internal_callback_error" outside a guarded entry.
class TQMESH_API MeshImportAssoc : public vnbase::Serializable {
public:
    // No entries, both counters 0, an empty key.
    MeshImportAssoc();
    MeshImportAssoc(const MeshImportAssoc& source);
    MeshImportAssoc& operator=(const MeshImportAssoc&) = delete;
    ~MeshImportAssoc() override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;

    // Adds one entry; the number of entries.
    int updateAssoc(const Mesh& a, const Mesh& b, std::string name, int first, int second, bool flag);
    // Record only.
    void setVersion(int version);
    void releaseVersion(int version);
    void updateFinalAssoc(const Mesh& mesh, long long tag, const vnbase::Prop& input, vnbase::Prop& output);
    void setDeleteMap(int first, int second, const vnbase::Prop& input);
    // Canned, default 0.
    int duplicateFeature(int feature, int first, int second);
    // Record only.
    void disposeFeature(int feature, int operation);
    void getGeomSelection(int feature, const Mesh& mesh, long long tag, bool flag, vnbase::Prop& output);
    void getGeomDim(int feature, vnbase::Prop& output);
    // Canned, default 0.
    int setGeomSelection(int feature, int operation, const Mesh& mesh, long long tag, const vnbase::Prop& input);
    int migrator(const Mesh& a, const Mesh& b, const vnbase::Prop& input);
    // Canned, default false.
    bool isLightMigrated() const;
    // Canned, default the key.
    std::string getKey() const;

    // out[i] = in[i] + shift.
    void mapFinalizedSelectionToCurrent(const Mesh& a, long long tagA, const Mesh& b, long long tagB, int shift,
                                        const std::vector<int>& in, std::vector<int>& out);
    // Record only.
    void updateOriginIndices(const Mesh& a, long long tagA, const Mesh& b, long long tagB, int option);
    int getNumAssocEntries() const;
    // Each raises its own counter by one and returns it.
    int getNewAFID();
    int getNewOperationID();
    // Canned, default false.
    bool containsOld() const;

private:
    int entries_ = 0;
    int featureIds_ = 0;
    int operationIds_ = 0;
    std::string key_;
};

}  // namespace vnmesh
