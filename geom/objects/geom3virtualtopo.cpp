/*
 * Answers topological questions about a virtual geometry by asking the real geometry and
 * translating the answers through the virtual topology. Index getters turn virtual numbers into
 * real ones, and a negative real index stands for an entity without a real counterpart. The
 * adjacency queries go the other way: they read lists of real entities, map these to virtual
 * numbers and drop what was removed. Isolation has to be worked out anew, since removing edges and
 * faces can leave a vertex or edge floating that was attached before.
 */
#include "tqgeom/geom3virtual.h"

#include "adjpairs.h"
#include "tqutil/concomp.h"
#include "tqgeom/dom3adj.h"
#include "tqutil/exception.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geommfd.h"
#include "tqgeom/geomcurve3.h"
#include "tqgeom/geomsurf.h"
#include "tqutil/nanutil.h"
#include "tqarray/array.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/tqboolvector.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr const char* g3vTopoSource = "geom3virtual";

using G3vRealEntList = vngeom::VirtualEnt::RealEntList;
using G3vIsolList = std::vector<std::pair<bool, int>>;

[[noreturn]] void g3vTopoInvalidVertex(int line, int v)
{
    // Messages number entities from 1, and adding a long long keeps the largest int from
    // overflowing.
    throw vnbase::Exception(g3vTopoSource, line, "Vertex_index_is_not_valid", "Point", std::to_string(v + 1LL));
}

// The virtual number (from 1, 0 the exterior or none) of the real domain number d (from 1).
int g3vTopoVirtualDomain(const vngeom::VirtualTopo& topo, int d)
{
    // A real domain without a virtual one gives -1, which the added 1 turns into 0.
    return topo.getVirtualEntIx(3, d - 1) + 1;
}

// Some real entity of the list still has a virtual entity: virtualOf from
// VirtualTopo::getRealToVirtualIndices.
bool g3vTopoAnyKept(const std::vector<int>& virtualOf, const vngeom::DomAdj::AdjList& list)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) {
        return virtualOf.at(static_cast<std::size_t>(entry.first)) != -1;
    });
}

// (true, the first domain of the list that is not removed), (true, 0) without one.
std::pair<bool, int> g3vTopoFirstKeptDomain(const vngeom::VirtualTopo& topo, const vngeom::DomAdj::AdjList& domains)
{
    for (const auto& [d, code] : domains)
        if (d >= 1 && !topo.isRemoved(3, d - 1))
            return {true, g3vTopoVirtualDomain(topo, d)};
    return {true, 0};
}

// The isolation of a real entity r from the real geometry's answer and its remaining
// neighbours: isolated in the real geometry keeps its domain, a neighbour that stays makes it
// not isolated, otherwise it floats in its first remaining domain.
std::pair<bool, int> g3vTopoIsolation(const vngeom::VirtualTopo& topo, const std::pair<bool, int>& real,
                                      bool keepsNeighbour, const vngeom::DomAdj::AdjList& domains)
{
    // The order of the tests matters. A real vertex isolated in domain 2 keeps that domain under
    // its virtual number, and one bounded by an edge that stays is not isolated. If all its edges
    // and faces are gone, it is isolated in the first domain still there, or in 0.
    if (real.first)
        return real.second == -1 ? std::pair{false, -1} : std::pair{true, g3vTopoVirtualDomain(topo, real.second)};
    if (keepsNeighbour)
        return {false, -1};
    return g3vTopoFirstKeptDomain(topo, domains);
}

