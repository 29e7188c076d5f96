/*
 * Writes the drawing data of a virtual geometry, whose edges and faces can each stand for several
 * real ones, from the drawing data of its real geometry. One short-lived object does the work: it
 * numbers the output entities, makes copies of source vertices that others merge into, then writes
 * points, curves, sheets and solids in that order. The order matters because a shared table from
 * source vertex to output vertex is started by the points, extended by the curves and reused by
 * the sheets. Solid boxes are in turn grown from finished sheets and curves.
 */
#include "tqgeom/geom3virtual.h"

#include "renderingmesh3dsupport.h"
#include "renderupdatefailure.h"
#include "tqdatacarrier/curve3d.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqdatacarrier/sheet3d.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/renderfaceupdate.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/nanutil.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace {

using vngeom::DomAdj;
using AdjLists = DomAdj::AdjLists;
using vngeom::renderingmesh3d::BoxGrowth;

// Output numbers of one dimension: empty for the identity; domains are 1-based with entry 0 the
// outside.
struct OutputNumbering {
    // Indexed by virtual entity and holding its output index, or -1 when it is dropped. For three
    // domains with the middle one dropped it is {0, 1, -1, 2}.
    std::vector<int> list;
    int count = 0;
    // Stays false when a list exists but drops nothing, so that adjacency tables can be passed on
    // unmapped.
    bool renumbered = false;

    // The output index of entity i (0-based for domains too), -1 for none.
    int of(int i, bool domains) const
    {
        if (list.empty()) return i;
        // With the domain list {0, 1, -1, 2}, domain 2 reads entry 3 and yields 1. Callers take a
        // negative result as no output entity.
        const int k = list[static_cast<std::size_t>(i + (domains ? 1 : 0))];
        return domains ? k - 1 : k;
    }
};

// The lists renumbered through the numbering of both dimensions when either was renumbered.
AdjLists numberedTable(const AdjLists& lists, const OutputNumbering& from, const OutputNumbering& to, int size)
{
    if (!from.renumbered && !to.renumbered) return lists;
    // An empty list stands for the identity, but compactify is given explicit maps, so the
    // identity is spelled out for a side without a list.
    const auto mapOf = [](const OutputNumbering& n, std::size_t entries) {
        if (!n.list.empty()) return n.list;
        std::vector<int> identity(entries);
        for (std::size_t i = 0; i < entries; ++i) identity[i] = static_cast<int>(i);
        return identity;
    };
    // The size of the target side is not passed in, so it is taken from the largest index found in
    // the lists, plus one.
    std::size_t entities = 0;
    for (const auto& list : lists)
        for (const auto& entry : list) entities = std::max(entities, static_cast<std::size_t>(entry.first + 1));
    AdjLists out(static_cast<std::size_t>(size));
    DomAdj::compactify(lists, mapOf(from, lists.size()), mapOf(to, entities), out);
    return out;
}

// Fills the map from output index to virtual index.
void fillEntityMap(std::vector<int>& map, const OutputNumbering& n, bool domains)
{
    const int offset = domains ? 1 : 0;
    if (n.list.empty()) {
        for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<int>(i);
        return;
    }
    // Inverts the list: {0, 1, -1, 2} for domains gives map[0] = 0 and map[1] = 2. Starting at the
    // offset skips the outside, and at() throws if the map is too short.
    for (std::size_t l = static_cast<std::size_t>(offset); l < n.list.size(); ++l) {
        const int v = n.list[l];
        if (v == -1) continue;
        map.at(static_cast<std::size_t>(v - offset)) = static_cast<int>(l) - offset;
    }
}

// The vertex ids of the k-th real curve in the direction in which the virtual edge runs through
// it. Reversal works on a copy, so the source ids keep their order.
std::vector<int> curveEntriesOf(const std::vector<std::pair<int, vngeom::Direction>>& reals,
                                const std::vector<std::vector<int>>& curveVertexIds, std::size_t k)
{
    const std::vector<int>& ids = curveVertexIds.at(static_cast<std::size_t>(reals[k].first));
    std::vector<int> walk(ids);
    if (reals[k].second == vngeom::DirAgainst) std::reverse(walk.begin(), walk.end());
    return walk;
}

