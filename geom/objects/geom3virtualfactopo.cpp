/*
 * Builds, for each face of a geometry, a description of its local topology: vertices, edge pieces
 * and real faces in a numbering of their own, with arc-length intervals on the edge polygons. A
 * plain geometry maps each face to itself. A virtual geometry first makes an auxiliary one on the
 * same real geometry that ignores fewer entities, so boundaries inside a composite face stay
 * visible as pieces, which are then matched with the virtual edges. The setup methods fill the
 * cache virtFacTopo, after reducing each record if the geometry is virtual, and getVirtFacTopo
 * needs that to have happened.
 */
#include "tqgeom/geom3.h"

#include "facevertexnumbering.h"
#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomsurf.h"
#include "tqgeom/virtualfactopo.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/concomp.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "virtfactoporeduce.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The object's vertex coordinates and adjacency lists that every face description reads.
struct G3vtTopology {
    Array<double, 2> coords;
    // These point into the DomAdj object, which the caller must hold for as long as the structure
    // is in use.
    const vngeom::DomAdj::AdjLists* edgeVertices = nullptr;
    const vngeom::DomAdj::AdjLists* faceVertices = nullptr;
    const vngeom::DomAdj::AdjLists* faceEdges = nullptr;
};

// The interval (0, arc length); (0, 0) for a polygon that holds a build failure or no points.
double g3vtArcLength(const EdgePolygon* polygon)
{
    if (!polygon)
        return 0;
    const auto& lengths = polygon->getArcLengths();
    return lengths.empty() ? 0.0 : lengths[lengths.size() - 1];
}

// The side marks of the edge on the face from the edge's adjacent faces: passed both ways
// (0, 0), along (0, -1), against (-1, 0), not adjacent (-1, -1).
std::array<int, 2> g3vtSides(const Geom3& g, int edg, int fac)
{
    // In the result 0 is the local number of the record's single face, and -1 marks a side without
    // a face of the record.
    vnvec::SmallSet<std::pair<int, int>, 4> adjacent;
    g.getEdgAdjFac(edg, adjacent);
    for (const auto& [f, sense] : adjacent)
        if (f == fac)
            return sense == 2 ? std::array{0, 0} : sense == 1 ? std::array{0, -1} : std::array{-1, 0};
    return {-1, -1};
}

// The edge stands for itself: it is its own single real edge and its interval ends at the full
// length of its polygon. Its end vertices are translated to positions in the face's vertex list.
VirtualEdgFac g3vtEdge(const Geom3& g, int fac, int edg, const std::shared_ptr<EdgePolygon>& polygon,
                       const vngeom::DomAdj::AdjList& edgeVertices, const FaceVertexNumbering& local)
{
    VirtualEdgFac out;
    out.virtualEdg = edg;
    out.realEdges = {edg};
    out.polygon = polygon;
    out.endArcLen = g3vtArcLength(polygon.get());
    std::tie(out.startVtx, out.endVtx) = local.edgeEnds(edgeVertices);
    out.sideFac = g3vtSides(g, edg, fac);
    return out;
}

std::shared_ptr<const VirtualFacTopo> g3vtFace(const Geom3& g, int fac, const G3vtTopology& topo,
                                              const std::vector<std::shared_ptr<EdgePolygon>>& polygons)
{
    auto out = std::make_shared<VirtualFacTopo>();
    out->face = fac;
    const auto& vertices = (*topo.faceVertices)[static_cast<std::size_t>(fac)];
    std::vector<int> vertexNumbers;
    for (const auto& [v, code] : vertices) {
        vertexNumbers.push_back(v);
        out->vertices.push_back({v, v, {topo.coords(0, v), topo.coords(1, v), topo.coords(2, v)}});
    }
    const FaceVertexNumbering local(g.getNumVtx(), vertices);
    VirtualFacFac real;
    real.realFac = fac;
    real.direction = 1;
    real.vertices.resize(vertexNumbers.size());
    // The vertices of the real face are positions in out->vertices: for face vertices 4, 9, 11
    // vertexNumbers is {4, 9, 11} and real.vertices is {0, 1, 2}.
    std::iota(real.vertices.begin(), real.vertices.end(), 0);
    int j = 0;
    for (const auto& [e, code] : (*topo.faceEdges)[static_cast<std::size_t>(fac)]) {
        out->edges.push_back(g3vtEdge(g, fac, e, polygons[static_cast<std::size_t>(e)],
                                      (*topo.edgeVertices)[static_cast<std::size_t>(e)], local));
        real.edgeUses.push_back({j++, {-1, static_cast<vngeom::Direction>(0)}});
    }
    // fillParRepData gets the object-wide vertex numbers in the order of real.vertices, so the two
    // lists must stay parallel; it runs after the edge uses are in place.
    g.fillParRepData(real, vertexNumbers);
    out->faces.push_back(std::move(real));
    return out;
}

}  // namespace

