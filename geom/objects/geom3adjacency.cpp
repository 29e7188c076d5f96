/*
 * Derives adjacency between vertices, edges, faces and domains from tables read out of a Geom3.
 * readTables collects the tables once, and Geom3AdjTables::lists turns them into index pairs for a
 * requested pair of dimensions. The adj method builds graphs from freshly read tables on each call
 * with pairs, while getDomAdj goes through adjCache. Code that changes the connectivity therefore
 * has to call resetAdjCache. The last two methods use edge-face codes to compare the senses of two
 * faces and to group faces across smooth edges.
 */
#include "tqgeom/geom3.h"

#include "adjcache.h"
#include "adjpairs.h"
#include "tqarray/array.h"
#include "tqgeom/dom3adj.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {

constexpr const char* geom3adjacencySource = "geom3";

using adjpairs::composed;
using adjpairs::Lists;
using adjpairs::Pairs;

// The tables of one object, read once for all pairs.
struct Geom3AdjTables : adjpairs::EdgeTable, adjpairs::SideTable {
    // One (isolated, domain) entry per vertex or edge; the lists below use the domain only when
    // the flag is set.
    std::vector<std::pair<bool, int>> vtxIsol, edgIsol;
    // For each vertex, the faces in which it lies isolated, without an edge leading to it.
    std::vector<std::vector<int>> isolVtxFac;
    // For each edge, its (face, code) entries. A face can occur more than once, for example when
    // the edge is a seam within it.
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgFac;

    int numFac() const { return numSides(); }

    // The number of (edge, face) entries, and of (vertex, face) calls of forVertexFaces.
    std::size_t numEdgeFaces() const
    {
        std::size_t n = 0;
        for (const auto& faces : edgFac)
            n += faces.size();
        return n;
    }
    std::size_t numVertexFaces() const
    {
        // Each edge-face entry yields two calls, one per end: 12 edges with 2 faces each give 24
        // entries and 48 calls. Edges without both ends are counted too, so this is an upper
        // bound, which suits its use for reserving memory.
        std::size_t n = 2 * numEdgeFaces();
        for (const auto& faces : isolVtxFac)
            n += faces.size();
        return n;
    }

    // Calls emit(vertex, face) for the faces of every edge with both vertices at its two ends, then
    // for the faces of the isolated vertices; repeats included.
    template <typename Emit>
    void forVertexFaces(const Emit& emit) const
    {
        for (int e = 0; e < numEdg(); ++e)
            if (hasEnds(e))
                for (const auto& [f, code] : edgFac[e]) {
                    emit(start(e), f);
                    emit(end(e), f);
                }
        for (int v = 0; v < static_cast<int>(isolVtxFac.size()); ++v)
            for (int f : isolVtxFac[v])
                emit(v, f);
    }
    // Calls emit(domain) for the up and the down domain of face f; none for a face outside.
    template <typename Emit>
    void forFaceDomains(int f, const Emit& emit) const
    {
        if (f >= 0 && f < numFac()) {
            emit(side(0, f));
            emit(side(1, f));
        }
    }
    // The sign of face f in the faces of edge e: 2 when an entry passes it both ways (code 2, or
    // codes 1 and another), else 1 or -1.
    int edgeFaceSign(int e, int f) const
    {
        // Entries (5, 1) and (5, -1) together give 2 for face 5, and (5, -1) alone gives -1. A
        // face that is not in the list also gives -1, so f has to be one of the faces of e.
        bool forward = false, backward = false;
        for (const auto& [g, code] : edgFac[e])
            if (g == f) {
                forward = forward || code == 1 || code == 2;
                backward = backward || code != 1;
            }
        return forward && backward ? 2 : forward ? 1 : -1;
    }
    // Whether entry k of the faces of edge e is the first entry of its face.
    bool firstOfFace(int e, int k) const
    {
        // With faces {(4, 1), (7, 1), (4, -1)}, entries 0 and 1 are first and entry 2 is not. This
        // lets the (1, 2) case handle a face once although its sign is gathered from all entries.
        const auto& faces = edgFac[e];
        return std::none_of(faces.begin(), faces.begin() + k,
                            [&](const auto& entry) { return entry.first == faces[k].first; });
    }

