/*
 * Turns a user's choice of edges or faces into collapse descriptions, one per accepted face.
 * checkSelection starts from kept and removed edges and looks for the faces that touch both kinds,
 * while createForFaces starts from a face list and lets each record work out its own sides. Both
 * classify the faces, collect in shrink which faces collapse each edge, pass that map to
 * checkClosedEdges and finally drop the descriptions of rejected faces. Descriptions enter the
 * output before these last checks, so the list is final only at the end of each method.
 */
#include "tqgeom/virtcollapsefactopo.h"

#include "collapsefailures.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/virtualtopo.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

using Descriptions = std::vector<std::shared_ptr<VirtCollapseFacTopo>>;

// The result runs parallel to faces, so entry k holds the edges of faces[k]; a face listed twice
// gets two equal entries.
std::vector<std::set<int>> fcsFaceEdges(const DomAdj& adj, const std::vector<int>& faces)
{
    const DomAdj::AdjLists& faceEdges = adj.getAdjForDimPair(2, 1, MergeVoidRegions);
    std::vector<std::set<int>> out;
    out.reserve(faces.size());
    for (int f : faces) {
        std::set<int>& edges = out.emplace_back();
        for (const auto& entry : faceEdges[static_cast<std::size_t>(f)]) edges.insert(entry.first);
    }
    return out;
}

// The positions of the faces of a list, looked up by face.
class FcsPositions {
public:
    explicit FcsPositions(const std::vector<int>& faces)
    {
        byFace_.reserve(faces.size());
        for (std::size_t k = 0; k < faces.size(); ++k) byFace_.emplace_back(faces[k], k);
        std::sort(byFace_.begin(), byFace_.end());
    }

    // The first position of the face; the list's size when it is not listed.
    std::size_t at(int face) const
    {
        // Pairs sort by face and then by position, so searching for position 0 lands on the first
        // entry of a repeated face.
        const auto it = std::lower_bound(byFace_.begin(), byFace_.end(), std::pair<int, std::size_t>(face, 0));
        return it != byFace_.end() && it->first == face ? it->second : byFace_.size();
    }

private:
    std::vector<std::pair<int, std::size_t>> byFace_;
};

// The faces next to any of the edges.
std::set<int> fcsFacesOf(const DomAdj& adj, const std::vector<int>& edges)
{
    const DomAdj::AdjLists& edgeFaces = adj.getAdjForDimPair(1, 2, MergeVoidRegions);
    std::set<int> out;
    for (int e : edges)
        for (const auto& entry : edgeFaces[static_cast<std::size_t>(e)]) out.insert(entry.first);
    return out;
}

void fcsRefuseMeshControl(const std::vector<int>& edges, const VirtualTopo& topo, const DomAdj& adj,
                          const DomAdj& fullAdj)
{
    for (int e : edges)
        if (topo.touchesMeshControl(1, e, adj, fullAdj))
            throw vnbase::Exception(collapse_detail::source, __LINE__,
                                    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_"
                                    "defining_mesh_control_entities",
                                    "Edge", e + 1);
}

// The descriptions whose face is not in dropped, order kept.
void fcsDropFaces(Descriptions& out, const std::set<int>& dropped)
{
    if (dropped.empty()) return;
    std::erase_if(out, [&dropped](const std::shared_ptr<VirtCollapseFacTopo>& d) { return dropped.count(d->face) != 0; });
}

// Lists a face once per edge, even when the edge occurs twice in its chains.
void fcsAddFace(VirtCollapseFacTopo::EdgeFaces4& shrink, int edge, int face)
{
    vnvec::SmallSet<int, 4>& faces = shrink[edge];
    if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
}

// shrink without the faces of removed; edges left without faces go.
void fcsRemoveFaces(VirtCollapseFacTopo::EdgeFaces4& shrink, const std::set<int>& removed)
{
    // erase already returns the following entry, so the iterator advances by hand only when the
    // entry stays.
    for (auto it = shrink.begin(); it != shrink.end();) {
        vnvec::SmallSet<int, 4> kept;
        for (int f : it->second)
            if (removed.count(f) == 0) kept.push_back(f);
        if (kept.empty()) {
            it = shrink.erase(it);
        } else {
            it->second = std::move(kept);
            ++it;
        }
    }
}

}  // namespace

