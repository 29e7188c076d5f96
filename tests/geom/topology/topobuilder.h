#pragma once

#include "tqgeom/dom2adj.h"
#include "tqgeom/dom3adj.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// Hand-built topologies: the edges by their start and end vertex give the graph (1, 0) and the
// edge-to-edge graph (1, 1) of edges sharing a vertex; further graphs are given as triples.
struct TopoBuilder {
    using Triples = std::vector<std::array<int, 3>>;

    int sdim = 2;
    std::vector<int> numEnt;
    int numVoids = 0;
    std::vector<std::pair<int, int>> edges;
    std::map<std::pair<int, int>, Triples> graphs;

    // 2D: the region sides of each edge as (region number, sign) and loose vertices as
    // (vertex, region number); gives (1, 2) and the region-to-vertex graph (2, 0).
    void setRegions(const std::vector<std::vector<std::pair<int, int>>>& edgeRegions,
                    const std::vector<std::pair<int, int>>& looseVertices = {})
    {
        Triples edgeRegion, regionVertex;
        std::set<std::pair<int, int>> seen;
        for (int e = 0; e < static_cast<int>(edgeRegions.size()); ++e)
            for (const auto& [region, sign] : edgeRegions[e]) {
                edgeRegion.push_back({e, region, sign});
                for (int v : {edges[e].first, edges[e].second})
                    if (seen.insert({region, v}).second) regionVertex.push_back({region, v, 1});
            }
        for (const auto& [v, region] : looseVertices) regionVertex.push_back({region, v, 2});
        graphs[{1, 2}] = edgeRegion;
        graphs[{2, 0}] = regionVertex;
    }

    template <typename Adj>
    std::shared_ptr<Adj> build() const
    {
        Triples edgeVertex, edgeEdge;
        for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
            edgeVertex.push_back({e, edges[e].first, 1});
            edgeVertex.push_back({e, edges[e].second, -1});
            for (int f = 0; f < static_cast<int>(edges.size()); ++f) {
                const bool touch = f != e && (edges[f].first == edges[e].first || edges[f].first == edges[e].second ||
                                              edges[f].second == edges[e].first || edges[f].second == edges[e].second);
                if (touch) edgeEdge.push_back({e, f, 1});
            }
        }
        std::vector<std::vector<int>> dimPairs(2);
        std::vector<vngeom::DomAdj::GraphPtr> all;
        auto add = [&](int d1, int d2, const Triples& triples) {
            dimPairs[0].push_back(d1);
            dimPairs[1].push_back(d2);
            auto g = std::make_shared<vngeom::DomAdj::Graph>();
            g->entries = triples;
            all.push_back(g);
        };
        add(1, 0, edgeVertex);
        add(1, 1, edgeEdge);
        for (const auto& [pair, triples] : graphs) add(pair.first, pair.second, triples);
        return std::make_shared<Adj>(sdim, numEnt, dimPairs, all, numVoids);
    }
};

// Edges (v, v + 1) around vertices first .. first + n - 1.
inline std::vector<std::pair<int, int>> ring(int first, int n)
{
    std::vector<std::pair<int, int>> r;
    for (int i = 0; i < n; ++i) r.emplace_back(first + i, first + (i + 1) % n);
    return r;
}

inline std::vector<std::pair<int, int>> joined(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
