/*
 * Replays five kinds of topology edit on an adjacency record and on the rendering mesh that goes
 * with it. Each updateRenderingMesh checks that the record's lists match its counts, derives
 * old-to-new index maps from the operation's own vectors, rewrites the vertex and edge lists
 * through them and stores the new counts. The old counts bound the old indices, so a count is
 * replaced only once nothing needs its old value, or after a copy was taken. The ignore operations
 * call the mesh after the record is rewritten, the merge operations before. Input that breaks a
 * rule ends in an exception instead of being repaired.
 */
#include "tqgeom/geomvirtualsubop.h"

#include "tqgeom/domadj.h"
#include "tqgeom/mutableadjdata.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace subopreplay {

using Lists = MutableAdjData::Lists;
using Entry = std::pair<int, int>;

inline constexpr const char* source = "geomvirtualsubop";

// The line is passed down from the check that failed, so the exception points at the caller's
// condition and not at this helper.
[[noreturn]] void assertionFailure(int line) { throw vnbase::Exception(source, line, "TOLVEX_assertion_failure"); }

void require(bool condition, int line)
{
    if (!condition)
        assertionFailure(line);
}

// Element i of v; an index outside v is refused.
template <typename T>
const T& at(const std::vector<T>& v, int i, int line)
{
    // Since -1 is refused here, maps that use -1 for "no new entity" must have their values tested
    // before those are used as an index.
    require(i >= 0 && static_cast<std::size_t>(i) < v.size(), line);
    return v[static_cast<std::size_t>(i)];
}

template <typename T>
T& at(std::vector<T>& v, int i, int line)
{
    require(i >= 0 && static_cast<std::size_t>(i) < v.size(), line);
    return v[static_cast<std::size_t>(i)];
}

// The recorded count of dimension d.
int countOf(const std::vector<int>& nEntMesh, int d, int line)
{
    // Going through at also refuses a count vector too short to have dimension d.
    const int n = at(nEntMesh, d, line);
    require(n >= 0, line);
    return n;
}

// Every list of the record has one entry per entity of its count, so that an index checked
// against a count lies inside its lists.
void requireShape(const MutableAdjData& adj, int line)
{
    // Only vertices and edges own lists in the record, so numEnt[2] has nothing to be compared
    // with here; face indices are checked where they are used.
    const auto fits = [](const Lists& lists, int n) { return n >= 0 && lists.size() == static_cast<std::size_t>(n); };
    require(fits(adj.vertexEdges, adj.numEnt[0]) && fits(adj.vertexFaces, adj.numEnt[0]) &&
                fits(adj.edgeVertices, adj.numEnt[1]) && fits(adj.edgeFaces, adj.numEnt[1]),
            line);
}

Lists listsOf(int n) { return Lists(static_cast<std::size_t>(n)); }

// Adds (index, value) to a list kept in increasing index order, an index present already left.
void addInOrder(vnvec::SmallSet<Entry, 4>& list, int index, int value)
{
    // The first value stored for an index wins: adding (3,-1) to {(1,1),(3,1)} changes nothing.
    if (std::any_of(list.begin(), list.end(), [index](const Entry& e) { return e.first == index; }))
        return;
    // Adding (3,1) to {(1,1),(5,1)} appends it and the sort moves it between them. Pairs compare
    // by index first, and as no index comes twice the value has no say in the order.
    list.push_back({index, value});
    std::sort(list.begin(), list.end());
}

// Each (face, value) of every vertex and edge list renumbered through faceMap, a face mapped
// below 0 dropped; faces lie below numFaces.
void renumberFaceLists(MutableAdjData& adj, const std::vector<int>& faceMap, int numFaces)
{
    // With faceMap {0,-1,1} the list {(0,1),(1,-1),(2,1)} becomes {(0,1),(1,1)}: face 1 is dropped
    // and face 2 moves down. Entries keep their order, and two faces mapped to one index are not
    // combined here.
    for (Lists* lists : {&adj.vertexFaces, &adj.edgeFaces})
        for (auto& list : *lists) {
            vnvec::SmallSet<Entry, 4> kept;
            for (const auto& [face, value] : list) {
                // The map may be longer than the record's face count, so the bound check in at
                // would not be enough alone.
                require(face < numFaces, __LINE__);
                const int mapped = at(faceMap, face, __LINE__);
                if (mapped >= 0)
                    kept.push_back({mapped, value});
            }
            list = std::move(kept);
        }
}

