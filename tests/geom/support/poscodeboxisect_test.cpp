/*
 * Compares a box intersection search based on position codes with direct box-against-box tests.
 * Each box is turned into a few integer codes that interleave the bits of its cell coordinates
 * with marker bits for the cell size, and a sorted list of codes with box indices answers the
 * queries. The first tests fix the bit layout and the cells chosen for a box; later ones use
 * random boxes and compare complete results with brute force. The remainder covers the grid's
 * border, boxes widened after construction, and lists with nothing to search.
 */
#include "tqgeom/poscodeboxisect.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using vngeom::Box;
using vngeom::PosCodeBoxIsect;
using vnvec::DVec2;
using vnvec::DVec3;
using Boxes = std::vector<std::shared_ptr<Box>>;
using Pairs = std::vector<std::pair<int, int>>;

vnvec::IVec<3> cell(int x, int y, int z)
{
    vnvec::IVec<3> c;
    c[0] = x;
    c[1] = y;
    c[2] = z;
    return c;
}

Boxes unitCube() { return {std::make_shared<Box>(DVec3(0, 0, 0), DVec3(1, 1, 1))}; }

TEST(PosCodeBoxIsectTest, CodesAndMasks)
{
    // The unit cube as the only box makes the grid 256 finest cells wide on each axis, so cell
    // numbers run from 0 to 255.
    const PosCodeBoxIsect codes(unitCube());
    EXPECT_EQ(codes.dim, 3);
    EXPECT_EQ(codes.levels, 8);
    // In space each group of four bits holds one bit of x, y and z and, on top, a marker. Level 0
    // sets no marker and level n sets the one in group n - 1, so 8 levels of groups allow cell
    // levels 0 to 8.
    EXPECT_EQ(codes.levelMask, 0x88888888u);
    EXPECT_EQ(codes.getPosCode(0, cell(1, 0, 0)), 1u);
    EXPECT_EQ(codes.getPosCode(0, cell(0, 0, 1)), 4u);
    EXPECT_EQ(codes.getPosCode(1, cell(0, 0, 0)), 8u);
    // Level 1 sets bit 3, worth 8. Bit 1 of x = 2 goes to the second group as bit 4, worth 16,
    // which makes 24.
    EXPECT_EQ(codes.getPosCode(1, cell(2, 0, 0)), 24u);
    EXPECT_EQ(codes.getPosCode(0, cell(255, 255, 255)), 0x77777777u);
    EXPECT_EQ(codes.getMaskForIntersection(codes.getPosCode(0, cell(3, 1, 2))), 0x77777777u);
    // A level-2 cell spans 4 finest cells per axis, so the two lowest groups say nothing about
    // where it lies and are masked out. Marker bits are left out of every group, which lets cells
    // of different sizes be compared.
    EXPECT_EQ(codes.getMaskForIntersection(codes.getPosCode(2, cell(4, 0, 0))), 0x77777700u);
    EXPECT_EQ(codes.getMaskForIntersection(codes.getPosCode(8, cell(0, 0, 0))), 0u);
    EXPECT_EQ(codes.roundDyadicUp(-1), 0);
    // Results are powers of two, except that negative input gives 0. The upper limit is the grid
    // width: 1e9 gives 256, which is 2 to the power 8.
    EXPECT_EQ(codes.roundDyadicUp(0.5), 1);
    EXPECT_EQ(codes.roundDyadicUp(5), 8);
    EXPECT_EQ(codes.roundDyadicUp(1e9), 256);

    std::ostringstream dump;
    // Code 24 splits into x = 2, shown in binary and as its share 16 of the code, and the level
    // marker, worth 8.
    codes.posCodeToStream(dump, 24);
    EXPECT_EQ(dump.str(),
              "The start for 0 is 00000010 16\nThe start for 1 is 00000000 0\nThe start for 2 is 00000000 0\n"
              "The size is        00000001 8\n");

    // In the plane a group has only three bits, so ten of them fit into 32 bits, with markers at
    // bits 2, 5 and so on up to 29.
    const PosCodeBoxIsect flat({std::make_shared<Box>(DVec2(0, 0), DVec2(1, 1))});
    EXPECT_EQ(flat.levels, 10);
    EXPECT_EQ(flat.levelMask, 0x24924924u);
    // The marker of level 1 gives 4, x = 2 gives 8 and y = 1 gives 2. The low bit of y stays in
    // the code although it lies below level 1, so callers that want the cell's own code must pass
    // rounded coordinates.
    EXPECT_EQ(flat.getPosCode(1, cell(2, 1, 0)), 4u + 8u + 2u);

    // Bit k of c below levels moves to bit k (dim + 1), for every value and the bits above.
    for (const PosCodeBoxIsect* list : {&codes, &flat}) {
        // Twelve bits reach past both the 8 and the 10 levels, so the dropping of surplus high
        // bits is covered too. In space c = 5 gives 1 + 256 = 257.
        for (unsigned c = 0; c < 4096; ++c) {
            unsigned want = 0;
            for (int k = 0; k < list->levels; ++k)
                if (c & (1u << k)) want |= 1u << (k * (list->dim + 1));
            ASSERT_EQ(list->getPosCodeContribution(c), want) << list->dim << "D, " << c;
        }
    }
}