    // The lists of a pair with d1 <= d2.
    Lists lists(int d1, int d2) const
    {
        // The switch key is d1 * 4 + d2, so (1, 2) gives 6. The order d1 <= d2 matters: (2, 1)
        // would give 9, match no case and end in the domain-domain branch.
        Lists l;
        const int n = numEdg();
        switch (d1 * 4 + d2) {
        case 0:  // (0, 0)
            return vertexVertex();
        case 1:  // (0, 1)
            return vertexEdge();
        case 2:  // (0, 2)
            l.plus.reserve(numVertexFaces());
            forVertexFaces([&](int v, int f) { l.plus.emplace_back(v, f); });
            break;
        case 3:  // (0, 3)
            l.plus.reserve(2 * numVertexFaces() + vtxIsol.size() + 2 * edgIsol.size());
            // A vertex reaches domains through both sides of each face it touches. Repeated pairs
            // are common here and stay in the list.
            forVertexFaces([&](int v, int f) { forFaceDomains(f, [&](int d) { l.plus.emplace_back(v, d); }); });
            // Isolated vertices have no face that leads to a domain, so their pair comes straight
            // from the table.
            for (int v = 0; v < static_cast<int>(vtxIsol.size()); ++v)
                if (vtxIsol[v].first)
                    l.plus.emplace_back(v, vtxIsol[v].second);
            // The ends of an isolated edge inherit the edge's domain. Both limits are needed
            // because start and end read the edge table, whose length is n, and a negative end
            // means there is no vertex.
            for (int e = 0; e < static_cast<int>(edgIsol.size()) && e < n; ++e)
                if (edgIsol[e].first)
                    for (int v : {start(e), end(e)})
                        if (v >= 0)
                            l.plus.emplace_back(v, edgIsol[e].second);
            break;
        case 5: {  // (1, 1)
            Pairs edgeVertices, vertexEdges;
            for (int e = 0; e < n; ++e)
                for (int v : {start(e), end(e)})
                    if (v >= 0) {
                        edgeVertices.emplace_back(e, v);
                        vertexEdges.emplace_back(v, e);
                    }
            // Joining edge-to-vertex with vertex-to-edge pairs finds edges that share a vertex.
            // Edges 0-1 and 1-2 give each other, but also themselves through their own vertices,
            // hence the removal of the diagonal.
            l.plus = composed(edgeVertices, std::move(vertexEdges));
            adjpairs::dropDiagonal(l.plus);
            break;
        }
        case 6:  // (1, 2)
            l.plus.reserve(numEdgeFaces());
            for (int e = 0; e < n; ++e)
                for (int k = 0; k < edgFac[e].size(); ++k) {
                    // Later entries of the same face are skipped, since edgeFaceSign has already
                    // taken them into account; otherwise the pair would be listed twice.
                    if (!firstOfFace(e, k))
                        continue;
                    const int f = edgFac[e][k].first;
                    const int sign = edgeFaceSign(e, f);
                    (sign == 2 ? l.both : sign == 1 ? l.plus : l.minus).emplace_back(e, f);
                }
            // adj() gives the entries of 2 in order.
            adjpairs::sortUnique(l.both);
            break;
        case 7:  // (1, 3)
            l.plus.reserve(2 * numEdgeFaces() + edgIsol.size());
            for (int e = 0; e < n; ++e)
                for (const auto& [f, code] : edgFac[e])
                    forFaceDomains(f, [&](int d) { l.plus.emplace_back(e, d); });
            for (int e = 0; e < static_cast<int>(edgIsol.size()); ++e)
                if (edgIsol[e].first)
                    l.plus.emplace_back(e, edgIsol[e].second);
            break;
        case 10:  // (2, 2)
            // Both orders of a pair are listed, so an edge with three different faces adds six
            // pairs. Faces that share several edges are repeated.
            for (int e = 0; e < n; ++e)
                for (const auto& [f, codeF] : edgFac[e])
                    for (const auto& [g, codeG] : edgFac[e])
                        if (f != g)
                            l.plus.emplace_back(f, g);
            break;
        case 11:  // (2, 3)
            return sideDomain();
        default:  // (3, 3)
            return domainDomain();
        }
        return l;
    }
};

// The tables of g; ext as Geom3::adj takes it.
std::shared_ptr<const Geom3AdjTables> readTables(const Geom3& g, bool ext)
{
    // Only the up-down and the two isolated-domain tables depend on ext; the others are the same
    // either way.
    auto t = std::make_shared<Geom3AdjTables>();
    g.getEdgVtx(t->edgVtx);
    g.getUpDown(t->upDown, ext);
    g.getVtxIsolDom(t->vtxIsol, ext);
    g.getEdgIsolDom(t->edgIsol, ext);
    g.getIsolVtxFac(t->isolVtxFac);
    g.getEdgFac(t->edgFac);
    // The loops run e up to numEdg(), which comes from the edge-vertex table, and index edgFac
    // with it unchecked. Unequal lengths would read past its end.
    if (static_cast<int>(t->edgFac.size()) != t->numEdg())
        throw vnbase::Exception(geom3adjacencySource, __LINE__, "TOLVEX_assertion_failure");
    return t;
}

}  // namespace

