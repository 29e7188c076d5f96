#pragma once

#include "tqgeom/copymapping2.h"
#include "tqgeom/dom2adj.h"
#include "tqgeom/geommesh.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The 2D copy mapping with its fields open.
class TestMapping2 : public vngeom::CopyMapping2 {
public:
    using CopyMapping2::CopyMapping2;

    using CopyMapping2::absTol;
    using CopyMapping2::adjSet;
    using CopyMapping2::autoDirection;
    using CopyMapping2::candKeys;
    using CopyMapping2::candMatrices;
    using CopyMapping2::candTranslations;
    using CopyMapping2::dstAdj;
    using CopyMapping2::dstEdgeMidpoint;
    using CopyMapping2::dstSamples;
    using CopyMapping2::edgeMidpointsSet;
    using CopyMapping2::edgePairs;
    using CopyMapping2::edgMap;
    using CopyMapping2::samplesReady;
    using CopyMapping2::showMappingHint;
    using CopyMapping2::srcAdj;
    using CopyMapping2::srcEdgeMidpoint;
    using CopyMapping2::srcSamples;
    using CopyMapping2::tgtMapSrc;
    using CopyMapping2::transfKey;
    using CopyMapping2::transfMatr;
    using CopyMapping2::translVect;
    using CopyMapping2::vertexPairs;
    using CopyMapping2::vtxMap;

    // setAdjacency with both geometries' own adjacency.
    void adjacencyOfGeometries() { setAdjacency(adjacencyOf(srcGeom), adjacencyOf(dstGeom)); }

    static std::shared_ptr<vngeom::Dom2Adj> adjacencyOf(const GeomMesh& g)
    {
        return vngeom::dom2adj_cast(g.getDomAdj());
    }
};

using XY = std::pair<double, double>;
using Loops = std::vector<std::vector<int>>;

// A straight edge from vertex a to b with the regions on its up and down (left) side.
struct Side {
    int a, b, up, down;
};

// A 2D part of straight edges with the sides given and numDomains domains.
inline std::shared_ptr<Tolvex2Part> sided(const std::vector<XY>& points, const std::vector<Side>& edges, int numDomains)
{
    tqtolvexgeom::PartTables t;
    for (const auto& [x, y] : points)
        t.vertices.push_back({{x, y, 0.0}});
    for (const Side& e : edges) {
        const vnvec::DVec2 pa(points[e.a].first, points[e.a].second);
        const vnvec::DVec2 pb(points[e.b].first, points[e.b].second);
        const double length = std::hypot(pb.x() - pa.x(), pb.y() - pa.y());
        t.edges.push_back(
            tqtolvexgeom::edge2(e.a, e.b, std::make_shared<TolvexLine2>(pa, pb), 0.0, length, e.up, e.down));
    }
    t.numDomains = numDomains;
    return Tolvex2Part::fromTables(std::move(t));
}

// The axis-parallel rectangle from (x0, y0) to (x1, y1), one domain.
inline std::shared_ptr<Tolvex2Part> rectangle(double x0, double y0, double x1, double y1)
{
    return Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(x0, y0, x1, y1));
}

// A 2D part of straight edges: loop k (counter-clockwise vertex numbers) bounds domain k + 1,
// its edges from each vertex to the next, numbered loop after loop; extra edges (a, b) follow
// with the exterior on both sides; vertices on no edge lie isolated in the exterior.
inline std::shared_ptr<Tolvex2Part> polygons(const std::vector<XY>& points, const Loops& loops,
                                             const std::vector<std::pair<int, int>>& extra = {})
{
    std::vector<Side> edges;
    for (std::size_t k = 0; k < loops.size(); ++k)
        for (std::size_t i = 0; i < loops[k].size(); ++i)
            edges.push_back({loops[k][i], loops[k][(i + 1) % loops[k].size()], 0, static_cast<int>(k) + 1});
    for (const auto& [a, b] : extra)
        edges.push_back({a, b, 0, 0});
    return sided(points, edges, static_cast<int>(loops.size()));
}

// f fails with one level from the source "copymapping2" with the key and the detail.
template <typename F>
void expectFailure2(F&& f, const std::string& key, const std::string& detail = "")
{
    const vnbase::Exception e = thrownBy(f);
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "copymapping2");
    EXPECT_EQ(e.getDetail(0), detail);
    EXPECT_EQ(e.nParams(0), 0);
}
