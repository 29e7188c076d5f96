/*
 * Checks the algebra of GeomAssoc: emptiness tests, entity counts, composition, sums, ancestor
 * maps and derived maps. A map holds matrices maps[o][i] with a row per output entity and a column
 * per input entity, and a negative entry marks a reversed one. In the top dimension, row 0 and
 * column 0 stand for the exterior. The tests fill small matrices, run one operation and compare
 * the result as text: the size, then the entries row by row, so a matrix without entries shows its
 * size alone.
 */
#include "tqgeom/geomassoc.h"

#include "assoctesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using vngeom::GeomAssoc;
using Ints = std::vector<int>;

// A 2D map with a single entry in maps[o][i].
GeomAssoc withEntry(int o, int i, unsigned long row, unsigned long col)
{
    GeomAssoc g(2);
    g.setAssocMapFromTriplet(o, i, {row}, {col}, {1}, 4, 4);
    return g;
}

// A map of nO output and nI input dimensions with empty matrices, through its record.
GeomAssoc shaped(int nO, int nI)
{
    // After {3, nO, nI} come nO * nI + 1 triples: shaped(2, 3) appends 7 triples, or 21 zeros. The
    // record allows different numbers of output and input dimensions.
    Ints data{3, nO, nI};
    for (int k = 0; k < nO * nI + 1; ++k)
        data.insert(data.end(), {0, 0, 0});
    return GeomAssoc(3, data);
}