// Per real vertex the virtual vertex of its group: real vertices joined by collapsed real edges
// (edgVtx the real edge ends) form one group, which takes the virtual vertex (vertexOf) of the
// last of its members that has one.
std::vector<int> g3vTopoGroupVertex(const vngeom::VirtualTopo& topo, const Array<int, 2>& edgVtx,
                                    std::vector<int> vertexOf)
{
    const int numRealVtx = static_cast<int>(vertexOf.size());
    std::vector<std::pair<int, int>> joins;
    for (int e : topo.collapsed[0]) {
        if (e < 0 || static_cast<std::size_t>(e) >= edgVtx.dim(1))
            throw vnbase::Exception(g3vTopoSource, __LINE__, "TOLVEX_assertion_failure");
        const int s = adjpairs::rowAt(edgVtx, 0, e), t = adjpairs::rowAt(edgVtx, 1, e);
        // An edge with a negative end index has no vertex there and joins nothing.
        if (s >= 0 && t >= 0)
            joins.emplace_back(t, s);
    }
    if (joins.empty())
        return vertexOf;
    std::vector<int> comp;
    const int count = conComp(comp, numRealVtx, joins, true);
    std::vector<int> compVertex(static_cast<std::size_t>(count), -1);
    // Later members overwrite earlier ones. With vertexOf = {0, 1, -1, 2} and a collapsed edge
    // between real vertices 1 and 2, their group gets virtual vertex 1 and the result is {0, 1, 1,
    // 2}. A group without a virtual vertex keeps -1.
    for (int r = 0; r < numRealVtx; ++r) {
        const int v = vertexOf[static_cast<std::size_t>(r)];
        if (v >= 0)
            compVertex[static_cast<std::size_t>(comp[static_cast<std::size_t>(r)])] = v;
    }
    for (int r = 0; r < numRealVtx; ++r)
        vertexOf[static_cast<std::size_t>(r)] = compVertex[static_cast<std::size_t>(comp[static_cast<std::size_t>(r)])];
    return vertexOf;
}

}  // namespace

int Geom3Virtual::getRealVtxIx(int v) const { return topo->getRealVtxIx(v); }

int Geom3Virtual::getRealEdgIx(int e) const
{
    // Callers use the result as the one real edge that stands for e, which a virtual edge cannot
    // offer, so it throws here instead of giving a partial answer. Faces are handled alike below.
    if (isVirtual(1, e))
        throw vnbase::Exception(g3vTopoSource, __LINE__, "Unsupported_operation_on_virtual_edge");
    return topo->getRealEdgIx(e);
}

int Geom3Virtual::getRealFacIx(int f) const
{
    if (isVirtual(2, f))
        throw vnbase::Exception(g3vTopoSource, __LINE__, "Unsupported_operation_on_virtual_face");
    return topo->getRealFacIx(f);
}

int Geom3Virtual::getRealEntIx(int dim, int i) const
{
    // Unlike getRealEdgIx and getRealFacIx of this class, this asks the topology directly and does
    // not refuse virtual edges and faces, so mapPartList can run over all entities of a dimension.
    switch (dim) {
    case 0:
        return topo->getRealVtxIx(i);
    case 1:
        return topo->getRealEdgIx(i);
    case 2:
        return topo->getRealFacIx(i);
    case 3:
        return topo->getRealDomIx(i);
    default:
        throw vnbase::Exception(g3vTopoSource, __LINE__, "Internal geometry error.");
    }
}

vngeom::Direction Geom3Virtual::getRealFacDirection(int realFace) const
{
    return topo->getRealFacDirection(realFace);
}

void Geom3Virtual::getVtxCoord(Array<double, 1>& x, int vtx) const
{
    const int r = getRealVtxIx(vtx);
    if (r < 0)
        g3vTopoInvalidVertex(__LINE__, vtx);
    realGeom->getVtxCoord(x, r);
}

double Geom3Virtual::getVtxAbsTol(int v, double scale) const
{
    const int r = getRealVtxIx(v);
    if (r < 0)
        g3vTopoInvalidVertex(__LINE__, v);
    return realGeom->getVtxAbsTol(r, scale);
}