// Fills the cache once: with one record per face present, a later call returns at once and ignores
// its polygons. Any other non-zero size means that the face count has changed since, which is
// refused.
void Geom3::setupVirtFacTopo(const std::vector<std::shared_ptr<EdgePolygon>>& polygons) const
{
    const int nF = getNumFac();
    if (!virtFacTopo.empty()) {
        if (static_cast<int>(virtFacTopo.size()) == nF)
            return;
        throw vnbase::Exception("geom3", __LINE__, "Internal_geometry_error", "The geometry has been modified");
    }
    if (static_cast<int>(polygons.size()) < getNumEdg())
        throw vnbase::Exception("geom3", __LINE__, "Internal_geometry_error", "One edge polygon per edge expected");
    G3vtTopology topo;
    getVtxCoord(topo.coords);
    const std::shared_ptr<vngeom::DomAdj> adj = getDomAdj();
    topo.edgeVertices = &adj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    topo.faceVertices = &adj->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
    topo.faceEdges = &adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    // Records are collected apart and swapped in at the end, so a failing face leaves virtFacTopo
    // empty instead of partly filled.
    std::vector<std::shared_ptr<const VirtualFacTopo>> built;
    built.reserve(static_cast<std::size_t>(nF));
    for (int i = 0; i < nF; ++i) {
        try {
            built.push_back(g3vtFace(*this, i, topo, polygons));
        } catch (vnbase::Exception& e) {
            e.add("geom3", __LINE__, "Failed_to_analyze_local_face_topology", "Face", i + 1);
            throw;
        }
    }
    virtFacTopo.swap(built);
}

const std::vector<std::shared_ptr<const VirtualFacTopo>>& Geom3::getVirtFacTopo() const
{
    // Throws unless a setup call has filled the cache for the present number of faces.
    if (static_cast<int>(virtFacTopo.size()) != getNumFac())
        throw vnbase::Exception("geom3", __LINE__, "Internal_geometry_error", "Incorrect virtual face description");
    return virtFacTopo;
}

