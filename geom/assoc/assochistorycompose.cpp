/*
 * Chains association maps through successive operations, so that a history relates its outputs to
 * earlier parents, and flattens a history into plain index arrays. The compose methods put freshly
 * built maps into the entries and do not write into maps shared with another history. setDomainMap
 * instead fills the existing maps, dividing the domain relations between the domain matrix and
 * extraDomainMap. The two getMap methods number the parents' input entities consecutively, in list
 * order.
 */
#include "tqgeom/assochistory.h"

#include "assocfailures.h"

#include <algorithm>
#include <numeric>

using vngeom::GeomAssoc;

using vngeom::assoc_detail::assochistoryFailures;

namespace {

// A new map: x after y.
std::shared_ptr<GeomAssoc> assochistorycomposeAfter(const GeomAssoc& x, const GeomAssoc& y)
{
    auto result = std::make_shared<GeomAssoc>(-1);
    result->composeAssoc(x, y);
    return result;
}

// maps[d][d] of a map, refusing a dimension it does not have.
const Sparse& diagonal(const GeomAssoc& map, int d)
{
    assochistoryFailures.require(d >= 0 && static_cast<std::size_t>(d) < map.maps.size() &&
                static_cast<std::size_t>(d) < map.maps[d].size(),
            __LINE__);
    return map.maps[d][d];
}

}  // namespace

// The single map of this history is applied after each of earlier's maps; the entries and their
// parent indices become earlier's.
void AssocHistory::preCompose(const AssocHistory& earlier)
{
    assochistoryFailures.require(getNParents() == 1, __LINE__);
    // Holding the pointer keeps the map alive when parentMaps_ is replaced below.
    const std::shared_ptr<GeomAssoc> m = parentMaps_.front().second;
    if (&earlier != this)
        parentMaps_ = earlier.parentMaps_;
    for (Entry& e : parentMaps_)
        e.second = assochistorycomposeAfter(*m, *e.second);
}

void AssocHistory::preCompose(const std::vector<std::shared_ptr<GeomAssoc>>& earlier)
{
    // Both checks come before the loop, so a refused call changes no entry.
    assochistoryFailures.require(earlier.size() == parentMaps_.size(), __LINE__);
    assochistoryFailures.require(std::all_of(earlier.begin(), earlier.end(), [](const auto& m) { return m != nullptr; }), __LINE__);
    for (std::size_t k = 0; k < parentMaps_.size(); ++k)
        parentMaps_[k].second = assochistorycomposeAfter(*parentMaps_[k].second, *earlier[k]);
}

// Entry 1 is composed with all of earlier's maps, and entry 0 is added to the result at place 2 *
// n: with three earlier parents and n = 1, to the last. Passing this history as earlier is
// refused, since its two parents are not an odd number.
void AssocHistory::extrudeCompose(const AssocHistory& earlier, int n)
{
    assochistoryFailures.require(getNParents() == 2, __LINE__);
    assochistoryFailures.require(earlier.getNParents() % 2 == 1, __LINE__);
    const std::shared_ptr<GeomAssoc> m0 = parentMaps_[0].second;
    const std::shared_ptr<GeomAssoc> m1 = parentMaps_[1].second;
    parentMaps_ = earlier.parentMaps_;
    for (int k = 0; k < getNParents(); ++k) {
        std::shared_ptr<GeomAssoc> composed = assochistorycomposeAfter(*m1, *parentMaps_[k].second);
        if (k == 2 * n)
            composed->add(*m0);
        parentMaps_[k].second = std::move(composed);
    }
}

