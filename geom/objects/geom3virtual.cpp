/*
 * Holds a virtual geometry as a real geometry plus a topology laid over it, and collapses faces by
 * editing that topology. collapseFac works in passes: a pass picks the descriptions that can
 * collapse validly, removes edges, matches and splits the sides of the remaining faces, merges
 * vertices, then merges edges and collapses faces. These steps renumber entities, so G3vcPass
 * composes a map from the pass's input to the present numbering and retakes adjacencies in
 * between. The maps of the passes, and last that of the canonizing, go into the object's history
 * in the order they were applied.
 */
#include "tqgeom/geom3virtual.h"

#include "adjcache.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/concomp.h"
#include "tqutil/exception.h"
#include "virtualoprecord.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

void Geom3Virtual::init()
{
    // A topology that is present and filled is kept. A missing or empty one is built from the real
    // geometry, which therefore has to be set before this call.
    if (!topo)
        topo = std::make_shared<vngeom::VirtualTopo>();
    if (topo->isEmpty())
        topo->initFromReal(*realGeom);
}

void Geom3Virtual::initVirtual(const std::shared_ptr<GeomReal>& real)
{
    realGeom = geom3real_cast(real);
    // Without the reset, init would keep a filled topology that still describes the previous real
    // geometry.
    topo.reset();
    init();
    setType(realGeom->getType());
}

void Geom3Virtual::duplicateTo(Geom3Virtual& target, bool shareReal) const
{
    // Both copies are made before the target is touched, so a failure while copying them leaves it
    // as it was. With shareReal both objects point to the same real geometry, but the topology is
    // copied either way.
    std::shared_ptr<Geom3Real> real = shareReal ? realGeom : geom3real_cast(realGeom->duplicate());
    auto copy = std::make_shared<vngeom::VirtualTopo>(*topo);
    duplicateGeom(target);
    target.realGeom = std::move(real);
    target.topo = std::move(copy);
    target.adjCache = adjcache::read(adjCache);
}

std::shared_ptr<GeomVirtual> Geom3Virtual::saveVirtualState() const
{
    auto saved = std::make_shared<Geom3Virtual>();
    saveGeom(*saved);
    saved->virtFacTopo = virtFacTopo;
    saved->adjCache = adjCache;
    saved->realGeom = realGeom;
    // The real geometry is shared with the saved state, while the topology gets a copy of its own,
    // so that later edits of this object's topology do not reach the saved one. An object without
    // topology is saved with a null one.
    saved->topo = topo ? topo->savedCopy() : nullptr;
    saved->edgePolygons = edgePolygons;
    saved->renderCache = renderCache;
    return saved;
}

void Geom3Virtual::restoreVirtualState(const GeomVirtual& saved)
{
    const Geom3Virtual& state = geom3virtual_cast(saved);
    restoreGeom(state);
    virtFacTopo = state.virtFacTopo;
    adjCache = state.adjCache;
    realGeom = state.realGeom;
    // The topology is taken over by pointer: after the restore this object and the saved state
    // hold the same one.
    topo = state.topo;
    edgePolygons = state.edgePolygons;
    renderCache = state.renderCache;
}

const GeomReal& Geom3Virtual::geomRealConstRef() const { return *realGeom; }

GeomReal& Geom3Virtual::geomRealRef() { return *realGeom; }

std::shared_ptr<GeomReal> Geom3Virtual::geomRealPtr() { return realGeom; }

std::shared_ptr<const GeomReal> Geom3Virtual::geomRealConstPtr() const { return realGeom; }

void Geom3Virtual::setVirtualTopo(const std::shared_ptr<vngeom::VirtualTopo>& topology) { topo = topology; }

void Geom3Virtual::setGeomReal(const std::shared_ptr<GeomReal>& real) { realGeom = geom3real_cast(real); }

void Geom3Virtual::setCadGeometry(const std::shared_ptr<Geom3Real>& real)
{
    // The topology stays as it is and refers to real entities by number. The new geometry must
    // therefore match in the number of vertices, edges, faces and domains, and it may only bring a
    // CAD representation to an object that has none. The leading tests also keep a null pointer
    // from being used in the loop.
    bool accepted = real && real->hasCadRep() && !realGeom->hasCadRep();
    for (int d = 0; accepted && d <= 3; ++d)
        accepted = real->getNumEnt(d) == realGeom->getNumEnt(d);
    if (!accepted)
        throw vnbase::Exception("geom3virtual", __LINE__, "Internal_geometry_error");
    realGeom = real;
}

std::shared_ptr<Geom> Geom3Virtual::convertToTolvex() const
{
    auto converted = std::make_shared<Geom3Virtual>();
    // Sharing avoids copying a real geometry that the next statement replaces by the converted
    // one.
    duplicateTo(*converted, true);
    converted->realGeom = geom3real_cast(realGeom->convertToTolvex());
    converted->setIdentityAssocHistory(false);
    return converted;
}

std::uint64_t Geom3Virtual::getSizeInMemory() const { return realGeom->getSizeInMemory() + 4 * Geom::getSizeInMemory(); }

std::uint64_t Geom3Virtual::calculateCheckSum() const { return calculateCheckSumVirtual(); }

// Face collapse: the passes of collapseFac and the steps of one pass.