namespace {

constexpr const char* vftSource = "geom3virtual";
using VftRealEnts = vngeom::VirtualEnt::RealEntList;
using VftPolygons = std::vector<std::shared_ptr<EdgePolygon>>;

bool vftCollapsed(const vngeom::VirtualTopo& topo, int d, int r)
{
    // Set d - 1 holds the collapsed real entities of dimension d, so edges are in collapsed[0] and
    // faces in collapsed[1]. d must be at least 1; a dimension without a set counts as not
    // collapsed.
    return static_cast<std::size_t>(d) <= topo.collapsed.size() &&
           topo.collapsed[static_cast<std::size_t>(d - 1)].count(r) > 0;
}

// Whether the real vertex lies on a collapsed side of the surface of one of its faces.
bool vftSingularOnSomeFace(const Geom3Real& real, int v, const vngeom::DomAdj::AdjList& faces, double absTol)
{
    std::vector<vnvec::DVec2> par(1);
    std::vector<vngeom::SingularVertexType> types(1);
    for (const auto& [f, code] : faces) {
        real.getVtxParFac(f, v, par[0]);
        types[0] = vngeom::SingularNone;
        real.getFacMfd(f)->singularEdge(par, absTol, 1e-4, types);
        if (types[0] != vngeom::SingularNone)
            return true;
    }
    return false;
}

// The real entities the auxiliary geometry ignores: the removed edges on fewer than two real
// faces, and the removed vertices outside merged edges, singular on none of their faces, with at
// most two edges left when they have more than two.
struct VftIgnored {
    std::vector<int> edges;
    std::vector<int> vertices;
};

VftIgnored vftIgnored(const vngeom::VirtualTopo& topo, const Geom3Real& real, double absTol)
{
    const std::shared_ptr<vngeom::DomAdj> adj = real.getDomAdj();
    const auto& edgFac = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    const auto& vtxEdg = adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    const auto& vtxFac = adj->getAdjForDimPair(0, 2, vngeom::MergeVoidRegions);
    VftIgnored out;
    std::vector<int> removed;
    topo.getRemovedRealEnts(1, removed);
    // Edges are settled before vertices, because the vertex test counts the edges that remain.
    std::vector<char> ignoredEdge(edgFac.size(), 0);
    for (int r : removed)
        if (edgFac.at(static_cast<std::size_t>(r)).size() < 2) {
            out.edges.push_back(r);
            ignoredEdge[static_cast<std::size_t>(r)] = 1;
        }
    removed.clear();
    topo.getRemovedRealEnts(0, removed);
    Array<int, 2> edgVtx;
    real.getEdgVtx(edgVtx);
    std::set<int> merged;
    topo.getMergedEdgeVertices(edgVtx, merged);
    for (int v : removed) {
        const auto& edges = vtxEdg.at(static_cast<std::size_t>(v));
        const auto left = std::count_if(edges.begin(), edges.end(), [&](const auto& entry) {
            return !ignoredEdge.at(static_cast<std::size_t>(entry.first));
        });
        // A removed vertex with one or two edges passes the count test in any case. With three
        // edges it passes if at least one is ignored, leaving 2, and stays if all three remain.
        // Vertices of merged edges and singular vertices stay regardless.
        if (merged.count(v) || (edges.size() > 2 && left > 2) ||
            vftSingularOnSomeFace(real, v, vtxFac.at(static_cast<std::size_t>(v)), absTol))
            continue;
        out.vertices.push_back(v);
    }
    return out;
}

// A virtual geometry on the same real geometry in which only the removable vertices and free
// edges are ignored, the real vertices of the virtual vertices kept.
std::shared_ptr<Geom3Virtual> vftAuxiliary(const Geom3Virtual& g, const std::shared_ptr<Geom3Real>& real,
                                           const vngeom::VirtualTopo& topo)
{
    const VftIgnored ignored = vftIgnored(topo, *real, g.getGScale(Geom::FirstBox) * 1e-8);
    std::vector<int> forceKept;
    for (int v = 0; v < g.getNumVtx(); ++v)
        if (const int r = topo.getRealVtxIx(v); r >= 0)
            forceKept.push_back(r);
    auto aux = std::make_shared<Geom3Virtual>();
    aux->initVirtual(real);
    vnbase::Prop op, out;
    op.setVectorInt("ignoedg", ignored.edges);
    op.setVectorInt("ignovtx", ignored.vertices);
    op.setVectorInt("forcekeepvtx", forceKept);
    aux->virtualize(op, out);
    return aux;
}

// What every face description reads: this geometry's topology and the caller's polygons, the
// auxiliary geometry with its adjacency and coordinates, the merged-edge pairs.
struct VftContext {
    // Members are initialised in declaration order, so aux has to be declared before auxTopo and
    // the adjacency lists, which are read from it. The two rows given to getDomAdjPartial pair up
    // as (2, 0), (2, 1) and (1, 0), the three relations fetched after it.
    VftContext(const Geom3Virtual& g, const std::shared_ptr<Geom3Real>& real, const vngeom::VirtualTopo& topology,
               const VftPolygons& edgePolygons)
        : topo(topology), polygons(edgePolygons), aux(vftAuxiliary(g, real, topology)),
          auxTopo(aux->virtualTopoConstRef()), auxAdj(aux->getDomAdjPartial({{2, 2, 1}, {0, 1, 0}})),
          faceVertices(auxAdj->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)),
          faceEdges(auxAdj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)),
          edgeVertices(auxAdj->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions))
    {
        aux->getVtxCoord(coords);
        topo.getMergedRealEntityPairs(mergedPairs);
    }

    // topo and polygons refer to the caller's objects, so a context must not outlive them.
    const vngeom::VirtualTopo& topo;
    const VftPolygons& polygons;
    std::shared_ptr<Geom3Virtual> aux;
    const vngeom::VirtualTopo& auxTopo;
    std::shared_ptr<vngeom::DomAdj> auxAdj;
    const vngeom::DomAdj::AdjLists& faceVertices;
    const vngeom::DomAdj::AdjLists& faceEdges;
    const vngeom::DomAdj::AdjLists& edgeVertices;
    Array<double, 2> coords;
    // Maps a merged-away real edge to its virtual edge, the real edge kept in its place and the
    // direction between the two.
    std::map<int, std::tuple<int, int, vngeom::Direction>> mergedPairs;
};