TEST(PosCodeBoxIsectTest, PositionCodesOfABox)
{
    const PosCodeBoxIsect codes(unitCube());
    std::vector<unsigned> out;
    codes.getPositionCodes(Box(), cell(5, 6, 7), cell(5, 6, 7), out);
    EXPECT_EQ(out, std::vector<unsigned>{codes.getPosCode(0, cell(5, 6, 7))});
    // Cells 3 to 4 on x: level 1, the cells at x = 2 and x = 4.
    out.clear();
    // At level 1 the lowest bit of each coordinate is cleared: 3 becomes 2 and 5 becomes 4. The
    // range on x therefore falls into two cells, while y and z stay within one.
    codes.getPositionCodes(Box(), cell(3, 5, 5), cell(4, 5, 5), out);
    EXPECT_EQ(out, (std::vector<unsigned>{codes.getPosCode(1, cell(2, 4, 4)), codes.getPosCode(1, cell(4, 4, 4))}));
    // Over a level-2 corner on every axis: eight codes.
    out.clear();
    // On each axis the range starts at 3 and ends at or beyond 4, so it lies on both sides of that
    // border: 2 x 2 x 2 cells.
    codes.getPositionCodes(Box(), cell(3, 3, 3), cell(4, 4, 5), out);
    EXPECT_EQ(out.size(), 8u);

    // A box inside one finest cell of the list's grid gets one level-0 code.
    const PosCodeBoxIsect list({std::make_shared<Box>(DVec3(0, 0, 0), DVec3(1, 1, 1)),
                                std::make_shared<Box>(DVec3(0.5001, 0.5001, 0.5001), DVec3(0.5002, 0.5002, 0.5002))});
    int tinyCodes = 0;
    // The second member of an entry is the index of the box in the constructor's list. For the
    // small box 0.5001 x 256 is about 128.03 and 0.5002 x 256 about 128.05, so both corners fall
    // into cell 128.
    for (const auto& [code, index] : list.posCodes) {
        if (index != 1) continue;
        ++tinyCodes;
        EXPECT_EQ(code & list.levelMask, 0u);
        EXPECT_EQ(code, list.getPosCode(0, cell(128, 128, 128)));
    }
    EXPECT_EQ(tinyCodes, 1);
}

