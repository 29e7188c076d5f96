/*
 * Checks deletion and coercion on parts built from tables: what remains, how it is renumbered and
 * which type the part then reports. Small factories build two adjoining squares, a segment or a
 * block afresh for each case, because del and coerce change the part in place. The tests then read
 * the entity counts, the domains on the two sides of the edges, and the association history that
 * ties old numbers to new ones. Refused calls are recognised by the message key of the exception.
 */
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "tqgeom/assochistory.h"
#include "tqutil/prop.h"
#include "parttesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using Pairs = std::vector<std::pair<int, int>>;

// Lists the map from dimension d to itself for the first parent. The number before the edit comes
// first in a pair and the number after it second, so {6, 3} says that old edge 6 is now edge 3. An
// entity without a pair did not survive.
Pairs tableparteditEntries(const Geom& g, int d)
{
    Pairs out;
    g.getAssocHistory()->getParentMap(0)->maps[d][d].getSignedEntries(out);
    return out;
}

// The numbers run by dimension from vertices up to domains: three for a plane part, four for a
// block, such as {8, 12, 6, 1}.
std::vector<int> counts(const Geom& g)
{
    std::vector<int> n;
    g.getNEnt(n);
    return n;
}

// Squares [0, 1] x [0, 1] (domain 1) and [1, 2] x [0, 1] (domain 2). Vertices counter-clockwise
// from (0, 0): 0 (0, 0), 1 (1, 0), 2 (2, 0), 3 (2, 1), 4 (1, 1), 5 (0, 1); edges 0 .. 5 around
// the outside from vertex k to k + 1, edge 6 the shared one from 1 to 4; the domains lie on the
// down sides.
PartTables twoSquares()
{
    PartTables t;
    const vnvec::DVec2 p[] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
    for (const auto& c : p)
        t.vertices.push_back({{c.x(), c.y(), 0.0}});
    auto line = [&](int a, int b, int up, int down) {
        t.edges.push_back(tqtolvexgeom::edge2(a, b, std::make_shared<TolvexLine2>(p[a], p[b]), 0.0,
                                              (p[b] - p[a]).norm(), up, down));
    };
    // The modulo closes the loop, edge 5 running from vertex 5 back to vertex 0. Edges 1, 2 and 3
    // go round the right square and so take domain 2.
    for (int k = 0; k < 6; ++k)
        line(k, (k + 1) % 6, 0, k == 1 || k == 2 || k == 3 ? 2 : 1);
    // Going up from (1, 0) to (1, 1), domain 1 is on the left and domain 2 on the right. Down is
    // the left side, as on the outer edges, hence up 2 and down 1.
    line(1, 4, 2, 1);
    t.numDomains = 2;
    return t;
}

std::shared_ptr<Geom> part(PartTables t, int type)
{
    // The space dimension picks the part class. It is read before the tables are moved from, and
    // one branch runs, so they are moved once.
    std::shared_ptr<Geom> g = t.sdim == 2 ? std::shared_ptr<Geom>(Tolvex2Part::fromTables(std::move(t)))
                                          : std::shared_ptr<Geom>(Tolvex3Part::fromTables(std::move(t)));
    g->setType(type);
    return g;
}

std::shared_ptr<Geom> block() { return part(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}), 3); }