// The working data of one render update of a virtual geometry.
class VirtualRenderUpdate {
public:
    // The geometry, topology, source and destination are held by reference and must outlive this
    // object. maps_ is null when dst is not a RenderGeom3D, and the index maps are then skipped.
    VirtualRenderUpdate(const Geom3Virtual& geom, const vngeom::VirtualTopo& topo, const Geom3Real& real,
                        const vndatacarrier::RenderDrawGeom3D& src, bool compact, vndatacarrier::RenderDrawGeom3D& dst)
        : geom_(geom), topo_(topo), realFaces_(real.getNumFac()), src_(src), dst_(dst),
          maps_(dynamic_cast<vndatacarrier::RenderGeom3D*>(&dst)), compact_(compact), adjHeld_(geom.getDomAdj()),
          realAdjHeld_(real.getDomAdj()), adj_(*adjHeld_), realAdj_(*realAdjHeld_),
          curveSegments_(static_cast<unsigned>(std::max(geom.getNumEdg(), 1)), true)
    {
    }

    void run()
    {
        // allocate needs the counts from number, and the merge copies must be in sourceVertices_
        // before writePoints sizes outVertex_ from it.
        number();
        allocate();
        collectMergeData();
        writePoints();
        if (maps_) fillEntityMap(maps_->initPointMap(mapSize(0)), numbering_[0], false);
        // With neither curves nor sheets, the work ends with the points and their map.
        if (numbering_[1].count == 0 && numbering_[2].count == 0) return;
        dst_.setPointToCurveAdjacent(table(0, 1));
        dst_.setCurveToPointAdjacent(table(1, 0));
        // Curves come before sheets because they number their inner vertices and record
        // curveSegments_, and the sheets use both.
        for (int e = 0; e < geom_.getNumEdg(); ++e) writeCurve(e);
        if (maps_) fillEntityMap(maps_->initEdgeMap(mapSize(1)), numbering_[1], false);
        if (numbering_[2].count > 0) writeSheets();
        if (numbering_[3].count > 0) writeSolids();
    }

private:
    int entityCount(int d) const
    {
        return d == 0 ? geom_.getNumVtx() : d == 1 ? geom_.getNumEdg() : d == 2 ? geom_.getNumFac() : geom_.getNumDom();
    }
    // In compact mode this counts the physics entities before any are dropped, so a map can be
    // longer than the output count.
    int mapSize(int d) const { return compact_ ? topo_.getNumPhysicsEnt(d) : entityCount(d); }

    // Output numbers, compacted to the entities with a real entity when asked.
    void number()
    {
        // With four physics edges of which edge 2 has no real one, the list is {0, 1, -1, 2},
        // count is 3 and renumbered is true. Domains shift by one to keep entry 0 for the outside,
        // which count leaves out.
        for (int d = 0; d < 4; ++d) {
            OutputNumbering& n = numbering_[static_cast<std::size_t>(d)];
            n.count = entityCount(d);
            if (!compact_) continue;
            const int physics = topo_.getNumPhysicsEnt(d);
            const int offset = d == 3 ? 1 : 0;
            n.list.assign(static_cast<std::size_t>(physics + offset), -1);
            if (d == 3) n.list[0] = 0;
            int next = offset;
            for (int l = 0; l < physics; ++l)
                if (geom_.getRealEntIx(d, l) != -1) n.list[static_cast<std::size_t>(l + offset)] = next++;
            n.count = next - offset;
            n.renumbered = n.count != physics;
        }
    }

    AdjLists table(int from, int to) const
    {
        const OutputNumbering& f = numbering_[static_cast<std::size_t>(from)];
        // Tables that start from domains carry an extra row for the outside.
        const int size = from == 3 ? f.count + 1 : f.count;
        return numberedTable(adj_.getAdjForDimPair(from, to, vngeom::MergeVoidRegions), f,
                             numbering_[static_cast<std::size_t>(to)], size);
    }