void VirtCollapseFacTopo::checkSelection(const std::vector<int>& keptEdges, const std::vector<int>& removedEdges,
                                         Geom3Virtual& geom, VirtualTopo& topo, DomAdj& adj, DomAdj& fullAdj,
                                         Descriptions& out)
{
    fcsRefuseMeshControl(keptEdges, topo, adj, fullAdj);
    fcsRefuseMeshControl(removedEdges, topo, adj, fullAdj);
    const std::set<int> kept(keptEdges.begin(), keptEdges.end());
    const std::set<int> removed(removedEdges.begin(), removedEdges.end());
    // An edge in both sets would have to survive and vanish at once, so this is refused before any
    // face is looked at.
    if (std::any_of(kept.begin(), kept.end(), [&removed](int e) { return removed.count(e) != 0; }))
        throw vnbase::Exception(collapse_detail::source, __LINE__, "Edge_selected_to_be_both_kept_and_removed");
    std::set<int> selected = kept;
    selected.insert(removed.begin(), removed.end());
    const std::set<int> keptFaces = fcsFacesOf(adj, keptEdges), removedFaces = fcsFacesOf(adj, removedEdges);
    std::vector<int> faces;
    // The intersection needs sorted input, which the sets provide, and leaves faces ascending
    // without duplicates. A face next to kept edges alone, or removed edges alone, is no
    // candidate.
    std::set_intersection(keptFaces.begin(), keptFaces.end(), removedFaces.begin(), removedFaces.end(),
                          std::back_inserter(faces));
    const std::vector<std::set<int>> faceEdges = fcsFaceEdges(adj, faces);
    FaceCollData::Records records;
    FaceCollData::classifyFaces(faces, kept, removed, faceEdges, geom, topo, adj, fullAdj, false, true, records);
    EdgeFaces4 shrink;
    const FcsPositions positions(faces);
    for (const auto& record : records) {
        const std::set<int>& edges = faceEdges[positions.at(record->face)];
        // Each classified face must contain the whole selection. With edges 4 and 9 selected, a
        // face that has 4 but not 9 ends the call with an error naming the faces of all records,
        // numbered from 1.
        if (!std::includes(edges.begin(), edges.end(), selected.begin(), selected.end())) {
            std::set<int> named;
            for (const auto& r : records) named.insert(r->face + 1);
            throw vnbase::Exception(collapse_detail::source, __LINE__,
                                    "This_type_of_multiple_face_collapse_is_not_supported_by_this_operation_Use_the_"
                                    "Collapse_Faces_operation_instead",
                                    "Face", named);
        }
        const std::shared_ptr<VirtCollapseFacTopo> description = record->createCollapseTopo(geom, adj, fullAdj);
        out.push_back(description);
        // Only descriptions of this type contribute to shrink here, through the edges at their two
        // ends.
        if (const auto* onEdge = dynamic_cast<const VirtCollapseFacTopoEdg*>(description.get()))
            for (const DomAdj::EdgeChain* end : {&onEdge->end1Edges, &onEdge->end2Edges})
                for (const auto& entry : *end) fcsAddFace(shrink, entry.first, record->face);
    }
    std::set<int> failed;
    checkClosedEdges(shrink, adj, true, failed);
    fcsDropFaces(out, failed);
}

void VirtCollapseFacTopo::createForFaces(const std::vector<int>& faces, bool force, Geom3Virtual& geom,
                                         VirtualTopo& topo, DomAdj& adj, DomAdj& fullAdj, double& tol,
                                         Descriptions& out, std::vector<int>& postponed)
{
    // A negative tol asks for the default, a thousandth of the model's extent; tol is a reference,
    // so the caller gets the value back.
    if (tol < 0) tol = 0.001 * geom.getMaxDist(GeomMesh::SecondBox);
    const std::vector<std::set<int>> faceEdges = fcsFaceEdges(adj, faces);
    FaceCollData::Records records;
    FaceCollData::classifyFaces(faces, {}, {}, faceEdges, geom, topo, adj, fullAdj, false, true, records);
    EdgeFaces4 shrink;
    std::set<int> sides, later;
    std::vector<int> scratch;
    const FcsPositions positions(faces);
    // The geometry stays as it is while the descriptions are made: each edge angle is measured once.
    std::vector<double> edgeAngles(static_cast<std::size_t>(fullAdj.getNumEnt(1)), std::nan(""));
    for (const auto& record : records) {
        // The vector is local to this call, so the pointer must not be followed after the return.
        record->edgeAngles = &edgeAngles;
        // A face whose sides stay undecided is skipped: it enters neither out nor postponed.
        if (!record->determineSides(geom, adj, faceEdges[positions.at(record->face)], force, scratch, tol)) continue;
        // No edge may be a side of one face while another collapses it. If an earlier face A
        // collapses edge 5 and this face has 5 as a side, A is postponed, although its description
        // is already in out.
        for (const std::set<int>* side : {&record->side1, &record->side2})
            for (int e : *side)
                if (const auto found = shrink.find(e); found != shrink.end())
                    later.insert(found->second.begin(), found->second.end());
        const std::set<int>& collapsed = record->collapsedEdges;
        // The opposite conflict postpones this face instead: its collapsed edge is already a side
        // of an accepted one. It leaves before its own edges are recorded, so it cannot hold back
        // later faces through them.
        if (std::any_of(collapsed.begin(), collapsed.end(), [&sides](int e) { return sides.count(e) != 0; })) {
            later.insert(record->face);
            continue;
        }
        sides.insert(record->side1.begin(), record->side1.end());
        sides.insert(record->side2.begin(), record->side2.end());
        for (int e : collapsed) fcsAddFace(shrink, e, record->face);
        out.push_back(record->createCollapseTopo(geom, adj, fullAdj));
    }
    // The postponed faces must leave shrink before the closed edge check, or edges that will not
    // collapse now would still count.
    fcsRemoveFaces(shrink, later);
    // Copied before checkClosedEdges receives the same set, so a face rejected there is dropped
    // from out without being reported as postponed.
    postponed.insert(postponed.end(), later.begin(), later.end());
    checkClosedEdges(shrink, adj, force, later);
    fcsDropFaces(out, later);
}

}  // namespace vngeom