void Geom3::getEdgIsolDom(std::vector<std::pair<bool, int>>& out, bool ext) const
{
    getEdgIsolDomExt(out);
    // Without ext, negative domain numbers of isolated edges collapse to 0: (true, -2) becomes
    // (true, 0). Entries that are not isolated keep their number.
    if (!ext)
        for (auto& [isolated, dom] : out)
            if (isolated && dom < 0)
                dom = 0;
}

void Geom3::adj(const std::vector<std::vector<int>>& pairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
                bool ext) const
{
    // The output is emptied even when no pairs are requested, so graphs from an earlier call never
    // remain.
    graphs.clear();
    if (adjpairs::hasPairs(pairs, geom3adjacencySource, __LINE__))
        adjpairs::appendGraphs(pairs, 3, *readTables(*this, ext), graphs, geom3adjacencySource, __LINE__);
}

std::shared_ptr<vngeom::DomAdj> Geom3::getDomAdjPartial(const std::vector<std::vector<int>>& pairs) const
{
    // The tables are read in extended form, keeping negative domain numbers. The read is passed as
    // a function, so it happens only if the helper calls it.
    return adjcache::partial<vngeom::Dom3Adj>(
        adjCache, *this, 3, pairs, [this] { return readTables(*this, true); }, geom3adjacencySource, __LINE__);
}

std::shared_ptr<vngeom::DomAdj> Geom3::getDomAdj() const
{
    return adjcache::cachedOrBuilt(adjCache, *this, geom3adjacencySource, __LINE__,
                                   [&] { return getDomAdjPartial(adjcache::everyPair(3)); });
}

// Needed after each change of connectivity, numbering or orientation; otherwise getDomAdj could
// hand out graphs of the earlier state.
void Geom3::resetAdjCache() { adjcache::reset(adjCache); }

// Gives 1 when the two faces carry opposite codes 1 and -1 on the edge, and -1 in all other cases:
// equal codes, a code of 2, or a face not at the edge, whose code stays 0. If a face occurs twice,
// its last entry counts.
int Geom3::getFacAdjFacSense(int fac1, int fac2, int edg) const
{
    vnvec::SmallSet<std::pair<int, int>, 4> faces;
    getEdgAdjFac(edg, faces);
    int d1 = 0, d2 = 0;
    for (const auto& [f, code] : faces) {
        if (f == fac1)
            d1 = code;
        else if (f == fac2)
            d2 = code;
    }
    return d1 * d2 == -1 ? 1 : -1;
}

// Joins two faces when the angle between them is at most maxAngle along all the edges considered,
// and hands these links to the component search, which fills comp.
int Geom3::getContinuousNormalFaceCC(const std::set<int>& faces, const vngeom::DomAdj& adjacency,
                                     std::map<int, int>& comp, double maxAngle) const
{
    const auto& faceEdges = adjacency.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    const auto& edgeFaces = adjacency.getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    std::vector<int> edges, faces1, faces2;
    for (int f : faces)
        for (const auto& [e, codeF] : faceEdges[f]) {
            // A face that meets the edge from both sides has no single sense there, so such
            // entries are left out, here for f and below for g.
            if (codeF == 2)
                continue;
            for (const auto& [g, codeG] : edgeFaces[e])
                if (codeG != 2 && g > f && faces.count(g)) {
                    edges.push_back(e);
                    faces1.push_back(f);
                    faces2.push_back(g);
                }
        }
    std::vector<double> angles;
    edgeMaxFaceAngle(edges, faces1, faces2, angles, true);
    if (angles.size() != edges.size())
        throw vnbase::Exception(geom3adjacencySource, __LINE__, "TOLVEX_assertion_failure");
    // The worst edge decides for a pair. Faces 3 and 5 meeting at angles 0.1 and 0.8 are stored
    // with 0.8, so a maxAngle of 0.5 keeps them apart.
    std::map<std::pair<int, int>, double> largest;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const auto [it, added] = largest.try_emplace({faces1[k], faces2[k]}, angles[k]);
        if (!added)
            it->second = std::max(it->second, angles[k]);
    }
    std::vector<std::pair<int, int>> kept;
    for (const auto& [pair, angle] : largest)
        if (angle <= maxAngle)
            kept.push_back(pair);
    // The whole face set goes along with the links, so that faces without a kept neighbour are
    // known to the search as well.
    return adjacency.getAdjConCompResult(2, faces, kept, comp);
}
