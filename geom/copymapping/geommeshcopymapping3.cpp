/*
 * Maps source faces, domains or other entities onto destination entities in 3D and writes the
 * result to out. GeomMesh::getCopyMapping3d first lets getCopyMapping3dAux attempt a face copy
 * when neither a matrix nor an array copy is asked for; if that throws a vnbase::Exception, the
 * search takes over. The face copy compares the boundary components of both sides, then deduces
 * the transformation from vertex pairs, an edge map or guesses, in that order of preference. The
 * paths work on a CopyMapping3 that keeps state between calls, so a second trial on it needs a
 * reset and the starting edge map again. When all mappings are to be collected, the face result is
 * also recorded in copyData before the search continues.
 */
#include "geommeshcopydetail.h"
#include "tqarray/array.h"
#include "tqgeom/copymapping3.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geommesh.h"
#include "tqmesh/TnVnCopyData.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/simpleprogress.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using GeommeshComponents = std::vector<std::vector<std::vector<int>>>;
using GeommeshEdgeMap = std::vector<std::vector<int>>;

// The edges bounding an odd number of the faces.
std::set<int> geommesh3BoundaryEdges(const vngeom::DomAdj& adj, const std::vector<int>& faces)
{
    const vngeom::DomAdj::AdjLists& faceEdges = adj.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    std::set<int> bnd;
    for (int f : faces) {
        // The set makes an edge that one face lists twice count once for that face, so it cannot
        // cancel itself out below.
        std::set<int> edges;
        for (const auto& [e, direction] : geommesh_copy_detail::listAt(faceEdges, f))
            edges.insert(e);
        // Each further face toggles the edge. Faces with edges {1, 2, 3} and {3, 4, 5} leave {1,
        // 2, 4, 5}, because edge 3 is inserted by the first and erased by the second; a third face
        // on edge 3 would bring it back.
        for (int e : edges)
            if (!bnd.insert(e).second)
                bnd.erase(e);
    }
    return bnd;
}

// The chain of one component: edges, directions and the first vertex of each edge.
std::vector<std::vector<int>> geommesh3Chain(const vngeom::DomAdj& adj, const std::set<int>& edges)
{
    vngeom::DomAdj::EdgeChain chain;
    std::vector<int> vertices;
    adj.getConsecutiveEdges(edges, chain, vertices);
    // The three lists run in parallel, so position k describes one edge of the chain. Edges 7 and
    // 9 with directions 1 and -1, starting at vertices 4 and 5, give {{7, 9}, {1, -1}, {4, 5}}.
    std::vector<std::vector<int>> lists(3);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        lists[0].push_back(chain[k].first);
        lists[1].push_back(chain[k].second);
        lists[2].push_back(vertices[k]);
    }
    return lists;
}

// The boundary components of the faces in component-number order, each closed when every
// vertex of its edges occurs exactly twice.
void geommesh3Components(const vngeom::DomAdj& adj, const std::vector<int>& faces, GeommeshComponents& comps,
                         vnvec::TqBoolVector& closed)
{
    // Only boundary edges are grouped; edges between two of the faces have already dropped out.
    // The caller passes an empty comps, so that bit h - 1 of closed belongs to comps[h - 1].
    const std::set<int> bnd = geommesh3BoundaryEdges(adj, faces);
    std::map<int, int> number;
    const int n = adj.getMfdConComp(1, bnd, number);
    const vngeom::DomAdj::AdjLists& edgeVertices = adj.getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    std::vector<std::set<int>> groups(static_cast<std::size_t>(n));
    // Component numbers start at 1 and the groups at 0. at() throws for a number outside 1 to n
    // instead of writing past the vector.
    for (const auto& [e, component] : number)
        groups.at(static_cast<std::size_t>(component - 1)).insert(e);
    closed.resize(n);
    for (int h = 1; h <= n; ++h) {
        const std::set<int>& edges = groups[static_cast<std::size_t>(h - 1)];
        std::map<int, int> uses;
        for (int e : edges)
            for (const auto& [v, direction] : geommesh_copy_detail::listAt(edgeVertices, e))
                ++uses[v];
        // A loop of four edges uses each of its four vertices twice and is closed; two edges in a
        // row use their outer vertices once and are open. A component without any vertices also
        // counts as closed, because all_of holds for an empty map.
        if (std::all_of(uses.begin(), uses.end(), [](const auto& use) { return use.second == 2; }))
            closed.set(h - 1);
        comps.push_back(geommesh3Chain(adj, edges));
    }
}