// A real face of the face being described: its number, its direction inside the virtual face
// times that inside its auxiliary face, and that auxiliary face.
struct VftLocalFace {
    int real;
    int direction;
    int aux;
};

// The local numbering of one description: auxiliary entity to local number and back, and the
// piece each real edge was recorded for.
struct VftNumbering {
    // A face's local number is its position in faces, and auxVertices and auxEdges are the
    // inverses of localVertex and localEdge.
    std::vector<VftLocalFace> faces;
    std::map<int, int> localFace, localVertex, localEdge;
    std::vector<int> auxVertices, auxEdges;
    std::map<int, int> edgeOwner;

    // -1 for a vertex outside the description.
    int vertex(int auxVertex) const
    {
        const auto it = localVertex.find(auxVertex);
        return it == localVertex.end() ? -1 : it->second;
    }
    // The same refused with "Internal_geometry_error".
    int listedVertex(int auxVertex) const
    {
        const int v = vertex(auxVertex);
        if (v < 0)
            throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error");
        return v;
    }
};

const vngeom::DomAdj::AdjList& vftList(const vngeom::DomAdj::AdjLists& lists, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= lists.size())
        throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error");
    return lists[static_cast<std::size_t>(i)];
}

void vftNumberFaces(const VftContext& c, int fac, VftNumbering& n)
{
    VftRealEnts reals;
    c.topo.getRealEnt(2, fac, reals, false);
    for (const auto& [r, dir] : reals) {
        const int aux = c.auxTopo.getVirtualEntIx(2, r);
        if (aux < 0)
            throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error");
        n.localFace.emplace(aux, static_cast<int>(n.faces.size()));
        // Both directions are 1 or -1, so a real face reversed in both the virtual and the
        // auxiliary face gets 1.
        n.faces.push_back({r, static_cast<int>(dir) * static_cast<int>(c.auxTopo.getRealFacDirection(r)), aux});
    }
    for (const VftLocalFace& face : n.faces) {
        // emplace succeeds at the first sight of a vertex, which makes its number equal to its
        // position: faces with vertices 5, 8 and 8, 2 give 5, 8, 2 the numbers 0, 1, 2. An edge
        // shared by two faces likewise becomes one piece.
        for (const auto& [v, code] : vftList(c.faceVertices, face.aux))
            if (n.localVertex.emplace(v, static_cast<int>(n.auxVertices.size())).second)
                n.auxVertices.push_back(v);
        for (const auto& [e, code] : vftList(c.faceEdges, face.aux))
            if (n.localEdge.emplace(e, static_cast<int>(n.auxEdges.size())).second)
                n.auxEdges.push_back(e);
    }
}