namespace {

using G3vcDescriptions = std::vector<std::shared_ptr<vngeom::VirtCollapseFacTopo>>;
using G3vcGroups = vngeom::DomAdj::EdgeLoops;

// The line comes from the caller, so the exception points to the check that failed and not to this
// helper.
[[noreturn]] void g3vcAssertion(int line) { throw vnbase::Exception("geom3virtual", line, "TOLVEX_assertion_failure"); }

void g3vcRequire(bool holds, int line)
{
    if (!holds)
        g3vcAssertion(line);
}

std::size_t g3vcSlot(int i, std::size_t size, int line)
{
    // The sign is tested before the cast, as -1 would otherwise turn into a huge index. The result
    // can be used as an index without a further check.
    g3vcRequire(i >= 0 && static_cast<std::size_t>(i) < size, line);
    return static_cast<std::size_t>(i);
}

std::shared_ptr<vngeom::GeomAssoc> g3vcAfter(const vngeom::GeomAssoc& later, const vngeom::GeomAssoc& earlier)
{
    // The arguments go in as later, then earlier: the result leads from the input of earlier to
    // the output of later. Swapping them would chain numberings that do not belong together.
    auto composed = std::make_shared<vngeom::GeomAssoc>(3);
    composed->composeAssoc(later, earlier);
    return composed;
}

// Per input entity of dimension d, its first output entity without orientation; -1 for none.
std::vector<int> g3vcFirstImages(const vngeom::GeomAssoc& map, int d)
{
    const Sparse& m = map.maps.at(static_cast<std::size_t>(d)).at(static_cast<std::size_t>(d));
    std::vector<int> images(static_cast<std::size_t>(m.getN()), -1);
    std::vector<std::pair<int, int>> entries;
    m.getSignedEntries(entries);
    // An input that was split has several outputs and keeps the first one listed. Decoding drops
    // the orientation and leaves the plain entity number.
    for (const auto& [in, out] : entries)
        if (images[static_cast<std::size_t>(in)] < 0)
            images[static_cast<std::size_t>(in)] = vngeom::GeomAssoc::decode(out);
    return images;
}

// Every entry with an image replaced by it; the others stay.
void g3vcMapList(const std::vector<int>& images, std::vector<int>& list)
{
    // Negative entries and numbers beyond the map also stay. With images {0, -1, 1} the list {2,
    // 1, 5} becomes {1, 1, 5}.
    for (int& entry : list)
        if (entry >= 0 && static_cast<std::size_t>(entry) < images.size() && images[static_cast<std::size_t>(entry)] >= 0)
            entry = images[static_cast<std::size_t>(entry)];
}

// The faces to collapse once each, in the order they are first named.
std::vector<int> g3vcOnceEach(const std::vector<int>& faces)
{
    std::vector<int> once;
    std::set<int> named;
    // insert reports whether the number is new, so {5, 2, 5} gives {5, 2}. The set alone would
    // lose the order.
    for (int f : faces)
        if (named.insert(f).second)
            once.push_back(f);
    return once;
}

// Merged vertices and edges carried to the numbering after a map; entities without image go.
struct G3vcCarried {
    std::set<int> vertices;
    std::set<int> edges;

    void through(const vngeom::GeomAssoc& map)
    {
        // Both sets must be in the numbering that the map starts from. This has to run for every
        // map of the pass after the first merge was recorded, and before entities of the new
        // numbering are added.
        Geom3Virtual::updateEntSet(g3vcFirstImages(map, 0), true, vertices);
        Geom3Virtual::updateEntSet(g3vcFirstImages(map, 1), true, edges);
    }
    void addMerged(const G3vcGroups& groups, std::set<int>& into)
    {
        // The position of a group is the number of the merged entity after the merge, so {{0}, {1,
        // 3}, {2}} adds 1. The set must already be in that numbering.
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].size() >= 2)
                into.insert(static_cast<int>(i));
    }
};

// The position of the cheapest member: the first member with a cost, replaced only by a strictly
// cheaper one. With everyCosted a member without cost is an invariant failure; otherwise it
// never wins, but some member must have a cost.
std::size_t g3vcCheapest(const vngeom::DomAdj::EdgeChain& group, const std::map<int, double>& costs, bool everyCosted)
{
    std::size_t best = group.size();
    double bestCost = 0;
    for (std::size_t k = 0; k < group.size(); ++k) {
        const auto found = costs.find(group[k].first);
        g3vcRequire(found != costs.end() || !everyCosted, __LINE__);
        // best equal to the group size means that no member with a cost was found yet. For members
        // 3, 4, 7, 9 with costs 2 for 4, 2 for 7 and 1.5 for 9, the choice goes from position 1 to
        // position 3; the tie at 7 changes nothing.
        if (found != costs.end() && (best == group.size() || found->second < bestCost)) {
            best = k;
            bestCost = found->second;
        }
    }
    g3vcRequire(best < group.size(), __LINE__);
    return best;
}

// One group per label (0 .. count - 1), members ascending and along.
G3vcGroups g3vcGroupsOfLabels(const std::vector<int>& labels, int count, int firstLabel)
{
    G3vcGroups groups(static_cast<std::size_t>(count));
    // Walking the labels in index order makes the members ascend. Labels {1, 2, 1} with firstLabel
    // 1 and count 2 give {{0, 2}, {1}}; a label outside the range or without a member is an
    // invariant failure.
    for (std::size_t i = 0; i < labels.size(); ++i)
        groups[g3vcSlot(labels[i] - firstLabel, groups.size(), __LINE__)].emplace_back(static_cast<int>(i),
                                                                                      vngeom::DirAlong);
    for (const auto& group : groups)
        g3vcRequire(!group.empty(), __LINE__);
    return groups;
}

// The components of the pairs over n entities as groups.
G3vcGroups g3vcPairGroups(int n, std::vector<std::pair<int, int>> pairs)
{
    // Every index is checked before the component search, which gets the pairs without any further
    // test.
    for (const auto& [a, b] : pairs) {
        g3vcSlot(a, static_cast<std::size_t>(n), __LINE__);
        g3vcSlot(b, static_cast<std::size_t>(n), __LINE__);
    }
    std::vector<int> labels;
    const int count = conComp(labels, n, pairs, true);
    return g3vcGroupsOfLabels(labels, count, 0);
}

// What the active descriptions of a pass merge and remove.
struct G3vcMergeData {
    std::vector<int> from;
    std::vector<int> to;
    std::map<int, double> costs;
    vngeom::VirtCollapseFacTopo::EdgeFaces2 edgeFaces;
};

