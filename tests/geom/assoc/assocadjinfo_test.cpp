/*
 * Checks AssocAdjInfo by building it from 2D and 3D parts, from a vertex count with an edge table,
 * and from a Geom0, then comparing its public fields with written-out values. Most tests also
 * write the object as a binary integer record or as text, read it back and compare the two field
 * by field. The part ID tests look at how runs of equal parts expand again through getPartIDs. The
 * last test changes single items of a valid record and expects a refusal. Items are addressed by
 * position, so a change of the record layout has to be carried into these indices.
 */
#include "tqgeom/assocadjinfo.h"

#include "assoctesting.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geom3.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/serialstream.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::blockTables;
using tqtolvexgeom::rectangleTables;
using Pairs = std::vector<std::pair<int, int>>;

std::vector<int> row(const Array<int, 2>& t, int r)
{
    std::vector<int> out;
    for (std::size_t c = 0; c < t.dim(1); ++c)
        out.push_back(t(r, c));
    return out;
}

// Keeps the set's own iteration order, so comparing two results compares the order of the pairs as
// well as their values.
Pairs pairsOf(const vnvec::SmallSet<std::pair<int, int>, 4>& s) { return Pairs(s.begin(), s.end()); }

std::vector<Pairs> edgFacOf(const AssocAdjInfo& a)
{
    std::vector<Pairs> out;
    for (const auto& s : a.edgFac)
        out.push_back(pairsOf(s));
    return out;
}

// Compares through EXPECT, so one call reports all differing fields. Column counts are covered by
// the lengths of the extracted rows; row counts need their own checks.
void expectSame(const AssocAdjInfo& a, const AssocAdjInfo& b)
{
    EXPECT_EQ(a.nEnt, b.nEnt);
    EXPECT_EQ(a.nFiniteVoids, b.nFiniteVoids);
    // Both tables must have two rows. With zero columns nothing is read, which lets objects
    // without edges pass through here too.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(row(a.upDownExt, r), row(b.upDownExt, r));
        EXPECT_EQ(row(a.edgVtx, r), row(b.edgVtx, r));
    }
    EXPECT_EQ(a.upDownExt.dim(0), b.upDownExt.dim(0));
    EXPECT_EQ(a.edgVtx.dim(0), b.edgVtx.dim(0));
    EXPECT_EQ(edgFacOf(a), edgFacOf(b));
    EXPECT_EQ(a.bndPartRuns, b.bndPartRuns);
}

std::string textOf(const AssocAdjInfo& a)
{
    std::ostringstream text;
    OSerialTextStream out(text);
    a.serialize(out);
    return text.str();
}

// The binary record as its 32-bit items.
std::vector<int> itemsOf(const AssocAdjInfo& a)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    a.serialize(out);
    // The record has to consist of whole ints: the copy below moves every byte into a vector whose
    // size comes from an integer division.
    std::vector<int> items(bytes.size() / sizeof(int));
    std::memcpy(items.data(), bytes.data(), bytes.size());
    return items;
}

// Version 5 is the layout that itemsOf produces. Version 4 lacks the finite void count, so its
// items must be passed with that number removed.
AssocAdjInfo fromItems(const std::vector<int>& items, int version = 5)
{
    std::vector<char> bytes(items.size() * sizeof(int));
    std::memcpy(bytes.data(), items.data(), bytes.size());
    ISerialBinaryMemoryStream in(bytes);
    return AssocAdjInfo(in, version);
}

AssocAdjInfo fromText(const std::string& text)
{
    std::istringstream source(text);
    ISerialTextStream in(source);
    return AssocAdjInfo(in, 5);
}

// A rectangle whose edges belong to the given parts.
class PartedRectangle : public Tolvex2Part {
public:
    explicit PartedRectangle(std::vector<int> parts) : Tolvex2Part(rectangleTables(0, 0, 1, 1)), parts_(std::move(parts))
    {
    }
    // Replaces the part IDs of the edges only, one ID for each of the four edges; other dimensions
    // keep the answer of the base class.
    void getEntityPartID(int dim, std::vector<int>& out) const override
    {
        if (dim == 1)
            out = parts_;
        else
            Tolvex2Part::getEntityPartID(dim, out);
    }

private:
    std::vector<int> parts_;
};

