/*
 * Writes the manager's objects as a versioned record, reads such records back and computes a
 * checksum over the objects. Writer and reader go through the fields in the same order, and the
 * record version tells the reader which later fields are present and how histories are encoded. A
 * field added to geommanagerWriteObject therefore needs a version step and a matching branch in
 * geommanagerReadObject. Removed objects, held as null entries, appear neither in the record nor
 * in the checksum.
 */
#include "tqgeom/geommanager.h"

#include "geommanagerfailures.h"
#include "tqutil/filehash.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The version written, and the highest one that deserializeRaw accepts.
constexpr int geommanagerRecordVersion = 5;
// A geometry object has at most four dimensions and, all of them together, at most 2^24
// entities: the bound that association maps are read with.
constexpr int geommanagerMaxDimensions = 4;
constexpr std::int64_t geommanagerMaxEntities = 1 << 24;

// The count, its label, the ints, their label.
void geommanagerWriteInts(OSerialStream& out, const std::vector<int>& ints, const char* countLabel,
                          const char* intsLabel)
{
    // The count goes first because the reader needs it to know how many ints follow.
    out << static_cast<int>(ints.size());
    out.writeComment(countLabel);
    out.writeIntArray(ints.data(), ints.size());
    out.writeComment(intsLabel);
}

// A count or length of the record: negative ones are refused before anything is sized.
int geommanagerReadCount(ISerialStream& in)
{
    int n = 0;
    in >> n;
    // Callers turn the count into an unsigned size, where a negative one would become huge.
    if (n < 0)
        geommanager_detail::fail(__LINE__, "Internal_geometry_error");
    return n;
}

// n ints; a count the stream cannot vouch for grows the vector as the values come.
std::vector<int> geommanagerReadInts(ISerialStream& in, int n)
{
    std::vector<int> ints;
    // With the data known to be there, the array is sized once and read in one go. Otherwise a
    // count of two billion in a short stream would claim its memory before a single value had been
    // read.
    if (in.checkAvailable(static_cast<std::uint64_t>(n), sizeof(int))) {
        ints.resize(static_cast<std::size_t>(n));
        in.readIntArray(ints.data(), n);
        return ints;
    }
    for (int k = 0; k < n; ++k) {
        int value = 0;
        in >> value;
        ints.push_back(value);
    }
    return ints;
}

std::vector<int> geommanagerReadIntVector(ISerialStream& in) { return geommanagerReadInts(in, geommanagerReadCount(in)); }

// The entity counts of one geometry object, one per dimension: the identity maps and entity
// lists built for the object are sized from them.
std::vector<int> geommanagerReadEntityCounts(ISerialStream& in)
{
    const int n = geommanagerReadCount(in);
    if (n > geommanagerMaxDimensions)
        geommanager_detail::fail(__LINE__, "Internal_geometry_error");
    const std::vector<int> counts = geommanagerReadInts(in, n);
    // Summed in 64 bits, because four int counts can exceed the int range.
    std::int64_t entities = 0;
    // Negative counts add nothing, so they cannot offset large ones: {-10000000, 20000000} sums to
    // 20000000 and is refused, whereas a plain sum of 10000000 would pass the limit of 16777216.
    for (const int count : counts)
        entities += std::max(count, 0);
    if (entities > geommanagerMaxEntities)
        geommanager_detail::fail(__LINE__, "Internal_geometry_error");
    return counts;
}

// The history format that a record version stores.
int geommanagerHistoryFormat(int recordVersion) { return recordVersion <= 2 ? 0 : recordVersion - 2; }

std::uint64_t geommanagerHash(const void* data, std::size_t bytes)
{
    // The bytes are hashed as they lie in memory, so the result depends on the width and byte
    // order of the values.
    return vnutil::processHash(0, static_cast<const char*>(data), static_cast<int>(bytes));
}

std::uint64_t geommanagerIntsHash(const std::vector<int>& ints)
{
    return geommanagerHash(ints.data(), ints.size() * sizeof(int));
}

// The checksum's value of one object, in arithmetic modulo 2^64.
std::uint64_t geommanagerEntryValue(const std::vector<int>& id, const AssocObject& object)
{
    constexpr std::uint64_t step = 1019;
    // Widened with its sign before it becomes unsigned, so -1 turns into 2^64 - 1 on each
    // platform.
    auto hash = static_cast<std::uint64_t>(static_cast<std::int64_t>(object.refCount));
    // Multiplying before each addition makes the order of the parents count: hashes a, b after a
    // count of 2 give (2 * 1019 + a) * 1019 + b.
    for (const auto& parent : object.parents)
        hash = hash * step + geommanagerIntsHash(parent);
    hash = hash * step + static_cast<std::uint64_t>(static_cast<std::int64_t>(object.keepInfo));
    hash = hash * step + geommanagerIntsHash(object.nEntities);
    // Adjacency info enters by its presence alone, and the history not at all, so a change within
    // either leaves the checksum as it was.
    hash = hash * step + (object.adjInfo ? 1u : 0u);
    return hash + geommanagerIntsHash(id) * 10391u;
}