    void allocate()
    {
        dst_.allocate(numbering_[3].count, numbering_[2].count, numbering_[1].count, numbering_[0].count);
        // Filled as minimum then maximum for each axis, so axis 1 lands in entries 2 and 3.
        std::array<double, 6> box{};
        for (int axis = 0; axis < 3; ++axis) {
            box[static_cast<std::size_t>(2 * axis)] = geom_.getMinCoord(axis, GeomMesh::SecondBox);
            box[static_cast<std::size_t>(2 * axis + 1)] = geom_.getMaxCoord(axis, GeomMesh::SecondBox);
        }
        dst_.setBoundingBox({box[0], box[1], box[2], box[3], box[4], box[5]});
        // The -1 remains on points that writePoints skips.
        dst_.pointVertexIds().assign(static_cast<std::size_t>(numbering_[0].count), -1);
        dst_.curveVertexIds().assign(static_cast<std::size_t>(numbering_[1].count), {});
        dst_.sheetVertexIds().assign(static_cast<std::size_t>(numbering_[2].count), {});
    }

    int sourceOfPoint(int realVertex) const
    {
        return src_.pointVertexIds().at(static_cast<std::size_t>(realVertex));
    }

    // The merge vertex of source vertex r, a new copy of it the first time.
    int mergeVertexOf(int r)
    {
        // A vertex already copied is answered from keptMerge_. With 100 source vertices, the first
        // call for vertex 7 appends its coordinates as vertex 100, and later calls for 7 return
        // 100.
        const auto found = keptMerge_.find(r);
        if (found != keptMerge_.end()) return found->second;
        const int n = static_cast<int>(sourceVertices_.size());
        sourceVertices_.push_back(sourceVertices_.at(static_cast<std::size_t>(r)));
        mergeVertices_.insert(n);
        keptMerge_.emplace(r, n);
        return n;
    }

    void collectMergeData()
    {
        // Worked on as a copy, since merge vertices are appended to it while src stays unchanged.
        sourceVertices_ = src_.getAllVertices();
        std::map<int, int> representatives;
        std::map<int, std::pair<int, vngeom::Direction>> merged;
        topo_.getMergedEntityMaps(realAdj_, representatives, merged);
        topo_.getCollapsedEdgeVertices(realAdj_, representatives, collapsedEdges_);
        std::map<int, std::vector<std::pair<int, vngeom::Direction>>> mergedInto;
        // Turns the map from merged edge to kept edge around, so the loop over curves can find
        // everything merged into a kept edge at once.
        for (const auto& [e, kept] : merged) mergedInto[kept.first].emplace_back(e, kept.second);

        for (int l = 0; l < src_.getNumPoints(); ++l) {
            const auto r = representatives.find(l);
            if (r == representatives.end()) continue;
            const int m = mergeVertexOf(sourceOfPoint(r->second));
            // try_emplace keeps the first target, so a point mapped here is not mapped again by
            // the collapsed edges below.
            vertexMerge_.try_emplace(sourceOfPoint(l), m);
        }
        for (int e = 0; e < src_.getNumCurves(); ++e) {
            const auto collapse = collapsedEdges_.find(e);
            if (collapse != collapsedEdges_.end()) {
                const int m = mergeVertexOf(sourceOfPoint(collapse->second));
                // The vertices along a collapsed edge, inner ones included, go to the vertex it
                // shrinks to, unless they already have a target.
                for (int s : src_.curveVertexIds().at(static_cast<std::size_t>(e))) vertexMerge_.try_emplace(s, m);
            }
            const auto into = mergedInto.find(e);
            if (into != mergedInto.end())
                RenderFaceUpdate::mergeEdgeMesh(e, into->second, src_.curveVertexIds(), sourceVertices_, vertexMerge_,
                                                keptMerge_, mergeVertices_, splits_);
        }
        // Inverted after the loops, once their merge vertices are known. replaced and mergeBack
        // use it to get from a copy back to its original.
        for (const auto& [k, v] : keptMerge_) mergeOrigin_.try_emplace(v, k);
    }

    void writePoints()
    {
        outVertex_.assign(sourceVertices_.size(), -1);
        // Output numbers below the point count belong to the points, and other vertices are
        // numbered from there on. With 8 points, the first inner curve vertex gets 8.
        nextVertex_ = numbering_[0].count;
        for (int m = 0; m < geom_.getNumVtx(); ++m) {
            const int r = geom_.getRealVtxIx(m);
            const int p = numbering_[0].of(m, false);
            if (r < 0 || p < 0) continue;
            dst_.point(p) = src_.point(r);
            dst_.pointVertexIds()[static_cast<std::size_t>(p)] = p;
            int s = sourceOfPoint(r);
            keptVertices_.insert(&s);
            // Recorded so that curve ends and sheet points at this source vertex reuse the point's
            // number.
            outVertex_.at(static_cast<std::size_t>(s)) = p;
        }
    }