// By default a deletion takes along the boundary that nothing else uses. For domain 2 that is
// edges 1, 2 and 3 with vertices 2 and 3, which leaves 4 vertices and 4 edges; edge 6 stays
// because it still bounds domain 1.
TEST(TablePartEditTest, DeletionKeepsTheSurvivorsInOrder)
{
    const struct {
        std::string label;
        std::function<std::shared_ptr<Geom>()> make;
        std::function<void(vnbase::Prop&)> keys;
        std::vector<int> counts;
        // The expected type follows the highest dimension left, or is -1 where dimensions mix. A
        // part that is emptied completely keeps the type it had.
        int type;
    } cases[] = {
        {"domain 2", [] { return part(twoSquares(), 2); }, [](auto& o) { o.setVectorInt("subdomain", {2}); },
         {4, 4, 1}, 2},
        {"domain 2 alone", [] { return part(twoSquares(), 2); },
         [](auto& o) {
             o.setVectorInt("subdomain", {2});
             // With deladjent 0 the boundary stays. Edges 1, 2 and 3 then border no domain while
             // domain 1 still exists, so the type turns to -1.
             o.setInt("deladjent", 0);
         },
         {6, 7, 1}, -1},
        {"every domain", [] { return part(twoSquares(), 2); }, [](auto& o) { o.setString("subdomain", "all"); },
         {0, 0, 0}, 2},
        {"none and auto", [] { return part(twoSquares(), 2); },
         [](auto& o) {
             // Neither of these values selects anything here, so the counts stay at 6, 7 and 2.
             o.setString("edge", "none");
             o.setString("subdomain", "auto");
         },
         {6, 7, 2}, 2},
        {"a segment's edge", [] { return part(tqtolvexgeom::segmentTables({0, 0}, {1, 0}), 1); },
         [](auto& o) { o.setVectorInt("edge", {0}); }, {0, 0, 0}, 1},
        {"a segment's edge alone", [] { return part(tqtolvexgeom::segmentTables({0, 0}, {1, 0}), 1); },
         [](auto& o) {
             o.setVectorInt("edge", {0});
             o.setInt("deladjent", 0);
         },
         {2, 0, 0}, 0},
        {"the block's domain", block, [](auto& o) { o.setVectorInt("subdomain", {1}); }, {0, 0, 0, 0}, 3},
        {"the block's domain alone", block,
         [](auto& o) {
             o.setVectorInt("subdomain", {1});
             o.setInt("deladjent", 0);
         },
         {8, 12, 6, 0}, 2},
    };
    for (const auto& c : cases) {
        auto g = c.make();
        vnbase::Prop opts, out;
        c.keys(opts);
        g->del(opts, out);
        EXPECT_EQ(counts(*g), c.counts) << c.label;
        EXPECT_EQ(g->getType(), c.type) << c.label;
        // One parent is recorded even when the selection was empty.
        EXPECT_EQ(g->getAssocHistory()->getNParents(), 1) << c.label;
    }
}

