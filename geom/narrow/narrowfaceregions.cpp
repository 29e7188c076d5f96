/*
 * Keeps the narrow regions of one face together with the edge loops their intervals lie on, and
 * carries both through splits and cuts. Adding, removing, splitting and cutting all begin with
 * clearCopy(), so that a later snapshot is built from the current state and not from a memo. In
 * both update paths the loops are split before the regions are updated. clearRegion() only empties
 * a slot, which keeps the other indices valid; removeEmptyRegions() has to run before the queries
 * and updates, because they dereference every slot.
 */
#include "tqgeom/narrowfaceregion.h"

#include "narrowfailure.h"
#include "tqgeom/edgeloop.h"
#include "tqgeom/geom3virtual.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <utility>

namespace vngeom {

using narrowregion::require;

bool NarrowFaceRegion::addEdgeSplitParameters(std::vector<std::vector<double>>& paramsByEdge) const
{
    bool added = false;
    const auto add = [&paramsByEdge, &added](const EdgeLoopPosition& p) {
        // A position at a vertex needs no split, since an edge already ends there.
        if (p.getVertex() != -1) return;
        const EdgePoint point = getEdgePoint(p);
        require(point.edge >= 0 && static_cast<std::size_t>(point.edge) < paramsByEdge.size(), __LINE__);
        // Parameters are appended as they come, neither sorted nor cleared of duplicates, and
        // after what earlier regions left in the list.
        paramsByEdge[static_cast<std::size_t>(point.edge)].push_back(point.param);
        added = true;
    };
    for (const IntervalPtr& iv : {interval1, interval2}) {
        add(*iv->getStart());
        const PositionPtr end = iv->getEnd();
        // An interval may have no end, and one of zero length ends where it starts; both give a
        // single parameter.
        if (end && !iv->getStart()->isEqual(*end)) add(*end);
    }
    return added;
}

NarrowFaceRegions::NarrowFaceRegions(int faceIndex, const Loops& faceLoops) : loops(faceLoops), face(faceIndex) {}

void NarrowFaceRegions::clearParts()
{
    for (const auto& loop : loops)
        loop->clearCopy();
    for (const auto& region : regions)
        if (region) region->clearCopy();
}

void NarrowFaceRegions::clearCopy()
{
    clearOwnCopy();
    clearParts();
}

std::shared_ptr<NarrowFaceRegionsUpdateCopy> NarrowFaceRegions::makeCopy()
{
    // Every loop loses its memo, not only those the regions reach, so that no two snapshots
    // share a loop.
    clearParts();
    Loops loopCopies;
    loopCopies.reserve(loops.size());
    for (const auto& loop : loops)
        loopCopies.push_back(std::static_pointer_cast<EdgeLoop>(loop->getCopy()));
    auto copy = std::make_shared<NarrowFaceRegions>(face, loopCopies);
    copy->regions.reserve(regions.size());
    // Empty slots are copied as empty slots, so a region index means the same in the snapshot as
    // here.
    for (const auto& region : regions)
        copy->regions.push_back(region ? std::static_pointer_cast<NarrowFaceRegion>(region->getCopy()) : nullptr);
    return copy;
}

void NarrowFaceRegions::addRegion(const std::shared_ptr<NarrowFaceRegion>& region)
{
    clearCopy();
    regions.push_back(region);
}

bool NarrowFaceRegions::containsPointPair(const NarrowPointPair& pair) const
{
    return std::any_of(regions.begin(), regions.end(),
                       [&pair](const auto& region) { return region->containsPointPair(pair); });
}

void NarrowFaceRegions::clearRegion(int index)
{
    require(index >= 0 && static_cast<std::size_t>(index) < regions.size(), __LINE__);
    clearCopy();
    regions[static_cast<std::size_t>(index)].reset();
}

void NarrowFaceRegions::removeEmptyRegions()
{
    clearCopy();
    std::erase(regions, nullptr);
}

bool NarrowFaceRegions::anyThinWallCap(const Geom3Virtual& geometry, double width) const
{
    return std::any_of(regions.begin(), regions.end(), [this, &geometry, width](const auto& region) {
        return region->isThinWallCap(face, geometry, width);
    });
}

bool NarrowFaceRegions::collectEdgeSplitParameters(std::vector<std::vector<double>>& paramsByEdge) const
{
    bool added = false;
    // The call stands left of the || so that it runs for every region; the other way round, the
    // first success would short-circuit the rest and lose their parameters.
    for (const auto& region : regions)
        added = region->addEdgeSplitParameters(paramsByEdge) || added;
    return added;
}

void NarrowFaceRegions::updateAfterSplit(Geom3Virtual& geometry, const std::vector<Edges>& edgePieces,
                                         const NarrowFaceRegion::SplitPoints& splitPoints)
{
    clearCopy();
    stepUpdateStamp();
    std::vector<std::vector<int>> vertexMaps;
    vertexMaps.reserve(loops.size());
    // The maps are collected in loop order, so vertexMaps[i] belongs to loops[i], and they must be
    // complete before the first region is updated.
    for (const auto& loop : loops)
        vertexMaps.push_back(loop->splitEdges(&geometry, edgePieces));
    for (const auto& region : regions)
        region->updateAfterSplit(vertexMaps, edgePieces, splitPoints);
}

NarrowBnd::VertexPairs NarrowFaceRegions::collectVertexPairs() const
{
    NarrowBnd::VertexPairs pairs;
    for (const auto& region : regions)
        region->collectVertexPairs(pairs);
    return pairs;
}

void NarrowFaceRegions::afterCut(Geom3Virtual& geometry, const std::vector<Edges>& edgePieces,
                                 const std::set<int>& cutEdges, FailureRecord& failed)
{
    clearCopy();
    stepUpdateStamp();
    for (const auto& loop : loops)
        loop->splitEdges(&geometry, edgePieces);
    const std::shared_ptr<DomAdj> adjacency = geometry.getDomAdj();
    vnvec::SmallSet<int, 4> failedRegions;
    for (std::size_t i = 0; i < regions.size(); ++i) {
        // A region that throws is noted by index and the rest are still processed, so one failure
        // doesn't stop the face.
        try {
            regions[i]->afterCut(*adjacency, cutEdges);
        } catch (const vnbase::Exception&) {
            failedRegions.push_back(static_cast<int>(i));
        }
    }
    if (failedRegions.empty()) return;
    // An empty set recorded for a face means that all its regions failed. With three regions, a
    // failure of the second alone records {1}, while three failures record {}. A face without
    // failures gets no entry, because of the return above.
    if (static_cast<std::size_t>(failedRegions.size()) == regions.size()) failedRegions.clear();
    failed.emplace(face, std::move(failedRegions));
}

std::shared_ptr<VirtCollapseFacTopo> NarrowFaceRegions::collapseRegion(int index, Geom3Virtual& geometry,
                                                                       const DomAdj& adjBefore, const DomAdj& adjAfter,
                                                                       const std::vector<std::set<int>>& facesOfFace,
                                                                       bool& ok)
{
    require(index >= 0 && static_cast<std::size_t>(index) < regions.size(), __LINE__);
    const auto& region = regions[static_cast<std::size_t>(index)];
    require(region != nullptr, __LINE__);
    require(face >= 0 && static_cast<std::size_t>(face) < facesOfFace.size(), __LINE__);
    // Success is assumed here, and the flag is handed to collapse() by reference so that it can
    // withdraw it.
    ok = true;
    return region->collapse(geometry, adjBefore, adjAfter, facesOfFace[static_cast<std::size_t>(face)], ok);
}

void NarrowFaceRegions::markBndEdges(std::vector<int>& marks) const
{
    for (const auto& region : regions)
        region->markBndEdges(marks);
}

}  // namespace vngeom