// The merge groups of the vertex graph: per component (by smallest vertex) the cheapest vertex,
// then the others ascending. removed flags every vertex after the first.
G3vcGroups g3vcVertexGroups(int numVertices, const G3vcMergeData& data, std::vector<int>& removed)
{
    std::vector<int> labels(static_cast<std::size_t>(numVertices), 0);
    for (std::size_t k = 0; k < data.from.size(); ++k) {
        g3vcSlot(data.from[k], labels.size(), __LINE__);
        g3vcSlot(data.to[k], labels.size(), __LINE__);
    }
    concomp(labels, data.from, data.to);
    // The labels count from 1 here, so the largest one is the number of components. The empty case
    // is split off because max_element would return the end iterator, which must not be read.
    const int count = labels.empty() ? 0 : *std::max_element(labels.begin(), labels.end());
    G3vcGroups groups = g3vcGroupsOfLabels(labels, count, 1);
    removed.assign(labels.size(), 0);
    for (auto& group : groups) {
        if (group.size() == 1)
            continue;
        const std::size_t kept = g3vcCheapest(group, data.costs, false);
        // The rotation brings the kept vertex to the front and leaves the order of the others
        // alone: {2, 5, 7, 9} with 7 cheapest becomes {7, 2, 5, 9}. A swap would give {7, 5, 2,
        // 9}.
        std::rotate(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(kept),
                    group.begin() + static_cast<std::ptrdiff_t>(kept) + 1);
        for (std::size_t k = 1; k < group.size(); ++k)
            removed[static_cast<std::size_t>(group[k].first)] = 1;
    }
    return groups;
}

vngeom::VirtCollapseFacTopoEdg& g3vcToEdge(vngeom::VirtCollapseFacTopo& d)
{
    // A null result of the cast means a description of another kind. The vertex list must not be
    // empty because g3vcKey reads its front and back.
    auto* edge = dynamic_cast<vngeom::VirtCollapseFacTopoEdg*>(&d);
    g3vcRequire(edge != nullptr && !edge->sideAVertices.empty(), __LINE__);
    return *edge;
}

// (smaller, larger) end vertex of the edge a to-edge description collapses onto.
std::pair<int, int> g3vcKey(vngeom::VirtCollapseFacTopo& d)
{
    const vngeom::VirtCollapseFacTopoEdg& edge = g3vcToEdge(d);
    const int a = edge.sideAVertices.front(), b = edge.sideAVertices.back();
    // Ordering the ends makes two descriptions agree even when they run along the edge in opposite
    // directions: ends 8, 3 and 3, 8 both give (3, 8).
    return {std::min(a, b), std::max(a, b)};
}

// The faces sharing an edge with face f.
std::set<int> g3vcNeighbourFaces(const vngeom::DomAdj& adj, int f)
{
    const auto& faceEdges = adj.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    const auto& edgeFaces = adj.getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    // The set names a face once even if it shares several edges with f, and its ascending order
    // makes the search in g3vcToEdgeGroups independent of the order of the adjacency lists.
    std::set<int> out;
    for (const auto& edge : faceEdges.at(static_cast<std::size_t>(f)))
        for (const auto& face : edgeFaces.at(static_cast<std::size_t>(edge.first)))
            if (face.first != f)
                out.insert(face.first);
    return out;
}

// The to-edge descriptions grouped by connected faces onto the same edge, the pairs of adjacent
// groups, and per description its group (-1 for none).
struct G3vcToEdgeGroups {
    std::vector<std::vector<int>> members;
    std::vector<int> groupOf;
    std::vector<std::pair<int, int>> pairs;
};

// faceOf: per description its face after the edge collapse, -1 when skipped or gone;
// describedBy: per face its description or -1.
G3vcToEdgeGroups g3vcToEdgeGroups(const G3vcDescriptions& descriptions, const std::vector<int>& faceOf,
                                  const std::vector<int>& describedBy, const vngeom::DomAdj& adj)
{
    G3vcToEdgeGroups out;
    out.groupOf.assign(descriptions.size(), -1);
    // The description that collapses the given face onto an edge, or -1 if the face has none or
    // collapses to a vertex.
    const auto toEdgeAt = [&](int face) {
        const int k = describedBy[static_cast<std::size_t>(face)];
        return k >= 0 && !descriptions[static_cast<std::size_t>(k)]->collapsesToVertex() ? k : -1;
    };
    for (std::size_t start = 0; start < descriptions.size(); ++start) {
        // A description that already has a group was reached from an earlier start; opening
        // another group would list it twice.
        if (faceOf[start] < 0 || descriptions[start]->collapsesToVertex() || out.groupOf[start] >= 0)
            continue;
        const int group = static_cast<int>(out.members.size());
        const std::pair<int, int> key = g3vcKey(*descriptions[start]);
        out.members.push_back({static_cast<int>(start)});
        out.groupOf[start] = group;
        // A breadth-first search from the starting face collects the faces that are connected
        // through faces with the same key. Two areas with equal keys that do not touch become two
        // groups.
        std::deque<int> queue{faceOf[start]};
        while (!queue.empty()) {
            const int face = queue.front();
            queue.pop_front();
            for (int next : g3vcNeighbourFaces(adj, face)) {
                const int k = toEdgeAt(next);
                if (k < 0)
                    continue;
                const int other = out.groupOf[static_cast<std::size_t>(k)];
                if (other >= 0) {
                    // A neighbour with another key and no group yet is passed over. The pair is
                    // recorded later, when that neighbour's own group is built and meets this one.
                    // In a strip A, B, C where A and B share a key, A and B form group 0, then C
                    // opens group 1 and records (1, 0).
                    if (other != group)
                        out.pairs.emplace_back(group, other);
                } else if (g3vcKey(*descriptions[static_cast<std::size_t>(k)]) == key) {
                    // No other group is opened during the search, so the last one is still the
                    // current one. Setting groupOf at once keeps a face from being queued twice.
                    out.members.back().push_back(k);
                    out.groupOf[static_cast<std::size_t>(k)] = group;
                    queue.push_back(next);
                }
            }
        }
    }
    return out;
}