void vftVertices(const VftContext& c, const VftNumbering& n, VirtualFacTopo& rec)
{
    for (int v : n.auxVertices) {
        const int r = c.auxTopo.getRealVtxIx(v);
        const auto k = static_cast<std::size_t>(v);
        rec.vertices.push_back(
            {r < 0 ? -1 : c.topo.getVirtualEntIx(0, r), r, {c.coords(0, k), c.coords(1, k), c.coords(2, k)}});
    }
}

// The one real edge of a piece whose real edges are all merged away becomes the kept edge.
void vftTakeMergedEdge(const VftContext& c, VftNumbering& n, VirtualEdgFac& piece, int k, VftRealEnts& reals)
{
    if (reals.size() != 1)
        throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error");
    const auto& [edge, kept, relative] = c.mergedPairs.at(reals[0].first);
    // The kept edge takes the place of the merged one, its direction multiplied by that between
    // the two: -1 in the auxiliary edge and -1 between the edges give 1.
    reals[0] = {kept, static_cast<vngeom::Direction>(static_cast<int>(relative) * static_cast<int>(reals[0].second))};
    piece.virtualEdg = edge;
    // If another piece already holds the kept edge, this one is its partner and is marked paired.
    // If not, this piece becomes the holder until vftTakeOwnEdges meets the edge itself.
    if (!n.edgeOwner.emplace(kept, k).second)
        piece.paired = true;
}

// The piece's own real edges are recorded for it; an edge recorded for another piece pairs
// that piece, which must hold only that edge.
void vftTakeOwnEdges(const VftContext& c, VftNumbering& n, VirtualFacTopo& rec, int k, const VftRealEnts& reals)
{
    rec.edges[static_cast<std::size_t>(k)].virtualEdg = c.topo.getVirtualEntIx(1, reals[0].first);
    for (const auto& [r, dir] : reals) {
        if (c.mergedPairs.count(r))
            continue;
        // An earlier holder is expected to have got the edge by merging, so it is that piece and
        // not this one that becomes paired. The check on realEdges works because pieces are
        // finished in order: vftPlacePiece has already filled the earlier piece's list.
        const auto [it, inserted] = n.edgeOwner.emplace(r, k);
        if (inserted)
            continue;
        VirtualEdgFac& other = rec.edges[static_cast<std::size_t>(it->second)];
        if (other.realEdges != std::vector<int>{r} || other.paired)
            throw vnbase::Exception(vftSource, __LINE__, "TOLVEX_assertion_failure");
        other.paired = true;
    }
}

// The real edges of piece k in its auxiliary edge without the collapsed ones; sets the virtual
// edge and the pairing.
VftRealEnts vftPieceEdges(const VftContext& c, VftNumbering& n, VirtualFacTopo& rec, int k)
{
    VftRealEnts reals;
    c.auxTopo.getKeptRealEnt(1, n.auxEdges[static_cast<std::size_t>(k)], reals, false);
    // Collapsed edges go first, so that the choice below rests on what is left. A piece of nothing
    // else is paired; one whose edges have all been merged away takes the kept edge; a mixture
    // counts as own edges.
    std::erase_if(reals, [&](const auto& entry) { return vftCollapsed(c.topo, 1, entry.first); });
    VirtualEdgFac& piece = rec.edges[static_cast<std::size_t>(k)];
    if (reals.empty())
        piece.paired = true;
    else if (std::all_of(reals.begin(), reals.end(), [&](const auto& entry) { return c.mergedPairs.count(entry.first); }))
        vftTakeMergedEdge(c, n, piece, k, reals);
    else
        vftTakeOwnEdges(c, n, rec, k, reals);
    return reals;
}

// The arc length at the joint before curve i of a polygon over n real edges; the length at
// and after the last.
double vftArcAt(const EdgePolygon* polygon, std::size_t i, std::size_t n)
{
    if (!polygon || i == 0)
        return 0;
    const auto& lengths = polygon->getArcLengths();
    const auto count = static_cast<std::size_t>(lengths.size());
    if (count == 0)
        return 0;
    // With lengths {0, 2, 5} over n = 2 curves, i = 1 gives 2 and i = 2 gives the full 5.
    return lengths[static_cast<int>(i >= n || i >= count ? count - 1 : i)];
}

