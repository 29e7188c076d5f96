/*
 * Cuts narrow regions out of faces and collapses them, pass after pass, on the faces that remain.
 * An attempt splits edges, partitions faces, collapses the cut-out faces and then flagged edges,
 * all on the object itself. If it records failures it returns null, and the caller restores the
 * object from a backup and retries with a smaller batch built from copies taken beforehand. The
 * maps from input to output entities are composed along the way and end up in the new association
 * history.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqutil/coordhashmap.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/exception.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/narrowfaceregion.h"
#include "tqutil/prop.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqutil/runinfo.h"
#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqgeom/virtcollapsefactopo.h"
#include "tqgeom/virtualtopo.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// The cut-out and collapse of narrow face regions, in one attempt and in passes.
namespace {

using G3vncSets = std::vector<std::shared_ptr<vngeom::NarrowFaceRegions>>;
using G3vncFailures = vngeom::NarrowFaceRegions::FailureRecord;
using G3vncPieces = std::vector<vngeom::NarrowBnd::Edges>;

constexpr const char* g3vncSource = "geom3virtual";
constexpr const char* g3vncFailedKey = "Failed_to_determine_narrow_face_region";
constexpr const char* g3vncCollapseDetail = "Face collapse failed.";
constexpr const char* g3vncMeshControlDetail =
    "Adjacent to mesh control entities. Move the operation above the operations defining mesh control entities.";

// The caller passes its own line, so the error points at the broken condition and not at this
// helper.
void g3vncRequire(bool condition, int line)
{
    if (!condition) throw vnbase::Exception(g3vncSource, line, "TOLVEX_assertion_failure");
}

// A new map: later after earlier.
std::shared_ptr<vngeom::GeomAssoc> g3vncAfter(const vngeom::GeomAssoc& later, const vngeom::GeomAssoc& earlier)
{
    auto composed = std::make_shared<vngeom::GeomAssoc>(3);
    composed->composeAssoc(later, earlier);
    return composed;
}

// The (input, signed output label) entries of the map's block d to d.
std::vector<std::pair<int, int>> g3vncEntries(const vngeom::GeomAssoc& map, int d)
{
    g3vncRequire(static_cast<std::size_t>(d) < map.maps.size() && static_cast<std::size_t>(d) < map.maps[d].size(),
                 __LINE__);
    std::vector<std::pair<int, int>> out;
    map.maps[d][d].getSignedEntries(out);
    return out;
}

// The split positions of every listed edge, ascending, those closer than the edge's value map
// tolerates dropped, as fractions of the edge length; the value maps by edge.
struct G3vncSplits {
    // Entry k of edges and entry k of positions belong together, whereas valueMaps is indexed by
    // the edge number and keeps an untouched entry for an edge without splits.
    std::vector<int> edges;
    std::vector<std::vector<double>> positions;
    vngeom::NarrowFaceRegion::SplitPoints valueMaps;
};

G3vncSplits g3vncSplits(const Geom3Virtual& geom, const std::vector<std::vector<double>>& params)
{
    const double tenResTol = 10 * geom.getResTol();
    G3vncSplits splits;
    splits.valueMaps.resize(params.size());
    for (std::size_t e = 0; e < params.size(); ++e) {
        if (params[e].empty()) continue;
        std::vector<double> sorted = params[e];
        std::sort(sorted.begin(), sorted.end());
        const double length = geom.getEdgePolygon(static_cast<int>(e), false)->getArcLength();
        auto map = std::make_shared<CoordHashMap>(1, length, static_cast<unsigned int>(sorted.size()), false,
                                                  tenResTol, 0.2);
        std::vector<double> kept;
        // The map stores each position with its index in kept, so both must grow together. With
        // positions 3, 1, 1 on an edge of length 4, the second 1 is rejected, kept becomes {1, 3}
        // and the map gives 1 the index 0 and 3 the index 1.
        for (double p : sorted)
            if (map->insert(&p, static_cast<int>(kept.size()), true).second) kept.push_back(p);
        // Done after the map is filled: the map works in arc length, the split in fractions. The
        // kept {1, 3} on length 4 become {0.25, 0.75}.
        for (double& p : kept)
            p /= length;
        splits.edges.push_back(static_cast<int>(e));
        splits.positions.push_back(std::move(kept));
        splits.valueMaps[e] = std::move(map);
    }
    return splits;
}

// The faces to partition, one per set with vertex pairs, and their cut segments.
struct G3vncCuts {
    // Parallel lists: entry k of tools cuts entry k of faces.
    std::vector<int> faces;
    std::vector<std::vector<std::shared_ptr<Geom>>> tools;
};

G3vncCuts g3vncCuts(const Geom3Virtual& geom, const G3vncSets& sets)
{
    Array<double, 2> coords;
    geom.getVtxCoord(coords);
    G3vncCuts cuts;
    for (const auto& set : sets) {
        const vngeom::NarrowBnd::VertexPairs pairs = set->collectVertexPairs();
        // A set without vertex pairs needs no cut and is left out, so the face list can be shorter
        // than the list of sets.
        if (pairs.empty()) continue;
        cuts.faces.push_back(set->face);
        cuts.tools.push_back(geom.createPartitioningObjectsFromVtxPairs(set->face, coords, pairs));
    }
    return cuts;
}

void g3vncFailFaces(const std::vector<int>& faces, G3vncFailures& failed)
{
    // An empty position list is the mark for a face that failed as a whole, as g3vncReducedBatch
    // reads it. A face that already has an entry keeps it.
    for (int f : faces)
        failed.emplace(f, vnvec::SmallSet<int, 4>());
}

// What the partition map tells: per old edge its new edges, per old face its new faces, and the
// new edges that are images of old ones.
struct G3vncPartitionImages {
    G3vncPieces edgePieces;
    std::vector<std::set<int>> faceImages;
    std::vector<bool> oldEdgeImage;
};

G3vncPartitionImages g3vncPartitionImages(const vngeom::GeomAssoc& map, int edgesBefore, int facesBefore,
                                          int edgesAfter)
{
    G3vncPartitionImages images;
    images.edgePieces.resize(static_cast<std::size_t>(edgesBefore));
    images.faceImages.resize(static_cast<std::size_t>(facesBefore));
    images.oldEdgeImage.assign(static_cast<std::size_t>(edgesAfter), false);
    for (const auto& [in, label] : g3vncEntries(map, 1)) {
        // The sign of an edge label carries the direction and decode gives the edge number, so a
        // negative label becomes a piece that runs against the old edge.
        const int e = vngeom::GeomAssoc::decode(label);
        g3vncRequire(in >= 0 && in < edgesBefore && e < edgesAfter, __LINE__);
        images.edgePieces[static_cast<std::size_t>(in)].emplace_back(e, label < 0 ? vngeom::DirAgainst
                                                                                   : vngeom::DirAlong);
        // An edge whose flag stays false has no old edge behind it, which is how g3vncCutEdges
        // recognizes the cut lines.
        images.oldEdgeImage[static_cast<std::size_t>(e)] = true;
    }
    for (const auto& [in, label] : g3vncEntries(map, 2)) {
        // Faces carry no direction here: a negative label is refused instead of being decoded.
        g3vncRequire(label >= 0 && in >= 0 && in < facesBefore, __LINE__);
        images.faceImages[static_cast<std::size_t>(in)].insert(label);
    }
    return images;
}

// The edges of the faces that are no image of an old edge.
std::set<int> g3vncCutEdges(const std::set<int>& faces, const vngeom::DomAdj::AdjLists& faceEdges,
                            const std::vector<bool>& oldEdgeImage)
{
    std::set<int> cut;
    for (int f : faces) {
        g3vncRequire(f >= 0 && static_cast<std::size_t>(f) < faceEdges.size(), __LINE__);
        // An edge number outside the table is passed over; a negative one turns into a huge size_t
        // and fails the same size test, so the lookup behind it stays in range.
        for (const auto& entry : faceEdges[static_cast<std::size_t>(f)])
            if (static_cast<std::size_t>(entry.first) < oldEdgeImage.size() &&
                !oldEdgeImage[static_cast<std::size_t>(entry.first)])
                cut.insert(entry.first);
    }
    return cut;
}

// The object's adjacencies without and with mesh control, the full mesh geometry left on.
struct G3vncAdjacencies {
    std::shared_ptr<vngeom::DomAdj> physics;
    std::shared_ptr<vngeom::DomAdj> full;
};

// The switch decides what getDomAdj delivers, so each adjacency has to be fetched right after its
// own setting.
G3vncAdjacencies g3vncAdjacencies(Geom3Virtual& geom)
{
    G3vncAdjacencies adj;
    geom.useFullMeshGeometry(false);
    adj.physics = geom.getDomAdj();
    geom.useFullMeshGeometry(true);
    adj.full = geom.getDomAdj();
    return adj;
}

// The collapse descriptions of every region with the (set face, position) owning each
// collapsed face, and the faces of the cut that no region collapses.
struct G3vncCollapses {
    std::vector<std::shared_ptr<vngeom::VirtCollapseFacTopo>> descriptions;
    // Keyed by the collapsed face, so that a collapse that fails later can be charged to the
    // region that asked for it.
    std::map<int, std::pair<int, int>> owners;
    std::vector<int> leftovers;
};

// The images come by value because collapsed faces are struck out of them on the way. A later
// region of the same set therefore sees only the faces that earlier ones have left.
G3vncCollapses g3vncCollapses(Geom3Virtual& geom, const G3vncSets& sets, const G3vncAdjacencies& adj,
                              std::vector<std::set<int>> images, G3vncFailures& failed)
{
    G3vncCollapses c;
    for (const auto& set : sets) {
        g3vncRequire(set->face >= 0 && static_cast<std::size_t>(set->face) < images.size(), __LINE__);
        std::set<int>& remaining = images[static_cast<std::size_t>(set->face)];
        for (std::size_t i = 0; i < set->regions.size(); ++i) {
            const int position = static_cast<int>(i);
            bool ok = true;
            std::shared_ptr<vngeom::VirtCollapseFacTopo> d =
                set->collapseRegion(position, geom, *adj.physics, *adj.full, images, ok);
            // There are three outcomes: a failure, which must come without a description; success
            // without one, where nothing is to be collapsed; and a description to keep. A failure
            // does not end the loop, so one attempt gathers the failed regions of all sets.
            if (!ok) {
                g3vncRequire(d == nullptr, __LINE__);
                failed[set->face].push_back(position);
            } else if (d) {
                c.owners[d->face] = {set->face, position};
                remaining.erase(d->face);
                c.descriptions.push_back(std::move(d));
            }
        }
        // If face 3 was cut into {3, 8, 9} and its regions collapse 8, then 3 and 9 are left over.
        // These numbers are those of the cut object, before any collapse.
        c.leftovers.insert(c.leftovers.end(), remaining.begin(), remaining.end());
    }
    return c;
}

// The edge pieces of map from adjacency before to the object's adjacency now; a failure is the
// failed face collapse.
G3vncPieces g3vncCollapsePieces(Geom3Virtual& geom, const vngeom::GeomAssoc& map, const vngeom::DomAdj& before)
{
    try {
        return map.getEdgInToOutPartMerg(before, *geom.getDomAdj());
    } catch (const vnbase::Exception&) {
        throw vnbase::Exception(g3vncSource, __LINE__, g3vncFailedKey, g3vncCollapseDetail);
    }
}


// The regions of all sets.
int g3vncRegionCount(const G3vncSets& sets)
{
    std::size_t n = 0;
    for (const auto& set : sets)
        n += set->regions.size();
    return static_cast<int>(n);
}

// Deep copies of the sets, regions shared between them copied once.
G3vncSets g3vncCopies(const G3vncSets& sets)
{
    // All sets are cleared before the first copy is made. Clearing inside the copying loop would
    // forget the copy of a region that a later set shares, and the two copies would no longer
    // share it.
    for (const auto& set : sets)
        set->clearCopy();
    G3vncSets copies;
    copies.reserve(sets.size());
    for (const auto& set : sets)
        copies.push_back(std::static_pointer_cast<vngeom::NarrowFaceRegions>(set->getCopy()));
    return copies;
}

[[noreturn]] void g3vncRefuseFace(int face, int line)
{
    throw vnbase::Exception(g3vncSource, line, g3vncFailedKey, "Face", face + 1);
}

// The batch for the next attempt: the copies without their failed regions, sets left without
// regions or failed as a whole dropped; refuseDropped refuses a dropped set's face instead.
G3vncSets g3vncReducedBatch(const G3vncSets& copies, const G3vncFailures& failed, bool refuseDropped)
{
    G3vncSets batch;
    for (const auto& copy : copies) {
        const auto it = failed.find(copy->face);
        if (it != failed.end()) {
            // The recorded positions refer to the full list, so regions are only cleared here and
            // the empty ones removed after the loop. With regions A, B, C and failures 0 and 2,
            // removing A at once would shift C to position 1 and leave 2 pointing past the end.
            for (int i = 0; i < it->second.size(); ++i)
                copy->clearRegion(it->second[i]);
            copy->removeEmptyRegions();
            if (it->second.empty() || copy->regions.empty()) {
                if (refuseDropped) g3vncRefuseFace(copy->face, __LINE__);
                continue;
            }
        }
        batch.push_back(copy);
    }
    return batch;
}

}  // namespace

// Returns the map from the entities at entry to those at the end, or null when failed has entries.
// After a null or an exception the object and the sets may be half changed, so the caller must
// restore both before going on. The work list is filled only at the very end, once no failure can
// be recorded any more, so a null return adds nothing to it.
std::shared_ptr<vngeom::GeomAssoc> Geom3Virtual::cutOutAndCollapseNarrowFaceRegions(
    const std::vector<int>& entityCounts, const vngeom::DomAdj& adjacency, G3vncSets& regionSets,
    GeomRealCopyWrapper& realGeometry, bool force, G3vncFailures& failed, std::vector<int>& work)
{
    g3vncRequire(entityCounts.size() >= 3 && entityCounts[1] >= 0 && entityCounts[2] >= 0, __LINE__);
    // Edge split points and the edge split.
    std::vector<std::vector<double>> params(static_cast<std::size_t>(entityCounts[1]));
    bool anySplit = false;
    // The call stands before anySplit in the expression on purpose: the other way round, the first
    // true would short-circuit and later sets would not add their parameters.
    for (const auto& set : regionSets)
        anySplit = set->collectEdgeSplitParameters(params) || anySplit;
    // The identity lets an attempt without edge splits go through the same compositions as one
    // with them.
    std::shared_ptr<vngeom::GeomAssoc> running = vngeom::GeomAssoc::createIdentity(entityCounts, false);
    std::shared_ptr<vngeom::DomAdj> current;
    if (anySplit) {
        const G3vncSplits splits = g3vncSplits(*this, params);
        running = partitionEdgesFromParam(splits.edges, splits.positions, false, realGeometry);
        current = getDomAdj();
        // The pieces lead from the adjacency at entry to the one after the split; the sets still
        // carry the old edge numbers and take the new ones from here.
        const G3vncPieces pieces = running->getEdgInToOutPartMerg(adjacency, *current);
        for (const auto& set : regionSets)
            set->updateAfterSplit(*this, pieces, splits.valueMaps);
    } else {
        current = getDomAdj();
    }

    // Cut lines and the face partition.
    const G3vncCuts cuts = g3vncCuts(*this, regionSets);
    std::vector<std::set<int>> images(static_cast<std::size_t>(entityCounts[2]));
    std::shared_ptr<vngeom::GeomAssoc> partitionMap;
    // Without cuts each face is its own single image, so three faces give {0}, {1}, {2} and the
    // collapse step needs no special case.
    if (cuts.faces.empty()) {
        partitionMap = running;
        for (std::size_t f = 0; f < images.size(); ++f)
            images[f].insert(static_cast<int>(f));
    } else {
        vnbase::Prop input, output;
        input.setInt("toolsassoc", 0);
        input.setInt("checkignore", 1);
        if (hasCadRep()) input.setString("geomrep", "cadps");
        vnutil::RunInfo run;
        std::vector<int> failedFaces;
        // Taken after the split and before the object is replaced, because the partition's own map
        // starts from these edges, which can outnumber entityCounts[1].
        const int edgesBefore = getNumEdg();
        // This works only while the object is owned by a shared pointer.
        std::shared_ptr<Geom> self = shared_from_this();
        std::shared_ptr<Geom> result;
        try {
            result = Geom::partitionEntities(self, 2, cuts.faces, cuts.tools, !force, failedFaces, input, output, run);
        } catch (vnbase::Exception& e) {
            // With force the error goes on to the caller with this step's message added. Without
            // it, the exception does not tell which face was to blame, so all cut faces are
            // recorded.
            if (force) {
                e.add(g3vncSource, __LINE__, g3vncFailedKey);
                throw;
            }
            g3vncFailFaces(cuts.faces, failed);
        }
        // One failed face marks all cut faces as failed as a whole, so the next batch keeps just
        // the sets that needed no cut.
        if (!failedFaces.empty()) g3vncFailFaces(cuts.faces, failed);
        if (!failed.empty()) return nullptr;

        const std::shared_ptr<Geom3Virtual> partitioned = geom3virtual_cast(result);
        partitioned->useFullMeshGeometry(true);
        *this = *partitioned;
        // The assignment has just brought in the real geometry of the partition result, and the
        // wrapper has to follow before the collapse uses it.
        realGeometry.setCopy(realGeom);
        const std::shared_ptr<vngeom::GeomAssoc> parentMap = getAssocHistory()->getParentMap(0);
        // Two maps are in play: partitionMap leads from the entities at entry, while the images
        // below use parentMap alone, because the sets already carry the edge numbers from after
        // the split.
        partitionMap = g3vncAfter(*parentMap, *running);
        const std::shared_ptr<vngeom::DomAdj> cutAdj = getDomAdj();
        G3vncPartitionImages cut = g3vncPartitionImages(*parentMap, edgesBefore, entityCounts[2], getNumEdg());
        const vngeom::DomAdj::AdjLists& faceEdges = cutAdj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
        for (const auto& set : regionSets) {
            g3vncRequire(set->face >= 0 && set->face < entityCounts[2], __LINE__);
            const std::set<int> cutEdges =
                g3vncCutEdges(cut.faceImages[static_cast<std::size_t>(set->face)], faceEdges, cut.oldEdgeImage);
            // A failure in one set does not stop the others; the test after the loop sees them all
            // together.
            set->afterCut(*this, cut.edgePieces, cutEdges, failed);
        }
        if (!failed.empty()) return nullptr;
        images = std::move(cut.faceImages);
    }

    // Face collapse.
    const G3vncAdjacencies adj = g3vncAdjacencies(*this);
    G3vncCollapses collapses = g3vncCollapses(*this, regionSets, adj, images, failed);
    if (!failed.empty()) return nullptr;
    std::set<int> mergedVertices, mergedEdges;
    vnvec::TqBoolVector collapsed;
    std::shared_ptr<vngeom::GeomAssoc> collapseMap;
    bool changed = false;
    try {
        changed = collapseFacImpl(collapses.descriptions, false, realGeometry, *adj.physics, *adj.full,
                                  mergedVertices, mergedEdges, collapsed, collapseMap);
    } catch (const vnbase::Exception&) {
        throw vnbase::Exception(g3vncSource, __LINE__, g3vncFailedKey, g3vncCollapseDetail);
    }
    g3vncRequire(static_cast<std::size_t>(collapsed.size()) == collapses.descriptions.size(), __LINE__);
    // A description that was not collapsed is charged to its region. If the second of three fails
    // and its face belongs to {4, 1}, position 1 is recorded for face 4 and the next batch drops
    // only that region.
    for (std::size_t k = 0; k < collapses.descriptions.size(); ++k) {
        if (collapsed.test(static_cast<int>(k))) continue;
        const auto owner = collapses.owners.find(collapses.descriptions[k]->face);
        g3vncRequire(owner != collapses.owners.end(), __LINE__);
        failed[owner->second.first].push_back(owner->second.second);
    }
    if (!failed.empty()) return nullptr;
    std::shared_ptr<vngeom::GeomAssoc> attemptMap = partitionMap;
    if (changed) {
        attemptMap = g3vncAfter(*collapseMap, *partitionMap);
        const G3vncPieces pieces = g3vncCollapsePieces(*this, *collapseMap, *adj.full);
        // No value maps this time: the collapse renumbers edges but splits none at given
        // parameters.
        for (const auto& set : regionSets)
            set->updateAfterSplit(*this, pieces, {});
    }

    // Edge collapse and the leftover faces.
    std::vector<int> edgeFlags(static_cast<std::size_t>(topo->getNumPhysicsEnt(1)), 0);
    for (const auto& set : regionSets)
        set->markBndEdges(edgeFlags);
    // The maps start at different states: result at the entry of the attempt, faceMap at the cut
    // object, since the leftover faces are numbered there. Each has to be extended by the edge
    // collapse.
    std::shared_ptr<vngeom::GeomAssoc> faceMap = collapseMap, result = attemptMap;
    if (std::find(edgeFlags.begin(), edgeFlags.end(), 1) != edgeFlags.end()) {
        const G3vncAdjacencies edgeAdj = g3vncAdjacencies(*this);
        std::vector<int> scratch;
        std::shared_ptr<vngeom::GeomAssoc> edgeMap;
        try {
            edgeMap = collapseEdg(-1, -1, edgeFlags, *edgeAdj.physics, *edgeAdj.full, scratch);
        } catch (vnbase::Exception& e) {
            e.add(g3vncSource, __LINE__, g3vncFailedKey);
            throw;
        }
        if (edgeMap) {
            faceMap = g3vncAfter(*edgeMap, *collapseMap);
            result = g3vncAfter(*edgeMap, *attemptMap);
        }
    }
    std::multimap<int, int> faceImages;
    for (const auto& [in, label] : g3vncEntries(*faceMap, 2))
        faceImages.emplace(in, label);
    // A leftover face may have several images or none; each image is added and a vanished face
    // adds nothing. Leftovers 3 and 9 with the entries (3, 2) and (9, 7) put 2 and 7 on the work
    // list, as numbered at the end of the attempt.
    for (int f : collapses.leftovers) {
        const auto [first, last] = faceImages.equal_range(f);
        for (auto it = first; it != last; ++it) {
            g3vncRequire(it->second >= 0, __LINE__);
            work.push_back(it->second);
        }
    }
    return result;
}

// The caller gets back the width in use, the number of regions found over all passes, the number
// collapsed, and the faces processed in the first pass. The triangulation passed in serves the
// first detection only; later passes ask renderSource for a new one.
void Geom3Virtual::collapseFacNarrowRegions(const std::vector<int>& faces,
                                            const vndatacarrier::RenderDrawGeom3D& render, bool force,
                                            const std::shared_ptr<GeomMesh>& renderSource, double& width,
                                            int& found, int& collapsed, std::vector<int>& processed)
{
    const std::shared_ptr<vngeom::DomAdj> adjFull = getDomAdj();
    useFullMeshGeometry(false);
    const std::shared_ptr<vngeom::DomAdj> adjPhysics = getDomAdj();
    useFullMeshGeometry(true);
    found = 0;
    collapsed = 0;
    std::vector<int> work;
    // Faces that touch mesh control are left out silently, or refused with an error under force.
    for (int f : faces) {
        if (!topo->touchesMeshControl(2, f, *adjPhysics, *adjFull))
            work.push_back(f);
        else if (force)
            throw vnbase::Exception(g3vncSource, __LINE__, g3vncFailedKey, "Face", f + 1, g3vncMeshControlDetail);
    }
    if (work.empty()) return;
    // The value -1 asks for a default relative to the size of the geometry: a getGScale result of
    // 50 gives 0.05. It is set once, so all passes use the same width.
    if (width == -1) width = 0.001 * getGScale(GeomMesh::FirstBox);
    G3vncSets sets = determineNarrowFaceRegions(work, render, render.getAllVertices(), width);
    work.clear();

    int passes = 0;
    std::shared_ptr<vngeom::GeomAssoc> accumulated;
    bool realCopied = false;
    // Each round is one pass. The loop ends when no sets are left, when a batch is used up by
    // failures, or when a successful pass leaves no faces to look at.
    for (;;) {
        if (!force)
            std::erase_if(sets, [this, width](const auto& set) { return set->anyThinWallCap(*this, width); });
        if (sets.empty()) break;
        // Counted before the attempts, so regions that fail later are included here but not in
        // collapsed.
        found += g3vncRegionCount(sets);
        std::vector<int> counts;
        // Counts and adjacency hold for every attempt of the pass, because a failed one is undone
        // before the next begins.
        getNEnt(counts);
        const std::shared_ptr<vngeom::DomAdj> adjacency = getDomAdj();
        std::shared_ptr<vngeom::GeomAssoc> attemptMap;
        int batchRegions = 0;
        for (;;) {
            // An attempt changes both the object and the sets, so both are saved first, and anew
            // for each attempt because the batch shrinks.
            Geom3Virtual backup;
            duplicateTo(backup, false);
            const G3vncSets copies = g3vncCopies(sets);
            batchRegions = g3vncRegionCount(sets);
            GeomRealCopyWrapper holder(*realGeom);
            G3vncFailures failed;
            attemptMap = cutOutAndCollapseNarrowFaceRegions(counts, *adjacency, sets, holder, force, failed, work);
            realCopied = holder.getCopy() != nullptr;
            if (failed.empty()) {
                // Only the first pass reports faces: later passes work with renumbered ones that
                // mean nothing to the caller.
                for (const auto& copy : copies)
                    if (passes == 0 && !copy->regions.empty()) processed.push_back(copy->face);
                break;
            }
            *this = backup;
            // The next batch comes from the copies, whose numbers fit the restored object, and not
            // from the altered sets. A face is refused only in the first pass, where its number is
            // still one the caller passed in.
            sets = g3vncReducedBatch(copies, failed, passes == 0 && force);
            if (sets.empty()) break;
        }
        // If the batch ran empty after a failure, attemptMap is null and the object is already
        // restored, so the loop must end before the map is composed or the pass counted.
        if (sets.empty() || batchRegions == 0) break;
        collapsed += batchRegions;
        accumulated = passes == 0 ? attemptMap : g3vncAfter(*attemptMap, *accumulated);
        ++passes;
        if (work.empty()) break;
        g3vncRequire(renderCache == nullptr, __LINE__);
        // The earlier triangulation no longer fits the collapsed geometry, and the faces in work
        // carry new numbers, so detection needs a fresh rendering.
        const std::shared_ptr<vndatacarrier::RenderDrawGeom3D> next =
            vngeom::renderdrawgeom3d_cast(renderSource->generateRenderDraw(shared_from_this(), 0));
        sets = determineNarrowFaceRegions(work, *next, next->getAllVertices(), width);
        // Emptied after the detection has read it, so that the next attempt fills it with its own
        // leftovers only.
        work.clear();
    }
    // Nothing was collapsed: the object is as it was and gets no new history entry.
    if (passes == 0) return;
    // The canonizing step comes last and has a map of its own, which must follow the accumulated
    // one for the history to end at the final entities.
    const std::shared_ptr<vngeom::GeomAssoc> canonizing = canonizeVirtual(realCopied);
    setAssocHistory(std::make_shared<AssocHistory>(g3vncAfter(*canonizing, *accumulated)));
    setType(-1);
    updateType();
}