// Group h is blocked when both its end vertices lie inside two different chains of another
// group of its set.
std::vector<char> g3vcBlockedGroups(const std::vector<std::vector<int>>& sets,
                                    const std::vector<std::unique_ptr<vngeom::VirtCollapseFacTopoCC>>& combined)
{
    std::vector<std::map<int, std::size_t>> interior(combined.size());
    for (std::size_t g = 0; g < combined.size(); ++g)
        for (std::size_t c = 0; c < combined[g]->vertexChains.size(); ++c) {
            const std::vector<int>& chain = combined[g]->vertexChains[c];
            // The first and last vertex of a chain are left out. Writing r + 1 < size keeps an
            // empty chain from wrapping around, as size - 1 would.
            for (std::size_t r = 1; r + 1 < chain.size(); ++r)
                interior[g].emplace(chain[r], c);
        }
    std::vector<char> blocked(combined.size(), 0);
    for (const auto& set : sets)
        for (int h : set) {
            const auto [a, b] = combined[static_cast<std::size_t>(h)]->getEndVertices();
            for (int g : set) {
                const auto& inside = interior[static_cast<std::size_t>(g)];
                const auto atA = inside.find(a), atB = inside.find(b);
                // If g has the chains {1, 4, 5, 2} and {1, 6, 2}, a group with end vertices 4 and
                // 6 is blocked, since they lie in different chains. One with ends 4 and 5 is not,
                // since both lie in the first chain.
                if (g != h && atA != inside.end() && atB != inside.end() && atA->second != atB->second) {
                    blocked[static_cast<std::size_t>(h)] = 1;
                    break;
                }
            }
        }
    return blocked;
}

// A vertex merge that joins both ends of an edge: "Failed_to_collapse_face" with the edge's
// input number. An edge closed already is left alone.
void g3vcRefuseClosedEdges(const vngeom::DomAdj& adj, const std::vector<int>& labels, const vngeom::GeomAssoc& map)
{
    const auto& edgeVertices = adj.getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    for (std::size_t e = 0; e < edgeVertices.size(); ++e) {
        const auto& ends = edgeVertices[e];
        // One entry means that the edge starts and ends at the same vertex already.
        if (ends.size() == 1)
            continue;
        g3vcRequire(ends.size() == 2, __LINE__);
        if (labels[g3vcSlot(ends[0].first, labels.size(), __LINE__)] !=
            labels[g3vcSlot(ends[1].first, labels.size(), __LINE__)])
            continue;
        // The edge number belongs to the present numbering, after edges were removed or split. The
        // message needs the number at the start of the pass, so the map is followed backwards; 1
        // is added because messages count from 1.
        const int input = vngeom::GeomAssoc::getInputEntity(map.maps[1][1], static_cast<int>(e));
        g3vcRequire(input >= 0, __LINE__);
        throw vnbase::Exception("geom3virtual", __LINE__, "Failed_to_collapse_face", "Edge", input + 1,
                                "Edge becomes closed.");
    }
}

// (start, end) of an edge from its two vertex entries in its own direction.
std::pair<int, int> g3vcEdgeEnds(const vngeom::DomAdj::AdjList& ends)
{
    g3vcRequire(ends.size() == 2, __LINE__);
    // A -1 on the first entry marks it as the end, so {(4, -1), (7, 1)} gives (7, 4).
    return ends[0].second == -1 ? std::make_pair(ends[1].first, ends[0].first)
                                : std::make_pair(ends[0].first, ends[1].first);
}

// Every group of several edges led by its cheapest member, the others turned to run along it and
// flagged removed.
void g3vcOrderEdgeGroups(const vngeom::DomAdj& adj, const std::map<int, double>& costs, G3vcGroups& groups,
                         std::vector<int>& removed)
{
    const auto& edgeVertices = adj.getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    removed.assign(edgeVertices.size(), 0);
    for (auto& group : groups) {
        if (group.size() < 2)
            continue;
        // The kept edge has to come first because the loop below compares the rest with the front.
        // Every member needs a cost here, unlike in the vertex groups.
        std::swap(group.front(), group[g3vcCheapest(group, costs, true)]);
        const auto kept = g3vcEdgeEnds(edgeVertices.at(static_cast<std::size_t>(group.front().first)));
        for (std::size_t k = 1; k < group.size(); ++k) {
            const auto ends = g3vcEdgeEnds(edgeVertices.at(static_cast<std::size_t>(group[k].first)));
            // Edges can be merged only if they join the same two vertices, so the vertex merge
            // must be done and adj taken after it. With the kept edge running (2, 9), a member
            // running (9, 2) is marked as against it.
            g3vcRequire(ends == kept || ends == std::make_pair(kept.second, kept.first), __LINE__);
            group[k].second = ends == kept ? vngeom::DirAlong : vngeom::DirAgainst;
            removed[static_cast<std::size_t>(group[k].first)] = 1;
        }
    }
}

// The edge costs of all connected sets in one map; an edge in two sets is an invariant failure.
std::map<int, double> g3vcJoinedEdgeCosts(const std::vector<std::map<int, double>>& perSet)
{
    std::map<int, double> joined;
    for (const auto& costs : perSet)
        for (const auto& entry : costs)
            g3vcRequire(joined.insert(entry).second, __LINE__);
    return joined;
}

// The working state of one collapse pass over the object, in the full mesh numbering.
struct G3vcPass {
    // References to objects of the caller, which have to outlive the pass.
    Geom3Virtual& geom;
    G3vcDescriptions& descriptions;
    GeomRealCopyWrapper& real;
    // The adjacencies without and with mesh control; held when taken here.
    const vngeom::DomAdj* phys;
    // phys and mesh first point to the caller's adjacencies and later to the held ones below.
    // Retaking replaces them, so no reference into their lists may be kept across a step that
    // retakes.
    const vngeom::DomAdj* mesh;
    std::shared_ptr<vngeom::DomAdj> physHeld = {};
    std::shared_ptr<vngeom::DomAdj> meshHeld = {};
    // The flags are indexed by the present numbering and are resized when the edge collapse
    // changes it.
    std::vector<int> faceFlags = {};
    std::vector<int> domainFlags = {};
    // Faces left out of the pass, by their number at the start of the pass. The descriptions keep
    // that number too, so the two can be compared at any time.
    std::set<int> skipped = {};
    // Per description its face after the edge collapse, -1 when skipped or gone.
    std::vector<int> faceOf = {};
    // Whether the face of each description is gone after the edge collapse.
    std::vector<char> vanished = {};
    // Entities merged by this pass, kept in the present numbering by sending them through each
    // later map.
    G3vcCarried added = {};
    // From the numbering at the start of the pass to the present one. It is null until
    // collapseEdges sets it, and the later steps compose onto it.
    std::shared_ptr<vngeom::GeomAssoc> map = {};

    vngeom::VirtualTopo& topo() { return *geom.virtualTopo(); }