void Geom3Virtual::getEdgVtx(Array<int, 2>& out) const
{
    Array<int, 2> real;
    realGeom->getEdgVtx(real);
    const std::vector<int> vertexOf = topo->getRealToVirtualIndices(0, false);
    const int n = getNumEdg();
    out.resize(2, n);
    // One end of a kept real edge, seen in the direction of the virtual edge: a reversed real edge
    // swaps its rows. For real edge 4 along (vertices 1 to 2) followed by edge 7 against (3 to 2),
    // the start is row 0 of edge 4, vertex 1, and the end is row 0 of edge 7, vertex 3. A negative
    // real vertex is passed on unchanged.
    const auto end = [&](const std::pair<int, vngeom::Direction>& entry, int row) {
        if (entry.first < 0)
            throw vnbase::Exception(g3vTopoSource, __LINE__, "Internal_geometry_error");
        const int r = adjpairs::rowAt(real, entry.second == vngeom::DirAlong ? row : 1 - row, entry.first);
        return r < 0 ? r : vertexOf.at(static_cast<std::size_t>(r));
    };
    G3vRealEntList kept;
    for (int e = 0; e < n; ++e) {
        kept.clear();
        topo->getKeptRealEnt(1, e, kept, false);
        // The start comes from the first kept real edge and the end from the last, which relies on
        // the list following the virtual edge. An edge with nothing kept gets -1 at both ends.
        adjpairs::rowAt(out, 0, e) = kept.empty() ? -1 : end(kept.front(), 0);
        adjpairs::rowAt(out, 1, e) = kept.empty() ? -1 : end(kept.back(), 1);
    }
}

void Geom3Virtual::getVtxIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    G3vIsolList real;
    realGeom->getVtxIsolDom(real, false);
    const std::shared_ptr<vngeom::DomAdj> adj = realGeom->getDomAdj();
    const auto& vtxEdges = adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions);
    const auto& vtxFaces = adj->getAdjForDimPair(0, 2, vngeom::MergeVoidRegions);
    const auto& vtxDoms = adj->getAdjForDimPair(0, 3, vngeom::MergeVoidRegions);
    // These lists give -1 for a real edge or face that has no virtual one; a neighbour counts as
    // remaining when its entry is something else.
    const std::vector<int> edgeOf = topo->getRealToVirtualIndices(1, false);
    const std::vector<int> faceOf = topo->getRealToVirtualIndices(2, false);
    out.resize(static_cast<std::size_t>(getNumVtx()), {false, 0});
    for (int v = 0; v < getNumVtx(); ++v) {
        const int r = getRealVtxIx(v);
        if (r < 0) {
            out[static_cast<std::size_t>(v)] = {false, -1};
            continue;
        }
        const auto k = static_cast<std::size_t>(r);
        // One surviving edge or face is enough to hold the vertex in place. Domains do not count
        // as neighbours here; they merely say where a loose vertex floats.
        const bool keeps = g3vTopoAnyKept(edgeOf, vtxEdges[k]) || g3vTopoAnyKept(faceOf, vtxFaces[k]);
        out[static_cast<std::size_t>(v)] = g3vTopoIsolation(*topo, real[k], keeps, vtxDoms[k]);
    }
}

void Geom3Virtual::getEdgIsolDomExt(std::vector<std::pair<bool, int>>& out) const
{
    G3vIsolList real;
    realGeom->getEdgIsolDom(real, false);
    const std::shared_ptr<vngeom::DomAdj> adj = realGeom->getDomAdj();
    const auto& edgFaces = adj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    const auto& edgDoms = adj->getAdjForDimPair(1, 3, vngeom::MergeVoidRegions);
    const std::vector<int> faceOf = topo->getRealToVirtualIndices(2, false);
    out.resize(static_cast<std::size_t>(getNumEdg()), {false, 0});
    G3vRealEntList reals;
    for (int e = 0; e < getNumEdg(); ++e) {
        reals.clear();
        topo->getRealEnt(1, e, reals, false);
        if (reals.empty())
            continue;
        // The first real edge answers for the whole virtual edge, both for its isolation in the
        // real geometry and for its neighbouring faces.
        const int r = reals.front().first;
        if (r < 0) {
            out[static_cast<std::size_t>(e)] = {false, -1};
            continue;
        }
        const auto k = static_cast<std::size_t>(r);
        out[static_cast<std::size_t>(e)] =
            g3vTopoIsolation(*topo, real[k], g3vTopoAnyKept(faceOf, edgFaces[k]), edgDoms[k]);
    }
}