// The edge map of the options with whether it was given and whether its orientation is fixed:
// the edge pair (stored into in under "edgmap") or a given "edgmap", one list per edge of dst.
GeommeshEdgeMap geommesh3EdgeMap(const GeomMesh& dst, vnbase::Prop& in, bool& given, bool& fixed)
{
    // A target edge takes precedence over a given "edgmap", which is read only when targetedg is
    // empty or absent.
    const std::vector<int> se = geommesh_copy_detail::intsOrEmpty(in, "sourceedg");
    const std::vector<int> te = geommesh_copy_detail::intsOrEmpty(in, "targetedg");
    const std::string dir = in.getString("direction");
    const int edges = dst.getNumEnt(1);
    GeommeshEdgeMap E(static_cast<std::size_t>(edges));
    given = false;
    fixed = false;
    if (te.size() > 1)
        geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping",
                                   "Only one destination edge can be specified");
    if (te.size() == 1) {
        if (se.empty())
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping", "No source edge was specified.");
        // te[0] indexes E below, so its range is checked first.
        if (te[0] < 0 || te[0] >= edges)
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping",
                                       "Incorrect specification of targetedg");
        given = true;
        // With "auto" the pair is known but not its orientation; the caller then tries both.
        fixed = dir != "auto";
        const int smallest = *std::min_element(se.begin(), se.end());
        const int orientation = dir == "same" ? 1 : dir == "auto" ? 0 : -1;
        // Edges and orientations alternate, and only the smallest source edge carries the
        // orientation. Sources {8, 6} onto edge 2 with "same" give E[2] = {8, 0, 6, 1}.
        std::vector<int>& entry = E[static_cast<std::size_t>(te[0])];
        for (int s : se)
            entry.insert(entry.end(), {s, s == smallest ? orientation : 0});
        in.setVector2Int("edgmap", E);
        return E;
    }
    if (!in.got("edgmap"))
        return E;
    E = in.getVector2Int("edgmap");
    // A given map needs one list per destination edge, and each list must hold whole pairs of edge
    // and orientation, hence the even length.
    if (E.size() != static_cast<std::size_t>(edges) ||
        std::any_of(E.begin(), E.end(), [](const std::vector<int>& entry) { return entry.size() % 2 != 0; }))
        geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping", "Incorrect edge map.");
    given = true;
    // One orientation other than 0 anywhere is enough to fix the whole map: {8, 0, 6, 0} leaves it
    // open, {8, 0, 6, 1} does not.
    for (const std::vector<int>& entry : E)
        for (std::size_t k = 1; k < entry.size(); k += 2)
            fixed = fixed || entry[k] != 0;
    return E;
}

// The guesses without any hint, each carried through to a verified transformation; on a
// failure the maps are reset to E.
bool geommesh3ByProposals(vngeom::CopyMapping3& m, const GeommeshEdgeMap& E)
{
    bool success = false;
    // Only the first kind of evidence that yields a match is followed. If shared edges are found
    // but the mapping does not verify, the vertex guesses are not tried. Shared vertices are
    // looked for only when no coincident ones were mapped.
    if (m.mapSharedEdges() != 0) {
        success = m.deduceFromEdgeComponents(0) != 0 && m.verifyMapping();
    } else if (m.mapCoincidentVertices() != 0 || m.mapSharedVertices() != 0) {
        m.deriveRequiredEdgePair();
        success = m.deduceAndMapEdges(-1) != 0 && m.verifyMapping();
    } else {
        if (m.proposeVertexMap() == 0)
            return false;
        success = m.deduceTransformation() != 0 && m.verifyMapping();
    }
    if (!success) {
        m.reset();
        m.setEdgMap(E);
    }
    return success;
}

// The line comes from the caller, so the exception points to the place that found the mismatch and
// not to this helper.
[[noreturn]] void geommesh3FacesIncompatible(int line)
{
    geommesh_copy_detail::fail(line, "Failed_to_determine_entity_mapping",
                               "Source and destination faces are not compatible.");
}

