/*
 * Builds the maps between the vertices, edges and faces of a target geometry and those of its
 * parts, starting from the parent maps that the geometry manager holds. createEntityMaps matches
 * parts with parents, gathers signed entries into sources, which is keyed by target entity, has
 * filterEntityMaps drop edges and faces whose boundaries do not correspond, and finally inverts
 * the result into one table per part. The checks read the same sources that the filter shrinks, so
 * vertices must be entered before edges are checked, and edges checked before faces.
 */
#include "tqgeom/renderingmesh3d.h"

#include "renderingmesh3dsupport.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geommanager.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace vngeom {

namespace {

using renderingmesh3d::assertionFailure;
using renderingmesh3d::decodedEntity;
using renderingmesh3d::inRange;

// (part, parent position) of the parts whose IDs name parents, in part order; a parent named
// again must name the same object, which is not recorded twice.
std::vector<std::pair<int, int>> partsOfParents(const std::vector<std::vector<int>>& parentIds,
                                                const std::vector<std::vector<int>>& partIds,
                                                const std::vector<std::shared_ptr<const Geom3Real>>& parts)
{
    // emplace does not overwrite, so when an ID occurs twice among the parents the first position
    // stands for it.
    std::map<std::vector<int>, int> positions;
    for (std::size_t i = 0; i < parentIds.size(); ++i) positions.emplace(parentIds[i], static_cast<int>(i));
    std::vector<int> partOfParent(parentIds.size(), -1);
    std::vector<std::pair<int, int>> recorded;
    for (std::size_t j = 0; j < partIds.size(); ++j) {
        const auto found = positions.find(partIds[j]);
        if (found == positions.end()) continue;
        // A part that repeats an earlier parent gets no pair of its own. With parts P, Q, P, only
        // positions 0 and 1 are recorded, and the target tables of position 2 stay empty.
        int& owner = partOfParent[found->second];
        if (owner < 0) {
            owner = static_cast<int>(j);
            recorded.emplace_back(owner, found->second);
        } else if (parts[owner] != parts[j]) {
            assertionFailure(__LINE__);
        }
    }
    return recorded;
}

// The first and last end of edge e from its edge-to-vertex list; none outside the lists.
std::optional<std::pair<int, int>> endsOfEdge(const DomAdj::AdjLists& edgeVertices, int e)
{
    // An edge number beyond the lists yields no ends, which makes checkEdgeMap reject the entry
    // instead of reading out of bounds.
    if (!inRange(e, edgeVertices)) return std::nullopt;
    const DomAdj::AdjList& list = edgeVertices[e];
    return renderingmesh3d::edgeEnds(list.size(), [&list](int i) { return list[i]; });
}

}  // namespace

// The adjacency of the target and of every part, read by the checks of the entity maps.
class RenderingMesh3D::EntityMapChecker {
public:
    EntityMapChecker(const Geom3Real& target, const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                     const targetSources& sources)
        : target_(topologyOf(target)), sources_(sources)
    {
        for (const auto& part : parts) parts_.push_back(topologyOf(*part));
    }

    // The ends of target edge t come from those of its one source edge, in the source's
    // orientation; with repair, ends that match crosswise flip the source's orientation.
    bool checkEdgeMap(int t, vnvec::SmallSet<std::pair<int, int>, 1>& list, bool repair) const
    {
        // An edge with several sources, or with a part number outside parts_, has no unambiguous
        // counterpart and is rejected before anything is indexed by it.
        if (list.size() != 1 || !inRange(list[0].first, parts_)) return false;
        // The binding is a reference, so the sign change further down is written straight into the
        // caller's sources.
        auto& [j, s] = list[0];
        const auto ends = endsOfEdge(*target_.edgeVertices, t);
        if (!ends) return false;
        // Both end vertices must trace back to the same part j, through the vertex sources, before
        // their numbers can be compared with that part's edge.
        const std::optional<int> first = sourceOf(0, ends->first, j), last = sourceOf(0, ends->second, j);
        const auto [e, reversed] = decodedEntity(s);
        const auto sourceEnds = endsOfEdge(*parts_[j].edgeVertices, e);
        if (!first || !last || !sourceEnds) return false;
        // For s = -4 the source is edge 3 in reverse; if its ends are (7, 9), the target's ends
        // must come from (9, 7).
        const std::pair<int, int> oriented =
            reversed ? std::pair(sourceEnds->second, sourceEnds->first) : *sourceEnds;
        if (std::pair(*first, *last) == oriented) return true;
        if (!repair || std::pair(*last, *first) != oriented) return false;
        // The encoding has no plain minus sign because entity 0 needs a reversed form too: 0
        // becomes -1, 3 becomes -4, and applying the step again restores the number.
        s = -1 - s;
        return true;
    }