// The one new index of an entity-map entry; none or several are refused.
int onlyIndex(const RenderingMesh3D::SubOpEntity& entry, int line)
{
    // The index returned can still be -1, the mark of an ignored vertex; callers that need a real
    // entity test for that themselves.
    require(entry.newIndices.size() == 1, line);
    return entry.newIndices[0];
}

int orientationIn(const std::vector<std::pair<int, Direction>>& list, int old, int line)
{
    const auto found = std::find_if(list.begin(), list.end(), [old](const auto& p) { return p.first == old; });
    // An orientation of 0 is refused like a missing entry, so callers get a usable direction.
    require(found != list.end() && found->second != 0, line);
    return found->second;
}

}  // namespace subopreplay

GeomVirtualSubOp::~GeomVirtualSubOp() = default;

// In the initializers the name in parentheses is the parameter, which hides the member. Code added
// to the body would see the moved-from parameters under these names and would need this-> to reach
// the members.
IgnoVtxCompEdg::IgnoVtxCompEdg(std::vector<int> nEntMesh, std::vector<int> vtxMap, IndexList edgLists)
    : nEntMesh(std::move(nEntMesh)), vtxMap(std::move(vtxMap)), edgLists(std::move(edgLists))
{
}

IgnoEdgCompFac::IgnoEdgCompFac(std::vector<int> nEntMesh, std::vector<int> edgMap, IndexList facLists)
    : nEntMesh(std::move(nEntMesh)), edgMap(std::move(edgMap)), facLists(std::move(facLists))
{
}

IgnoFacCompDom::IgnoFacCompDom(std::vector<int> nEntMesh, std::vector<int> facMap, IndexList domLists)
    : nEntMesh(std::move(nEntMesh)), facMap(std::move(facMap)), domLists(std::move(domLists))
{
}

MergVtxCollEdg::MergVtxCollEdg(std::vector<int> nEntMesh, IndexList vtxGroups, IndexList edgLists,
                               std::vector<int> collapsedEdg)
    : nEntMesh(std::move(nEntMesh)), vtxGroups(std::move(vtxGroups)), edgLists(std::move(edgLists)),
      collapsedEdg(std::move(collapsedEdg))
{
}

MergEdgCollFac::MergEdgCollFac(std::vector<int> nEntMesh, IndexList edgLists, std::vector<int> collapsedFac)
    : nEntMesh(std::move(nEntMesh)), edgLists(std::move(edgLists)), collapsedFac(std::move(collapsedFac))
{
}

namespace subopreplay {

// Replays IgnoVtxCompEdg on the record; the entity map for the mesh update goes to map.
class CompositeEdgeReplay {
public:
    CompositeEdgeReplay(const IgnoVtxCompEdg& op, MutableAdjData& adj) : op_(op), adj_(adj)
    {
        // Runs before anything else because later methods index the record's lists directly,
        // relying on their sizes matching the counts.
        requireShape(adj, __LINE__);
        nVtx_ = adj.numEnt[0];
        nEdg_ = adj.numEnt[1];
        nFac_ = adj.numEnt[2];
        newVtx_ = countOf(op.nEntMesh, 0, __LINE__);
        newEdg_ = countOf(op.nEntMesh, 1, __LINE__);
        // One list per new edge, exactly: the rebuilds use the position in edgLists as the new
        // edge index, and an index below newEdg_ is then also valid in edgLists.
        require(op.edgLists.size() == static_cast<std::size_t>(newEdg_), __LINE__);
    }

    void run(RenderingMesh3D::SubOpEntityMap& map)
    {
        // Must come first, as it reads the old face lists of vertices and edges to find the faces
        // touched. The three rebuilds each read only this map, the operation and the old lists
        // they themselves replace.
        buildEntityMap(map);
        // Joining edges leaves the faces alone, so the operation must record the same face count
        // as the adjacency record.
        require(adj_.numEnt[2] == countOf(op_.nEntMesh, 2, __LINE__), __LINE__);
        adj_.numEnt[0] = newVtx_;
        adj_.numEnt[1] = newEdg_;
        rebuildVertexLists(map);
        rebuildEdgeVertices(map);
        rebuildEdgeFaces(map);
    }

private:
    void markFaces(RenderingMesh3D::SubOpEntityMap& map, const vnvec::SmallSet<Entry, 4>& faces) const
    {
        for (const auto& [face, side] : faces)
            at(map[2], face, __LINE__).changed = true;
    }