// Both orientations of the edge map: the first result stays in out when its A[0][0] is not
// negative, else the second; one that fails leaves the other.
void geommesh3ByEitherOrientation(vngeom::CopyMapping3& m, const GeommeshEdgeMap& E, vnbase::Prop& out)
{
    const bool along = m.deduceFromEdgeComponents(1) == 1;
    std::vector<std::vector<double>> A1;
    if (along) {
        // The result must be read out before the reset. The edge map is then set again, so that
        // the reversed trial starts from the same input.
        m.getMapping(out);
        A1 = out.getVector2Double("transfMatr");
        m.reset();
        m.setEdgMap(E);
    }
    // A successful second trial overwrites out, so the first result is kept aside here. It is put
    // back only when both trials succeeded.
    const vnbase::Prop first(out);
    const bool against = m.deduceFromEdgeComponents(-1) == 1;
    if (against)
        m.getMapping(out);
    if (!along && !against)
        geommesh3FacesIncompatible(__LINE__);
    // A leading entry of 0.5 restores the first result, while -1 leaves the second in out. An
    // empty matrix gives NaN, which fails the comparison and also leaves the second.
    if (along && against && geommesh_copy_detail::leadingEntry(A1) >= 0) {
        out.clearAll();
        out.copy(first);
    }
}

// The inner points and flags of the source faces; replaced by no point ((0, 0, 0), flag -1) for
// every face when either list is shorter than the faces, a point has fewer than three values,
// or, with exactFlags, the flags are not one per face.
void geommesh3InnerPoints(int faces, bool exactFlags, std::vector<std::vector<double>>& points,
                          std::vector<int>& flags)
{
    const auto n = static_cast<std::size_t>(faces);
    // The lists are accepted or replaced as a whole. With six faces and seven flags they are
    // usable without exactFlags and replaced with it. The size test on points comes before all_of,
    // which would otherwise run past the end.
    const bool usable =
        flags.size() >= n && (!exactFlags || flags.size() == n) && points.size() >= n &&
        std::all_of(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n),
                    [](const std::vector<double>& p) { return p.size() >= 3; });
    if (usable)
        return;
    flags.assign(n, -1);
    points.assign(n, std::vector<double>(3, 0.0));
}

// The adjacency is left to the caller, because the matrix path sets it only for domains and only
// after the edges are mapped.
std::shared_ptr<vngeom::CopyMapping3> geommesh3Mapping(const GeomMesh& src, const GeomMesh& dst,
                                                       const geommesh_copy_detail::Request& r,
                                                       const GeommeshEdgeMap& E)
{
    const auto m = std::make_shared<vngeom::CopyMapping3>(src, dst, r.sameObject, r.src, r.dst, E);
    m->setShowMappingHint(r.hint);
    return m;
}

void geommesh3SetAdjacency(vngeom::CopyMapping3& m, const GeomMesh& src, const GeomMesh& dst)
{
    m.setAdjacency(vngeom::dom3adj_cast(src.getDomAdj()), vngeom::dom3adj_cast(dst.getDomAdj()));
}

