// The import associations: recorded, with the entry count, the id counters and the key as their
// only state.
#include "tqmesh/meshimportassoc.h"

#include "rowrecord.h"
#include "runrecord.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <string>
#include <utility>

namespace {

// The recorded line of an operation that may call back into Java, after the environment check.
template <typename... Args>
void recordCallingBack(const std::string& op, const Args&... args)
{
    tqmesh::callerEnvironment();
    tqstub::record(op, args...);
}

}  // namespace

namespace vnmesh {

MeshImportAssoc::MeshImportAssoc() { tqstub::record("vnmesh::MeshImportAssoc::MeshImportAssoc"); }

MeshImportAssoc::MeshImportAssoc(const MeshImportAssoc& source)
    : vnbase::Serializable(source),
      entries_(source.entries_),
      featureIds_(source.featureIds_),
      operationIds_(source.operationIds_),
      key_(source.key_)
{
    tqstub::record("vnmesh::MeshImportAssoc::MeshImportAssoc", &source);
}

MeshImportAssoc::~MeshImportAssoc() = default;

void MeshImportAssoc::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << tqmesh::recordVersion << entries_ << featureIds_ << operationIds_ << key_;
}

void MeshImportAssoc::deserializeRaw(ISerialStream& in)
{
    tqmesh::readRecordVersion(in, "meshimportassoc");
    int entries = 0;
    int featureIds = 0;
    int operationIds = 0;
    std::string key;
    in >> entries >> featureIds >> operationIds >> key;
    entries_ = entries;
    featureIds_ = featureIds;
    operationIds_ = operationIds;
    key_ = std::move(key);
}

std::string MeshImportAssoc::getClassID() const { return "MeshImportAssoc"; }

int MeshImportAssoc::updateAssoc(const Mesh& a, const Mesh& b, std::string name, int first, int second, bool flag)
{
    recordCallingBack("vnmesh::MeshImportAssoc::updateAssoc", this, &a, &b, name, first, second, flag);
    return ++entries_;
}

void MeshImportAssoc::setVersion(int version)
{
    recordCallingBack("vnmesh::MeshImportAssoc::setVersion", this, version);
}

void MeshImportAssoc::releaseVersion(int version)
{
    recordCallingBack("vnmesh::MeshImportAssoc::releaseVersion", this, version);
}

void MeshImportAssoc::updateFinalAssoc(const Mesh& mesh, long long tag, const vnbase::Prop& input,
                                       vnbase::Prop& output)
{
    recordCallingBack("vnmesh::MeshImportAssoc::updateFinalAssoc", this, &mesh, tag, &input, &output);
}

void MeshImportAssoc::setDeleteMap(int first, int second, const vnbase::Prop& input)
{
    recordCallingBack("vnmesh::MeshImportAssoc::setDeleteMap", this, first, second, &input);
}

int MeshImportAssoc::duplicateFeature(int feature, int first, int second)
{
    const std::string op = "vnmesh::MeshImportAssoc::duplicateFeature";
    recordCallingBack(op, this, feature, first, second);
    return tqstub::cannedNumber(op, 0);
}

void MeshImportAssoc::disposeFeature(int feature, int operation)
{
    recordCallingBack("vnmesh::MeshImportAssoc::disposeFeature", this, feature, operation);
}

void MeshImportAssoc::getGeomSelection(int feature, const Mesh& mesh, long long tag, bool flag, vnbase::Prop& output)
{
    recordCallingBack("vnmesh::MeshImportAssoc::getGeomSelection", this, feature, &mesh, tag, flag, &output);
}

void MeshImportAssoc::getGeomDim(int feature, vnbase::Prop& output)
{
    recordCallingBack("vnmesh::MeshImportAssoc::getGeomDim", this, feature, &output);
}

int MeshImportAssoc::setGeomSelection(int feature, int operation, const Mesh& mesh, long long tag,
                                      const vnbase::Prop& input)
{
    const std::string op = "vnmesh::MeshImportAssoc::setGeomSelection";
    recordCallingBack(op, this, feature, operation, &mesh, tag, &input);
    return tqstub::cannedNumber(op, 0);
}

int MeshImportAssoc::migrator(const Mesh& a, const Mesh& b, const vnbase::Prop& input)
{
    const std::string op = "vnmesh::MeshImportAssoc::migrator";
    recordCallingBack(op, this, &a, &b, &input);
    return tqstub::cannedNumber(op, 0);
}

bool MeshImportAssoc::isLightMigrated() const
{
    const std::string op = "vnmesh::MeshImportAssoc::isLightMigrated";
    recordCallingBack(op, this);
    return tqstub::cannedBool(op, false);
}

std::string MeshImportAssoc::getKey() const
{
    const std::string op = "vnmesh::MeshImportAssoc::getKey";
    recordCallingBack(op, this);
    return tqstub::result(op).value_or(key_);
}

void MeshImportAssoc::mapFinalizedSelectionToCurrent(const Mesh& a, long long tagA, const Mesh& b, long long tagB,
                                                     int shift, const std::vector<int>& in, std::vector<int>& out)
{
    tqstub::record("vnmesh::MeshImportAssoc::mapFinalizedSelectionToCurrent", this, &a, tagA, &b, tagB, shift, in);
    out.clear();
    out.reserve(in.size());
    for (const int value : in) out.push_back(value + shift);
}

void MeshImportAssoc::updateOriginIndices(const Mesh& a, long long tagA, const Mesh& b, long long tagB, int option)
{
    tqstub::record("vnmesh::MeshImportAssoc::updateOriginIndices", this, &a, tagA, &b, tagB, option);
}

int MeshImportAssoc::getNumAssocEntries() const
{
    tqstub::record("vnmesh::MeshImportAssoc::getNumAssocEntries", this);
    return entries_;
}

int MeshImportAssoc::getNewAFID()
{
    tqstub::record("vnmesh::MeshImportAssoc::getNewAFID", this);
    return ++featureIds_;
}

int MeshImportAssoc::getNewOperationID()
{
    tqstub::record("vnmesh::MeshImportAssoc::getNewOperationID", this);
    return ++operationIds_;
}

bool MeshImportAssoc::containsOld() const
{
    const std::string op = "vnmesh::MeshImportAssoc::containsOld";
    tqstub::record(op, this);
    return tqstub::cannedBool(op, false);
}

}  // namespace vnmesh