    void buildEntityMap(RenderingMesh3D::SubOpEntityMap& map) const
    {
        map[0].assign(static_cast<std::size_t>(nVtx_), {});
        map[1].assign(static_cast<std::size_t>(nEdg_), {});
        map[2].assign(static_cast<std::size_t>(nFac_), {});
        // Faces map to themselves. They need to be in place before the loops below, which set the
        // changed flag on these entries through markFaces.
        for (int j = 0; j < nFac_; ++j)
            map[2][static_cast<std::size_t>(j)].newIndices.push_back(j);
        // The map may be shorter than the record. Vertices past its end get no new index:
        // rebuildVertexLists skips them, while an edge that ends at one is refused by onlyIndex.
        require(op_.vtxMap.size() <= static_cast<std::size_t>(nVtx_), __LINE__);
        for (std::size_t j = 0; j < op_.vtxMap.size(); ++j) {
            RenderingMesh3D::SubOpEntity& entry = map[0][j];
            entry.newIndices.push_back(op_.vtxMap[j]);
            // A vanishing vertex alters each face around it, so those faces are flagged along with
            // the vertex.
            if (op_.vtxMap[j] == -1) {
                entry.changed = true;
                markFaces(map, adj_.vertexFaces[j]);
            }
        }
        for (std::size_t i = 0; i < op_.edgLists.size(); ++i)
            for (const auto& [old, orientation] : op_.edgLists[i]) {
                RenderingMesh3D::SubOpEntity& entry = at(map[1], old, __LINE__);
                entry.newIndices.push_back(static_cast<int>(i));
                // An edge alone in its list is merely renumbered. With two or more, each of them
                // becomes part of a longer edge, so it and its faces count as changed.
                if (op_.edgLists[i].size() > 1) {
                    entry.changed = true;
                    // No check is needed on this index: old was just checked against map[1], which
                    // has as many entries as edgeFaces.
                    markFaces(map, adj_.edgeFaces[static_cast<std::size_t>(old)]);
                }
            }
    }

    // The vertex's one new index, -1 for an ignored vertex; one outside the new vertices is
    // refused.
    int newVertex(const RenderingMesh3D::SubOpEntityMap& map, int v) const
    {
        const int n = onlyIndex(at(map[0], v, __LINE__), __LINE__);
        // Only the upper bound is tested, so that -1 passes through to rebuildEdgeVertices, which
        // uses it to recognise inner points of a composite edge.
        require(n < newVtx_, __LINE__);
        return n;
    }

    void rebuildVertexLists(const RenderingMesh3D::SubOpEntityMap& map)
    {
        Lists edges = listsOf(newVtx_), faces = listsOf(newVtx_);
        for (int j = 0; j < nVtx_; ++j) {
            const auto& entry = map[0][static_cast<std::size_t>(j)];
            // Ignored vertices and those beyond the vertex map have no place in the new lists.
            if (entry.newIndices.size() != 1 || entry.newIndices[0] < 0)
                continue;
            const int n = newVertex(map, j);
            auto& list = edges[static_cast<std::size_t>(n)];
            for (const auto& [old, sign] : adj_.vertexEdges[static_cast<std::size_t>(j)]) {
                const int e = onlyIndex(at(map[1], old, __LINE__), __LINE__);
                require(e >= 0 && e < newEdg_, __LINE__);
                // The sign is relative to the old edge's direction. If edge 7 is listed as
                // DirAgainst in new edge 2, its entry (7,1) turns into (2,-1).
                const int orientation = orientationIn(op_.edgLists[static_cast<std::size_t>(e)], old, __LINE__);
                list.push_back({e, orientation == DirAgainst ? -sign : sign});
            }
            // Copied as it stands because face indices do not change in this operation.
            faces[static_cast<std::size_t>(n)] = adj_.vertexFaces[static_cast<std::size_t>(j)];
        }
        adj_.vertexEdges.swap(edges);
        adj_.vertexFaces.swap(faces);
    }