// As in the 2D case, all sources together are matched with the first destination entity, and the
// given matrix replaces any search. Only copies of dimension 3 go on to map faces.
void geommesh3ByMatrix(const GeomMesh& src, const GeomMesh& dst, const geommesh_copy_detail::Request& r,
                       const vnbase::Prop& in, vnbase::Prop& out)
{
    const std::shared_ptr<Array<double, 2>> M =
        geommesh_copy_detail::homogeneousMatrix(in, 4, "4 by 4 real array");
    const std::shared_ptr<vngeom::DomAdj> dstAdj = dst.getDomAdj();
    const std::shared_ptr<vngeom::DomAdj> srcAdj = src.getDomAdj();
    // Domains of a 3D geometry are listed one place later than their number, so domain 0 is read
    // at list 1; faces and edges are read at their own number.
    const int shift = dst.getSDim() == r.dim ? 1 : 0;
    const std::vector<int> dstVertices = geommesh_copy_detail::entityVertices(*dstAdj, r.dim, {r.dst[0]}, shift);
    const std::vector<int> srcVertices = geommesh_copy_detail::entityVertices(*srcAdj, r.dim, r.src, shift);

    // These values are for dimension 1, where the entities are themselves the edges. Other
    // dimensions replace them with the edges of their entities.
    std::vector<int> dstEdges = {r.dst[0]};
    std::vector<int> srcEdges = r.src;
    std::vector<int> boundary = r.src;
    if (r.dim != 1) {
        dstEdges.clear();
        for (const auto& [e, value] : geommesh_copy_detail::listAt(
                 dstAdj->getAdjForDimPair(r.dim, 1, vngeom::MergeVoidRegions), r.dst[0] + shift))
            dstEdges.push_back(e);
        std::set<int> all;
        std::set<int> interior;
        geommesh_copy_detail::entityEdges(*srcAdj, r.dim, r.src, shift, all, interior);
        srcEdges.assign(all.begin(), all.end());
        boundary.clear();
        // Only a face copy has boundary edges in this sense: those met by a single source face.
        // For domains the list stays empty.
        if (r.dim == 2)
            std::set_difference(all.begin(), all.end(), interior.begin(), interior.end(),
                                std::back_inserter(boundary));
    }

    const std::shared_ptr<vngeom::CopyMapping3> m = geommesh3Mapping(src, dst, r, {});
    m->mapVertices(*M, srcVertices, dstVertices, 10 * dst.getResTol() * dst.getGScale(GeomMesh::FirstBox));
    m->setMatrixHom(*M);
    m->mapEdges(srcEdges, dstEdges, boundary, srcAdj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions),
                dstAdj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions),
                srcAdj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions));
    // Below dimension 3 there are no faces to map onto each other by inner points, so the vertex
    // and edge maps finish the work.
    if (r.dim != 3) {
        m->getMapping(out);
        return;
    }
    std::vector<std::vector<double>> points = in.getVector2Double("faceInnerPoints");
    std::vector<int> flags = in.getVectorInt("faceInnerPointsIsSet");
    // Here more flags than source faces are accepted; too few, or a point with fewer than three
    // values, replace both lists.
    geommesh3InnerPoints(src.getNumEnt(2), false, points, flags);
    m->setFaceInnerPoints(points, flags);
    // The adjacency has to be in place before mapFaces, the only mapping step of this path that
    // follows it.
    geommesh3SetAdjacency(*m, src, dst);
    m->mapFaces(r.src, r.dst);
    m->getFacMap(out);
}

// The search of the general path; the result goes to out unless resultWritten.
void geommesh3BySearch(const GeomMesh& src, const GeomMesh& dst, const geommesh_copy_detail::Request& r,
                       bool arraycopy, bool resultWritten, vnbase::Prop& in, vnbase::Prop& out,
                       std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData, bool collectAll)
{
    in.check("sourcevtx", true);
    in.check("destinationvtx", true);
    const std::string dir = in.getString("direction");
    // The search starts with no edge paired: one empty list per destination edge. A pair from the
    // options is added through setEdgePair.
    const std::shared_ptr<vngeom::CopyMapping3> m =
        geommesh3Mapping(src, dst, r, GeommeshEdgeMap(static_cast<std::size_t>(dst.getNumEnt(1))));
    geommesh3SetAdjacency(*m, src, dst);

    // Both keys must be present with exactly one edge each. A lone targetedg ends in
    // "Property_not_given", a lone sourceedg in the one to one failure.
    if (in.got("sourceedg") || in.got("targetedg")) {
        const std::vector<int> se = geommesh_copy_detail::requiredInts(in, "sourceedg", __LINE__);
        const std::vector<int> te = geommesh_copy_detail::intsOrEmpty(in, "targetedg");
        if (se.size() != 1 || te.size() != 1)
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping",
                                       "Only one to one edge map is supported");
        m->setEdgePair(se[0], te[0], dir, r.dim, false);
    }
    if (in.got("sourcevtx")) {
        const std::vector<int> sv = in.getVectorInt("sourcevtx");
        const std::vector<int> dv = geommesh_copy_detail::intsOrEmpty(in, "destinationvtx");
        if (sv.size() != dv.size())
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping", "Incorrect point map.");
        // One or two pairs are accepted, and the sizes must match first, so this limit holds for
        // both lists.
        if (sv.size() > 2)
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping",
                                       "Unsupported number of points in point map.");
        m->setVertexPairs(sv, dv, r.dim);
    }
    if (r.dim >= 2) {
        std::vector<std::vector<double>> points;
        std::vector<int> flags;
        // Points are read only together with their flags. Without flags both lists stay empty, and
        // a source with three faces gets flags {-1, -1, -1} and three zero points.
        if (in.got("faceInnerPointsIsSet")) {
            flags = in.getVectorInt("faceInnerPointsIsSet");
            if (in.got("faceInnerPoints"))
                points = in.getVector2Double("faceInnerPoints");
        }
        geommesh3InnerPoints(src.getNumEnt(2), true, points, flags);
        m->setFaceInnerPoints(points, flags);
    }

    // An array copy pairs the listed entities, while the other branch also receives copyData and
    // collectAll to gather mappings in.
    if (arraycopy)
        m->mapEntities(r.dim, progress);
    else
        m->mapDomain(copyData, collectAll, r.dim, progress);
    // When the face copy already filled out, the search ran only for what it adds to copyData, and
    // its own result must not replace the one in out.
    if (!resultWritten) {
        if (r.dim == 3)
            m->getFacMap(out);
        else
            m->getMapping(out);
    }
    if (arraycopy)
        m->getTgtMapSrc(out);
}

