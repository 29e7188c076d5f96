/*
 * Checks that orientBnd turns edges so that a domain lies on their down side and free edges run
 * head to tail, and that swapBndOrient turns them all. After each call the edge tables are
 * compared with the expected rows. Two further effects are followed: the cached adjacency is
 * dropped, and each reversal flips the sign of the edge in the association history.
 */
#include "../assoc/assoctesting.h"
#include "geom2testing.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using Rows = std::vector<std::vector<int>>;

// Changes the geometry itself and returns one number per edge, 1 for a reversed edge and 0 for one
// left alone.
std::vector<int> orient(Geom2& g)
{
    vnbase::Prop out;
    g.orientBnd(out);
    return out.get<std::vector<int>>("edgswap");
}

// The signs of the history's edge map, one per edge.
std::string edgeMap(const Geom& g) { return show(g.getAssocHistory()->getParentMap(0)->maps[1][1]); }

TEST(Geom2Orientation, ReversesEdgesAndReportsThem)
{
    const struct {
        const char* label;
        PartTables tables;
        std::vector<int> swapped;
        Rows after;  // start, end, up, down
    } cases[] = {
        {"oriented rectangle", tqtolvexgeom::rectangleTables(0, 0, 1, 1), {0, 0, 0, 0},
         {{0, 1, 2, 3}, {1, 2, 3, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}}},
        {"domain on the up side",
         lineTables({{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                    {{0, 1, 0, 1}, {2, 1, 1, 0, true}, {2, 3, 0, 1}, {3, 0, 0, 1}}, 1),
         {0, 1, 0, 0}, {{0, 1, 2, 3}, {1, 2, 3, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}}},
        {"free chain, the middle edge against the others",
         lineTables({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{0, 1, 0, 0}, {2, 1, 0, 0}, {2, 3, 0, 0}}, 0), {0, 1, 0},
         {{0, 1, 2}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}}},
        {"three free edges at one vertex",
         lineTables({{0, 0}, {1, 0}, {-1, 0}, {0, 1}}, {{0, 1, 0, 0}, {2, 0, 0, 0}, {0, 3, 0, 0}}, 0), {0, 0, 0},
         {{0, 2, 0}, {1, 0, 3}, {0, 0, 0}, {0, 0, 0}}},
        {"closed loop of free edges", lineTables({{0, 0}, {1, 0}, {0, 1}}, {{0, 1, 0, 0}, {2, 1, 0, 0}, {2, 0, 0, 0}}, 0),
         {0, 1, 0}, {{0, 1, 2}, {1, 2, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"loop walked from a reversed first edge",
         lineTables({{0, 0}, {1, 0}, {0, 1}}, {{1, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}}, 0), {0, 1, 1},
         {{1, 2, 0}, {0, 1, 2}, {0, 0, 0}, {0, 0, 0}}},
    };
    // Both runs must agree, whether or not an adjacency was cached before the call.
    for (const bool cached : {false, true}) {
        for (const auto& c : cases) {
            const auto part = Tolvex2Part::fromTables(c.tables);
            // Held until after the call, so that a new adjacency cannot get the same address and
            // pass for the cached one.
            const auto before = cached ? part->getDomAdj() : nullptr;
            EXPECT_EQ(orient(*part), c.swapped) << c.label << " cached " << cached;
            EXPECT_EQ(edgeTables(*part), c.after) << c.label << " cached " << cached;
            EXPECT_NO_THROW(part->checkValidityImpl(1e-10)) << c.label << ": curves still meet their vertices";
            EXPECT_NE(part->getDomAdjPartial({{0}, {1}}), before) << "orientBnd leaves the cache empty";
            // The result is already oriented, so a second call reverses nothing.
            EXPECT_EQ(orient(*part), std::vector<int>(c.swapped.size(), 0)) << c.label << " again";
        }
    }
}

TEST(Geom2Orientation, HistoryFollowsTheReversals)
{
    const auto part = Tolvex2Part::fromTables(
        lineTables({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 1, 0, 1}, {2, 1, 1, 0, true}, {2, 3, 0, 1}, {3, 0, 0, 1}}, 1));
    // Gives the part an edge map with +1 on the diagonal, which the reversal below turns to -1 for
    // edge 1 alone.
    part->setIdentityAssocHistory(false);
    EXPECT_EQ(orient(*part), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(edgeMap(*part), "4x4 (0,0)=1 (1,1)=-1 (2,2)=1 (3,3)=1");

    // Every edge reversed, every edge entry negated, and a new adjacency afterwards.
    const auto square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    square->setIdentityAssocHistory(false);
    const auto before = square->getDomAdj();
    // Swaps without looking at domains: edge 0 now runs from 1 to 0, and domain 1 moves to the up
    // side of every edge.
    square->swapBndOrient();
    EXPECT_EQ(edgeTables(*square), (Rows{{1, 2, 3, 0}, {0, 1, 2, 3}, {1, 1, 1, 1}, {0, 0, 0, 0}}));
    EXPECT_EQ(edgeMap(*square), "4x4 (0,0)=-1 (1,1)=-1 (2,2)=-1 (3,3)=-1");
    const auto after = square->getDomAdj();
    EXPECT_NE(after, before);
    EXPECT_EQ(vngeom::DomAdj::getDirection(after->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions)[0], 1),
              vngeom::DirAlong)
        << "edge 0 now starts at vertex 1";
    // All four domains are on the wrong side after the swap, so all edges turn back. The signs
    // multiply, -1 times -1, and the map is the identity again.
    EXPECT_EQ(orient(*square), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(edgeMap(*square), "4x4 (0,0)=1 (1,1)=1 (2,2)=1 (3,3)=1");
}

}  // namespace