// The piece's interval on the polygon of its virtual edge from the positions of its first and
// last real edge there.
void vftIntervalOnEdge(const VftContext& c, VirtualEdgFac& piece)
{
    piece.polygon = c.polygons[static_cast<std::size_t>(piece.virtualEdg)];
    VftRealEnts chain;
    c.topo.getKeptRealEnt(1, piece.virtualEdg, chain, false);
    const auto position = [&chain](int r) {
        const auto it = std::find_if(chain.begin(), chain.end(), [r](const auto& entry) { return entry.first == r; });
        if (it == chain.end())
            throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error");
        return static_cast<std::size_t>(it - chain.begin());
    };
    // The interval runs from the joint before the first real edge to the joint after the last.
    // With the chain 7, 3, 9 and a piece of 3, 9 the positions are 1 and 2, so it spans joints 1
    // to 3. realEdges must already follow the virtual edge, or start and end would be exchanged.
    piece.startArcLen = vftArcAt(piece.polygon.get(), position(piece.realEdges.front()), chain.size());
    piece.endArcLen = vftArcAt(piece.polygon.get(), position(piece.realEdges.back()) + 1, chain.size());
}

// Real edges, polygon and interval of the piece, oriented along its virtual edge; returns the
// relative direction of the piece to its auxiliary edge.
int vftPlacePiece(const VftContext& c, int auxEdge, VirtualEdgFac& piece, VftRealEnts& reals)
{
    int s = 1;
    if (!reals.empty()) {
        // The first real edge tells the direction of the whole piece. Its sign in the auxiliary
        // edge times its sign in the virtual edge is -1 if the two run opposite ways, and then the
        // list is turned round before it is stored.
        s = static_cast<int>(reals[0].second);
        if (piece.virtualEdg >= 0)
            s *= static_cast<int>(c.topo.getRealEdgDirection(reals[0].first));
    }
    if (s == -1) {
        std::vector<int> noVertices;
        vngeom::DomAdj::reverseOrdering(reals, noVertices);
    }
    for (const auto& [r, dir] : reals) {
        piece.realEdges.push_back(r);
        piece.directions.push_back(static_cast<int>(dir));
    }
    if (piece.virtualEdg >= 0) {
        vftIntervalOnEdge(c, piece);
    } else {
        // A piece without a virtual edge has no polygon from the caller, so it uses the whole
        // polygon of its auxiliary edge.
        piece.polygon = c.aux->getEdgePolygon(auxEdge, true);
        piece.startArcLen = 0;
        piece.endArcLen = piece.polygon->getArcLength();
    }
    return s;
}

void vftEnds(const VftContext& c, const VftNumbering& n, int auxEdge, int s, VirtualEdgFac& piece)
{
    const auto& ends = vftList(c.edgeVertices, auxEdge);
    if (ends.empty())
        return;
    const auto& p = ends[0];
    // An edge with one listed vertex starts and ends there. A negative sign on the first entry
    // means that it is the end, and a reversed piece exchanges the ends once more, so the two
    // swaps can cancel.
    const auto& q = ends.size() > 1 ? ends[1] : p;
    std::pair<int, int> local{n.vertex(p.first), n.vertex(q.first)};
    if (p.second < 0)
        std::swap(local.first, local.second);
    if (s == -1)
        std::swap(local.first, local.second);
    std::tie(piece.startVtx, piece.endVtx) = local;
}

// The slots a face adjacency side fills: +1 the first, -1 the second, 2 both.
std::array<bool, 2> vftSlots(int side) { return {side == 1 || side == 2, side == -1 || side == 2}; }

