#pragma once

#include "tqgeom/geommanager.h"

#include <memory>
#include <utility>
#include <vector>

// The combination of the to side's and the from side's ancestor maps of one path into the maps
// between the query objects.
namespace geommanager_detail {

// (position in a query list, map) per object.
using IndexedMaps = std::vector<std::pair<int, std::shared_ptr<vngeom::GeomAssoc>>>;

// Per to object, the maps collected for each from object, in order of first addition.
class PairMaps {
public:
    explicit PairMaps(std::size_t nTo);
    // Appends z to the entry of (to, from), which is made at the end of to's list when new.
    void add(int to, int from, const std::shared_ptr<vngeom::GeomAssoc>& z);
    // Per to object, (from position, sum of the maps collected for it).
    void sumInto(GeomManager::RawEntityMaps& maps) const;

private:
    std::vector<std::vector<std::pair<int, std::vector<std::shared_ptr<vngeom::GeomAssoc>>>>> lists_;
    // The place of (to, from) in lists_[to].
    VnHashMap<int, std::pair<int, int>> places_;
};

// One (index, map) per distinct index of list[first, last), in order of first appearance, the
// maps of an index summed.
void sumRunByIndex(const std::vector<AncestorMap>& list, int first, int last, IndexedMaps& sums);

// Each pair's composition through the common ancestor, added unless practically empty.
void combinePairwise(const IndexedMaps& toSums, const IndexedMaps& fromSums, PairMaps& result,
                     bool withExtraDomains);
// The same from one sparse product of the stacked maps per pair of dimensions; the exterior
// domain of the mapped objects takes no part. A failure leaves result unchanged.
void combineBatched(const IndexedMaps& toSums, const IndexedMaps& fromSums, PairMaps& result,
                    bool withExtraDomains);

}  // namespace geommanager_detail