    void rebuildEdgeVertices(const RenderingMesh3D::SubOpEntityMap& map)
    {
        Lists lists = listsOf(newEdg_);
        for (std::size_t i = 0; i < op_.edgLists.size(); ++i) {
            for (const auto& [old, orientation] : op_.edgLists[i]) {
                const auto& ends = at(adj_.edgeVertices, old, __LINE__);
                require(ends.size() == 2, __LINE__);
                // The end with sign 1 is the start, whichever of the two positions it is stored
                // in.
                const bool firstStarts = ends[0].second == 1;
                int start = newVertex(map, (firstStarts ? ends[0] : ends[1]).first);
                int end = newVertex(map, (firstStarts ? ends[1] : ends[0]).first);
                if (orientation == DirAgainst)
                    std::swap(start, end);
                // Ignored vertices drop out here, leaving the outer ends. For edges 0 to 1 and 1
                // to 2 with vtxMap {0,-1,1}, the first adds (0,1), the second (1,-1).
                if (start >= 0)
                    lists[i].push_back({start, 1});
                if (end >= 0)
                    lists[i].push_back({end, -1});
            }
            // Four entries would mean that a vertex between two joined edges was kept, and none
            // that every vertex of the chain was ignored; both are refused.
            require(lists[i].size() == 2, __LINE__);
        }
        adj_.edgeVertices.swap(lists);
    }

    void rebuildEdgeFaces(const RenderingMesh3D::SubOpEntityMap& map)
    {
        Lists lists = listsOf(newEdg_);
        for (std::size_t i = 0; i < op_.edgLists.size(); ++i) {
            auto& list = lists[i];
            for (const auto& [old, orientation] : op_.edgLists[i])
                for (const auto& [face, side] : adj_.edgeFaces[static_cast<std::size_t>(old)]) {
                    // Faces map to themselves, so g equals face; the lookup serves to refuse an
                    // index outside the record's faces.
                    const int g = onlyIndex(at(map[2], face, __LINE__), __LINE__);
                    // Reversing an edge swaps its sides, so 1 and -1 change sign. The value 2, a
                    // face on both sides, is the same in either direction.
                    const int s = orientation == DirAgainst && side != 2 ? -side : side;
                    const auto found =
                        std::find_if(list.begin(), list.end(), [g](const Entry& e) { return e.first == g; });
                    // Old edges joined into one must see a shared face from the same side. Side 1
                    // on an edge listed against and side -1 on one listed along both give -1 and
                    // agree; 1 on both would be refused.
                    if (found != list.end())
                        require(found->second == s, __LINE__);
                    else
                        addInOrder(list, g, s);
                }
        }
        adj_.edgeFaces.swap(lists);
    }

    // Both are held by reference, so the operation and the record must outlive the replay object.
    const IgnoVtxCompEdg& op_;
    MutableAdjData& adj_;
    // The old counts are copies taken at construction, because run overwrites numEnt before the
    // rebuilds that still walk the old vertices.
    int nVtx_ = 0, nEdg_ = 0, nFac_ = 0, newVtx_ = 0, newEdg_ = 0;
};

}  // namespace subopreplay

void IgnoVtxCompEdg::updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj)
{
    RenderingMesh3D::SubOpEntityMap map;
    // The record already has its new numbering when the mesh is updated; the map is what still
    // links old indices to new ones.
    subopreplay::CompositeEdgeReplay(*this, adj).run(map);
    mesh.updateIgnoVtxCompEdg(map, edgLists);
}