TEST(PosCodeBoxIsectTest, OnlyPlaneAndSpaceBoxes)
{
    const auto key = [](const Boxes& boxes) {
        return thrownBy([&] { PosCodeBoxIsect codes(boxes); }).getMessages().front();
    };
    // One dimension is refused here and four below. In the third list the box without dimension
    // comes first, so the clash is between the plane and the space box that follow it.
    EXPECT_EQ(key({std::make_shared<Box>(0.0, 1.0)}), "TOLVEX_assertion_failure");
    Array<double, 2> lo(4, 1), hi(4, 1);
    for (int i = 0; i < 4; ++i) lo[i] = 0, hi[i] = 1;
    EXPECT_EQ(key({std::make_shared<Box>(lo, hi)}), "TOLVEX_assertion_failure");
    EXPECT_EQ(key({std::make_shared<Box>(), std::make_shared<Box>(DVec2(0, 0), DVec2(1, 1)),
                   std::make_shared<Box>(DVec3(0, 0, 0), DVec3(1, 1, 1))}),
              "TOLVEX_assertion_failure");
    const PosCodeBoxIsect plane({std::make_shared<Box>(DVec2(0, 0), DVec2(1, 1))});
    std::vector<int> found;
    // The list itself is valid here; the query's dimension is what differs, and it is reported
    // with another key than a bad list.
    const vnbase::Exception e = thrownBy([&] { plane.calculateIntersectionsFor(Box(DVec3(0, 0, 0), DVec3(1, 1, 1)), found); });
    EXPECT_EQ(e.getMessages().front(), "Internal_error_geometry_decomposition");
}

// Random boxes of dimension d; long in x when stretched, so that the grid coarsens.
Boxes randomBoxes(std::mt19937& random, int n, int d, bool stretched)
{
    std::uniform_real_distribution<double> corner(0, 10), size(0, 1.2), length(6, 12);
    Boxes boxes;
    for (int i = 0; i < n; ++i) {
        Array<double, 2> lo(d, 1), hi(d, 1);
        for (int a = 0; a < d; ++a) {
            lo[a] = corner(random);
            const double extent = size(random);
            // Stretched boxes are 6 to 12 long in x and at most 0.36 wide elsewhere. Of the
            // others, every seventh gets three times its extent, so that boxes of quite different
            // sizes share one list.
            if (stretched)
                hi[a] = lo[a] + (a == 0 ? length(random) : 0.3 * extent);
            else
                hi[a] = lo[a] + extent * (i % 7 == 0 ? 3 : 1);
        }
        boxes.push_back(std::make_shared<Box>(lo, hi));
    }
    return boxes;
}

// Every ordered pair of distinct boxes that meet, in index order.
Pairs allPairs(const Boxes& boxes)
{
    Pairs pairs;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
        for (int j = 0; j < static_cast<int>(boxes.size()); ++j)
            if (i != j && boxes[i]->intersects(*boxes[j])) pairs.emplace_back(i, j);
    return pairs;
}

// The pairs of allPairs whose first index is the lower.
Pairs lowerFirst(Pairs pairs)
{
    std::erase_if(pairs, [](const std::pair<int, int>& p) { return p.first > p.second; });
    return pairs;
}