void AssocHistory::setDomainMap(const std::vector<std::vector<int>>& nEnt, const std::vector<int>& outDomain,
                                const std::vector<Array<int, 2>>& inDomain, int nOutDom)
{
    const int parents = getNParents();
    assochistoryFailures.require(static_cast<int>(nEnt.size()) == parents && static_cast<int>(inDomain.size()) >= parents, __LINE__);
    assochistoryFailures.require(nOutDom >= 0, __LINE__);
    const std::size_t positions = outDomain.size();

    // Splitting count: the positions a parent covers beyond its number of domains.
    std::vector<int> split(parents);
    std::vector<int> domains(parents);
    for (int k = 0; k < parents; ++k) {
        assochistoryFailures.require(!nEnt[k].empty() && inDomain[k].numel() >= positions, __LINE__);
        domains[k] = nEnt[k].back();
        const int* in = inDomain[k].data();
        split[k] = static_cast<int>(std::count_if(in, in + inDomain[k].numel(), [](int q) { return q > 0; })) -
                   domains[k];
    }
    std::vector<int> order(parents);
    std::iota(order.begin(), order.end(), 0);
    // Ascending counts let the parent with the fewest splits claim first; the index breaks ties,
    // so the order is fully determined.
    std::sort(order.begin(), order.end(), [&split](int a, int b) { return std::pair(split[a], a) < std::pair(split[b], b); });

    // The least count that claimed each output domain; row 0, the exterior, is never claimed.
    const int unclaimed = parents == 0 ? 1 : *std::max_element(split.begin(), split.end()) + 1;
    std::vector<int> claim(static_cast<std::size_t>(nOutDom) + 1, unclaimed);
    claim[0] = -100;
    struct Triplets {
        std::vector<unsigned long> rows, cols;
    };
    std::vector<Triplets> primary(parents), secondary(parents);
    for (int k : order) {
        const int* in = inDomain[k].data();
        for (std::size_t p = 0; p < positions; ++p) {
            const int r = outDomain[p];
            const int q = in[p];
            if (r <= 0 || q <= 0)
                continue;
            assochistoryFailures.require(r <= nOutDom && q <= domains[k], __LINE__);
            // Take counts {2, 0}: parent 1 goes first and claims output 4 with 0; parent 0 then
            // finds 2 > 0 and its entry for 4 goes to secondary. An output that parent 1 does not
            // reach still holds the unclaimed value 3, so parent 0 claims it as primary. Equal
            // counts share the primary map.
            Triplets& into = split[k] > claim[r] ? secondary[k] : primary[k];
            if (&into == &primary[k])
                claim[r] = split[k];
            into.rows.push_back(static_cast<unsigned long>(r));
            into.cols.push_back(static_cast<unsigned long>(q));
        }
    }

    for (int k = 0; k < parents; ++k) {
        const int s = static_cast<int>(nEnt[k].size()) - 1;
        // One more row and column than there are domains, for the exterior at index 0.
        // extraDomainMap gets the same shape, which GeomAssoc demands when a map is read back.
        const unsigned long m = static_cast<unsigned long>(nOutDom) + 1;
        const unsigned long n = static_cast<unsigned long>(domains[k]) + 1;
        fromTriplet(k, s, s, primary[k].rows, primary[k].cols, std::vector<double>(primary[k].rows.size(), 1.0),
                    static_cast<int>(m), static_cast<int>(n));
        parentMaps_[k].second->extraDomainMap.vectorTripletToSparse(
            secondary[k].rows, secondary[k].cols, std::vector<double>(secondary[k].rows.size(), 1.0), m, n);
    }
}

// Parents with 3 and 2 columns fill out[0..2] and out[3..4]. A column without entries keeps -1;
// one with several gives only its first stored row.
void AssocHistory::getMapFromAllParents(std::vector<int>& out, int d) const
{
    std::size_t total = 0;
    for (const Entry& e : parentMaps_)
        total += diagonal(*e.second, d).getN();
    out.assign(total, -1);
    std::size_t offset = 0;
    for (const Entry& e : parentMaps_) {
        const Sparse& m = diagonal(*e.second, d);
        m.forEachColumn([&](std::uint64_t j, std::uint64_t first, std::uint64_t last) {
            if (first < last)
                out[offset + j] = static_cast<int>(m.rowIndexData()[first]);
        });
        offset += m.getN();
    }
}

void AssocHistory::getMapToAllParents(std::vector<int>& out, int d) const
{
    // The row count comes from place 0, so the history must have a parent.
    const std::uint64_t rows = diagonal(*getParentMap(0), d).getM();
    for (const Entry& e : parentMaps_)
        assochistoryFailures.require(diagonal(*e.second, d).getM() == rows, __LINE__);
    // A row reached from several columns keeps the last one visited, so later parents overwrite
    // earlier ones; a row that nothing reaches stays -1.
    out.assign(rows, -1);
    std::uint64_t offset = 0;
    for (const Entry& e : parentMaps_) {
        const Sparse& m = diagonal(*e.second, d);
        m.forEachColumn([&](std::uint64_t j, std::uint64_t first, std::uint64_t last) {
            for (std::uint64_t k = first; k < last; ++k)
                out[m.rowIndexData()[k]] = static_cast<int>(offset + j);
        });
        offset += m.getN();
    }
}