// The face-copy result in out appended to the record, with no face for any source face.
void geommesh3RecordResult(const GeomMesh& src, const vnbase::Prop& out, TnVnCopyData& copyData)
{
    // One entry goes into each of the five lists, so that the same index describes the same
    // mapping in all of them; adding to only some would shift the later ones. out must already
    // hold the face result. A source geometry with four faces gets the face map {-1, -1, -1, -1}.
    copyData.vtxMaps.push_back(out.getVectorInt("vtxmap"));
    copyData.edgMaps.push_back(out.getVector2Int("edgmap"));
    copyData.facMaps.push_back(std::vector<int>(static_cast<std::size_t>(src.getNumEnt(2)), -1));
    copyData.transfMatrices.push_back(out.getVector2Double("transfMatr"));
    copyData.translVectors.push_back(out.getVectorDouble("translVect"));
}

}  // namespace

std::shared_ptr<vngeom::CopyMapping3> GeomMesh::getCopyMapping3dAux(const GeomMesh& src, vnbase::Prop& in,
                                                                    vnbase::Prop& out,
                                                                    std::shared_ptr<vnutil::SimpleProgress>& progress,
                                                                    TnVnCopyData& copyData) const
{
    static_cast<void>(progress);
    static_cast<void>(copyData);
    geommesh_copy_detail::Request r;
    // This path always treats the entities as faces, whatever "copydimension" says, and so checks
    // them against the face counts.
    r.dim = 2;
    r.hint = in.getInt("showmappinghint") >= 1;
    r.src = in.getVectorInt("source");
    r.dst = in.getVectorInt("target");
    if (r.src.empty())
        throw vnbase::Exception(geommesh_copy_detail::SOURCE, __LINE__, "You_must_specify_the_source");
    geommesh_copy_detail::requireRange(r.src, src.getNumEnt(2), __LINE__, "Invalid source entity.");
    geommesh_copy_detail::requireRange(r.dst, getNumEnt(2), __LINE__, "Invalid target entity.");
    const bool separate = in.got("isSeparateSrcTgtMesh") && in.getInt("isSeparateSrcTgtMesh") != 0;
    // The same geometry object still counts as two when the options declare the source and target
    // meshes separate.
    r.sameObject = &src == this && !separate;
    bool given = false;
    bool fixed = false;
    // The edge map is settled before the mapping is built, because the constructor takes it. This
    // call may also store the edge pair in in.
    const GeommeshEdgeMap E = geommesh3EdgeMap(*this, in, given, fixed);

    const std::shared_ptr<vngeom::CopyMapping3> m = geommesh3Mapping(src, *this, r, E);
    geommesh3SetAdjacency(*m, src, *this);
    m->collectBoundaryEntities();
    m->checkSourceTopology();

    // Without destination vertices there are no points to derive a transformation from, so the
    // identity is the only candidate and has to pass verification.
    if (m->hasNoDstVertices()) {
        m->setIdentity();
        m->mapByTransformation();
        if (!m->verifyMapping())
            geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping",
                                       "Identity transformation did not fit for destination face without vertices.");
        m->getMapping(out);
        return m;
    }

    GeommeshComponents srcComps;
    GeommeshComponents dstComps;
    vnvec::TqBoolVector srcClosed;
    vnvec::TqBoolVector dstClosed;
    // Both sides are split into components in the same way, so that their chains and closed flags
    // can be compared before any transformation is deduced.
    geommesh3Components(*src.getDomAdj(), r.src, srcComps, srcClosed);
    geommesh3Components(*getDomAdj(), r.dst, dstComps, dstClosed);
    m->checkFaceCompatibility(srcComps, dstComps, srcClosed, dstClosed);

    const std::vector<int> sv = geommesh_copy_detail::intsOrEmpty(in, "sourcevtx");
    const std::vector<int> dv = geommesh_copy_detail::intsOrEmpty(in, "destinationvtx");
    if (sv.size() != dv.size())
        geommesh_copy_detail::fail(__LINE__, "Failed_to_determine_entity_mapping", "Incorrect point map.");
    // Vertex pairs outrank an edge map. Without either, the guesses are tried; an edge map with
    // open orientation is tried both ways, and one with a fixed orientation is followed once.
    if (!dv.empty()) {
        m->deduceFromVertexPairs(sv, dv);
    } else if (!given) {
        // The hint option changes only which message is thrown, not how the guesses are made.
        if (!geommesh3ByProposals(*m, E))
            throw vnbase::Exception(geommesh_copy_detail::SOURCE, __LINE__,
                                    r.hint ? "Unable_to_determine_relation_for_boundaries._Try_to_specify_a_mapping"
                                           : "Unable_to_determine_relation_for_boundaries");
    } else if (!fixed) {
        // The chosen result is already in out. Falling through to getMapping would overwrite it
        // with the state of the last trial.
        geommesh3ByEitherOrientation(*m, E, out);
        return m;
    } else if (m->deduceFromEdgeComponents(0) != 1) {
        geommesh3FacesIncompatible(__LINE__);
    }
    m->getMapping(out);
    return m;
}

