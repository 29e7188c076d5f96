/*
 * Stores a labelled selection of entities of one dimension, tied to a geometry or mesh by tag, and
 * moves it to and from a serial stream. serializeRaw and deserializeRaw must agree on the order:
 * version, label, tag, dimension, count, entities. A change to that layout needs a new record
 * version, as the reader accepts just the current one.
 */
#include "tqgeom/selectionserializable.h"

#include "tqutil/exception.h"
#include "tqutil/serialstream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

constexpr unsigned int selectionserializableRecordVersion = 0;

}  // namespace

SelectionSerializable::SelectionSerializable() : dim(0) {}

SelectionSerializable::SelectionSerializable(std::string label, std::string tag, int dim,
                                             const std::vector<int>& entities)
    : label(std::move(label)), tag(std::move(tag)), dim(dim), entities(entities)
{
}

SelectionSerializable::SelectionSerializable(const SelectionSerializable& other) = default;

SelectionSerializable::~SelectionSerializable() = default;

void SelectionSerializable::setEntities(const std::vector<int>& e)
{
    if (&e != &entities)
        entities = e;
}

void SelectionSerializable::removeEntities(const std::vector<int>& r)
{
    std::vector<int> removed;
    // Negative numbers in r are dropped, so negative entries in the selection cannot be removed
    // this way: {3, -1, 5, 3} without {3, -1} leaves {-1, 5}.
    std::copy_if(r.begin(), r.end(), std::back_inserter(removed), [](int e) { return e >= 0; });
    // The binary search below needs sorted input; r itself is const and keeps its order.
    std::sort(removed.begin(), removed.end());
    // Takes out every occurrence of a removed number and keeps the order of the rest.
    std::erase_if(entities, [&removed](int e) { return std::binary_search(removed.begin(), removed.end(), e); });
}

std::string SelectionSerializable::getClassID() const { return getStaticClassID(); }

std::string SelectionSerializable::getStaticClassID() { return "Selection"; }

bool SelectionSerializable::isStaticClassID(const std::string& id) { return id == getStaticClassID(); }

void SelectionSerializable::serializeRaw(OSerialStream& s, vnbase::Prop&) const
{
    s << selectionserializableRecordVersion;
    s.writeComment("Version");
    s << label;
    s.writeComment("Label");
    s << tag;
    s.writeComment("Geometry/mesh tag");
    s << dim;
    s.writeComment("Dimension");
    s << static_cast<int>(entities.size());
    s.writeComment("Number of entities");
    s.writeComment("Entities");
    for (int e : entities) {
        s << e;
        s.writeComment("");
    }
}

void SelectionSerializable::deserializeRaw(ISerialStream& s)
{
    int version;
    s >> version;
    if (version != static_cast<int>(selectionserializableRecordVersion))
        throw vnbase::Exception("selectionserializable", __LINE__, "Incompatible_native_file_version");
    s >> label >> tag >> dim;
    int n;
    s >> n;
    // Rejected before the count is converted to an unsigned size, where a negative value would
    // become huge.
    if (n < 0)
        throw vnbase::Exception("selectionserializable", __LINE__, "Internal_geometry_error");
    // Room only for a count the stream vouches for; otherwise the entities grow as they arrive.
    const bool vouched = s.checkAvailable(static_cast<std::uint64_t>(n), sizeof(int));
    // The old entities go only after the version and count have been accepted.
    entities.clear();
    if (vouched)
        entities.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        int e;
        s >> e;
        entities.push_back(e);
    }
}
