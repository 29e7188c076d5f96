/*
 * Cuts edge chains that are to merge at common stations, so that they fall into matching pieces.
 * computeMergedEdgeStations turns each chain into normalised positions, then builds one sorted
 * station list and, for each chain, the station index of every vertex. updateEdgeTopology turns
 * these into split fractions for the real edges and partitions the topology with them. The chains
 * must all run the same way, since vertices of different chains are matched by position alone.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsechains.h"
#include "collapsefailures.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/coordhashmap.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace vngeom {

namespace {

// Stations from the vertices of the chain with most edges when every other chain is one edge.
bool mesFromLongest(const std::vector<std::vector<double>>& positions, std::vector<double>& stations,
                    std::vector<std::vector<int>>& stationIndices)
{
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&positions](std::size_t a, std::size_t b) { return positions[a].size() < positions[b].size(); });
    // A chain of one edge has two positions. If the second largest list has more, at least two
    // chains have inner vertices, and these must be matched by position instead.
    if (order.size() >= 2 && positions[order[order.size() - 2]].size() > 2) return false;
    const std::size_t longest = order.back();
    stations = positions[longest];
    const int n = static_cast<int>(stations.size()) - 1;
    // One-edge chains touch just the first and last station. With stations 0, 0.3 and 1 they get
    // {0, 2}, while the longest chain gets {0, 1, 2}.
    stationIndices.assign(positions.size(), {0, n});
    stationIndices[longest].resize(stations.size());
    std::iota(stationIndices[longest].begin(), stationIndices[longest].end(), 0);
    return true;
}

// Stations of the inner vertices of all chains, positions within one cell counting as one.
void mesFromHashedPositions(const std::vector<std::vector<double>>& positions, int innerCount, double relWidth,
                            std::vector<double>& stations, std::vector<std::vector<int>>& stationIndices)
{
    CoordHashMap map(1, 1.0, static_cast<unsigned int>(innerCount), false, 2 * relWidth, 0.49);
    // Id 0 is the common start. Inner stations take ids from 1 in the order they are found, and
    // the common end takes the last id.
    std::vector<std::pair<double, int>> list = {{0.0, 0}};
    int nextId = 1;
    stationIndices.assign(positions.size(), {});
    for (std::size_t c = 0; c < positions.size(); ++c) {
        std::vector<int>& ids = stationIndices[c];
        ids.assign(1, 0);
        for (std::size_t j = 1; j + 1 < positions[c].size(); ++j) {
            const double t = positions[c][j];
            // A position that meets an earlier one takes over its id, and the station keeps the
            // value that was inserted first.
            const auto [value, added] = map.insert(&t, nextId, true);
            if (added) {
                list.emplace_back(t, nextId++);
            } else {
                // Two successive vertices of a chain on one station would leave the edge between
                // them without extent. A newly added id cannot equal the last one, so the check is
                // needed in this branch alone.
                collapse_detail::require(*value != ids.back(), __LINE__);
            }
            ids.push_back(*value);
        }
    }
    list.emplace_back(1.0, nextId);
    // Stable, so that an inner position equal to 0 or 1 still sorts after the start and before the
    // end.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::pair<double, int>& a, const std::pair<double, int>& b) { return a.first < b.first; });
    std::vector<int> rankOf(list.size());
    stations.clear();
    for (std::size_t r = 0; r < list.size(); ++r) {
        // Ids become ranks: inner positions 0.6 (id 1) and 0.3 (id 2) sort as 0, 0.3, 0.6, 1, so
        // rankOf[1] is 2 and rankOf[2] is 1.
        rankOf[static_cast<std::size_t>(list[r].second)] = static_cast<int>(r);
        stations.push_back(list[r].first);
    }
    for (std::vector<int>& ids : stationIndices) {
        for (int& id : ids) id = rankOf[static_cast<std::size_t>(id)];
        // The end is appended after the translation, because it is already a rank and not an id.
        ids.push_back(static_cast<int>(list.size()) - 1);
    }
}

// The split fractions of the chain's real edges, in each edge's own direction.
std::map<int, std::vector<double>> mesRequest(const DomAdj::EdgeChain& chain, const std::vector<double>& stations,
                                              const std::vector<double>& positions, const std::vector<int>& indices)
{
    std::map<int, std::vector<double>> out;
    // The first station not yet passed; station 0 is the start of the chain.
    int o = 1;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const int p = indices[i + 1];
        if (p != o) {
            std::vector<double> fractions;
            const double span = positions[i + 1] - positions[i];
            // The stations strictly inside the edge, as shares of its span: on an edge from 0.2 to
            // 0.6, station 0.3 gives 0.1 / 0.4 = 0.25.
            for (int q = o; q < p; ++q) fractions.push_back((stations[static_cast<std::size_t>(q)] - positions[i]) / span);
            if (chain[i].second == DirAgainst) {
                // Seen from the edge's other end each share is complemented, and the reversal
                // keeps the list ascending: {0.25, 0.5} becomes {0.5, 0.75}.
                std::reverse(fractions.begin(), fractions.end());
                for (double& x : fractions) x = 1 - x;
            }
            out[chain[i].first] = std::move(fractions);
        }
        o = p + 1;
    }
    return out;
}

}  // namespace

double VirtCollapseFacTopo::computeMergedEdgeStations(const Geom3& real, const std::vector<DomAdj::EdgeChain>& chains,
                                                      std::vector<double>& stations,
                                                      std::vector<std::vector<double>>& positions,
                                                      std::vector<std::vector<int>>& stationIndices)
{
    collapse_detail::require(!chains.empty(), __LINE__);
    positions.clear();
    double shortest = std::numeric_limits<double>::infinity(), sum = 0;
    int innerCount = 0;
    for (const DomAdj::EdgeChain& chain : chains) {
        const std::vector<double> lengths = collapse_detail::chainEdgeLengths(real, chain);
        double total = 0;
        positions.push_back(collapse_detail::normalisedPositions(lengths, total));
        sum += total;
        for (double l : lengths) shortest = std::min(shortest, l);
        innerCount += static_cast<int>(lengths.size()) - 1;
    }
    const double average = sum / static_cast<double>(chains.size());
    // The gap is measured between the first and the last chain, so the order of the chains matters
    // when there are more than two.
    const double gap =
        collapse_detail::chainGap(real, chains.front(), positions.front(), chains.back(), positions.back());
    const double relWidth = collapse_detail::relativeWidth(gap, shortest, average);
    if (!mesFromLongest(positions, stations, stationIndices))
        mesFromHashedPositions(positions, innerCount, relWidth, stations, stationIndices);
    // Scales the relative width back to a length by the average chain length.
    return average * relWidth;
}

void VirtCollapseFacTopo::updateEdgeTopology(const DomAdj::EdgeChain& group, GeomRealCopyWrapper& holder,
                                             VirtualTopo& topo)
{
    // The first member sets the common direction, and members against it have their chains
    // reversed below.
    collapse_detail::require(!group.empty() && group.front().second == DirAlong, __LINE__);
    std::vector<DomAdj::EdgeChain> chains(group.size());
    for (std::size_t m = 0; m < group.size(); ++m) {
        topo.getKeptRealEnt(1, group[m].first, chains[m], false);
        if (group[m].second != DirAlong) {
            std::vector<int> noVertices;
            DomAdj::reverseOrdering(chains[m], noVertices);
        }
    }
    std::vector<double> stations;
    std::vector<std::vector<double>> positions;
    std::vector<std::vector<int>> stationIndices;
    // Stations are computed for the whole group before the first partition, so all requests refer
    // to the undivided edges.
    computeMergedEdgeStations(geom3_cast(holder.get().geomReal()), chains, stations, positions, stationIndices);
    // Just the common start and end: no chain has an inner vertex, so there is nothing to split.
    if (stations.size() <= 2) return;
    std::vector<int> vertexMap, edgeMap;
    for (std::size_t m = 0; m < group.size(); ++m) {
        const std::map<int, std::vector<double>> request =
            mesRequest(chains[m], stations, positions[m], stationIndices[m]);
        if (!request.empty()) topo.partitionVertexEdge(group[m].first, request, false, holder, vertexMap, edgeMap);
    }
}

}  // namespace vngeom