    // The merge origin of a merged source vertex, else the vertex.
    int replaced(int v) const
    {
        // If vertex 12 merges into copy 100, and 100 was made from vertex 7, the result is 7. An
        // unmerged vertex is returned as it is.
        const auto merge = vertexMerge_.find(v);
        if (merge == vertexMerge_.end()) return v;
        const auto origin = mergeOrigin_.find(merge->second);
        return origin == mergeOrigin_.end() ? v : origin->second;
    }

    // Appends the walk of one real curve to the chain, its segments refined where edges merged.
    void chainWalk(const std::vector<int>& walk, std::vector<int>& chain)
    {
        if (walk.empty()) return;
        // Only the first walk adds its start. A later walk begins where the previous one ended, so
        // the joint is not stored twice; this relies on the real curves coming in running order.
        if (chain.empty()) chain.push_back(replaced(walk.front()));
        for (std::size_t k = 0; k + 1 < walk.size(); ++k) {
            const int a = walk[k], b = walk[k + 1];
            // Only the two ends of a walk are replaced. The split lookup below still uses the
            // unreplaced pair a, b.
            int prev = k == 0 ? replaced(a) : a;
            const int last = k + 2 == walk.size() ? replaced(b) : b;
            const auto split = splits_.find(std::minmax(a, b));
            if (split != splits_.end()) {
                std::vector<int> inserted(split->second.second.begin(), split->second.second.end());
                // The stored sign is relative to going from the smaller to the larger id. Walking
                // from 9 to 4 with sign 1 gives -1, so the inserted vertices are reversed; walking
                // from 4 to 9 keeps their order.
                if ((a < b ? 1 : -1) * split->second.first == -1) std::reverse(inserted.begin(), inserted.end());
                for (int p : inserted) {
                    curveSegments_.insert(prev, p);
                    chain.push_back(p);
                    prev = p;
                }
            }
            // Registers the last piece, or the whole segment when nothing was inserted.
            // RenderFaceUpdate later receives these pairs.
            curveSegments_.insert(prev, last);
            chain.push_back(last);
        }
    }

    void writeCurve(int e)
    {
        const int c = numbering_[1].of(e, false);
        if (c < 0) return;
        vndatacarrier::Curve3D& curve = dst_.curve(c);
        vngeom::VirtualTopo::RealEntList reals;
        topo_.getKeptRealEnt(1, e, reals, false);
        // One invalid real curve makes the whole virtual curve invalid. Nothing is chained then,
        // so curveSegments_ gets no entry from this edge.
        const bool invalid = std::any_of(reals.begin(), reals.end(), [&](const auto& r) {
            return !src_.curve(r.first).isValid();
        });
        if (invalid) {
            curve.setValid(false);
            return;
        }
        std::vector<int> chain;
        for (std::size_t k = 0; k < reals.size(); ++k) chainWalk(curveEntriesOf(reals, src_.curveVertexIds(), k), chain);
        curve.reserve(static_cast<int>(chain.size()));
        std::vector<int>& ids = dst_.curveVertexIds()[static_cast<std::size_t>(c)];
        ids.resize(chain.size());
        BoxGrowth box(vnGetInf());
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const vnvec::DVec3& p = sourceVertices_.at(static_cast<std::size_t>(chain[k]));
            curve.appendVertex(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
            box.add(p.x(), p.y(), p.z());
            int& number = outVertex_.at(static_cast<std::size_t>(chain[k]));
            const bool end = k == 0 || k + 1 == chain.size();
            // Ends must already have a number from writePoints and inner vertices must not, so an
            // inner vertex that lies on a point or is met twice trips the assertion. Ends numbered
            // 1 and 2 around two inner vertices, with nextVertex_ at 8, give the ids 1, 8, 9, 2.
            if (end != (number != -1)) renderUpdateAssertion(__LINE__);
            if (!end) number = nextVertex_++;
            ids[k] = number;
        }
        curve.setValid(true);
        curve.setBoundingBox(box.box());
    }