    void retakeAdjacencies()
    {
        // The switch decides which adjacency getDomAdj returns. The mesh one is taken last so that
        // the object is left in the full mesh numbering, in which the pass works.
        geom.useFullMeshGeometry(false);
        physHeld = geom.getDomAdj();
        phys = physHeld.get();
        retakeMesh();
    }

    void retakeMesh()
    {
        // phys is not renewed here. After the edge collapse it still describes the old state until
        // mergeVertices retakes both.
        geom.useFullMeshGeometry(true);
        meshHeld = geom.getDomAdj();
        mesh = meshHeld.get();
    }

    // The old-to-new edge map of the edge collapse: chain members to their chain, removed
    // edges to none.
    static std::vector<int> chainMap(int numEdges, const G3vcGroups& chains, const std::vector<int>& removedEdges)
    {
        std::vector<int> old2new;
        Geom3Virtual::determineOld2NewEnt(numEdges, chains, old2new);
        // The removed edges are cleared after the chains are numbered, so a removed edge ends as
        // -1 whatever the chain numbering gave it.
        for (std::size_t e = 0; e < removedEdges.size() && e < old2new.size(); ++e)
            if (removedEdges[e] != 0)
                old2new[e] = -1;
        return old2new;
    }

    // Merges the vertex groups and removes the edges, vanished faces and collapsed domains; the
    // descriptions, the face and domain flags follow the new numbering.
    void collapseEdges(const G3vcMergeData& data, const std::vector<int>& removedEdges)
    {
        std::vector<int> counts;
        geom.getNEntMesh(counts);
        std::vector<int> removedVertices;
        // The counts and groups have to be taken before the topology changes, as the map built
        // afterwards needs the old numbering as its input side.
        const G3vcGroups groups = g3vcVertexGroups(counts[0], data, removedVertices);
        // Two versions are needed: the topology gets the groups with the ignored vertices added,
        // while the map and the vertex renumbering use the plain groups.
        G3vcGroups extended = groups;
        const std::shared_ptr<vngeom::DomAdj> realAdj = real.get().geomReal().getDomAdj();
        topo().addIgnoredVerticesToGroups(*phys, *realAdj, removedEdges, extended);
        G3vcGroups chains;
        vngeom::VirtualTopo::getEdgeChains(removedVertices, {}, removedEdges,
                                           mesh->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions),
                                           mesh->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions), chains, false);
        // The domains are derived from the flagged faces while phys, mesh and the flags still
        // share the old numbering. After the topology call they no longer would.
        domainFlags.clear();
        geom.determineCollDomFromFac(faceFlags, *phys, *mesh, domainFlags);
        topo().collapseEdges(extended, chains, removedEdges, faceFlags, domainFlags);
        map = geom.setCollapseEdgAssoc(counts[0], counts[2], counts[3], groups, removedEdges, faceFlags, domainFlags);
        followEdgeCollapse(counts, groups, chains, removedEdges);
    }

    // The faces of the descriptions in the new numbering (faces that vanished gone), the face
    // flags cleared and the domain flags with them (the flagged domains are gone); the to-edge
    // descriptions renumbered.
    void followEdgeCollapse(const std::vector<int>& counts, const G3vcGroups& groups, const G3vcGroups& chains,
                            const std::vector<int>& removedEdges)
    {
        std::vector<int> faceMap;
        Geom3Virtual::determineOld2NewEnt(faceFlags, faceMap);
        faceOf.assign(descriptions.size(), -1);
        vanished.assign(descriptions.size(), 0);
        for (std::size_t k = 0; k < descriptions.size(); ++k) {
            const int f = faceMap[g3vcSlot(descriptions[k]->face, faceMap.size(), __LINE__)];
            // This is set for skipped descriptions as well: a face can vanish with the removed
            // edges even though its own description was left out.
            vanished[k] = f < 0;
            if (f >= 0 && skipped.count(descriptions[k]->face) == 0)
                faceOf[k] = f;
        }
        // The face and domain counts below are those of the full mesh numbering after the
        // collapse, so this call comes before they are read.
        retakeMesh();
        faceFlags.assign(static_cast<std::size_t>(geom.getNumFac()), 0);
        domainFlags.assign(static_cast<std::size_t>(geom.getNumDom()), 0);
        // Without a removed edge the vertices and edges keep their numbers, so nothing has to be
        // renumbered or recorded as merged.
        if (std::find(removedEdges.begin(), removedEdges.end(), 1) == removedEdges.end())
            return;
        added.addMerged(groups, added.vertices);
        std::vector<int> vertexMap;
        Geom3Virtual::determineOld2NewEnt(counts[0], groups, vertexMap);
        const std::vector<int> edgeMap = chainMap(counts[1], chains, removedEdges);
        // Descriptions that collapse to a vertex are left as they are, since the later grouping
        // and matching read the to-edge ones only.
        for (std::size_t k = 0; k < descriptions.size(); ++k)
            if (faceOf[k] >= 0 && !descriptions[k]->collapsesToVertex())
                g3vcToEdge(*descriptions[k]).renumber(vertexMap, edgeMap);
    }

    // The to-edge groups with their combined descriptions and connected sets; the faces of
    // blocked groups lose their flag.
    struct ToEdgeSets {
        G3vcToEdgeGroups groups;
        std::vector<std::unique_ptr<vngeom::VirtCollapseFacTopoCC>> combined;
        std::vector<std::vector<int>> sets;
        std::vector<int> setOf;
        std::vector<char> blocked;
    };

    ToEdgeSets flagCollapsingFaces()
    {
        std::vector<int> describedBy(faceFlags.size(), -1);
        for (std::size_t k = 0; k < descriptions.size(); ++k)
            if (faceOf[k] >= 0) {
                // Faces that collapse to a vertex are flagged here too, although they join no
                // group below.
                faceFlags[static_cast<std::size_t>(faceOf[k])] = 1;
                describedBy[static_cast<std::size_t>(faceOf[k])] = static_cast<int>(k);
            }
        ToEdgeSets out;
        out.groups = g3vcToEdgeGroups(descriptions, faceOf, describedBy, *mesh);
        const int numGroups = static_cast<int>(out.groups.members.size());
        std::vector<int> labels;
        // Groups that touch, directly or through others, form one set. They have to agree on where
        // their sides are split, so matchSides handles a set as a whole.
        const int numSets = conComp(labels, numGroups, out.groups.pairs, true);
        out.setOf = labels;
        out.sets = std::vector<std::vector<int>>(static_cast<std::size_t>(numSets));
        for (int g = 0; g < numGroups; ++g) {
            out.sets[static_cast<std::size_t>(labels[static_cast<std::size_t>(g)])].push_back(g);
            // The combined descriptions are pushed in group order, so combined[g] belongs to
            // groups.members[g]; the later steps rely on this.
            out.combined.push_back(std::make_unique<vngeom::VirtCollapseFacTopoCC>(
                geom, descriptions, out.groups.members[static_cast<std::size_t>(g)]));
        }
        out.blocked = g3vcBlockedGroups(out.sets, out.combined);
        // With the flag cleared, resultBits reports these faces as not collapsed and the face
        // collapse leaves them in place. matchSides skips the same groups.
        for (int g = 0; g < numGroups; ++g)
            if (out.blocked[static_cast<std::size_t>(g)] != 0)
                for (int k : out.groups.members[static_cast<std::size_t>(g)])
                    faceFlags[static_cast<std::size_t>(faceOf[static_cast<std::size_t>(k)])] = 0;
        return out;
    }

    // Bit k: the face of description k is gone or collapses.
    bool resultBits(vnvec::TqBoolVector& collapsed) const
    {
        bool any = false;
        for (std::size_t k = 0; k < descriptions.size(); ++k) {
            const int f = faceOf[k];
            // A skipped face that is still there has faceOf -1 and vanished 0, so its bit stays
            // clear. The test of f also guards the index into the flags.
            const bool gone = vanished[k] != 0 || (f >= 0 && faceFlags[static_cast<std::size_t>(f)] != 0);
            if (gone)
                collapsed.set(static_cast<int>(k));
            any = any || gone;
        }
        return any;
    }

    // The vertex and edge pairs that the matched sides of the groups merge, with their costs.
    struct SideMerges {
        std::vector<std::pair<int, int>> vertexPairs;
        std::vector<std::pair<int, int>> edgePairs;
        std::map<int, double> vertexCosts;
        std::vector<std::map<int, double>> edgeCosts;
    };

    // Settles the stations of every connected set and splits the sides at them; the map so far
    // gains the partition.
    SideMerges matchSides(const ToEdgeSets& sets)
    {
        std::vector<vngeom::EdgePartParams> points(sets.sets.size());
        for (std::size_t s = 0; s < sets.sets.size(); ++s) {
            bool progress = true;
            // The groups of a set share one list of points, so a point added for one group can
            // call for more in another. The rounds go on until a whole round brings no progress.
            while (progress) {
                progress = false;
                // The call stands before "|| progress" on purpose: the other way round, the first
                // progress would short-circuit the calls for the remaining groups of the round.
                for (int g : sets.sets[s])
                    if (sets.blocked[static_cast<std::size_t>(g)] == 0)
                        progress = sets.combined[static_cast<std::size_t>(g)]->processCollapse(geom, points[s]) ||
                                   progress;
            }
        }
        std::vector<int> counts, physCounts;
        geom.getNEntMesh(counts);
        geom.getNEntPhysics(physCounts);
        // One label per physics edge, at first its own number. The splitting keeps the list in
        // step with the edges, so that a label names the old edge a present one came from.
        std::vector<int> labels(static_cast<std::size_t>(physCounts[1]));
        std::iota(labels.begin(), labels.end(), 0);
        SideMerges out;
        out.edgeCosts.resize(sets.sets.size());
        vngeom::EdgePartitions partitions;
        bool partitioned = false;
        for (std::size_t g = 0; g < sets.combined.size(); ++g) {
            if (sets.blocked[g] != 0)
                continue;
            const std::size_t s = static_cast<std::size_t>(sets.setOf[g]);
            // As above, the call has to come first, or the groups after the first split would
            // never be partitioned. Points and edge costs are kept per set, labels and vertex
            // costs for all of them together.
            partitioned = sets.combined[g]->partitionBoundary(points[s], geom, real, partitions, out.vertexPairs,
                                                              out.edgePairs, out.vertexCosts, out.edgeCosts[s],
                                                              labels) ||
                          partitioned;
        }
        // If nothing was split, the numbering is unchanged and the map stays as it is.
        if (partitioned)
            recordPartition(counts, physCounts, labels);
        return out;
    }

    // New vertices and edges lie right behind the physics ones: the mesh-control entities behind
    // them shift.
    void recordPartition(const std::vector<int>& counts, const std::vector<int>& physCounts, std::vector<int>& labels)
    {
        std::vector<int> now;
        geom.getNEntMesh(now);
        // Split points that all fell on vertices there already split edges without adding a
        // vertex: refused (the call puts the object back) rather than recorded wrongly.
        if (now[0] <= counts[0])
            throw vnbase::Exception("geom3virtual", __LINE__, "Failed_to_collapse_face",
                                    "The edges would be split at existing vertices.");
        geom.getNEntPhysics(now);
        // The splitting must have left exactly one label per present physics edge, or the map
        // built from the labels would be shifted.
        g3vcRequire(static_cast<int>(labels.size()) == now[1], __LINE__);
        // The mesh-control edges follow with their old numbers. With 10 physics edges of 12 before
        // and 12 physics edges after the split, the labels 10 and 11 are added for the present
        // edges 12 and 13.
        for (int e = physCounts[1]; e < counts[1]; ++e)
            labels.push_back(e);
        const std::shared_ptr<vngeom::GeomAssoc> partition =
            geom.setPartitionEdgAssoc(physCounts[0], counts[0], counts[1], labels);
        // The edge collapse has already recorded merged vertices, and their numbers may have moved
        // with the split.
        added.through(*partition);
        map = g3vcAfter(*partition, *map);
    }

    // Merges the paired vertices, the cheapest of each group kept.
    void mergeVertices(const SideMerges& merges)
    {
        // Even without a merge the adjacencies are out of date, because the edge collapse and the
        // partition changed the topology. The next step reads both.
        if (merges.vertexPairs.empty()) {
            retakeAdjacencies();
            return;
        }
        const int numVertices = geom.getNumVtx();
        G3vcGroups groups = g3vcPairGroups(numVertices, merges.vertexPairs);
        std::vector<int> labels(static_cast<std::size_t>(numVertices));
        for (std::size_t i = 0; i < groups.size(); ++i)
            for (const auto& member : groups[i])
                labels[static_cast<std::size_t>(member.first)] = static_cast<int>(i);
        // This has to run before the merge: the labels use the vertex numbers of the unmerged
        // object, and so must the edge ends they are compared with.
        g3vcRefuseClosedEdges(*geom.getDomAdj(), labels, *map);
        // The member to be kept goes to the front. Every vertex in a group of several needs a
        // cost, and a missing one is an invariant failure.
        for (auto& group : groups)
            if (group.size() >= 2)
                std::swap(group.front(), group[g3vcCheapest(group, merges.vertexCosts, true)]);
        topo().mergeVertices(groups);
        retakeAdjacencies();
        const std::shared_ptr<vngeom::GeomAssoc> merge = geom.setMergeVtxAssoc(numVertices, groups);
        // The vertices recorded earlier are renumbered first, then the groups of this merge are
        // added by their new numbers. In the other order the new ones would be mapped twice.
        added.through(*merge);
        added.addMerged(groups, added.vertices);
        map = g3vcAfter(*merge, *map);
    }

    // Merges the paired edges onto their cheapest member and collapses the flagged faces into
    // their composite faces.
    void mergeEdgesCollapseFaces(const SideMerges& merges)
    {
        // These counts describe the input side of the map built at the end, so they are read
        // before anything is merged.
        const int numVertices = geom.getNumVtx(), numEdges = geom.getNumEdg(), numFaces = geom.getNumFac(),
                  numDomains = geom.getNumDom();
        G3vcGroups edgeGroups = g3vcPairGroups(numEdges, merges.edgePairs);
        std::vector<int> removedEdges;
        // mesh was retaken after the vertex merge, so edges to be merged now have the same end
        // vertices, as the ordering requires.
        g3vcOrderEdgeGroups(*mesh, g3vcJoinedEdgeCosts(merges.edgeCosts), edgeGroups, removedEdges);
        // Kept for comparison, since updating the edges may add vertices to the real geometry.
        const int realVertices = real.get().geomReal().getNumVtx();
        for (const auto& group : edgeGroups)
            if (group.size() >= 2)
                vngeom::VirtCollapseFacTopo::updateEdgeTopology(group, real, topo());
        // Once the wrapper holds a copy of the real geometry, the object has to switch to it, or
        // its topology and its real geometry would drift apart.
        if (real.getCopy())
            geom.setGeomReal(real.getCopy());
        if (real.get().geomReal().getNumVtx() > realVertices)
            retakeAdjacencies();
        G3vcGroups compositeFaces;
        // The composite faces and the domain flags are worked out from the adjacencies before
        // collapseFaces, while edges, faces and flags still have matching numbers.
        geom.determineCompositeFac(removedEdges, faceFlags, mesh->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions),
                                   mesh->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions), compositeFaces);
        geom.determineCollDomFromFac(faceFlags, *phys, *mesh, domainFlags);
        topo().collapseFaces(edgeGroups, compositeFaces, faceFlags, domainFlags);
        const std::shared_ptr<vngeom::GeomAssoc> collapse = geom.setCollapseFacAssoc(
            numVertices, numEdges, numFaces, numDomains, edgeGroups, compositeFaces, domainFlags);
        added.through(*collapse);
        // The composition is the same as for the vertices: first the old entries go through the
        // map, then the merged edges are added by their new numbers.
        added.addMerged(edgeGroups, added.edges);
        map = g3vcAfter(*collapse, *map);
    }

    // Leaves out the descriptions at faulty edges until the rest collapses validly, the vanishing
    // faces flagged; false when the check failed without force.
    bool validate(bool force, G3vcMergeData& data, std::vector<int>& removedEdges)
    {
        // A face left out changes which edges go, which can make other edges faulty. The merges
        // are therefore collected and checked anew until a round finds no faulty edge.
        for (;;) {
            data = G3vcMergeData{};
            for (const auto& d : descriptions)
                if (skipped.count(d->face) == 0)
                    d->collectMerges(data.from, data.to, data.costs, data.edgeFaces);
            // Everything the previous round marked has to be cleared, or edges and faces of
            // descriptions skipped since then would still be removed.
            std::fill(removedEdges.begin(), removedEdges.end(), 0);
            for (const auto& entry : data.edgeFaces)
                removedEdges[g3vcSlot(entry.first, removedEdges.size(), __LINE__)] = 1;
            std::fill(faceFlags.begin(), faceFlags.end(), 0);
            std::set<int> faulty;
            try {
                topo().checkCollapseResult(removedEdges, *phys, *mesh, force, faceFlags, faulty);
            } catch (const vnbase::Exception&) {
                // With force the failure goes on to the caller. Without it the pass is given up,
                // which is possible without any undoing because the topology has not been changed
                // yet.
                if (force)
                    throw;
                return false;
            }
            if (faulty.empty())
                return true;
            // All faces that wanted to remove a faulty edge are left out: if edge 6 is faulty and
            // stands for faces 2 and 3, both are skipped. A faulty edge that no description
            // removes is an invariant failure.
            for (int e : faulty) {
                const auto found = data.edgeFaces.find(e);
                g3vcRequire(found != data.edgeFaces.end(), __LINE__);
                skipped.insert(found->second.begin(), found->second.end());
            }
        }
    }

    bool anyActive() const
    {
        return std::any_of(descriptions.begin(), descriptions.end(),
                           [this](const auto& d) { return skipped.count(d->face) == 0; });
    }

    // The carried sets in the numbering after the pass, with the entities it merged.
    void carry(std::set<int>& vertexSet, std::set<int>& edgeSet) const
    {
        // The caller's sets are in the numbering from before the pass and go through the whole
        // map. The entities in added already have their final numbers, so they are inserted
        // afterwards.
        Geom3Virtual::updateEntSet(g3vcFirstImages(*map, 0), true, vertexSet);
        Geom3Virtual::updateEntSet(g3vcFirstImages(*map, 1), true, edgeSet);
        vertexSet.insert(added.vertices.begin(), added.vertices.end());
        edgeSet.insert(added.edges.begin(), added.edges.end());
    }
};

}  // namespace