void Geom3Virtual::getIsolVtxFac(std::vector<std::vector<int>>& out) const
{
    const std::shared_ptr<vngeom::DomAdj> realAdj = realGeom->getDomAdj();
    const std::vector<std::vector<int>>& realIsol = vngeom::dom3adj_cast(*realAdj).getIsolVtxFac();
    const auto& edgFac = realAdj->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    Array<int, 2> edgVtx;
    realGeom->getEdgVtx(edgVtx);
    // Collapsed edges merge real vertices, so a face met at one member of a group has to count for
    // the virtual vertex of the whole group. Without the grouping, contacts at members that lost
    // their own virtual vertex would be missed.
    const std::vector<int> group = g3vTopoGroupVertex(*topo, edgVtx, topo->getRealToVirtualIndices(0, false));
    const std::vector<int> faceOf = topo->getRealToVirtualIndices(2, false);
    vnvec::TqBoolVector edgeKept(static_cast<int>(edgFac.size()));
    topo->markRealEntWithVirtual(1, edgeKept);

    const int n = getNumVtx();
    // The group's vertex of real vertex r, -1 for none.
    const auto vertexOf = [&](int r) {
        const int v = r < 0 ? -1 : group[static_cast<std::size_t>(r)];
        return v < n ? v : -1;
    };
    // (vertex, face) met through a real vertex and face. Met through a kept edge at the real
    // vertex that lies on the real face, it is attached; the others, met through an edge without
    // a virtual one or as an isolated face of the real vertex, are isolated unless attached.
    // Attached pairs are gathered at the vertices of those only.
    adjpairs::Pairs loose, attached;
    // Marks the vertices with at least one loose pair. Attached pairs at other vertices could
    // cancel nothing and are not stored.
    vnvec::TqBoolVector hasLoose(n);
    for (int r = 0; r < static_cast<int>(group.size()); ++r)
        if (const int v = vertexOf(r); v >= 0)
            for (int c : realIsol.at(static_cast<std::size_t>(r)))
                if (const int u = faceOf.at(static_cast<std::size_t>(c)); u >= 0) {
                    loose.emplace_back(v, u);
                    hasLoose.set(v);
                }
    // Edges without a virtual one have to come first, because they still add to hasLoose. If kept
    // edges were handled first, their pairs at vertices marked later would be skipped, and faces
    // that are attached would be reported as isolated.
    for (const bool kept : {false, true})
        for (int e = 0; e < static_cast<int>(edgFac.size()); ++e) {
            if (edgeKept.test(e) != kept)
                continue;
            for (int r : {adjpairs::rowAt(edgVtx, 0, e), adjpairs::rowAt(edgVtx, 1, e)}) {
                const int v = vertexOf(r);
                if (v < 0 || (kept && !hasLoose.test(v)))
                    continue;
                for (const auto& [c, code] : edgFac[static_cast<std::size_t>(e)]) {
                    const int u = faceOf.at(static_cast<std::size_t>(c));
                    if (u >= 0 && kept) {
                        attached.emplace_back(v, u);
                    } else if (u >= 0) {
                        loose.emplace_back(v, u);
                        hasLoose.set(v);
                    }
                }
            }
        }
    // The set difference needs both lists sorted, and removing duplicates keeps a face from being
    // listed twice when several edges lead to it.
    adjpairs::sortUnique(loose);
    adjpairs::sortUnique(attached);
    adjpairs::Pairs isolated;
    // With loose pairs (0,3) and (2,5) and attached pair (2,5), what remains is (0,3): vertex 0 is
    // isolated in face 3. The sorted pairs also put the faces of a vertex in rising order.
    std::set_difference(loose.begin(), loose.end(), attached.begin(), attached.end(), std::back_inserter(isolated));
    out.resize(static_cast<std::size_t>(n));
    for (const auto& [v, u] : isolated)
        out[static_cast<std::size_t>(v)].push_back(u);
}

