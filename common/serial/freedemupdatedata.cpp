#include "tqutil/freedemupdatedata.h"

#include "countedread.h"
#include "tqutil/serialstream.h"

#include <new>
#include <stdexcept>

namespace {

using vnutil::FreeDrawEditGenericRep;

// The count, then each element through its own operator.
template <typename T>
void writeSequence(OSerialStream& out, const std::vector<T>& values)
{
    out << static_cast<unsigned int>(values.size());
    for (const T& value : values) out << value;
}

// The fewest values, of at least valueBytes bytes each, that one element takes.
struct LeastEncoding {
    std::uint64_t values;
    std::size_t valueBytes;
};

constexpr LeastEncoding leastEncoding(const unsigned char*) { return {1, 1}; }
// Its three counts.
constexpr LeastEncoding leastEncoding(const FreeDrawEditGenericRep*) { return {3, sizeof(int)}; }

// A negative count throws the std::length_error of resizing.
template <typename T>
void readSequence(ISerialStream& in, std::vector<T>& values)
{
    int count = 0;
    in >> count;
    if (count < 0) throw std::length_error("vector::resize");
    constexpr LeastEncoding least = leastEncoding(static_cast<const T*>(nullptr));
    serial_detail::readEach(in, values, static_cast<std::size_t>(count), least.values, least.valueBytes,
                            [&in](T& value) { in >> value; });
}

void writeValue(OSerialStream& out, const std::vector<int>& ids) { out << ids; }
void readValue(ISerialStream& in, std::vector<int>& ids) { in >> ids; }
template <typename T>
void writeValue(OSerialStream& out, const std::vector<T>& values) { writeSequence(out, values); }
template <typename T>
void readValue(ISerialStream& in, std::vector<T>& values) { readSequence(in, values); }

// The entry count, then per entry in ascending feature id the id and the value.
template <typename V>
void writeMap(OSerialStream& out, const std::map<int, V>& map)
{
    out << static_cast<unsigned int>(map.size());
    for (const auto& [featureId, value] : map) {
        out << featureId;
        writeValue(out, value);
    }
}

// A count of 0 or less leaves the map empty.
template <typename V>
void readMap(ISerialStream& in, std::map<int, V>& map)
{
    int count = 0;
    in >> count;
    map.clear();
    for (int i = 0; i < count; ++i) {
        int featureId = 0;
        in >> featureId;
        V value;
        readValue(in, value);
        map[featureId] = std::move(value);
    }
}

}  // namespace

FreeDEMUpdateData::FreeDEMUpdateData(int revision) : DrawEditManagerUpdateData(revision, FreeData) {}

void FreeDEMUpdateData::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    DrawEditManagerUpdateData::serializeRaw(out, options);
    writeMap(out, featureObjectIds);
    writeMap(out, featureProperties);
    writeMap(out, genericReps);
}

void FreeDEMUpdateData::deserializeRaw(ISerialStream& in)
{
    DrawEditManagerUpdateData::deserializeRaw(in);
    readMap(in, featureObjectIds);
    readMap(in, featureProperties);
    readMap(in, genericReps);
}

std::string FreeDEMUpdateData::getClassID() const { return "FreeDEMUpdateData"; }

bool FreeDEMUpdateData::supersedesPrevious() const { return true; }

std::shared_ptr<const vnutil::DrawEditManagerUpdateData> FreeDEMUpdateData::tryMerge(
    const std::shared_ptr<const vnutil::DrawEditManagerUpdateData>& next) const
{
    return next->kind == CGData || next->supersedesPrevious() ? next : nullptr;
}

void FreeDEMUpdateData::generateFreeUpdateData(const std::map<int, std::vector<int>>& objectIds,
                                               const std::map<int, std::vector<unsigned char>>& properties)
{
    featureObjectIds = objectIds;
    featureProperties = properties;
}

void FreeDEMUpdateData::setGenericRepVecSize(int featureId, int size)
{
    std::vector<vnutil::FreeDrawEditGenericRep>& reps = genericReps[featureId];
    if (size < 0) throw std::bad_alloc();
    std::vector<vnutil::FreeDrawEditGenericRep> fresh(size);
    reps.swap(fresh);
}

vnutil::FreeDrawEditGenericRep& FreeDEMUpdateData::getNewRep(int featureId, int index)
{
    return genericReps[featureId][index];
}