namespace subopreplay {

using FaceMap = std::vector<std::pair<int, int>>;

// Per old edge its new edge, -1 for an ignored one; the map must cover the record's edges and
// stay inside the new ones.
int newEdgeOf(const std::vector<int>& edgMap, int a, int nEdg, int newEdg)
{
    // Needed beside the check in at, since an edgMap longer than the record would let an edge
    // index past the record's count through.
    require(a < nEdg, __LINE__);
    const int n = at(edgMap, a, __LINE__);
    require(n < newEdg, __LINE__);
    return n;
}

// Per old face (new face, orientation) from the lists of the new faces; (-1, 0) for none.
FaceMap faceMapOf(const GeomVirtualSubOp::IndexList& facLists, int nFac, int newFac)
{
    FaceMap map(static_cast<std::size_t>(nFac), {-1, 0});
    require(facLists.size() <= static_cast<std::size_t>(newFac), __LINE__);
    // The lists {(0,1),(2,-1)} and {(1,1)} give old face 0 the pair (0,1), face 1 the pair (1,1)
    // and face 2 the pair (0,-1).
    for (std::size_t i = 0; i < facLists.size(); ++i)
        for (const auto& [old, orientation] : facLists[i])
            at(map, old, __LINE__) = {static_cast<int>(i), orientation};
    return map;
}

// The new face of an old face, which must have one.
const std::pair<int, int>& newFaceOf(const FaceMap& map, int f)
{
    // The reference points into map and is valid only as long as that stays alive and unresized.
    const std::pair<int, int>& mapped = at(map, f, __LINE__);
    require(mapped.first >= 0, __LINE__);
    return mapped;
}

void renumberVertexEdges(MutableAdjData& adj, const std::vector<int>& edgMap, int newEdg)
{
    for (auto& list : adj.vertexEdges) {
        vnvec::SmallSet<Entry, 4> kept;
        // numEnt[1] must still be the old edge count here. Signs are kept, because ignoring an
        // edge does not turn the others round.
        for (const auto& [old, sign] : list)
            if (const int n = newEdgeOf(edgMap, old, adj.numEnt[1], newEdg); n >= 0)
                kept.push_back({n, sign});
        list = std::move(kept);
    }
}

void mergeVertexFaces(MutableAdjData& adj, const FaceMap& faceMap)
{
    for (auto& list : adj.vertexFaces) {
        vnvec::SmallSet<Entry, 4> faces;
        // Old faces joined into one leave a single entry, in index order and with the value 1
        // whatever was stored before.
        for (const auto& [old, value] : list)
            addInOrder(faces, newFaceOf(faceMap, old).first, 1);
        list = std::move(faces);
    }
}

// The faces of old edge a's list added to list in new faces: a face that comes again must come
// from the other side and then lies on both (2).
void addJoinedFaces(const vnvec::SmallSet<Entry, 4>& old, const FaceMap& faceMap, vnvec::SmallSet<Entry, 4>& list)
{
    for (const auto& [face, side] : old) {
        const std::pair<int, int>& mapped = newFaceOf(faceMap, face);
        const int g = mapped.first;
        // A face on both sides stays so.
        const int s = side == 2 ? 2 : side * mapped.second;
        const auto found = std::find_if(list.begin(), list.end(), [g](const Entry& e) { return e.first == g; });
        if (found == list.end()) {
            list.push_back({g, s});
            continue;
        }
        // Take old faces with sides 1 and -1, both joined into face 0 with orientation 1: the
        // first stores (0,1), the second gives -1 and the entry becomes 2. With orientation -1 on
        // the second, both sides would be 1, which is refused, as is a further entry once the
        // value is 2.
        require((found->second == 1 || found->second == -1) && found->second != s, __LINE__);
        found->second = 2;
    }
}

void rebuildEdgesAcrossFaces(MutableAdjData& adj, const std::vector<int>& edgMap, const FaceMap& faceMap, int newEdg)
{
    Lists vertices = listsOf(newEdg), faces = listsOf(newEdg);
    for (int a = 0; a < adj.numEnt[1]; ++a) {
        const int n = newEdgeOf(edgMap, a, adj.numEnt[1], newEdg);
        if (n < 0)
            continue;
        // Vertices keep their indices in this operation, so the ends are taken over unchanged.
        vertices[static_cast<std::size_t>(n)] = adj.edgeVertices[static_cast<std::size_t>(a)];
        addJoinedFaces(adj.edgeFaces[static_cast<std::size_t>(a)], faceMap, faces[static_cast<std::size_t>(n)]);
    }
    adj.edgeVertices.swap(vertices);
    adj.edgeFaces.swap(faces);
}

}  // namespace subopreplay

void IgnoEdgCompFac::updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj)
{
    using namespace subopreplay;
    requireShape(adj, __LINE__);
    const int newEdg = countOf(nEntMesh, 1, __LINE__), newFac = countOf(nEntMesh, 2, __LINE__);
    // The helpers read numEnt[1] and numEnt[2] as the old counts, which is why the new ones are
    // stored only after the last of them has run.
    renumberVertexEdges(adj, edgMap, newEdg);
    const FaceMap faceMap = faceMapOf(facLists, adj.numEnt[2], newFac);
    mergeVertexFaces(adj, faceMap);
    rebuildEdgesAcrossFaces(adj, edgMap, faceMap, newEdg);
    require(adj.numEnt[0] == countOf(nEntMesh, 0, __LINE__), __LINE__);
    adj.numEnt[1] = newEdg;
    adj.numEnt[2] = newFac;
    mesh.updateIgnoEdgCompFac(nEntMesh, edgMap, facLists);
}