    // The vertices and edges of target face t come one to one from those of its one source face.
    bool checkFaceMap(int t, const vnvec::SmallSet<std::pair<int, int>, 1>& list) const
    {
        if (list.size() != 1 || !inRange(list[0].first, parts_)) return false;
        const auto [j, s] = list[0];
        // Only the face number is used; the orientation of the source face has no influence on
        // this check.
        const int f = decodedEntity(s).first;
        const Topology& part = parts_[j];
        if (!inRange(t, *target_.faceVertices) || !inRange(t, *target_.faceEdges) ||
            !inRange(f, *part.faceVertices) || !inRange(f, *part.faceEdges))
            return false;
        return boundaryComesFrom(0, (*target_.faceVertices)[t], (*part.faceVertices)[f], j) &&
               boundaryComesFrom(1, (*target_.faceEdges)[t], (*part.faceEdges)[f], j);
    }

private:
    // The list pointers refer to data obtained from adj, so the shared pointer is kept beside them
    // for as long as they are used.
    struct Topology {
        std::shared_ptr<DomAdj> adj;
        const DomAdj::AdjLists* edgeVertices;
        const DomAdj::AdjLists* faceVertices;
        const DomAdj::AdjLists* faceEdges;
    };

    static Topology topologyOf(const Geom& geom)
    {
        Topology topology{geom.getDomAdj(), nullptr, nullptr, nullptr};
        topology.edgeVertices = &topology.adj->getAdjForDimPair(1, 0, MergeVoidRegions);
        topology.faceVertices = &topology.adj->getAdjForDimPair(2, 0, MergeVoidRegions);
        topology.faceEdges = &topology.adj->getAdjForDimPair(2, 1, MergeVoidRegions);
        return topology;
    }

    // The source entity (decoded) of target entity of dimension dim when it has exactly one
    // source, of part j.
    std::optional<int> sourceOf(int dim, int entity, int j) const
    {
        const auto found = sources_[dim].find(entity);
        if (found == sources_[dim].end() || found->second.size() != 1 || found->second[0].first != j)
            return std::nullopt;
        return decodedEntity(found->second[0].second).first;
    }

    // Every target entity of the list has one source of part j, the lists are equally long,
    // and every such source is in the source list.
    bool boundaryComesFrom(int dim, const DomAdj::AdjList& targetList, const DomAdj::AdjList& sourceList, int j) const
    {
        // Order and signs of the two lists are ignored. Target vertices whose sources are 2, 0, 1
        // match a source list 0, 1, 2, while one target vertex without a single source in part j
        // rejects the face.
        if (targetList.size() != sourceList.size()) return false;
        sorted_.clear();
        for (const auto& [entity, sign] : sourceList) sorted_.push_back(entity);
        std::sort(sorted_.begin(), sorted_.end());
        return std::all_of(targetList.begin(), targetList.end(), [&](const auto& entry) {
            const std::optional<int> source = sourceOf(dim, entry.first, j);
            return source && std::binary_search(sorted_.begin(), sorted_.end(), *source);
        });
    }

    Topology target_;
    std::vector<Topology> parts_;
    // Held by reference, so entries erased during filtering are already gone for later lookups.
    const targetSources& sources_;
    // Scratch space reused between calls to avoid allocations; it makes the const checks
    // unsuitable for concurrent use of one checker.
    mutable std::vector<int> sorted_;
};