    void writeSheets()
    {
        dst_.setPointToSheetAdjacent(table(0, 2));
        dst_.setSheetToPointAdjacent(table(2, 0));
        dst_.setCurveToSheetAdjacent(table(1, 2));
        dst_.setSheetToCurveAdjacent(table(2, 1));
        // Sized after collectMergeData has appended the merge copies, because the keys are source
        // vertex indices.
        localOf_.resize(sourceVertices_.size());
        usedFaces_.resize(realFaces_);
        for (int f = 0; f < geom_.getNumFac(); ++f) writeSheet(f);
        if (maps_) fillEntityMap(maps_->initFaceMap(mapSize(2)), numbering_[2], false);
    }

    void writeSheet(int f)
    {
        const int s = numbering_[2].of(f, false);
        if (s < 0) return;
        vndatacarrier::Sheet3D& sheet = dst_.sheet(s);
        vngeom::VirtualTopo::RealEntList reals;
        topo_.getKeptRealEnt(2, f, reals, false);
        BoxGrowth box(vnGetInf());
        bool anyValid = false, allValid = true;
        for (const auto& [g, d] : reals) {
            const vndatacarrier::Sheet3D& real = src_.sheet(g);
            box.add(real.getBoundingBox());
            // usedFaces_ lasts for the whole update, so a valid real face claimed a second time
            // trips the assertion.
            if (usedFaces_.test(g)) renderUpdateAssertion(__LINE__);
            if (real.isValid()) {
                anyValid = true;
                usedFaces_.set(g);
            } else {
                allValid = false;
            }
        }
        // Without a mesh to measure, the union of the real boxes is used. A written mesh gets a
        // box from its own points in writeMesh.
        if (!anyValid || !retriangulate(f, reals)) {
            sheet.setBoundingBox(box.box());
            sheet.setValid(false);
            return;
        }
        const vndatacarrier::Sheet3D& first = src_.sheet(reals.front().first);
        std::array<int, 2> solids = {first.getSolid(0), first.getSolid(1)};
        // The sides come from the first real face, and if that face lies against the virtual one
        // they change places.
        if (reals.front().second == vngeom::DirAgainst) std::swap(solids[0], solids[1]);
        // mergeBack can leave points that no triangle uses any more, so dropping follows it, and
        // writeMesh needs the final indices of both steps.
        mergeBack();
        dropUnusedPoints();
        writeMesh(s, sheet);
        sheet.setValid(true);
        // When only some of the real faces are valid, the sheet is valid but not complete.
        sheet.setComplete(allValid);
        sheet.setSolids(virtualDomain(solids[0]), virtualDomain(solids[1]));
    }

    // False when the re-triangulation fails.
    bool retriangulate(int f, const vngeom::VirtualTopo::RealEntList& reals)
    {
        points_.clear();
        sourceOf_.clear();
        tris_.clear();
        triFace_.clear();
        // localOf_ is not cleared between sheets as the lists above are; the face index is set as
        // its level instead.
        localOf_.setLevel(f);
        // A set, because an edge between two of the real faces is listed under both.
        std::set<int> faceEdges;
        const AdjLists& faceToEdges = realAdj_.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
        for (const auto& entry : reals)
            for (const auto& edge : faceToEdges.at(static_cast<std::size_t>(entry.first))) faceEdges.insert(edge.first);
        const RenderFaceUpdate update(topo_, reals, src_, curveSegments_, mergeVertices_, collapsedEdges_, faceEdges,
                                      realAdj_.getAdjForDimPair(1, 2, vngeom::MergeVoidRegions),
                                      src_.curveVertexIds(), src_.sheetVertexIds(), usedFaces_, vertexMerge_,
                                      mergeOrigin_);
        try {
            update.updateTriangulation(keptVertices_, sourceVertices_, points_, localOf_, sourceOf_, tris_, triFace_,
                                       splits_);
        } catch (const vnbase::Exception&) {
            // A failure costs just this sheet: writeSheet marks it invalid and the loop over faces
            // goes on. Partly filled lists are cleared by the next call.
            return false;
        }
        return true;
    }