TEST(AssocAdjInfo, SnapshotOfA2DPartAndItsRecord)
{
    const AssocAdjInfo a(*Tolvex2Part::fromTables(rectangleTables(0, 0, 2, 1)));
    EXPECT_EQ(a.nEnt, (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(a.nFiniteVoids, 0);
    // A column is an edge and the rows name the regions on its two sides: 0 is the outside, 1 the
    // single domain. The edges run 0-1, 1-2, 2-3, 3-0 around the rectangle.
    EXPECT_EQ(row(a.upDownExt, 0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(row(a.upDownExt, 1), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(row(a.edgVtx, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(row(a.edgVtx, 1), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_TRUE(a.edgFac.empty());
    // A run is the first edge and its part. The closing pair holds the edge count and -1, so {0,
    // 0}, {4, -1} puts edges 0 to 3 in part 0.
    EXPECT_EQ(a.bndPartRuns, (Pairs{{0, 0}, {4, -1}}));

    // In order: three counts 4 4 1, no voids, the 2 x 4 up/down table, the 2 x 4 edge table, no
    // edge-face lists, two runs. Tables are stored column by column, hence 0 1 repeated for the
    // four edges.
    const std::vector<int> items = {3, 4, 4, 1, 0, 2, 4, 0, 1, 0, 1, 0, 1, 0, 1,
                                    2, 4, 0, 1, 1, 2, 2, 3, 3, 0, 0, 2, 0, 0, 4, -1};
    EXPECT_EQ(itemsOf(a), items);
    EXPECT_EQ(textOf(a), "# Adjacency info\n3 4 4 1 0 2 4 0 1 0 1 0 1 0 1 2 4 0 1 1 2 2 3 3 0 0 2 0 0 4 -1 \n");
    expectSame(fromItems(items), a);
    expectSame(fromText(textOf(a)), a);
}

TEST(AssocAdjInfo, SnapshotOfA3DPartCarriesTheFacesAroundEveryEdge)
{
    const auto block = Tolvex3Part::fromTables(blockTables({0, 0, 0}, {1, 2, 3}));
    const AssocAdjInfo a(*block);
    EXPECT_EQ(a.nEnt, (std::vector<int>{8, 12, 6, 1}));
    EXPECT_EQ(a.upDownExt.dim(1), 6u);
    EXPECT_EQ(a.edgVtx.dim(1), 12u);
    // The part's own answer serves as reference, so the test does not depend on how the part
    // numbers its faces.
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> expected;
    block->getEdgFac(expected);
    ASSERT_EQ(a.edgFac.size(), 12u);
    for (std::size_t e = 0; e < 12; ++e) {
        EXPECT_EQ(pairsOf(a.edgFac[e]), pairsOf(expected[e])) << "edge " << e;
        // Each edge of a block lies between exactly two faces.
        EXPECT_EQ(a.edgFac[e].size(), 2) << "edge " << e;
    }
    // In 3D the boundary entities are the faces, so the closing pair holds 6 and not the edge
    // count.
    EXPECT_EQ(a.bndPartRuns, (Pairs{{0, 0}, {6, -1}}));

    const std::vector<int> items = itemsOf(a);
    // nEnt, voids, the two tables, then the edge-face count and the first edge's list.
    const std::size_t edgFacAt = 5 + 1 + 2 + 12 + 2 + 24;
    // The index is 46: five items for the length and values of nEnt, one for the voids, 2 + 12 for
    // the up/down table and 2 + 24 for the edge table. Item 47 is then the pair count of edge 0
    // and items 48 and 49 its first pair.
    EXPECT_EQ(items[edgFacAt], 12);
    EXPECT_EQ(items[edgFacAt + 1], 2);
    EXPECT_EQ(items[edgFacAt + 2], expected[0][0].first);
    EXPECT_EQ(items[edgFacAt + 3], expected[0][0].second);
    expectSame(fromItems(items), a);
    expectSame(fromText(textOf(a)), a);
}

TEST(AssocAdjInfo, RecordsOfOlderManagersHaveNoFiniteVoidCount)
{
    AssocAdjInfo a(*Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1)));
    // A nonzero count makes item 4 recognizable and shows that the version 4 reader sets 0 itself.
    a.nFiniteVoids = 2;
    std::vector<int> items = itemsOf(a);
    ASSERT_EQ(items[4], 2);
    items.erase(items.begin() + 4);
    const AssocAdjInfo old = fromItems(items, 4);
    EXPECT_EQ(old.nFiniteVoids, 0);
    EXPECT_EQ(old.nEnt, a.nEnt);
    EXPECT_EQ(old.bndPartRuns, a.bndPartRuns);
    std::vector<int> again = itemsOf(old);
    // Writing uses the newer layout whatever version was read, so the void count is back as one
    // extra item.
    EXPECT_EQ(again.size(), items.size() + 1);
    EXPECT_EQ(again[4], 0);
    again.erase(again.begin() + 4);
    EXPECT_EQ(again, items);
}

TEST(AssocAdjInfo, SnapshotOfAVertexAndEdgeTable)
{
    Array<int, 2> edges(2, 2);
    // Each column is an edge from its first to its second vertex: edge 0 goes from 0 to 1, edge 1
    // from 2 to 1.
    edges(0, 0) = 0, edges(1, 0) = 1, edges(0, 1) = 2, edges(1, 1) = 1;
    const AssocAdjInfo a(3, edges);
    EXPECT_EQ(a.nEnt, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(a.nFiniteVoids, 0);
    // Without domains the up/down table is still written, as a 2 x 2 table of zeros, and both
    // edges form one run of part 0.
    EXPECT_EQ(itemsOf(a), (std::vector<int>{3, 3, 2, 0, 0, 2, 2, 0, 0, 0, 0, 2, 2, 0, 1, 2, 1, 0, 2, 0, 0, 2, -1}));
    expectSame(fromItems(itemsOf(a)), a);
}

TEST(AssocAdjInfo, PartRunsFollowThePartIDsOfTheBoundaryEntities)
{
    // A new run starts where the part changes: 1, 1, 0, 1 starts runs at edges 0, 2 and 3. Leading
    // edges with part -1 start none, so the third case begins at edge 2.
    const struct {
        std::vector<int> parts;
        Pairs runs;
    } cases[] = {
        {{1, 1, 0, 1}, {{0, 1}, {2, 0}, {3, 1}, {4, -1}}},
        {{2, 0, 2, 0}, {{0, 2}, {1, 0}, {2, 2}, {3, 0}, {4, -1}}},
        {{-1, -1, 3, 3}, {{2, 3}, {4, -1}}},
    };
    for (const auto& c : cases) {
        const AssocAdjInfo a(PartedRectangle(c.parts));
        EXPECT_EQ(a.bndPartRuns, c.runs);
        expectSame(fromItems(itemsOf(a)), a);
        std::vector<int> domParts, bndParts;
        a.getPartIDs(domParts, bndParts);
        // Edges before the first run come back as part 0, so a -1 given by the part does not
        // survive the round trip through the runs.
        std::vector<int> expected = c.parts;
        for (int& p : expected)
            p = p == -1 ? 0 : p;
        EXPECT_EQ(bndParts, expected);
    }
}

TEST(AssocAdjInfo, PartIDsOfDomainsAndVoids)
{
    // One void, two domains: edge 0 outside | domain 1, edge 1 domain 1 | 2, edge 2 domain 2 |
    // void, edge 3 outside | domain 2. Edges 0 and 1 in part 5, edges 2 and 3 in part 7.
    Array<int, 2> edges(2, 4);
    // This constructor gives no domains and a zeroed up/down table as wide as the edge table; the
    // domain and void data are then filled in by hand.
    AssocAdjInfo a(4, edges);
    a.nEnt[2] = 2;
    a.nFiniteVoids = 1;
    const int sides[2][4] = {{0, 1, 2, 0}, {1, 2, -1, 2}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            a.upDownExt(r, c) = sides[r][c];
    a.bndPartRuns = {{0, 5}, {2, 7}, {4, -1}};
    std::vector<int> domParts, bndParts;
    a.getPartIDs(domParts, bndParts);
    EXPECT_EQ(bndParts, (std::vector<int>{5, 5, 7, 7}));
    // void -1, the outside (never set), domain 1 (edges 0, 1), domain 2 (last edge 3).
    EXPECT_EQ(domParts, (std::vector<int>{7, 0, 5, 7}));

    // With one void the lowest valid region is -1; -2 would give position -1 in the domain list.
    a.upDownExt(1, 2) = -2;
    EXPECT_EQ(key(thrownBy([&] {
                      std::vector<int> d, b;
                      a.getPartIDs(d, b);
                  }),
                  "assocadjinfo"),
              "Internal_geometry_error");
}

TEST(AssocAdjInfo, AnObjectWithoutBoundaryEntities)
{
    // There is no dimension below the object's own, so the runs shrink to the closing pair with
    // count 0, and the two domain entries, the outside and the one domain, keep part 0.
    const AssocAdjInfo a(Geom0(0, 1, 0.0));
    EXPECT_EQ(a.nEnt, (std::vector<int>{1}));
    EXPECT_EQ(a.bndPartRuns, (Pairs{{0, -1}}));
    std::vector<int> domParts, bndParts;
    a.getPartIDs(domParts, bndParts);
    EXPECT_TRUE(bndParts.empty());
    EXPECT_EQ(domParts, (std::vector<int>{0, 0}));
    expectSame(fromItems(itemsOf(a)), a);
    expectSame(fromText(textOf(a)), a);
}

TEST(AssocAdjInfo, MalformedRecordsAreRefused)
{
    // The record of the unit rectangle: 0 count, 1-3 nEnt, 4 voids, 5-6 and 7-14 the up/down
    // table, 15-16 and 17-24 the edge table, 25 the edge-face count, 26 the run count, 27-30 runs.
    const std::vector<int> good = itemsOf(AssocAdjInfo(*Tolvex2Part::fromTables(rectangleTables(0, 0, 1, 1))));
    ASSERT_EQ(good.size(), 31u);
    // Each case replaces one item and leaves the rest valid, so the refusal comes from that item
    // alone. For example, item 7 set to 2 names a second domain while nEnt declares one, and 9
    // domains exceed the 8 sides of four edges.
    const struct {
        const char* what;
        std::size_t at;
        int value;
    } cases[] = {
        {"negative nEnt count", 0, -1},
        {"empty nEnt", 0, 0},
        {"negative entity count", 2, -4},
        {"negative void count", 4, -1},
        {"up/down rows", 5, 3},
        {"up/down columns", 6, 3},
        {"edge table rows", 15, 1},
        {"edge table columns", 16, 5},
        {"edge-face count", 25, 1},
        {"negative edge-face count", 25, -4},
        {"negative run count", 26, -1},
        {"runs without their closing pair", 26, 1},
        {"closing pair of another count", 29, 3},
        {"closing pair with a part", 30, 0},
        // Regions are named by the two sides of the four edges.
        {"more domains than boundary sides", 3, 9},
        {"a billion domains", 3, 1 << 30},
        {"more voids than boundary sides", 4, 8},
        {"voids at the largest int", 4, INT_MAX},
        {"up/down entry beyond the domains", 7, 2},
        {"up/down entry beyond the voids", 14, -1},
    };
    for (const auto& c : cases) {
        std::vector<int> items = good;
        items[c.at] = c.value;
        EXPECT_EQ(key(thrownBy([&] { fromItems(items); }), "assocadjinfo"), "Internal_geometry_error") << c.what;
    }

    // A 2D record has no edge-face lists, so the negative pair count needs a block; item 47 is the
    // count of edge 0.
    std::vector<int> negativePairs = itemsOf(AssocAdjInfo(*Tolvex3Part::fromTables(blockTables({0, 0, 0}, {1, 1, 1}))));
    negativePairs[5 + 1 + 2 + 12 + 2 + 24 + 1] = -1;
    EXPECT_EQ(key(thrownBy([&] { fromItems(negativePairs); }), "assocadjinfo"), "Internal_geometry_error");

    // A count the data cannot back is not allocated.
    std::vector<int> huge = good;
    // Both numbers change together, because an edge count that disagrees with the table's columns
    // would be refused before reading the entries. The reader then has to run out of data.
    huge[2] = huge[6] = 1 << 28;
    const vnbase::Exception e = thrownBy([&] { fromItems(huge); });
    EXPECT_EQ(e.getMessage(0), END_OF_FILE_REACHED);
}

}  // namespace