void IgnoFacCompDom::updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj)
{
    using namespace subopreplay;
    requireShape(adj, __LINE__);
    const int newFac = countOf(nEntMesh, 2, __LINE__);
    // renumberFaceLists checks old indices but not the new ones it writes, so their upper bound is
    // tested up front. Negative values are allowed and remove the face.
    require(std::all_of(facMap.begin(), facMap.end(), [newFac](int f) { return f < newFac; }), __LINE__);
    renumberFaceLists(adj, facMap, adj.numEnt[2]);
    // Only faces may disappear in this operation; vertex and edge counts have to match the record.
    require(adj.numEnt[0] == countOf(nEntMesh, 0, __LINE__) && adj.numEnt[1] == countOf(nEntMesh, 1, __LINE__),
            __LINE__);
    adj.numEnt[2] = newFac;
    mesh.updateIgnoFacCompDom(nEntMesh, facMap);
}

namespace subopreplay {

using VertexMap = std::vector<std::pair<int, bool>>;

// Per old vertex (new vertex, merged away), (-1, false) for none.
VertexMap mergedVertexMap(const GeomVirtualSubOp::IndexList& vtxGroups, int nVtx)
{
    VertexMap map(static_cast<std::size_t>(nVtx), {-1, false});
    // The first vertex of a group is the survivor. Groups {0,3} and {1} give vertex 0 (0,false),
    // vertex 3 (0,true) and vertex 1 (1,false). The flag is for the mesh update; keepEdgeLists
    // uses only the index.
    for (std::size_t i = 0; i < vtxGroups.size(); ++i)
        for (std::size_t k = 0; k < vtxGroups[i].size(); ++k)
            at(map, vtxGroups[i][k].first, __LINE__) = {static_cast<int>(i), k > 0};
    return map;
}

// Per old edge the new edge it continues, -1 for a collapsed or further one: the first
// uncollapsed old edge of each list, which must run along it.
std::vector<int> keptEdgeMap(const GeomVirtualSubOp::IndexList& edgLists, const std::vector<int>& collapsedEdg, int nEdg)
{
    std::vector<int> map(static_cast<std::size_t>(nEdg), -1);
    for (std::size_t i = 0; i < edgLists.size(); ++i) {
        // If list i holds edges 4 and 2 and only 4 is collapsed, edge 2 gets new index i and edge
        // 4 stays at -1. A list with nothing but collapsed edges, or an empty one, is refused.
        const auto kept = std::find_if(edgLists[i].begin(), edgLists[i].end(), [&collapsedEdg, nEdg](const auto& p) {
            require(p.first < nEdg, __LINE__);
            return at(collapsedEdg, p.first, __LINE__) == 0;
        });
        require(kept != edgLists[i].end() && kept->second == DirAlong, __LINE__);
        at(map, kept->first, __LINE__) = static_cast<int>(i);
    }
    return map;
}

// The vertex lists of the merged vertices: their old vertices' edges through the edge map, their
// distinct faces.
void mergeVertexLists(MutableAdjData& adj, const GeomVirtualSubOp::IndexList& vtxGroups,
                      const std::vector<int>& edgeMap, int newVtx)
{
    Lists edges = listsOf(newVtx), faces = listsOf(newVtx);
    for (std::size_t i = 0; i < vtxGroups.size(); ++i)
        for (const auto& [v, orientation] : vtxGroups[i]) {
            // The vertex index is used unchecked, so mergedVertexMap must have accepted the same
            // groups against the record first.
            for (const auto& [e, sign] : adj.vertexEdges[static_cast<std::size_t>(v)])
                if (const int n = at(edgeMap, e, __LINE__); n >= 0)
                    edges[i].push_back({n, sign});
            // Two merged vertices often border the same face; addInOrder keeps it once.
            for (const auto& [face, value] : adj.vertexFaces[static_cast<std::size_t>(v)])
                addInOrder(faces[i], face, 1);
        }
    adj.vertexEdges.swap(edges);
    adj.vertexFaces.swap(faces);
}

// The edge lists of the kept edges at their new indices, their ends through the vertex map.
void keepEdgeLists(MutableAdjData& adj, const std::vector<int>& edgeMap, const VertexMap& vertexMap, int newEdg)
{
    Lists vertices = listsOf(newEdg), faces = listsOf(newEdg);
    for (std::size_t e = 0; e < edgeMap.size(); ++e) {
        const int n = edgeMap[e];
        if (n < 0)
            continue;
        auto& ends = vertices[static_cast<std::size_t>(n)];
        for (const auto& [v, sign] : adj.edgeVertices[e]) {
            const int merged = at(vertexMap, v, __LINE__).first;
            // An edge that stays may not end at a vertex that belongs to no group.
            require(merged >= 0, __LINE__);
            ends.push_back({merged, sign});
        }
        require(ends.size() == 2, __LINE__);
        // The faces come from the kept edge alone; those of the other edges in its list are not
        // carried over.
        faces[static_cast<std::size_t>(n)] = adj.edgeFaces[e];
    }
    adj.edgeVertices.swap(vertices);
    adj.edgeFaces.swap(faces);
}

}  // namespace subopreplay

