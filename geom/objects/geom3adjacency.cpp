#include "geom3.h"

#include "adjcache.h"
#include "adjpairs.h"
#include "dom3adj.h"
#include "exception.h"
#include "tqarray/array.h"

#include <algorithm>
#include <map>
#include <optional>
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
    std::vector<std::pair<bool, int>> vtxIsol, edgIsol;
    std::vector<std::vector<int>> isolVtxFac;
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgFac;
    // Shared by several pairs.
    mutable std::optional<Pairs> edgeFaces, vertexFaces;

    int numFac() const { return numSides(); }

    // (vertex, edge) of the edges with both vertices.
    Pairs vertexEdgePairs() const
    {
        Pairs p;
        for (int e = 0; e < numEdg(); ++e)
            if (hasEnds(e))
                p.insert(p.end(), {{start(e), e}, {end(e), e}});
        return p;
    }
    // (edge, face) of every entry of the edge's faces; made on first use.
    const Pairs& edgeFace() const
    {
        if (!edgeFaces) {
            edgeFaces.emplace();
            for (int e = 0; e < numEdg(); ++e)
                for (const auto& [f, code] : edgFac[e])
                    edgeFaces->emplace_back(e, f);
        }
        return *edgeFaces;
    }
    // (face, up domain) and (face, down domain).
    Pairs faceDomain() const
    {
        Pairs p;
        for (int f = 0; f < numFac(); ++f)
            p.insert(p.end(), {{f, upDown(0, f)}, {f, upDown(1, f)}});
        return p;
    }
    // (vertex, face) through the edges and of the isolated vertices; made on first use.
    const Pairs& vertexFace() const
    {
        if (!vertexFaces) {
            vertexFaces = composed(vertexEdgePairs(), edgeFace());
            for (int v = 0; v < static_cast<int>(isolVtxFac.size()); ++v)
                for (int f : isolVtxFac[v])
                    vertexFaces->emplace_back(v, f);
        }
        return *vertexFaces;
    }

    // The lists of a pair with d1 <= d2.
    Lists lists(int d1, int d2) const
    {
        Lists l;
        const int n = numEdg();
        switch (d1 * 4 + d2) {
        case 0:  // (0, 0)
            return vertexVertex();
        case 1:  // (0, 1)
            return vertexEdge();
        case 2:  // (0, 2)
            l.plus = vertexFace();
            break;
        case 3:  // (0, 3)
            l.plus = composed(vertexFace(), faceDomain());
            for (int v = 0; v < static_cast<int>(vtxIsol.size()); ++v)
                if (vtxIsol[v].first)
                    l.plus.emplace_back(v, vtxIsol[v].second);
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
            l.plus = composed(edgeVertices, std::move(vertexEdges));
            adjpairs::dropDiagonal(l.plus);
            break;
        }
        case 6: {  // (1, 2)
            Pairs forward, backward;
            for (int e = 0; e < n; ++e)
                for (const auto& [f, code] : edgFac[e]) {
                    if (code == 1 || code == 2)
                        forward.emplace_back(e, f);
                    if (code != 1)
                        backward.emplace_back(e, f);
                }
            l.split(std::move(forward), std::move(backward));
            break;
        }
        case 7: {  // (1, 3)
            Pairs sortedEdgeFaces = edgeFace();
            adjpairs::sortUnique(sortedEdgeFaces);
            l.plus = composed(sortedEdgeFaces, faceDomain());
            for (int e = 0; e < static_cast<int>(edgIsol.size()); ++e)
                if (edgIsol[e].first)
                    l.plus.emplace_back(e, edgIsol[e].second);
            break;
        }
        case 10: {  // (2, 2)
            Pairs faceEdge;
            for (const auto& [e, f] : edgeFace())
                faceEdge.emplace_back(f, e);
            l.plus = composed(faceEdge, edgeFace());
            adjpairs::dropDiagonal(l.plus);
            break;
        }
        case 11:  // (2, 3)
            return sideDomain();
        default:  // (3, 3)
            return domainDomain();
        }
        return l;
    }
};

}  // namespace

void Geom3::getEdgIsolDom(std::vector<std::pair<bool, int>>& out, bool ext) const
{
    getEdgIsolDomExt(out);
    if (!ext)
        for (auto& [isolated, dom] : out)
            if (isolated && dom < 0)
                dom = 0;
}

void Geom3::adj(const std::vector<std::vector<int>>& pairs, std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs,
                bool ext) const
{
    if (!adjpairs::startGraphs(pairs, graphs, geom3adjacencySource, __LINE__))
        return;
    Geom3AdjTables t;
    getEdgVtx(t.edgVtx);
    getUpDown(t.upDown, ext);
    getVtxIsolDom(t.vtxIsol, ext);
    getEdgIsolDom(t.edgIsol, ext);
    getIsolVtxFac(t.isolVtxFac);
    getEdgFac(t.edgFac);
    if (static_cast<int>(t.edgFac.size()) != t.numEdg())
        throw vnbase::Exception(geom3adjacencySource, __LINE__, "TOLVEX_assertion_failure");
    adjpairs::appendGraphs(pairs, 3, t, graphs, geom3adjacencySource, __LINE__);
}

std::shared_ptr<vngeom::DomAdj> Geom3::getDomAdjPartial(const std::vector<std::vector<int>>& pairs) const
{
    return adjcache::partial<vngeom::Dom3Adj>(adjCache, *this, 3, pairs, geom3adjacencySource, __LINE__);
}

std::shared_ptr<vngeom::DomAdj> Geom3::getDomAdj() const
{
    return adjcache::cachedOrBuilt(adjCache, *this, geom3adjacencySource, __LINE__,
                                   [&] { return getDomAdjPartial(adjcache::everyPair(3)); });
}

void Geom3::resetAdjCache() { adjcache::reset(adjCache); }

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

int Geom3::getContinuousNormalFaceCC(const std::set<int>& faces, const vngeom::DomAdj& adjacency,
                                     std::map<int, int>& comp, double maxAngle) const
{
    const auto& faceEdges = adjacency.getAdjForDimPair(2, 1, vngeom::MergeVoidRegions);
    const auto& edgeFaces = adjacency.getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    std::vector<int> edges, faces1, faces2;
    for (int f : faces)
        for (const auto& [e, codeF] : faceEdges[f]) {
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
    return adjacency.getAdjConCompResult(2, faces, kept, comp);
}