// Slots hold local face numbers. A face lying reversed in the description fills the opposite slot:
// side +1 with direction -1 goes to slot 1. A collapsed neighbour outside the description leaves
// -2, but just in a slot still at -1, so it does not displace a face of the description, while
// such a face overwrites a -2. A reversed piece exchanges both slots at the end.
void vftSides(const VftContext& c, const VftNumbering& n, int auxEdge, int s, VirtualEdgFac& piece)
{
    vnvec::SmallSet<std::pair<int, int>, 4> adjacent;
    c.aux->getEdgAdjFac(auxEdge, adjacent);
    std::array<int, 2>& sides = piece.sideFac;
    for (const auto& [face, side] : adjacent) {
        const std::array<bool, 2> slots = vftSlots(side);
        const auto local = n.localFace.find(face);
        if (local != n.localFace.end()) {
            const bool flip = n.faces[static_cast<std::size_t>(local->second)].direction == -1;
            for (std::size_t slot = 0; slot < 2; ++slot)
                if (slots[slot])
                    sides[flip ? 1 - slot : slot] = local->second;
        } else if (vftCollapsed(c.topo, 2, c.aux->getRealEntIx(2, face))) {
            for (std::size_t slot = 0; slot < 2; ++slot)
                if (slots[slot] && sides[slot] == -1)
                    sides[slot] = -2;
        }
    }
    if (s == -1)
        std::swap(sides[0], sides[1]);
}

void vftPiece(const VftContext& c, VftNumbering& n, VirtualFacTopo& rec, int k)
{
    // The order matters: vftPieceEdges settles the virtual edge, vftPlacePiece needs it to find
    // the relative direction s, and ends and sides are turned by s.
    VftRealEnts reals = vftPieceEdges(c, n, rec, k);
    const int auxEdge = n.auxEdges[static_cast<std::size_t>(k)];
    VirtualEdgFac& piece = rec.edges[static_cast<std::size_t>(k)];
    const int s = vftPlacePiece(c, auxEdge, piece, reals);
    vftEnds(c, n, auxEdge, s, piece);
    vftSides(c, n, auxEdge, s, piece);
}

// One real face: its boundary pieces as edge uses and its vertices: the ends of those pieces,
// and every other vertex unless its virtual vertex is already taken, with their parameters.
VirtualFacFac vftRealFace(const VftContext& c, const VftNumbering& n, const VirtualFacTopo& rec,
                          const VftLocalFace& face)
{
    VirtualFacFac out;
    out.realFac = face.real;
    out.direction = face.direction;
    std::set<int> ends;
    for (const auto& [e, code] : vftList(c.faceEdges, face.aux)) {
        out.edgeUses.push_back({n.localEdge.at(e), {-1, static_cast<vngeom::Direction>(0)}});
        for (const auto& [v, sign] : vftList(c.edgeVertices, e))
            ends.insert(v);
    }
    const auto virtualOf = [&](int v) { return rec.vertices[static_cast<std::size_t>(n.listedVertex(v))].virtualVtx; };
    std::set<int> claimed;
    for (int v : ends)
        claimed.insert(virtualOf(v));
    std::vector<int> auxIds;
    for (const auto& [v, code] : vftList(c.faceVertices, face.aux)) {
        const int vv = virtualOf(v);
        // Say the boundary end 4 has virtual vertex 1: a loose vertex 9 of the same virtual vertex
        // is dropped, since it would list that vertex twice on this face. A loose vertex without a
        // virtual one, -1, is kept.
        if (!ends.count(v) && vv >= 0 && !claimed.insert(vv).second)
            continue;
        out.vertices.push_back(n.listedVertex(v));
        auxIds.push_back(v);
    }
    // auxIds runs parallel to out.vertices and holds the auxiliary numbers, which are the ones aux
    // understands.
    c.aux->fillParRepData(out, auxIds);
    return out;
}

void vftDescribeFace(const VftContext& c, int fac, VirtualFacTopo& rec)
{
    rec.face = fac;
    rec.meshControl = c.topo.hasMeshControl(2, fac);
    VftNumbering n;
    vftNumberFaces(c, fac, n);
    // Vertices come before faces, because vftRealFace reads their virtual numbers from rec.
    vftVertices(c, n, rec);
    // The pieces all exist before the first is filled, so references into rec.edges stay valid and
    // an earlier piece can be reached by its number.
    rec.edges.resize(n.auxEdges.size());
    for (std::size_t k = 0; k < n.auxEdges.size(); ++k)
        vftPiece(c, n, rec, static_cast<int>(k));
    for (const VftLocalFace& face : n.faces)
        rec.faces.push_back(vftRealFace(c, n, rec, face));
}

