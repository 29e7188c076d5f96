/*
 * Keeps a list of parent indices, each paired with a shared GeomAssoc, and builds, copies, prints
 * and serializes it. Construction from ready maps or entries shares those maps with the caller,
 * while copying a history clones them; this decides whether a later edit is seen elsewhere. Edits
 * loop over the entries and leave the matrix work to GeomAssoc. The k taken by the methods is a
 * place in the list, which can differ from the stored parent index.
 */
#include "tqgeom/assochistory.h"

#include "assocfailures.h"
#include "tqgeom/geom.h"

#include <cstdint>

using vngeom::GeomAssoc;

using vngeom::assoc_detail::assochistoryFailures;

AssocEntHist::AssocEntHist() = default;
AssocEntHist::~AssocEntHist() = default;

// Without keepOrientation the entity is stored as its bitwise complement, so 3 becomes -4. A
// second flip gives 3 again, and entity 0 has a distinct flipped form, -1.
void AssocEntHist::merge(const AssocEntHist& other, bool keepOrientation)
{
    // By count, so that merging a list into itself appends each record once.
    const std::size_t n = other.records_.size();
    records_.reserve(records_.size() + n);
    for (std::size_t k = 0; k < n; ++k) {
        Record r = other.records_[k];
        if (!keepOrientation)
            r.entity = ~r.entity;
        records_.push_back(r);
    }
}

void AssocEntHist::swap()
{
    for (Record& r : records_)
        r.entity = ~r.entity;
}

AssocHistory::AssocHistory(int n, int sdim)
{
    assochistoryFailures.require(n >= 0, __LINE__);
    for (int k = 0; k < n; ++k)
        parentMaps_.emplace_back(k, std::make_shared<GeomAssoc>(sdim));
}

AssocHistory::AssocHistory(const std::vector<int>& parents, int sdim)
{
    for (int parent : parents)
        parentMaps_.emplace_back(parent, std::make_shared<GeomAssoc>(sdim));
}

// Clones the maps, so edits to the copy leave the original alone; a null map stays null.
AssocHistory::AssocHistory(const AssocHistory& other)
{
    parentMaps_.reserve(other.parentMaps_.size());
    for (const auto& [parent, map] : other.parentMaps_)
        parentMaps_.emplace_back(parent, map ? std::make_shared<GeomAssoc>(*map) : nullptr);
}

AssocHistory& AssocHistory::operator=(const AssocHistory& other)
{
    // The temporary holds the full clone before parentMaps_ is replaced, so a failed allocation
    // leaves this history as it was.
    if (this != &other)
        parentMaps_ = AssocHistory(other).parentMaps_;
    return *this;
}

AssocHistory::AssocHistory(const std::shared_ptr<GeomAssoc>& map) { parentMaps_.emplace_back(0, map); }

// Null maps are skipped but still use up an index: {a, null, b} gives parents 0 and 2.
AssocHistory::AssocHistory(const std::vector<std::shared_ptr<GeomAssoc>>& maps)
{
    for (std::size_t k = 0; k < maps.size(); ++k)
        if (maps[k])
            parentMaps_.emplace_back(static_cast<int>(k), maps[k]);
}

AssocHistory::AssocHistory(const std::vector<Entry>& entries) : parentMaps_(entries) {}

AssocHistory::AssocHistory(const std::vector<std::shared_ptr<Geom>>& geoms)
{
    for (std::size_t k = 0; k < geoms.size(); ++k) {
        const std::shared_ptr<GeomAssoc> own = geoms[k] ? geoms[k]->getGeomAssoc() : nullptr;
        if (!own)
            continue;
        // The transposition works in place, so it is done on a copy and the geometry keeps its own
        // map.
        auto map = std::make_shared<GeomAssoc>(*own);
        map->transpose();
        parentMaps_.emplace_back(static_cast<int>(k), std::move(map));
    }
}

