/*
 * Drives the association object through its raw binary record, which serves as the view of its
 * whole state: records are written, read back, copied, cut short and given another version, then
 * compared byte for byte. Counters advance on each request, and operations that depend on the
 * caller's environment have to fail without it.
 */
#include "tqmesh/meshimportassoc.h"

#include "thrown.h"

#include "stubkit/recorder.h"
#include "tqmesh/mesh.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnmesh::MeshImportAssoc;

// The raw record of the associations.
std::vector<char> recordOf(const MeshImportAssoc& assoc)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    assoc.serializeRaw(out, options);
    return bytes;
}

// Version 0, 3 entries, the counters 4 and 5, the key "key" E9.
std::vector<char> filledRecord()
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    // The last byte of the key is not ASCII, so the string must pass through unconverted.
    out << 0 << 3 << 4 << 5 << std::string("key\xE9");
    return bytes;
}

TEST(MeshImportAssoc, RecordRoundTripCopyAndCounters)
{
    MeshImportAssoc assoc;
    const std::vector<char> record = filledRecord();
    ISerialBinaryMemoryStream in(record);
    assoc.deserializeRaw(in);
    EXPECT_EQ(recordOf(assoc), filledRecord());
    const MeshImportAssoc copy(assoc);
    EXPECT_EQ(recordOf(copy), filledRecord());
    EXPECT_EQ(assoc.getNumAssocEntries(), 3);
    // The counter is raised before it is returned: 4 gives 5, and the other counter's 5 gives 6,
    // then 7.
    EXPECT_EQ(assoc.getNewAFID(), 5);
    EXPECT_EQ(assoc.getNewOperationID(), 6);
    EXPECT_EQ(assoc.getNewOperationID(), 7);
    // The copy has counters of its own, unmoved by the requests above.
    EXPECT_EQ(recordOf(copy), filledRecord());
    EXPECT_EQ(assoc.getClassID(), "MeshImportAssoc");
    tqstub::clear();
}

TEST(MeshImportAssoc, AnIncompleteRecordOrAnotherVersionLeavesTheObject)
{
    MeshImportAssoc assoc;
    const std::vector<char> empty = recordOf(assoc);
    std::vector<char> truncated = filledRecord();
    // The cut falls into the key, after the numbers were readable, so values must not be taken
    // over until the record is complete.
    truncated.resize(truncated.size() - 1);
    ISerialBinaryMemoryStream in(truncated);
    EXPECT_ANY_THROW(assoc.deserializeRaw(in));
    EXPECT_EQ(recordOf(assoc), empty);
    std::vector<char> other = filledRecord();
    // The first byte belongs to the version number.
    other[0] = 1;
    ISerialBinaryMemoryStream versioned(other);
    EXPECT_EQ(thrownBy([&] { assoc.deserializeRaw(versioned); }).getMessage(0), "Incompatible_native_file_version");
    EXPECT_EQ(recordOf(assoc), empty);
    tqstub::clear();
}

TEST(MeshImportAssoc, OperationsThatCallBackNeedTheCallersEnvironment)
{
    MeshImportAssoc assoc;
    const Mesh mesh;
    // Empties the recorder so that the check below sees just the refused calls, which must leave
    // no record.
    tqstub::clear();
    EXPECT_EQ(thrownBy([&] { assoc.updateAssoc(mesh, mesh, "x", 0, 0, true); }).getMessage(0),
              "Internal_callback_error");
    EXPECT_EQ(thrownBy([&] { assoc.getKey(); }).getMessage(0), "Internal_callback_error");
    EXPECT_TRUE(tqstub::calls().empty());
    EXPECT_EQ(assoc.getNumAssocEntries(), 0);
    std::vector<int> out;
    // Unlike the two calls above, this one works without the environment.
    assoc.mapFinalizedSelectionToCurrent(mesh, 1, mesh, 2, -3, {5, 0}, out);
    EXPECT_EQ(out, (std::vector<int>{2, -3}));
    tqstub::clear();
}

}  // namespace