    // Points at merge vertices go back to the merge origin, shared when it is a point already.
    void mergeBack()
    {
        // Fixed before the loop, which appends points of its own. Those already sit at original
        // vertices and need no mapping.
        const std::size_t n = points_.size();
        std::vector<int> target(n);
        for (std::size_t k = 0; k < n; ++k) {
            target[k] = static_cast<int>(k);
            const auto origin = mergeOrigin_.find(sourceOf_[k]);
            if (origin == mergeOrigin_.end()) continue;
            const int o = origin->second;
            // Say point 4 of 10 sits at copy 100 of vertex 7. If vertex 7 is already point 2,
            // corners on 4 move to 2; otherwise point 10 is added with the coordinates of vertex 7
            // and the normal of point 4.
            if (!localOf_.contains(o)) {
                localOf_.insert(o, static_cast<int>(points_.size()));
                points_.emplace_back(sourceVertices_.at(static_cast<std::size_t>(o)), points_[k].second);
                sourceOf_.push_back(o);
            }
            target[k] = localOf_.lookup(o);
        }
        renumberCorners(target);
    }

    void renumberCorners(const std::vector<int>& target)
    {
        for (RenderTriUpdate& t : tris_)
            for (int c = 0; c < 3; ++c) {
                const auto v = static_cast<std::size_t>(t.vtx[static_cast<std::size_t>(c)]);
                // A corner past the end of target keeps its index.
                if (v < target.size()) t.setVtx(c, target[v]);
            }
    }

