#include "ancestormapcombine.h"

#include "geommanagerfailures.h"
#include "sparseblocks.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace geommanager_detail {

namespace {

// One side of a batched product for a pair of dimensions: the transposed maps side by side,
// with the common count of ancestor entities as rows, and each object's entity count.
struct StackedMaps {
    Sparse stack;
    int ancestorCount = 0;
    std::vector<int> rows;
};

// The maps (v, w) of every object of the side. Their non-zero column counts must agree, with
// fixedCount when it is not negative; a map without columns contributes no entry. With
// clearExterior the objects' exterior domains are left out.
StackedMaps stackMaps(const IndexedMaps& sums, int v, int w, bool withExtra, bool clearExterior, int fixedCount)
{
    StackedMaps side;
    std::vector<Sparse> maps;
    maps.reserve(sums.size());
    side.ancestorCount = std::max(fixedCount, 0);
    for (const auto& [index, map] : sums) {
        maps.push_back(map->getAssocMap(v, w, withExtra));
        const int n = static_cast<int>(maps.back().getN());
        if (n == 0)
            continue;
        if (fixedCount < 0 && side.ancestorCount == 0)
            side.ancestorCount = n;
        require(n == side.ancestorCount, __LINE__);
    }
    std::vector<std::shared_ptr<Sparse>> blocks;
    blocks.reserve(maps.size());
    for (const Sparse& s : maps) {
        side.rows.push_back(static_cast<int>(s.getM()));
        auto block = std::make_shared<Sparse>();
        if (s.getN() == 0)
            block->zeros(static_cast<std::uint64_t>(side.ancestorCount), s.getM());
        else
            *block = vnarray::transpose(s, 2);
        if (clearExterior)
            clearFirstColumn(*block);
        blocks.push_back(std::move(block));
    }
    side.stack = Sparse::hcat(blocks, static_cast<unsigned long>(side.ancestorCount));
    return side;
}

std::vector<int> outputCounts(const vngeom::GeomAssoc& map, int sdim)
{
    std::vector<int> counts;
    map.getNumOutputEnt(counts);
    require(static_cast<int>(counts.size()) == sdim + 1, __LINE__);
    return counts;
}

// An all-zero map from the from object's entities to the to object's.
std::shared_ptr<vngeom::GeomAssoc> emptyPairMap(int sdim, const std::vector<int>& nTo, const std::vector<int>& nFrom)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(sdim);
    for (int m = 0; m <= sdim; ++m) {
        const int t = m == sdim ? 1 : 0;
        map->maps[m][m].zeros(static_cast<std::uint64_t>(std::max(nTo[m] + t, 0)),
                              static_cast<std::uint64_t>(std::max(nFrom[m] + t, 0)));
    }
    return map;
}

}  // namespace

PairMaps::PairMaps(std::size_t nTo) : lists_(nTo) {}

void PairMaps::add(int to, int from, const std::shared_ptr<vngeom::GeomAssoc>& z)
{
    auto& list = lists_[static_cast<std::size_t>(to)];
    const auto [slot, inserted] = places_.insert({to, from}, static_cast<int>(list.size()));
    if (inserted)
        list.emplace_back(from, std::vector<std::shared_ptr<vngeom::GeomAssoc>>{});
    list[static_cast<std::size_t>(places_.valueAt(slot))].second.push_back(z);
}

void PairMaps::sumInto(GeomManager::RawEntityMaps& maps) const
{
    for (std::size_t i = 0; i < lists_.size(); ++i)
        for (const auto& [from, collected] : lists_[i])
            maps[i].emplace_back(from, vngeom::GeomAssoc::addMany(collected));
}

void sumRunByIndex(const std::vector<AncestorMap>& list, int first, int last, IndexedMaps& sums)
{
    std::unordered_map<int, std::size_t> place;
    for (int k = first; k < last; ++k) {
        const AncestorMap& entry = list[static_cast<std::size_t>(k)];
        const auto [at, isNew] = place.emplace(entry.index, sums.size());
        if (isNew) {
            sums.emplace_back(entry.index, entry.map);
            continue;
        }
        auto sum = std::make_shared<vngeom::GeomAssoc>(-1);
        sum->sum(*sums[at->second].second, *entry.map);
        sums[at->second].second = std::move(sum);
    }
}

void combinePairwise(const IndexedMaps& toSums, const IndexedMaps& fromSums, PairMaps& result, bool withExtraDomains)
{
    for (const auto& [i, toMap] : toSums) {
        for (const auto& [j, fromMap] : fromSums) {
            auto z = std::make_shared<vngeom::GeomAssoc>(-1);
            z->composeAncestorMaps(*toMap, *fromMap, withExtraDomains);
            if (!z->isPracticallyEmpty())
                result.add(i, j, z);
        }
    }
}

void combineBatched(const IndexedMaps& toSums, const IndexedMaps& fromSums, PairMaps& result, bool withExtraDomains)
{
    require(!toSums.empty(), __LINE__);
    const int sdim = static_cast<int>(toSums.front().second->maps.size()) - 1;
    const std::size_t nTo = toSums.size();
    const std::size_t nFrom = fromSums.size();
    std::vector<std::vector<int>> toCounts, fromCounts;
    for (const auto& entry : toSums)
        toCounts.push_back(outputCounts(*entry.second, sdim));
    for (const auto& entry : fromSums)
        fromCounts.push_back(outputCounts(*entry.second, sdim));

    VnHashMap<std::shared_ptr<vngeom::GeomAssoc>, std::pair<int, int>> pairs(
        static_cast<unsigned int>(std::min(nTo + nFrom, nTo * nFrom)));
    std::vector<std::pair<std::pair<int, int>, std::shared_ptr<Sparse>>> blocks;
    for (int v = 0; v <= sdim; ++v) {
        for (int w = 0; w <= sdim; ++w) {
            const StackedMaps from = stackMaps(fromSums, v, w, withExtraDomains, v == sdim, -1);
            if (from.ancestorCount == 0 && v != w)
                continue;
            const StackedMaps to = stackMaps(toSums, v, w, withExtraDomains, false, from.ancestorCount);
            const Sparse product = vnarray::mul(vnarray::transpose(to.stack, 2), from.stack, 0);
            blocks.clear();
            splitSparseBlocks(product, to.rows, from.rows, blocks);
            for (const auto& [key, block] : blocks) {
                std::shared_ptr<vngeom::GeomAssoc>* found = pairs.find(key);
                if (!found) {
                    const auto [slot, inserted] = pairs.insert(
                        key, emptyPairMap(sdim, toCounts[static_cast<std::size_t>(key.first)],
                                          fromCounts[static_cast<std::size_t>(key.second)]));
                    require(inserted, __LINE__);
                    found = &pairs.valueAt(slot);
                }
                Sparse& target = (*found)->maps[static_cast<std::size_t>(v)][static_cast<std::size_t>(v)];
                require(target.getM() == block->getM() && target.getN() == block->getN(), __LINE__);
                target = target + *block;
            }
        }
    }
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        const auto& [key, z] = *it;
        if (!z->isPracticallyEmpty())
            result.add(toSums[static_cast<std::size_t>(key.first)].first,
                       fromSums[static_cast<std::size_t>(key.second)].first, z);
    }
}

}  // namespace geommanager_detail