TEST(TablePartEditTest, DeletedDomainBecomesTheExterior)
{
    auto g = part(twoSquares(), 2);
    const auto adjBefore = g->getDomAdj();
    vnbase::Prop opts, out;
    // Edges 0, 4 and 5 and vertices 0 and 5 go with domain 1. Old domain 2 moves up to number 1.
    opts.setVectorInt("subdomain", {1});
    g->del(opts, out);
    EXPECT_NE(g->getDomAdj(), adjBefore);
    // Edges 1, 2, 3 and 6 remain; the shared one now has the exterior down.
    Array<int, 2> upDown;
    g->getUpDownExt(upDown);
    // Row 0 holds the up domains and row 1 the down ones. Old edge 6 had 2 up and 1 down; as new
    // edge 3 it has 1 up and 0 down.
    EXPECT_EQ(tableRow(upDown, 0), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(tableRow(upDown, 1), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(tableparteditEntries(*g, 0), (Pairs{{1, 0}, {2, 1}, {3, 2}, {4, 3}}));
    EXPECT_EQ(tableparteditEntries(*g, 1), (Pairs{{1, 0}, {2, 1}, {3, 2}, {6, 3}}));
    // Deleted domain 1 has no pair at all, rather than one leading to the exterior 0.
    EXPECT_EQ(tableparteditEntries(*g, 2), (Pairs{{0, 0}, {2, 1}}));
}

TEST(TablePartEditTest, DeletedEdgeBetweenTwoDomainsJoinsThem)
{
    auto g = part(twoSquares(), 2);
    vnbase::Prop opts, out;
    // The end vertices 1 and 4 stay, since outer edges still use them.
    opts.setVectorInt("edge", {6});
    g->del(opts, out);
    EXPECT_EQ(counts(*g), (std::vector<int>{6, 6, 1}));
    EXPECT_EQ(g->getType(), 2);
    Array<int, 2> upDown;
    g->getUpDownExt(upDown);
    EXPECT_EQ(tableRow(upDown, 0), (std::vector<int>(6, 0)));
    EXPECT_EQ(tableRow(upDown, 1), (std::vector<int>(6, 1)));
    EXPECT_EQ(tableparteditEntries(*g, 2), (Pairs{{0, 0}, {1, 1}, {2, 1}})) << "both domains onto the joined one";

    // Domains 1 | 2 | 3 in a row: joining 1 and 2 numbers domain 3 on as 2.
    auto three = part(row(3), 2);
    vnbase::Prop between;
    // In row(3) edge 7 is the vertical between domains 1 and 2. Removing it turns 10 edges into 9
    // and leaves the 8 vertices alone.
    between.setVectorInt("edge", {7});
    three->del(between, out);
    EXPECT_EQ(counts(*three), (std::vector<int>{8, 9, 2}));
    EXPECT_EQ(tableparteditEntries(*three, 2), (Pairs{{0, 0}, {1, 1}, {2, 1}, {3, 2}}));
}

// Vertex 1 still ends edges, edge 7 is one past the last number 6, and domain 0 is the exterior,
// which cannot be deleted.
TEST(TablePartEditTest, DeletionRefusals)
{
    const struct {
        std::function<void(vnbase::Prop&)> keys;
        std::string key;
    } cases[] = {
        {[](auto& o) { o.setVectorInt("point", {1}); }, "Unsupported_operation_on_this_type_of_object"},
        {[](auto& o) { o.setVectorInt("edge", {7}); }, "Invalid_property_value"},
        {[](auto& o) { o.setVectorInt("subdomain", {0}); }, "Invalid_property_value"},
    };
    for (const auto& c : cases) {
        auto g = part(twoSquares(), 2);
        vnbase::Prop opts, out;
        c.keys(opts);
        EXPECT_EQ(thrownBy([&] { g->del(opts, out); }).getMessage(0), c.key);
        EXPECT_EQ(counts(*g), (std::vector<int>{6, 7, 2}));
    }
    // The block's faces bound its domain's edges.
    auto b = block();
    vnbase::Prop opts, out;
    opts.setVectorInt("edge", {0});
    EXPECT_EQ(thrownBy([&] { b->del(opts, out); }).getMessage(0), "Unsupported_operation_on_this_type_of_object");
}

// Entities of the target dimension stay together with the boundary they need; higher ones go, and
// so do unattached lower ones. The free vertex is dropped that way, 7 vertices becoming 6.
TEST(TablePartEditTest, CoercionKeepsTheTargetDimensionAndItsClosure)
{
    // The squares with a free vertex at (5, 5).
    PartTables withPoint = twoSquares();
    withPoint.vertices.push_back({{5, 5, 0}});
    const struct {
        std::string label;
        std::function<std::shared_ptr<Geom>()> make;
        int target;
        std::vector<int> counts;
    } cases[] = {
        {"squares to curves", [] { return part(twoSquares(), 2); }, 1, {6, 7, 0}},
        {"squares to points", [] { return part(twoSquares(), 2); }, 0, {6, 0, 0}},
        {"squares and a point to solid", [&] { return part(withPoint, -1); }, 2, {6, 7, 2}},
        {"block to surfaces", block, 2, {8, 12, 6, 0}},
        {"block to curves", block, 1, {8, 12, 0, 0}},
        {"block to solid", block, 3, {8, 12, 6, 1}},
    };
    for (const auto& c : cases) {
        auto g = c.make();
        vnbase::Prop opts, out;
        g->coerce(c.target, opts, out);
        EXPECT_EQ(counts(*g), c.counts) << c.label;
        EXPECT_EQ(g->getType(), c.target) << c.label;
        // Below the space dimension the kept entities bound nothing higher any more, so they count
        // as free: 12 edges for the block taken to curves.
        EXPECT_EQ(g->getNumFreeIsolEnt(c.target), c.target == g->getSDim() ? g->getNumDom() : c.counts[c.target])
            << c.label;
    }
    auto g = part(twoSquares(), 2);
    vnbase::Prop opts, out;
    g->coerce(1, opts, out);
    EXPECT_EQ(tableparteditEntries(*g, 1), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    // Of the domains, the exterior alone is mapped on.
    EXPECT_EQ(tableparteditEntries(*g, 2), (Pairs{{0, 0}}));
    EXPECT_EQ(thrownBy([&] { g->coerce(3, opts, out); }).getMessage(0), "Unsupported_operation_on_this_type_of_object");
}

}  // namespace