// Reads the parent count, then an index and a map record per parent. From version 2 on the array
// opens with its own version, which replaces the argument. Leftover integers are refused.
AssocHistory::AssocHistory(int version, const std::vector<int>& data)
{
    GeomAssoc::iterator it = data.begin();
    const auto next = [&it, &data] {
        if (it == data.end())
            assochistoryFailures.fail(__LINE__, "Internal_geometry_error");
        return *it++;
    };
    if (version >= 2)
        version = next();
    if (version < 0 || version > VERSION)
        assochistoryFailures.fail(__LINE__, "Incompatible_native_file_version");
    // The count is checked before reserve, so a damaged one cannot ask for a huge allocation: n =
    // 5 needs at least 10 more integers.
    const int n = next();
    // Every entry holds at least its parent index and one integer of its map.
    if (n < 0 || static_cast<std::int64_t>(n) * 2 > data.end() - it)
        assochistoryFailures.fail(__LINE__, "Internal_geometry_error");
    parentMaps_.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int parent = next();
        if (it == data.end())
            assochistoryFailures.fail(__LINE__, "Internal_geometry_error");
        // The map constructor moves it past the record, to where the next parent index starts. Map
        // versions run one ahead of history versions: 2 here is 3 there.
        parentMaps_.emplace_back(parent, std::make_shared<GeomAssoc>(version + 1, data, it));
    }
    if (it != data.end())
        assochistoryFailures.fail(__LINE__, "Internal_geometry_error");
}

int AssocHistory::getParentIndex(int k) const
{
    assochistoryFailures.require(k >= 0 && k < getNParents(), __LINE__);
    return parentMaps_[k].first;
}

const std::shared_ptr<GeomAssoc>& AssocHistory::getParentMap(int k) const
{
    assochistoryFailures.require(k >= 0 && k < getNParents(), __LINE__);
    return parentMaps_[k].second;
}

void AssocHistory::fromTriplet(int k, int o, int i, const std::vector<unsigned long>& rows,
                               const std::vector<unsigned long>& cols, const std::vector<double>& values, int m,
                               int n)
{
    getParentMap(k)->setAssocMapFromTriplet(o, i, rows, cols, values, m, n);
}

void AssocHistory::swapOutEntities(int d, const std::vector<int>& flags)
{
    Vector signs(flags.size(), false);
    // A nonzero flag flips its row: {0, 1} gives the factors 1 and -1.
    for (std::size_t r = 0; r < flags.size(); ++r)
        signs.getdArr()[r] = flags[r] != 0 ? -1.0 : 1.0;
    for (const Entry& e : parentMaps_)
        e.second->swapOutEntities(d, signs);
}

void AssocHistory::appendExtraDomainAssocHistory()
{
    for (const Entry& e : parentMaps_)
        e.second->appendExtraDomainMap();
}

// Writes the layout that the version constructor reads; out is cleared first and the maps then
// append to it.
void AssocHistory::getSerialization(int version, std::vector<int>& out) const
{
    out.clear();
    if (version >= 2)
        out.push_back(version);
    if (version < 0 || version > VERSION)
        assochistoryFailures.fail(__LINE__, "Internal_geometry_error");
    out.push_back(getNParents());
    for (const auto& [parent, map] : parentMaps_) {
        out.push_back(parent);
        map->getSerialization(version + 1, out);
    }
}

std::ostream& AssocHistory::toStream(std::ostream& out) const
{
    for (int k = 0; k < getNParents(); ++k) {
        out << "Map from parent " << k << "\n==================\n";
        parentMaps_[k].second->toStream(out) << "\n";
    }
    return out;
}

std::ostream& AssocHistory::sizeToStream(std::ostream& out) const
{
    for (int k = 0; k < getNParents(); ++k) {
        out << (k > 0 ? " (" : "(");
        parentMaps_[k].second->sizeToStream(out) << ")";
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const AssocHistory& history) { return history.toStream(out); }