bool Geom3Virtual::collapseFacImpl(std::vector<std::shared_ptr<vngeom::VirtCollapseFacTopo>>& descriptions,
                                   bool force, GeomRealCopyWrapper& realGeometry, const vngeom::DomAdj& adjPhysics,
                                   const vngeom::DomAdj& adjMesh, std::set<int>& vertexSet, std::set<int>& edgeSet,
                                   vnvec::TqBoolVector& collapsed, std::shared_ptr<vngeom::GeomAssoc>& assoc)
{
    std::vector<int> counts;
    getNEntMesh(counts);
    // The bits and the identity map are set before any return, so the caller can read both even
    // when nothing was changed.
    collapsed = vnvec::TqBoolVector(static_cast<int>(descriptions.size()));
    assoc = vngeom::GeomAssoc::createIdentity(counts, false);
    G3vcPass pass{*this, descriptions, realGeometry, &adjPhysics, &adjMesh};
    pass.faceFlags.assign(static_cast<std::size_t>(counts[2]), 0);
    std::vector<int> removedEdges(static_cast<std::size_t>(counts[1]), 0);
    G3vcMergeData data;
    // Up to here only checks have run, so false means that the object is untouched.
    if (!pass.validate(force, data, removedEdges) || !pass.anyActive())
        return false;
    // This also runs when no edge is removed, because it sets the map and the faces of the
    // descriptions that the following steps need.
    pass.collapseEdges(data, removedEdges);
    const bool edgesRemoved = std::find(removedEdges.begin(), removedEdges.end(), 1) != removedEdges.end();
    G3vcPass::ToEdgeSets sets = pass.flagCollapsingFaces();
    // The bits are taken after the blocked groups lost their flags. They may be set for vanished
    // faces alone, and the later steps then run with few or no merges.
    if (pass.resultBits(collapsed)) {
        const G3vcPass::SideMerges merges = pass.matchSides(sets);
        // Their results are held in merges, and the steps below change the numbering they were
        // built in.
        sets.combined.clear();
        pass.mergeVertices(merges);
        pass.mergeEdgesCollapseFaces(merges);
    } else if (!edgesRemoved) {
        // No face goes and no edge went, so the map is not worth recording. If edges were removed,
        // the pass counts as a change although no face collapsed.
        return false;
    }
    pass.carry(vertexSet, edgeSet);
    *assoc = *pass.map;
    return true;
}