TEST(GeomAssocAlgebra, PracticallyEmptyAndDiagonal)
{
    GeomAssoc exteriorOnly(2);
    exteriorOnly.setAssocMapFromTriplet(2, 2, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}, 3, 3);
    GeomAssoc single(0);
    single.setAssocMapFromTriplet(0, 0, {1}, {1}, {1}, 2, 2);
    // The exterior is excused only for domains: (0,0) in the edge matrix links two real edges. Off
    // the diagonal, maps[2][1] counts and maps[1][2] does not.
    const struct {
        const char* label;
        GeomAssoc map;
        bool empty;
    } cases[] = {
        {"fresh", GeomAssoc(2), true},
        {"domain entries at the exterior", exteriorOnly, true},
        {"domain entry at row 2, column 1", withEntry(2, 2, 2, 1), false},
        {"edge entry", withEntry(1, 1, 0, 0), false},
        {"from the top input dimension to edges", withEntry(1, 2, 1, 1), true},
        {"from edges to domains", withEntry(2, 1, 1, 1), false},
        {"one output and one input dimension", single, true},
        {"more input dimensions, domain entry at the exterior", [] {
             // Index 1 is the top output dimension but not the top input dimension, and then an
             // entry at (0,0) is not excused.
             GeomAssoc g = shaped(2, 3);
             g.setAssocMapFromTriplet(1, 1, {0}, {0}, {1}, 1, 1);
             return g;
         }(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.map.isPracticallyEmpty(), c.empty) << c.label;

    EXPECT_TRUE(exteriorOnly.isPracticallyEmpty(2));
    EXPECT_FALSE(withEntry(2, 2, 2, 1).isPracticallyEmpty(2));
    EXPECT_FALSE(withEntry(1, 1, 0, 0).isPracticallyEmpty(1));
    EXPECT_TRUE(withEntry(1, 1, 0, 0).isPracticallyEmpty(0));
    EXPECT_TRUE(single.isPracticallyEmpty(0));
    // More output than input dimensions fail even when the dimension asked for exists on both
    // sides.
    EXPECT_EQ(key(thrownBy([] { shaped(3, 2).isPracticallyEmpty(0); })), "TOLVEX_assertion_failure");

    EXPECT_TRUE(GeomAssoc(2).isDimensionallyDiagonal());
    EXPECT_FALSE(withEntry(1, 2, 0, 0).isDimensionallyDiagonal());
    EXPECT_FALSE(shaped(3, 2).isDimensionallyDiagonal());
}

TEST(GeomAssocAlgebra, EntityCountsAndInputEntities)
{
    // createGenIdentity takes the input counts first, while checkCompat below takes the output
    // counts first.
    const auto g = GeomAssoc::createGenIdentity({4, 2}, {3, 1});
    Ints n{9, 9, 9};
    g->getNumInputEnt(n);
    EXPECT_EQ(n, (Ints{4, 2}));
    g->getNumOutputEnt(n);
    EXPECT_EQ(n, (Ints{3, 1}));
    // The last dimension is counted without the exterior, so a matrix with zero columns gives 0 -
    // 1 = -1.
    shaped(2, 1).getNumInputEnt(n);
    EXPECT_EQ(n, (Ints{-1}));
    EXPECT_EQ(key(thrownBy([&] { shaped(2, 1).getNumOutputEnt(n); })), "TOLVEX_assertion_failure");
    EXPECT_EQ(key(thrownBy([&] { shaped(1, 2).getNumInputEnt(n); })), "TOLVEX_assertion_failure");
    EXPECT_EQ(key(thrownBy([&] { GeomAssoc(-1).getNumInputEnt(n); })), "TOLVEX_assertion_failure");

    // The last argument is the highest dimension compared: {4, 3} against {4, 2} passes with 0 and
    // fails with 1. A list that is too long, or a dimension the map does not have, gives false
    // instead of an exception.
    EXPECT_TRUE(g->checkCompat({3, 1}, {4, 2}, 1));
    EXPECT_FALSE(g->checkCompat({3, 1}, {4, 2, 0}, 1));
    EXPECT_TRUE(g->checkCompat({3, 1}, {4, 3}, 0));
    EXPECT_FALSE(g->checkCompat({3, 1}, {4, 3}, 1));
    EXPECT_FALSE(g->checkCompat({3, 1}, {4, 2}, 2));

    const Sparse m = triplets({0, 1}, {2, 3}, {1, -1}, 3, 4);
    EXPECT_EQ(GeomAssoc::getInputEntity(m, 0), 2);
    EXPECT_EQ(GeomAssoc::getInputEntity(m, 1), 3);
    // Row 2 has no entry, which is a failure and not a -1.
    EXPECT_EQ(key(thrownBy([&] { GeomAssoc::getInputEntity(m, 2); })), "TOLVEX_assertion_failure");
}

TEST(GeomAssocAlgebra, Composition)
{
    const auto id = GeomAssoc::createIdentity({3, 2, 1}, false);
    GeomAssoc ids(-1);
    ids.composeAssoc(*id, *id);
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(show(ids.maps[d][d]), show(id->maps[d][d])) << d;

    // Label k of output entity r puts 1 at (r, k), and ~k puts -1 there. Output edge 0 comes from
    // middle edge 1, which is input edge 1 reversed, so (0,1) becomes 1 * -1 = -1.
    GeomAssoc permutation(2), reversal(2);
    permutation.setAssocMapFromLabels(1, {1, 0}, 2);
    reversal.setAssocMapFromLabels(1, {~0, ~1}, 2);
    GeomAssoc composed(-1);
    composed.composeAssoc(permutation, reversal);
    EXPECT_EQ(show(composed.maps[1][1]), "2x2 (0,1)=-1 (1,0)=-1");

    // Output edge 0 reached from input edge 0 once kept and once reversed.
    GeomAssoc joins(2), splits(2);
    // The two products are 1 * 1 and 1 * -1; their sum 0 is not kept as an entry.
    joins.setAssocMapFromTriplet(1, 1, {0, 0}, {0, 1}, {1, 1}, 1, 2);
    splits.setAssocMapFromTriplet(1, 1, {0, 1}, {0, 0}, {1, -1}, 2, 1);
    composed = GeomAssoc(-1);
    composed.composeAssoc(joins, splits);
    EXPECT_EQ(show(composed.maps[1][1]), "1x1");

    // Counts that disagree fail after the products are formed; the three-argument form passes.
    const auto line = GeomAssoc::createIdentity({3, 1}, false);
    GeomAssoc partial(-1);
    // The 2 edges of id meet the 1 domain of line, but the domain matrix is 2x2 with the exterior,
    // so the product can still be formed before the counts are found to differ.
    EXPECT_EQ(key(thrownBy([&] { partial.composeAssoc(*id, *line); })), "TOLVEX_assertion_failure");
    ASSERT_EQ(partial.maps.size(), 3u);
    EXPECT_EQ(show(partial.maps[0][0]), "3x3 (0,0)=1 (1,1)=1 (2,2)=1");
    EXPECT_EQ(show(partial.maps[1][1]), "2x2 (0,0)=1 (1,1)=1");
    EXPECT_EQ(show(partial.maps[2][1]), "0x0");
    GeomAssoc relaxed(-1);
    relaxed.composeAssoc(*id, *line, false);
    EXPECT_EQ(show(relaxed.maps[0][0]), show(partial.maps[0][0]));
}

// A random sdim-dimensional map: per output entity of each dimension one to three input
// entities of the same dimension and sometimes one of the dimension above, values +1 and -1
// (so that paths both add up and cancel).
GeomAssoc randomMap(int sdim, const std::vector<int>& nIn, const std::vector<int>& nOut, std::mt19937& rng)
{
    GeomAssoc g(sdim);
    for (int d = 0; d <= sdim; ++d) {
        for (int i = d; i <= std::min(d + 1, sdim); ++i) {
            std::vector<unsigned long> rows, cols;
            std::vector<double> values;
            for (int r = 0; r < nOut[d]; ++r) {
                // Each output entity gets at least one parent of its own dimension; one from the
                // dimension above comes in about one draw of eight.
                const unsigned parents = i == d ? 1 + rng() % 3 : (rng() % 8 == 0 ? 1 : 0);
                for (unsigned p = 0; p < parents; ++p) {
                    rows.push_back(static_cast<unsigned long>(r));
                    cols.push_back(rng() % static_cast<unsigned>(nIn[i]));
                    values.push_back(rng() % 2 == 0 ? 1.0 : -1.0);
                }
            }
            g.setAssocMapFromTriplet(d, i, rows, cols, values, nOut[d], nIn[i]);
        }
    }
    return g;
}

// Composition against the array library's own products, sums and signs on maps of thousands
// of entities; a complex factor takes that path itself.
TEST(GeomAssocAlgebra, CompositionEqualsTheSignOfTheSummedProducts)
{
    // Both maps draw from this one generator, so with the fixed seed the order of the two
    // randomMap calls is part of the test data.
    std::mt19937 rng(5);
    const std::vector<int> nIn{3000, 5000, 2500, 40}, nMid{3200, 5400, 2700, 45}, nOut{3100, 5600, 2600, 50};
    const GeomAssoc second = randomMap(3, nIn, nMid, rng);
    GeomAssoc first = randomMap(3, nMid, nOut, rng);
    // first is captured by reference, so the calls made after its edge map turns complex see the
    // complex values.
    const auto expected = [&](int o, int i) {
        Sparse sum;
        bool any = false;
        for (int l = 0; l <= 3; ++l) {
            // A diagonal matrix takes part even without entries, an off-diagonal one only with
            // entries. maps[3][0] therefore has no path and is expected as 0x0, not as an empty
            // matrix of full size.
            const bool present = (o == l || first.maps[o][l].getNnz() > 0) && (l == i || second.maps[l][i].getNnz() > 0);
            if (!present)
                continue;
            const Sparse product = first.maps[o][l] * second.maps[l][i];
            sum = any ? sum + product : product;
            any = true;
        }
        // The sign is taken after all paths are summed: 1 + 1 gives 1, and 1 - 1 gives no entry.
        return any ? show(sum.sign()) : std::string("0x0");
    };
    GeomAssoc composed(-1);
    composed.composeAssoc(first, second);
    for (int o = 0; o <= 3; ++o)
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(show(composed.maps[o][i]), expected(o, i)) << o << " " << i;

    // The copy stays real while maps[1][1] gets i times it added. The composed maps[1][1] uses
    // this complex factor; maps[0][0] needs only the matrices in row 0 of first and does not.
    const Sparse edges = first.maps[1][1];
    first.maps[1][1].addScaled({0.0, 1.0}, edges, 0);
    GeomAssoc complexComposed(-1);
    complexComposed.composeAssoc(first, second);
    EXPECT_FALSE(complexComposed.maps[1][1].isReal());
    EXPECT_EQ(show(complexComposed.maps[1][1]), expected(1, 1));
    EXPECT_EQ(show(complexComposed.maps[0][0]), expected(0, 0));
}

TEST(GeomAssocAlgebra, ExtraMapsInComposition)
{
    GeomAssoc first(1), second(1);
    first.setAssocMapFromTriplet(1, 1, {0, 1}, {0, 1}, {1, 1}, 3, 2);
    second.setAssocMapFromTriplet(1, 1, {0, 1}, {0, 1}, {1, 1}, 2, 2);
    // Extra domain links are held apart from maps[1][1]; getAssocMap adds them only when its last
    // argument is true.
    second.extraDomainMap = triplets({1}, {0}, {1}, 2, 2);
    EXPECT_EQ(show(second.getAssocMap(1, 1, true)), "2x2 (0,0)=1 (1,0)=1 (1,1)=1");
    EXPECT_EQ(show(first.getAssocMap(1, 1, true)), "3x2 (0,0)=1 (1,1)=1");
    EXPECT_EQ(show(second.getAssocMap(1, 1, false)), "2x2 (0,0)=1 (1,1)=1");

    GeomAssoc onlySecond(-1);
    // Entry (1,1) of first times the extra (1,0) gives (1,0), which goes to the extra map and
    // leaves maps[1][1] alone.
    onlySecond.composeAssoc(first, second);
    EXPECT_EQ(show(onlySecond.extraDomainMap), "3x2 (1,0)=1");
    EXPECT_EQ(show(onlySecond.maps[1][1]), "3x2 (0,0)=1 (1,1)=1");

    // Both extra: first extra x (second domain + second extra) + first domain x second extra.
    first.extraDomainMap = triplets({2}, {1}, {1}, 3, 2);
    // The extra (2,1) of first meets (1,1) and (1,0) of second and gives (2,1) and (2,0).
    GeomAssoc both(-1);
    both.composeAssoc(first, second);
    EXPECT_EQ(show(both.extraDomainMap), "3x2 (1,0)=1 (2,0)=1 (2,1)=1");

    GeomAssoc folded(-1);
    // The last argument puts the ordinary and the extra products together in maps[1][1].
    folded.composeAssoc(first, second, true);
    EXPECT_EQ(show(folded.maps[1][1]), "3x2 (0,0)=1 (1,0)=1 (1,1)=1 (2,0)=1 (2,1)=1");
    EXPECT_EQ(show(folded.extraDomainMap), "0x0");
}

TEST(GeomAssocAlgebra, SumsAndManySums)
{
    GeomAssoc a(1), b(1);
    a.setAssocMapFromTriplet(0, 0, {0}, {0}, {1}, 2, 2);
    b.setAssocMapFromTriplet(0, 0, {0, 1}, {0, 1}, {1, -1}, 2, 2);
    b.setAssocMapFromTriplet(1, 0, {0}, {1}, {1}, 1, 2);
    b.extraDomainMap = Sparse::eye(1, 1);

    GeomAssoc s(-1);
    // Sums keep the magnitude, unlike composition, which keeps the sign: 1 + 1 stays 2. A matrix
    // that only one operand has is taken over.
    s.sum(a, b);
    EXPECT_EQ(show(s.maps[0][0]), "2x2 (0,0)=2 (1,1)=-1");
    EXPECT_EQ(show(s.maps[1][0]), "1x2 (0,1)=1");
    EXPECT_EQ(show(s.extraDomainMap), "1x1 (0,0)=1");

    GeomAssoc added = a;
    added.add(b);
    added.add(b);
    EXPECT_EQ(show(added.maps[0][0]), "2x2 (0,0)=3 (1,1)=-2");
    EXPECT_EQ(show(added.maps[1][0]), "1x2 (0,1)=2");
    EXPECT_EQ(show(added.extraDomainMap), "1x1 (0,0)=2");

    const auto pa = std::make_shared<GeomAssoc>(a), pb = std::make_shared<GeomAssoc>(b);
    const auto one = GeomAssoc::addMany({pb});
    EXPECT_EQ(show(one->maps[0][0]), show(b.maps[0][0]));
    EXPECT_EQ(show(one->extraDomainMap), "1x1 (0,0)=1");
    // The same operand may be listed twice: 1 + 1 + 1 = 3 and 0 - 1 - 1 = -2, as with the two add
    // calls.
    const auto three = GeomAssoc::addMany({pa, pb, pb});
    EXPECT_EQ(show(three->maps[0][0]), "2x2 (0,0)=3 (1,1)=-2");
    EXPECT_EQ(show(three->maps[1][0]), "1x2 (0,1)=2");
    // A vertex map with entries in one only is taken unchanged.
    const auto noEntries = std::make_shared<GeomAssoc>(1);
    noEntries->maps[0][0].zeros(2, 2);
    const auto onlyOne = GeomAssoc::addMany({noEntries, pa});
    EXPECT_EQ(show(onlyOne->maps[0][0]), show(a.maps[0][0]));
    EXPECT_EQ(show(onlyOne->maps[1][0]), "0x0");
    EXPECT_EQ(key(thrownBy([] { GeomAssoc::addMany({}); })), "TOLVEX_assertion_failure");
}

TEST(GeomAssocAlgebra, AncestorMapsCountCommonInputs)
{
    GeomAssoc a(0), b(0);
    a.setAssocMapFromTriplet(0, 0, {0, 0, 1}, {0, 1, 2}, {1, 1, 1}, 2, 3);
    b.setAssocMapFromTriplet(0, 0, {0, 1, 1, 1}, {0, 0, 1, 2}, {1, 1, 1, -1}, 2, 3);
    GeomAssoc ancestors(-1);
    // Entry (r, s) sums a(r, k) * b(s, k) over the inputs k. Outputs 0 and 1 share inputs 0 and 1,
    // so (0,1) is 2; (1,1) is 1 * -1 through input 2.
    ancestors.composeAncestorMaps(a, b, false);
    EXPECT_EQ(show(ancestors.maps[0][0]), "2x2 (0,0)=1 (0,1)=2 (1,1)=-1");

    // Expected fill 101 x 101 = 10201: above 10000 and ten times the row count; skipped.
    std::vector<unsigned long> rows(101), cols(101, 0);
    for (unsigned long r = 0; r < 101; ++r)
        rows[r] = r;
    GeomAssoc dense(0);
    dense.setAssocMapFromTriplet(0, 0, rows, cols, std::vector<double>(101, 1.0), 101, 1);
    ancestors.composeAncestorMaps(dense, dense, false);
    EXPECT_EQ(show(ancestors.maps[0][0]), "101x101");
    // Different input counts leave the dimension as it was.
    GeomAssoc other(0);
    other.setAssocMapFromTriplet(0, 0, {0}, {0}, {1}, 1, 2);
    // ancestors is reused on purpose: the 101x101 checked next is the result of the call before.
    ancestors.composeAncestorMaps(dense, other, false);
    EXPECT_EQ(show(ancestors.maps[0][0]), "101x101");
}

TEST(GeomAssocAlgebra, InPlaceAndDerivedMaps)
{
    GeomAssoc g(2);
    g.setAssocMapFromLabels(0, {1, 0}, 2);
    g.setAssocMapFromLabels(1, {~0, 0, 2}, 3);
    g.setAssocMapFromTriplet(2, 1, {1}, {2}, {1}, 3, 3);
    g.setAssocMapFromTriplet(2, 2, {0, 1, 2, 2}, {0, 1, 1, 2}, {1, 1, 1, -1}, 3, 3);
    g.extraDomainMap = triplets({0}, {2}, {1}, 3, 3);

    Vector signs(3, false);
    signs.getdArr()[0] = -1;
    signs.getdArr()[1] = 1;
    signs.getdArr()[2] = -1;
    GeomAssoc swapped = g;
    // Row r is multiplied by signs[r], so row 2 goes from 1, -1 to -1, 1. The entry of maps[2][1]
    // is in row 1, whose sign is 1.
    swapped.swapOutEntities(2, signs);
    EXPECT_EQ(show(swapped.maps[2][2]), "3x3 (0,0)=-1 (1,1)=1 (2,1)=-1 (2,2)=1");
    EXPECT_EQ(show(swapped.maps[2][1]), "3x3 (1,2)=1");
    EXPECT_EQ(show(swapped.maps[2][0]), "0x0");

    GeomAssoc appended = g;
    const std::string withExtra = show(g.getAssocMap(2, 2, true));
    // The extra map loses its entries but keeps its size, so a second call adds nothing.
    appended.appendExtraDomainMap();
    EXPECT_EQ(show(appended.maps[2][2]), withExtra);
    EXPECT_EQ(show(appended.extraDomainMap), "3x3");
    appended.appendExtraDomainMap();
    EXPECT_EQ(show(appended.maps[2][2]), withExtra);

    // The domains become faces, which have no exterior: row and column 0 are dropped and the
    // indices fall by one, so (2,2)=-1 becomes (1,1)=-1. The new domain matrix holds the exterior
    // alone.
    const auto embedded = g.createEmbedMap();
    ASSERT_EQ(embedded->maps.size(), 4u);
    EXPECT_EQ(show(embedded->maps[1][1]), show(g.maps[1][1]));
    EXPECT_EQ(show(embedded->maps[2][2]), "2x2 (0,0)=1 (1,0)=1 (1,1)=-1");
    EXPECT_EQ(show(embedded->maps[3][3]), "1x1 (0,0)=1");
    EXPECT_EQ(show(embedded->maps[3][2]), "0x0");
    EXPECT_EQ(show(embedded->extraDomainMap), "0x0");

    // Dimensions 1 to 3 move down to 0 to 2, so the edge matrix arrives as the vertex matrix.
    const auto flat = embedded->create2DMap(1);
    ASSERT_EQ(flat->maps.size(), 3u);
    EXPECT_EQ(show(flat->maps[0][0]), show(g.maps[1][1]));
    EXPECT_EQ(show(flat->maps[2][2]), "1x1 (0,0)=1");

    // A section moves the other way: vertices give edges and edges give domains, and no vertex
    // matrix is filled.
    const auto section = g.createSectionMap();
    ASSERT_EQ(section->maps.size(), 3u);
    EXPECT_EQ(show(section->maps[1][1]), show(g.maps[0][0]));
    EXPECT_EQ(show(section->maps[2][2]), show(g.maps[1][1]));
    EXPECT_EQ(show(section->maps[0][0]), "0x0");
    EXPECT_EQ(section->maps[2][1].getNnz(), 0u);

    GeomAssoc transposed = g;
    // The diagonal matrices and the extra map are transposed in place, (1,0)=1 moving to (0,1),
    // while maps[2][1] stays as it is.
    transposed.transpose();
    EXPECT_EQ(show(transposed.maps[1][1]), "3x3 (0,0)=-1 (0,1)=1 (2,2)=1");
    EXPECT_EQ(show(transposed.maps[2][1]), show(g.maps[2][1]));
    EXPECT_EQ(show(transposed.extraDomainMap), "3x3 (2,0)=1");
    transposed.transpose();
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(show(transposed.maps[d][d]), show(g.maps[d][d])) << d;
    EXPECT_EQ(show(transposed.extraDomainMap), show(g.extraDomainMap));
}

}  // namespace