void MergVtxCollEdg::updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj)
{
    using namespace subopreplay;
    requireShape(adj, __LINE__);
    const int newVtx = countOf(nEntMesh, 0, __LINE__), newEdg = countOf(nEntMesh, 1, __LINE__);
    // Positions in vtxGroups and edgLists become new indices, and the rebuilt lists are sized by
    // the new counts, so neither may be longer than its count.
    require(vtxGroups.size() <= static_cast<std::size_t>(newVtx) && edgLists.size() <= static_cast<std::size_t>(newEdg),
            __LINE__);
    const VertexMap vertexMap = mergedVertexMap(vtxGroups, adj.numEnt[0]);
    const std::vector<int> edgeMap = keptEdgeMap(edgLists, collapsedEdg, adj.numEnt[1]);
    // The mesh receives the record along with maps indexed by old vertices and edges, so this call
    // has to stay ahead of the rewriting below.
    mesh.updateMergVtxCollEdg(nEntMesh, vtxGroups, collapsedEdg, vertexMap, edgeMap, adj);
    mergeVertexLists(adj, vtxGroups, edgeMap, newVtx);
    adj.numEnt[0] = newVtx;
    require(adj.numEnt[2] == countOf(nEntMesh, 2, __LINE__), __LINE__);
    keepEdgeLists(adj, edgeMap, vertexMap, newEdg);
    adj.numEnt[1] = newEdg;
}

void MergEdgCollFac::updateRenderingMesh(RenderingMesh3D& mesh, MutableAdjData& adj)
{
    using namespace subopreplay;
    requireShape(adj, __LINE__);
    require(collapsedFac.size() == static_cast<std::size_t>(adj.numEnt[2]), __LINE__);
    std::vector<int> faceMap(collapsedFac.size(), -1);
    int kept = 0;
    // Kept faces are numbered without gaps in their old order: collapsedFac {0,1,0} gives faceMap
    // {0,-1,1}.
    for (std::size_t f = 0; f < collapsedFac.size(); ++f)
        if (collapsedFac[f] == 0)
            faceMap[f] = kept++;
    mesh.updateMergEdgCollFac(nEntMesh, edgLists, faceMap);
    // The record's edges are not renumbered or joined in this method, so a list that merges
    // several edges, or is empty, cannot be replayed.
    for (const auto& list : edgLists)
        if (list.size() != 1)
            throw vnbase::Exception(source, __LINE__, "Internal_geometry_error",
                                    "merging edges not implemented yet in incremental update of rendering mesh");
    require(adj.numEnt[0] == countOf(nEntMesh, 0, __LINE__) && adj.numEnt[1] == countOf(nEntMesh, 1, __LINE__),
            __LINE__);
    // Takes the old face count as its bound, so it must precede the assignment of the new one.
    renumberFaceLists(adj, faceMap, adj.numEnt[2]);
    adj.numEnt[2] = countOf(nEntMesh, 2, __LINE__);
}

}  // namespace vngeom