void Geom3Virtual::collapseFac(const std::vector<int>& keepEdges, const std::vector<int>& removeEdges,
                               const std::vector<int>& faces, bool force, double& tolerance,
                               std::vector<int>& mergedVertices, std::vector<int>& mergedEdges,
                               std::vector<int>& collapsedFaces)
{
    // One wrapper serves all passes, so a copy of the real geometry made in one pass is used by
    // the next, and the canonizing at the end can tell that there is one.
    GeomRealCopyWrapper holder(*realGeom);
    std::set<int> vertexSet, edgeSet;
    std::vector<int> pending = g3vcOnceEach(faces);
    // Decided once from the input, as pending can run empty. With a list of faces the passes may
    // repeat; with the edge selection exactly one pass runs.
    const bool listMode = !faces.empty();
    do {
        // As in the pass, the mesh adjacency is taken last so that the object stays in the full
        // mesh numbering. Both are taken anew in each round because the previous one may have
        // changed the topology.
        useFullMeshGeometry(false);
        const std::shared_ptr<vngeom::DomAdj> adjPhysics = getDomAdj();
        useFullMeshGeometry(true);
        const std::shared_ptr<vngeom::DomAdj> adjMesh = getDomAdj();
        G3vcDescriptions descriptions;
        std::vector<int> setAside;
        if (listMode)
            vngeom::VirtCollapseFacTopo::createForFaces(pending, force, *this, *topo, *adjPhysics, *adjMesh, tolerance,
                                                        descriptions, setAside);
        else
            vngeom::VirtCollapseFacTopo::checkSelection(keepEdges, removeEdges, *this, *topo, *adjPhysics, *adjMesh,
                                                        descriptions);
        // Nothing is left that could collapse, so the faces still set aside are dropped as well.
        if (descriptions.empty())
            break;
        vnvec::TqBoolVector bits;
        std::shared_ptr<vngeom::GeomAssoc> passMap;
        const bool changed =
            collapseFacImpl(descriptions, force, holder, *adjPhysics, *adjMesh, vertexSet, edgeSet, bits, passMap);
        for (std::size_t k = 0; k < descriptions.size(); ++k)
            if (bits.test(static_cast<int>(k)))
                collapsedFaces.push_back(descriptions[k]->face);
        // An unchanged pass returns an identity map, which needs neither a history entry nor a
        // renumbering.
        if (changed) {
            virtualoprecord::storeComposedHistory(*this, passMap);
            // The next pass builds its descriptions from the changed object, so the faces set
            // aside have to follow its new face numbers.
            g3vcMapList(g3vcFirstImages(*passMap, 2), setAside);
        }
        pending = std::move(setAside);
    } while (listMode && !pending.empty());
    // The sets are in the numbering after the last pass, as each changing pass carried them along.
    mergedVertices.assign(vertexSet.begin(), vertexSet.end());
    mergedEdges.assign(edgeSet.begin(), edgeSet.end());
    // Canonizing renumbers the entities once more, so the merged vertices and edges are sent
    // through its map as well.
    const std::shared_ptr<vngeom::GeomAssoc> canonizing = canonizeVirtual(holder.getCopy() != nullptr);
    g3vcMapList(g3vcFirstImages(*canonizing, 0), mergedVertices);
    g3vcMapList(g3vcFirstImages(*canonizing, 1), mergedEdges);
    // The renumbering can break the ascending order that the lists had from the sets.
    std::sort(mergedVertices.begin(), mergedVertices.end());
    std::sort(mergedEdges.begin(), mergedEdges.end());
    // The history gets this map last, after those of the passes, because it starts from the
    // numbering they ended with.
    virtualoprecord::storeComposedHistory(*this, canonizing);
}