    void dropUnusedPoints()
    {
        // At first -1 means unused and 0 used; the second loop replaces the marks with new
        // indices. With corners on points 0, 2 and 4 of five, target ends as 0, -1, 1, -1, 2.
        std::vector<int> target(points_.size(), -1);
        for (const RenderTriUpdate& t : tris_)
            for (int v : t.vtx) target[static_cast<std::size_t>(v)] = 0;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < points_.size(); ++k) {
            if (target[k] < 0) continue;
            target[k] = static_cast<int>(kept);
            // Moving entries in place works because kept never exceeds k, so no unread entry is
            // overwritten.
            points_[kept] = points_[k];
            sourceOf_[kept] = sourceOf_[k];
            ++kept;
        }
        points_.resize(kept);
        sourceOf_.resize(kept);
        renumberCorners(target);
    }

    void writeMesh(int s, vndatacarrier::Sheet3D& sheet)
    {
        sheet.allocate(static_cast<int>(points_.size()), static_cast<int>(tris_.size()));
        std::vector<int>& ids = dst_.sheetVertexIds()[static_cast<std::size_t>(s)];
        ids.resize(points_.size());
        BoxGrowth box(vnGetInf());
        for (std::size_t k = 0; k < points_.size(); ++k) {
            const auto& [p, n] = points_[k];
            sheet.setVertex(static_cast<int>(k), static_cast<float>(p.x()), static_cast<float>(p.y()),
                            static_cast<float>(p.z()), static_cast<float>(n.x()), static_cast<float>(n.y()),
                            static_cast<float>(n.z()));
            box.add(p.x(), p.y(), p.z());
            // Triangles use indices local to the sheet, and the ids tie these to output vertices.
            // A source vertex shared with a curve or another sheet thus gets the same number in
            // both.
            ids[k] = outputVertexOf(sourceOf_[k]);
        }
        for (std::size_t t = 0; t < tris_.size(); ++t)
            sheet.setTriangle(static_cast<int>(t), tris_[t].vtx[0], tris_[t].vtx[1], tris_[t].vtx[2]);
        sheet.setBoundingBox(box.box());
    }

    // A new output vertex for a point without source vertex, else the source vertex's.
    int outputVertexOf(int source)
    {
        // Nothing is remembered for such a point, so each call gives a fresh number.
        if (source == -1) return nextVertex_++;
        int& number = outVertex_.at(static_cast<std::size_t>(source));
        if (number == -1) number = nextVertex_++;
        return number;
    }

    // The output domain of a real domain of the source carrier; negative values stay.
    int virtualDomain(int real) const
    {
        if (real < 0) return real;
        // Two steps: from the real domain to its virtual domain, then from that to the output
        // number.
        const int v = topo_.getVirtualEntIx(3, real);
        return v < 0 ? v : numbering_[3].of(v, true);
    }

    void writeSolids()
    {
        dst_.setPointToSolidAdjacent(table(0, 3));
        dst_.setSolidToPointAdjacent(table(3, 0));
        dst_.setCurveToSolidAdjacent(table(1, 3));
        dst_.setSolidToCurveAdjacent(table(3, 1));
        dst_.setSheetToSolidAdjacent(table(2, 3));
        dst_.setSolidToSheetAdjacent(table(3, 2));
        const OutputNumbering& domains = numbering_[3];
        // The inverse of the numbering, stored one higher because row 0 of the domain tables is
        // the outside. With the list {0, 1, -1, 2}, output domain 1 is virtual domain 2 and reads
        // row 3.
        std::vector<int> domainOf(static_cast<std::size_t>(domains.count), -1);
        for (int l = 0; l < geom_.getNumDom(); ++l) {
            const int k = domains.of(l, true);
            if (k >= 0) domainOf[static_cast<std::size_t>(k)] = l + 1;
        }
        const AdjLists& sheets = adj_.getAdjForDimPair(3, 2, vngeom::MergeVoidRegions);
        const AdjLists& curves = adj_.getAdjForDimPair(3, 1, vngeom::MergeVoidRegions);
        for (int k = 0; k < domains.count; ++k) {
            BoxGrowth box(std::numeric_limits<float>::max());
            const auto number = static_cast<std::size_t>(domainOf[static_cast<std::size_t>(k)]);
            for (const auto& [f, sign] : sheets.at(number)) {
                const int s = numbering_[2].of(f, false);
                // Uses the boxes that writeSheet has stored, which is why solids come last. An
                // invalid sheet has a box too but does not count here.
                if (s >= 0 && dst_.sheet(s).isValid()) box.add(dst_.sheet(s).getBoundingBox());
            }
            for (const auto& [e, sign] : curves.at(number)) {
                const int c = numbering_[1].of(e, false);
                if (c >= 0 && dst_.curve(c).isValid()) box.add(dst_.curve(c).getBoundingBox());
            }
            dst_.setSolidBoundingBox(k, box.box());
        }
        if (maps_) fillEntityMap(maps_->initDomainMap(mapSize(3)), domains, true);
    }

    const Geom3Virtual& geom_;
    const vngeom::VirtualTopo& topo_;
    int realFaces_;
    const vndatacarrier::RenderDrawGeom3D& src_;
    vndatacarrier::RenderDrawGeom3D& dst_;
    vndatacarrier::RenderGeom3D* maps_;
    bool compact_;
    // These own the adjacency that the two references below point into. They must stay declared
    // before them, since members are initialised in declaration order.
    std::shared_ptr<DomAdj> adjHeld_, realAdjHeld_;
    const DomAdj& adj_;
    const DomAdj& realAdj_;
    std::array<OutputNumbering, 4> numbering_;

    std::vector<vnvec::DVec3> sourceVertices_;
    // The first three work on source vertex indices: vertex to its own copy, vertex to the copy it
    // merges into, and copy to original. collapsedEdges_ leads from a real edge to a real vertex.
    std::map<int, int> keptMerge_, vertexMerge_, mergeOrigin_, collapsedEdges_;
    std::set<int> mergeVertices_;
    RenderFaceUpdate::SegmentSplits splits_;
    std::vector<int> outVertex_;
    // The next free output vertex number, shared by curves and sheets so that their new vertices
    // do not collide.
    int nextVertex_ = 0;
    VnIntHashSet keptVertices_{16, true};
    SortedIntPairHash<int> curveSegments_;
    vnvec::TqBoolVector usedFaces_;

    RenderFaceUpdate::Points points_;
    // Parallel to points_, with the source vertex of each point or -1 for none. Both lists must
    // grow, move and shrink together.
    std::vector<int> sourceOf_;
    RenderFaceUpdate::Tris tris_;
    std::vector<int> triFace_;
    DirectLevelMap<int> localOf_{0, -1};
};

}  // namespace

void Geom3Virtual::updateRenderVirtual(const vndatacarrier::RenderDrawGeom3D& src, bool compact,
                                       vndatacarrier::RenderDrawGeom3D& dst) const
{
    // Both pointers are dereferenced in the next statement, so this check has to come first.
    if (!topo || !realGeom) renderUpdateFailure(__LINE__, "Internal_geometry_error");
    VirtualRenderUpdate(*this, *topo, *realGeom, src, compact, dst).run();
}