// Each unordered pair once, lower index first.
Pairs normalised(Pairs pairs)
{
    for (auto& [a, b] : pairs)
        if (a > b) std::swap(a, b);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST(PosCodeBoxIsectTest, QueriesMatchBruteForce)
{
    // The seed makes runs repeatable. The standard fixes the engine's numbers but not those of the
    // distributions, so the boxes can differ between standard libraries.
    std::mt19937 random(17);
    struct Case {
        int n, d;
        bool stretched;
    };
    for (const Case c : {Case{60, 2, false}, Case{60, 3, false}, Case{250, 2, true}, Case{250, 3, true},
                         Case{250, 3, false}, Case{3000, 3, false}, Case{3000, 2, true}}) {
        Boxes boxes = randomBoxes(random, c.n, c.d, c.stretched);
        // A box without dimension among them is never met.
        if (c.n > 100) boxes[5] = std::make_shared<Box>();
        const PosCodeBoxIsect codes(boxes);
        if (c.stretched) {
            // Long boxes make a grid with the full number of cells in x too fine, so fewer cells
            // than the levels would allow are used on that axis.
            EXPECT_LT(codes.maxCell[0], (1 << codes.levels) - 1) << "coarsened";
        }
        Pairs once, both;
        codes.calculateIntersections(once, false);
        codes.calculateIntersections(both, true);
        const Pairs every = allPairs(boxes);
        EXPECT_EQ(normalised(once), lowerFirst(every)) << c.n << " boxes in " << c.d << "D";
        EXPECT_EQ(both, every);

        const Boxes queries = randomBoxes(random, 40, c.d, false);
        Pairs expected;
        for (int q = 0; q < 40; ++q) {
            // The leading -1 shows that results are appended and that earlier content is kept. It
            // is also why a hit means more than one element in the check of intersects below.
            std::vector<int> found = {-1}, want = {-1};
            codes.calculateIntersectionsFor(*queries[q], found);
            for (int k = 0; k < c.n; ++k)
                if (queries[q]->intersects(*boxes[k])) {
                    want.push_back(k);
                    expected.emplace_back(k, q);
                }
            EXPECT_EQ(found, want);
            EXPECT_EQ(codes.intersects(*queries[q]), want.size() > 1);
        }
        // The expected pairs were gathered query by query but name the box first, so they are
        // sorted into the box order that the batch query returns.
        std::sort(expected.begin(), expected.end());
        Pairs pairs;
        codes.calculateIntersectionsFor(queries, pairs);
        EXPECT_EQ(pairs, expected);
    }
}

// The walk over the code list as first specified: every entry not below the code, from the end.
std::vector<int> literalWalk(const PosCodeBoxIsect& codes, unsigned code)
{
    std::vector<int> found;
    auto entry = codes.posCodes.rbegin();
    for (; entry != codes.posCodes.rend() && entry->first >= code; ++entry)
        if (((entry->first ^ code) & codes.getMaskForIntersection(entry->first)) == 0) found.push_back(entry->second);
    const unsigned mask = codes.getMaskForIntersection(code);
    for (; entry != codes.posCodes.rend() && ((entry->first ^ code) & mask) == 0; ++entry) found.push_back(entry->second);
    return found;
}

TEST(PosCodeBoxIsectTest, CodeWalkEqualsTheWalkOverEveryLaterEntry)
{
    std::mt19937 random(29);
    for (int d : {2, 3}) {
        for (bool stretched : {false, true}) {
            // Many boxes of the same cells, so that codes repeat with several indices.
            Boxes boxes = randomBoxes(random, 300, d, stretched);
            // The copies are separate boxes with indices of their own, 300 to 399, so each of
            // their codes occurs at least twice in the list.
            for (int i = 0; i < 100; ++i) boxes.push_back(std::make_shared<Box>(*boxes[i]));
            const PosCodeBoxIsect codes(boxes);
            std::vector<unsigned> queries;
            for (const auto& entry : codes.posCodes) queries.push_back(entry.first);
            for (const auto& q : randomBoxes(random, 200, d, false)) {
                // Whether the query lies outside the grid is ignored, since only some valid code
                // is wanted here. getPositionCodes appends, so the codes gathered from the list
                // remain.
                bool outside = false;
                const auto lo = codes.getPos(*q, true, outside), hi = codes.getPos(*q, false, outside);
                codes.getPositionCodes(*q, lo, hi, queries);
            }
            // Three extremes: the lowest code, all coordinate bits set without a marker, and the
            // marker of the highest level alone. In space the last is bit 31, whose mask is 0, so
            // every entry matches.
            for (unsigned code : {0u, ~codes.levelMask, 1u << (codes.dim + (codes.levels - 1) * (codes.dim + 1))})
                queries.push_back(code);
            for (unsigned code : queries) {
                std::vector<int> found;
                codes.calculateIntersectionsForPosCode(code, found);
                // Compared without sorting, so the order of the hits and repeated indices must
                // agree as well.
                ASSERT_EQ(found, literalWalk(codes, code)) << d << "D, code " << code;
            }
        }
    }
}

TEST(PosCodeBoxIsectTest, QueriesAtTheTopOfTheGrid)
{
    const Boxes boxes = {std::make_shared<Box>(DVec2(0, 0), DVec2(1, 1)), std::make_shared<Box>(DVec2(0.2, 0.2), DVec2(0.4, 0.4))};
    const PosCodeBoxIsect codes(boxes);
    std::vector<int> found;
    // The query only touches the first box, along x = 1, which is also the upper end of the grid.
    // Touching counts as meeting, so the last cell must still be searched.
    codes.calculateIntersectionsFor(Box(DVec2(1, 0.5), DVec2(2, 0.6)), found);
    EXPECT_EQ(found, std::vector<int>{0});
    // In the plane there are 10 levels, hence 1024 cells over the unit width. The next query
    // starts two cells past the end, too far to be mistaken for touching.
    const double cellSize = 1.0 / 1024;
    found.clear();
    codes.calculateIntersectionsFor(Box(DVec2(1 + 2 * cellSize, 0.5), DVec2(2, 0.6)), found);
    EXPECT_TRUE(found.empty());
    codes.calculateIntersectionsFor(Box(DVec2(-2, -2), DVec2(-1, -1)), found);
    EXPECT_TRUE(found.empty());
    codes.calculateIntersectionsFor(Box(), found);
    EXPECT_TRUE(found.empty());
}

TEST(PosCodeBoxIsectTest, ExtendWidensTheCallersBoxes)
{
    const Boxes boxes = {std::make_shared<Box>(DVec2(0, 0), DVec2(1, 1)), std::make_shared<Box>(DVec2(1.1, 0), DVec2(2, 1))};
    PosCodeBoxIsect codes(boxes);
    Pairs pairs;
    codes.calculateIntersections(pairs, false);
    EXPECT_TRUE(pairs.empty());
    // The gap between the boxes is 0.1. Widening by 0.06 on every side moves the facing edges to
    // 1.06 and 1.04, so they overlap. The list shares the boxes through their pointers, so the
    // caller sees the new size as well.
    codes.extend(0.06);
    EXPECT_DOUBLE_EQ(boxes[0]->getMaxCoord()[0], 1.06);
    codes.calculateIntersections(pairs, false);
    EXPECT_EQ(pairs, (Pairs{{1, 0}}));
    // The vector still holds {1, 0} from the previous call, yet that pair is expected once: what
    // was there before is not kept beside the new result.
    codes.calculateIntersections(pairs, true);
    EXPECT_EQ(pairs, (Pairs{{0, 1}, {1, 0}}));
    EXPECT_GT(codes.getSizeInMemory(), sizeof(PosCodeBoxIsect));
}

// Boxes without dimension leave no codes, just as an empty list does. Such a list has no dimension
// to compare with the query's, so a query in the plane returns nothing instead of throwing.
TEST(PosCodeBoxIsectTest, ListsWithoutCodedBoxesFindNothing)
{
    for (const Boxes& boxes : {Boxes(), Boxes{std::make_shared<Box>(), std::make_shared<Box>()}}) {
        const PosCodeBoxIsect codes(boxes);
        EXPECT_TRUE(codes.posCodes.empty());
        Pairs pairs;
        codes.calculateIntersections(pairs, true);
        EXPECT_TRUE(pairs.empty());
        std::vector<int> found;
        const Box query(DVec2(0, 0), DVec2(1, 1));
        codes.calculateIntersectionsFor(query, found);
        EXPECT_TRUE(found.empty());
        EXPECT_FALSE(codes.intersects(query));
    }
}

}  // namespace