// Group k of the record.
void geommanagerWriteObject(OSerialStream& out, int k, const std::vector<int>& id, const AssocObject& object)
{
    out.writeComment("Assoc object " + std::to_string(k));
    geommanagerWriteInts(out, id, "Assoc ID length", "Assoc ID");
    out << object.refCount;
    out.writeComment("Reference count");
    out << static_cast<int>(object.parents.size());
    out.writeComment("Number of parents");
    out.writeComment("Parents");
    for (const auto& parent : object.parents)
        geommanagerWriteInts(out, parent, "Parent ID length", "Parent ID");
    geommanagerWriteInts(out, object.nEntities, "Number of entity counts", "Entity counts");
    // No separate format number is stored with the history. The reader derives it from the record
    // version, so AssocHistory::VERSION and geommanagerRecordVersion have to move together.
    std::vector<int> history;
    if (object.history)
        object.history->getSerialization(AssocHistory::VERSION, history);
    // A length of 0 stands for no history; the reader turns it back into a null pointer.
    out << static_cast<int>(history.size());
    out.writeComment("Assoc history length");
    out.writeComment("Assoc history");
    out.writeIntArray(history.data(), history.size());
    out.writeComment("");
    out << object.keepInfo;
    out.writeComment("Keep info");
    out << (object.adjInfo != nullptr);
    out.writeComment("Has adjacency info");
    if (object.adjInfo)
        object.adjInfo->serialize(out);
    out.writeComment("");
}

// One object group of a record of the version; id receives its assoc ID.
std::shared_ptr<AssocObject> geommanagerReadObject(ISerialStream& in, int version, std::vector<int>& id)
{
    id = geommanagerReadIntVector(in);
    int refCount = 0;
    in >> refCount;
    const int nParents = geommanagerReadCount(in);
    std::vector<std::vector<int>> parents;
    // Each parent takes at least its length.
    if (in.checkAvailable(static_cast<std::uint64_t>(nParents), sizeof(int)))
        parents.reserve(static_cast<std::size_t>(nParents));
    for (int p = 0; p < nParents; ++p)
        parents.push_back(geommanagerReadIntVector(in));
    const std::vector<int> nEntities = geommanagerReadEntityCounts(in);
    // The format for these ints follows from the version: 0 for records 0 to 2, then 1, 2 and 3
    // for records 3, 4 and 5.
    const std::vector<int> historyInts = geommanagerReadIntVector(in);
    std::shared_ptr<AssocHistory> history;
    if (!historyInts.empty())
        history = std::make_shared<AssocHistory>(geommanagerHistoryFormat(version), historyInts);
    // Defaults for older records: version 0 has neither field, version 1 has keepInfo only.
    // Reading a field that is not there would shift everything after it.
    int keepInfo = 1;
    bool hasAdjInfo = false;
    if (version >= 1)
        in >> keepInfo;
    if (version >= 2)
        in >> hasAdjInfo;
    std::shared_ptr<AssocAdjInfo> adjInfo;
    if (hasAdjInfo)
        adjInfo = std::make_shared<AssocAdjInfo>(in, version);

    // The constructor is given an empty parent list; the parents are put in afterwards, just as
    // they were read.
    const auto object = std::make_shared<AssocObject>(refCount, history, std::vector<std::vector<int>>{}, keepInfo,
                                                      nEntities);
    object->parents = std::move(parents);
    object->adjInfo = std::move(adjInfo);
    return object;
}

}  // namespace

void GeomManager::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << static_cast<unsigned int>(geommanagerRecordVersion);
    out.writeComment("Version");
    // The reader loops by this number, so it must equal the number of groups written below.
    out << getNAssocObjects();
    out.writeComment("Number of assoc objects");
    out.writeComment("");
    int k = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const auto& [id, object] = *it;
        if (object)
            geommanagerWriteObject(out, ++k, id, *object);
    }
}

void GeomManager::deserializeRaw(ISerialStream& in)
{
    // Loading needs a manager in its starting state: no graph walk has advanced the stamp, and
    // there is a single version, number 0.
    geommanager_detail::require(visitStamp == 0, __LINE__);
    geommanager_detail::require(versions.size() == 1, __LINE__);
    geommanager_detail::require(currentVersion == 0, __LINE__);
    int version = 0;
    in >> version;
    if (version < 0 || version > geommanagerRecordVersion)
        geommanager_detail::fail(__LINE__, "Incompatible_native_file_version");
    int n = 0;
    in >> n;
    std::vector<int> id;
    // Nothing is sized from n, so a negative number reads no groups.
    for (int k = 0; k < n; ++k) {
        const std::shared_ptr<AssocObject> object = geommanagerReadObject(in, version, id);
        // An ID met again keeps its first object.
        objects.insert(id, object);
    }
}

std::uint64_t GeomManager::calculateCheckSum() const
{
    std::vector<std::uint64_t> values;
    values.reserve(objects.getNInserted());
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->second)
            values.push_back(geommanagerEntryValue(it->first, *it->second));
    // The objects' values are sorted before hashing, so the checksum does not depend on the order
    // in which the container yields them.
    std::sort(values.begin(), values.end());
    return geommanagerHash(values.data(), values.size() * sizeof(std::uint64_t));
}
