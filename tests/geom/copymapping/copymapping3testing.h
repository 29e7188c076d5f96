#pragma once

#include "copymapping3.h"
#include "dom3adj.h"
#include "geommesh.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The 3D copy mapping with its fields open.
class TestMapping3 : public vngeom::CopyMapping3 {
public:
    using CopyMapping3::CopyMapping3;

    using CopyMapping3::absTol;
    using CopyMapping3::adjSet;
    using CopyMapping3::candKeys;
    using CopyMapping3::candMatrices;
    using CopyMapping3::candTranslations;
    using CopyMapping3::dstAdj;
    using CopyMapping3::dstBndEdges;
    using CopyMapping3::dstBndVertices;
    using CopyMapping3::dstDomAdj;
    using CopyMapping3::dstEdgeMidpoint;
    using CopyMapping3::dstPointList;
    using CopyMapping3::edgeMidpointsSet;
    using CopyMapping3::edgMap;
    using CopyMapping3::facMap;
    using CopyMapping3::faceInnerPoints;
    using CopyMapping3::innerPointsSet;
    using CopyMapping3::oppositeDirection;
    using CopyMapping3::pointListsReady;
    using CopyMapping3::srcAdj;
    using CopyMapping3::srcBndEdges;
    using CopyMapping3::srcBndVertices;
    using CopyMapping3::srcDomAdj;
    using CopyMapping3::srcEdgeMidpoint;
    using CopyMapping3::srcPointList;
    using CopyMapping3::transfKey;
    using CopyMapping3::transfMatr;
    using CopyMapping3::translVect;
    using CopyMapping3::vertexPairs;
    using CopyMapping3::vertexPairsSet;
    using CopyMapping3::vtxMap;

    // setAdjacency with both geometries' own adjacency.
    void adjacencyOfGeometries() { setAdjacency(adjacencyOf(srcGeom), adjacencyOf(dstGeom)); }

    static std::shared_ptr<vngeom::Dom3Adj> adjacencyOf(const GeomMesh& g)
    {
        return vngeom::dom3adj_cast(g.getDomAdj());
    }
};

// The block [lo, lo + size] (the stand-in's block numbering).
inline std::shared_ptr<Tolvex3Part> block3(const vnvec::DVec3& lo, const vnvec::DVec3& size = {1, 1, 1})
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables(lo, lo + size));
}

// Two unit blocks stacked at (x, 0, 0): the lower one numbered as block3, its top face 1
// shared with domain 2 above. The upper block adds vertices 8 .. 11 (its top, counter-clockwise
// from (x, 0, 2)), edges 12 .. 15 (its top loop) and 16 .. 19 (its verticals from 4 + k), and
// faces 6 .. 10 (its top and its front, right, back and left sides): eleven faces.
inline std::shared_ptr<Tolvex3Part> stackedBlocks(double x = 0)
{
    tqtolvexgeom::PartTables lower = tqtolvexgeom::blockTables({x, 0, 0}, {x + 1, 1, 1});
    const tqtolvexgeom::PartTables upper = tqtolvexgeom::blockTables({x, 0, 1}, {x + 1, 1, 2});
    const auto edge = [](int e) { return e < 4 ? 4 + e : 8 + e; };
    for (std::size_t v = 4; v < 8; ++v)
        lower.vertices.push_back(upper.vertices[v]);
    for (std::size_t e = 4; e < upper.edges.size(); ++e) {
        auto copy = upper.edges[e];
        copy.start += 4;
        copy.end += 4;
        lower.edges.push_back(copy);
    }
    lower.faces[1].up = 2;
    for (std::size_t f = 1; f < upper.faces.size(); ++f) {
        auto copy = upper.faces[f];
        copy.down = 2;
        for (auto& [e, code] : copy.edges)
            e = edge(e);
        lower.faces.push_back(copy);
    }
    lower.numDomains = 2;
    return Tolvex3Part::fromTables(std::move(lower));
}

// f fails with one level from the source "copymapping3" with the key and the detail.
template <typename F>
void expectFailure3(F&& f, const std::string& key, const std::string& detail = "")
{
    const vnbase::Exception e = thrownBy(f);
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "copymapping3");
    EXPECT_EQ(e.getDetail(0), detail);
}