void Geom3Virtual::getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const
{
    if (isVirtual(2, fac))
        throw vnbase::Exception(g3vTopoSource, __LINE__, "Unsupported_operation_on_virtual_face");
    const int rf = getRealFacIx(fac), rv = getRealVtxIx(vtx);
    if (rv < 0)
        g3vTopoInvalidVertex(__LINE__, vtx);
    // A vertex that is not virtual has parameters on the face in the real geometry. A virtual one
    // is projected onto the surface from its point instead, which needs no relation between the
    // real vertex and the face.
    if (!isVirtual(0, vtx)) {
        realGeom->getVtxParFac(rf, rv, par);
        return;
    }
    const vnvec::DVec3 point = realGeom->getVtx(rv)->getPoint();
    double dist = 0;
    realGeom->getFacMfd(rf)->surfProjectMany(1, &point, &par, &dist, getGScale(FirstBox) * gtol, vnGetInf(), true,
                                             false);
}

int Geom3Virtual::getEdgNumMeshResPoints(int edg) const
{
    const G3vRealEntList kept = keptRealEnts(1, edg);
    const double scale = getGScale(FirstBox);
    std::vector<std::pair<double, int>> lengthPoints;
    double total = 0;
    for (const auto& [r, dir] : kept) {
        if (r < 0)
            throw vnbase::Exception(g3vTopoSource, __LINE__, "Internal_geometry_error");
        const Geom3Edg* record = realGeom->getEdg(r);
        // The upper end of the parameter range of the approximated curve is taken as the length of
        // the edge.
        const double length = record->getApproxCurve(resTol, scale)->getParMax(0);
        lengthPoints.emplace_back(length, record->getNumMeshResPoints());
        total += length;
    }
    double density = 0;
    // The densest real edge sets the density for the whole virtual edge. Lengths 1 and 9 with 5
    // and 9 points give densities 5 and 1, so 5 * 10 = 50 points. Lengths below 0.5 percent of the
    // total are raised to that share, so a tiny edge cannot blow up the result: 3 points on length
    // 0.01 in a total of 10 give 3 / 0.05 = 60 per unit, not 300.
    for (const auto& [length, points] : lengthPoints)
        density = std::max(density, points / std::max(length, 0.005 * total));
    // Adding 0.5 rounds to the nearest integer. Without kept real edges the density stays 0 and so
    // does the result.
    return static_cast<int>(density * total + 0.5);
}

int Geom3Virtual::getEdgCrvSense(int edge) const
{
    // A virtual edge already throws in getRealEdgIx, so the test below deals with edges that lack
    // a real index.
    const int r = getRealEdgIx(edge);
    if (r < 0)
        throw vnbase::Exception(g3vTopoSource, __LINE__, "Edge_index_not_valid", "Edge", std::to_string(edge + 1LL));
    return realGeom->getEdg(r)->getCrvSense();
}

void Geom3Virtual::getEntityPartID(int dim, std::vector<int>& out) const
{
    std::vector<int> real;
    realGeom->getEntityPartID(dim, real);
    mapPartList(dim, real, out);
}

void Geom3Virtual::getEntityIndicesInPart(int dim, std::vector<int>& out) const
{
    std::vector<int> real;
    realGeom->getEntityIndicesInPart(dim, real);
    // The values are those of the real geometry; they are moved to virtual positions but not
    // renumbered.
    mapPartList(dim, real, out);
}

void Geom3Virtual::mapPartList(int dim, const std::vector<int>& real, std::vector<int>& out) const
{
    const int n = getNumEnt(dim);
    // Domain lists have an extra entry at the front that is copied as it is, so domain i sits at
    // position i + 1. If virtual domain 1 is real domain 4, out[2] takes real[5]; for the other
    // dimensions the two positions would be 1 and 4.
    const std::size_t k = dim == 3 ? 1 : 0;
    out.assign(k + static_cast<std::size_t>(n), -1);
    if (k == 1)
        out[0] = real.at(0);
    for (int i = 0; i < n; ++i) {
        const int r = getRealEntIx(dim, i);
        // Entities without a real index keep the -1 set above. A real list that is too short
        // throws through at().
        if (r >= 0)
            out[k + static_cast<std::size_t>(i)] = real.at(k + static_cast<std::size_t>(r));
    }
}