void GeomMesh::getCopyMapping3d(const GeomMesh& src, vnbase::Prop& in, vnbase::Prop& out,
                                std::shared_ptr<vnutil::SimpleProgress>& progress, TnVnCopyData& copyData,
                                bool collectAll) const
{
    for (const char* key : {"edim", "source", "target"})
        in.check(key, true);
    in.check("edgmap", false);
    for (const char* key : {"sourceedg", "targetedg", "direction", "faceInnerPointsIsSet", "matrixhom", "showmappinghint"})
        in.check(key, true);
    in.checkAllNoDefaults();
    // The dimension is tested before readRequest reads it, so that its absence gets its own
    // message.
    if (!in.got("copydimension"))
        geommesh_copy_detail::fail(__LINE__, "Failed_to_copy_mesh", "Copy dimension parameter is not provided.");
    const geommesh_copy_detail::Request r =
        geommesh_copy_detail::readRequest(in, in.getInt("copydimension"), src, *this);
    const bool arraycopy = in.got("copymethod") && in.getString("copymethod") == "arraycopy";
    // Edge copies without the array method end here with out untouched, though invalid entities
    // have already been rejected above.
    if (r.dim == 1 && !arraycopy)
        return;

    bool resultWritten = false;
    if (r.dim != 3 && !arraycopy && !in.got("matrixhom")) {
        // A successful face copy ends the call unless all mappings are wanted; then its result is
        // recorded and the search still runs. Exceptions of other types are not caught and leave
        // the function.
        try {
            getCopyMapping3dAux(src, in, out, progress, copyData);
            if (!collectAll)
                return;
            geommesh3RecordResult(src, out, copyData);
            resultWritten = true;
        } catch (const vnbase::Exception&) {
            // The search below maps what the face copy could not.
        }
    }
    // The matrix comes first, even for an array copy. The search serves array copies of any
    // dimension and other copies from dimension 2 up.
    if (in.got("matrixhom"))
        geommesh3ByMatrix(src, *this, r, in, out);
    else if (arraycopy || r.dim >= 2)
        geommesh3BySearch(src, *this, r, arraycopy, resultWritten, in, out, progress, copyData, collectAll);
}