// Fills out entry by entry; a failure for face i gets the level naming it, the entries before
// it complete and its own partly filled.
template <typename Record>
void vftDescribeFaces(const VftContext& c, std::vector<std::shared_ptr<Record>>& out)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto record = std::make_shared<VirtualFacTopo>();
        out[i] = record;
        try {
            vftDescribeFace(c, static_cast<int>(i), *record);
        } catch (vnbase::Exception& e) {
            e.add(vftSource, __LINE__, "Failed_to_analyze_local_face_topology", "Face", static_cast<int>(i) + 1);
            throw;
        }
    }
}

void vftCheckSizes(const Geom3Virtual& g, const VftPolygons& polygons, std::size_t outSize)
{
    if (static_cast<int>(polygons.size()) < g.getNumEdg())
        throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error", "One edge polygon per edge expected");
    if (static_cast<int>(outSize) != g.getNumFac())
        throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error", "One entry per face expected");
}

VirtFacTopoTables vftReductionTables(const Geom3Virtual& g, const Geom3Real& real, const vngeom::VirtualTopo& topo)
{
    VirtFacTopoTables t;
    std::vector<vngeom::StartEnd> edgVtx;
    real.getEdgVtxVec(edgVtx);
    std::vector<std::pair<int, int>> joins;
    for (int e : topo.collapsed[0]) {
        const auto [a, b] = edgVtx.at(static_cast<std::size_t>(e));
        // Edges without two end vertices join nothing. Collapsed edges 3-5 and 5-8 put the real
        // vertices 3, 5 and 8 into one group.
        if (a >= 0 && b >= 0)
            joins.emplace_back(a, b);
    }
    t.hasCollapsedEdges = !topo.collapsed[0].empty();
    conComp(t.collapsedGroup, real.getNumVtx(), joins, true);
    topo.getMergedVtxKeptVtx(true, t.keptVertex);
    for (int v = 0; v < g.getNumVtx(); ++v)
        t.realOfVirtual.push_back(topo.getRealVtxIx(v));
    return t;
}

}  // namespace

// Gives the descriptions before reduction and leaves the cache alone. out must come sized to the
// number of faces; its entries are replaced.
void Geom3Virtual::getVirtFacTopoAux(const std::vector<std::shared_ptr<EdgePolygon>>& polygons,
                                     std::vector<std::shared_ptr<const VirtualFacTopo>>& out) const
{
    vftCheckSizes(*this, polygons, out.size());
    vftDescribeFaces(VftContext(*this, realGeom, *topo, polygons), out);
}

// Follows the cache rules of the Geom3 version. Records stay modifiable until reduceVirtFacTopo
// has worked on them and enter virtFacTopo together at the end, so a failure in building or
// reducing leaves it empty.
void Geom3Virtual::setupVirtFacTopo(const std::vector<std::shared_ptr<EdgePolygon>>& polygons) const
{
    const int n = getNumFac();
    if (!virtFacTopo.empty()) {
        if (static_cast<int>(virtFacTopo.size()) == n)
            return;
        throw vnbase::Exception(vftSource, __LINE__, "Internal_geometry_error", "The geometry has been modified");
    }
    std::vector<std::shared_ptr<VirtualFacTopo>> records(static_cast<std::size_t>(n));
    vftCheckSizes(*this, polygons, records.size());
    vftDescribeFaces(VftContext(*this, realGeom, *topo, polygons), records);
    const VirtFacTopoTables tables = vftReductionTables(*this, *realGeom, *topo);
    for (std::size_t t = 0; t < records.size(); ++t)
        reduceVirtFacTopo(tables, static_cast<int>(t) + 1, *records[t]);
    virtFacTopo.assign(records.begin(), records.end());
}