void RenderingMesh3D::addSource(targetSources& sources, int dim, int part, int source, int target)
{
    if (dim < 0 || dim > 2) assertionFailure(__LINE__);
    // The key is kept non-negative by moving the target's sign onto the source. Target -3 with
    // source 5 is stored under 2 as -6; with source -6 the two reversals cancel and 5 is stored.
    const bool reversed = target < 0;
    sources[dim][reversed ? -1 - target : target].push_back({part, reversed ? -1 - source : source});
}

RenderingMesh3D::partTargets RenderingMesh3D::partTargetsOf(const targetSources& sources, std::size_t parts)
{
    partTargets targets;
    for (int d = 0; d < 3; ++d) {
        targets[d].resize(parts);
        for (const auto& [t, list] : sources[d])
            for (const auto& [j, s] : list) {
                if (j < 0 || static_cast<std::size_t>(j) >= parts) assertionFailure(__LINE__);
                const auto [entity, reversed] = decodedEntity(s);
                // The sign moves back to the target here: source -6 of target 2 becomes entry 5
                // with value -3. A vertex with several targets keeps the first one met, whereas a
                // second target for an edge or face is an assertion failure.
                const bool added = targets[d][j].emplace(entity, reversed ? -1 - t : t).second;
                if (!added && d > 0) assertionFailure(__LINE__);
            }
    }
    return targets;
}

void RenderingMesh3D::createEntityMaps(const Geom3Real& target,
                                       const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                                       const GeomManager& manager, vnbase::Prop& prop, targetSources& sources,
                                       partTargets& targets)
{
    if (std::find(parts.begin(), parts.end(), nullptr) != parts.end()) assertionFailure(__LINE__);
    const std::vector<int> thisId = prop.getVectorInt("thisAssocID");
    const std::vector<std::vector<int>> partIds = prop.getVector2Int("inAssocIDs");
    if (partIds.size() != parts.size()) assertionFailure(__LINE__);
    std::vector<std::vector<int>> parentIds;
    std::array<std::vector<Sparse>, 3> maps;
    for (int d = 0; d < 3; ++d) manager.getParentMaps(thisId, d, parentIds, maps[d]);

    sources = {};
    std::vector<std::pair<int, int>> entries;
    const std::vector<std::pair<int, int>> recorded = partsOfParents(parentIds, partIds, parts);
    for (int d = 0; d < 3; ++d)
        for (const auto& [j, parent] : recorded) {
            // A dimension may have no map for this parent; it then simply contributes no sources.
            if (!inRange(parent, maps[d])) continue;
            maps[d][parent].getSignedEntries(entries);
            for (const auto& [s, t] : entries) addSource(sources, d, j, s, t);
        }
    // Filtering has to come before the inversion, since it removes ambiguous entries and may flip
    // edge signs that the part tables must repeat.
    filterEntityMaps(target, parts, sources);
    targets = partTargetsOf(sources, parts.size());
}

void RenderingMesh3D::filterEntityMaps(const Geom3Real& target,
                                       const std::vector<std::shared_ptr<const Geom3Real>>& parts,
                                       targetSources& sources)
{
    const EntityMapChecker checker(target, parts, sources);
    // Crosswise edge ends are corrected only if the target or at least one part has a CAD
    // representation; otherwise such an edge is dropped.
    const bool repair = target.hasCadRep() ||
                        std::any_of(parts.begin(), parts.end(), [](const auto& part) { return part->hasCadRep(); });
    // Edges go first because the face check looks up edge sources: once an edge is erased, a face
    // bounded by it fails as well. Vertex sources are left as they are.
    for (auto it = sources[1].begin(); it != sources[1].end();)
        it = checker.checkEdgeMap(it->first, it->second, repair) ? std::next(it) : sources[1].erase(it);
    std::erase_if(sources[2], [&](const auto& entry) { return !checker.checkFaceMap(entry.first, entry.second); });
}

}  // namespace vngeom
