/*
 * Exercises GeomAssoc, a grid of sparse matrices indexed by output and input dimension plus an
 * extra domain map. The record tests pin down the integer layout of versions 0 to 3, the refusal
 * of damaged records and the limit on declared rows. The algebra test measures processor time to
 * show that transposing and composing follow the entries and not the declared rows. The setter
 * tests cover the ways to fill a matrix, mostly by comparing its printed form with a literal.
 */
#include "tqgeom/geomassoc.h"

#include "assoctesting.h"
#include "threadcputime.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vngeom::GeomAssoc;
using Ints = std::vector<int>;

// The list starts empty because getSerialization appends to what is already there.
Ints geomassocRecord(const GeomAssoc& g, int version)
{
    Ints out;
    g.getSerialization(version, out);
    return out;
}

// A 2D map with values on the diagonal, one off-diagonal entry and an extra map.
GeomAssoc sample()
{
    GeomAssoc g(2);
    g.setAssocMapFromTriplet(0, 0, {0, 1}, {1, 0}, {1, -1}, 2, 2);
    g.setAssocMapFromTriplet(1, 1, {0}, {2}, {-1}, 1, 3);
    g.setAssocMapFromTriplet(2, 2, {0, 1}, {0, 1}, {1, 1}, 2, 2);
    // Matrices of one output dimension share their row count and those of one input dimension
    // their column count: 1 row as in the edge map, 2 columns as in the vertex map.
    g.setAssocMapFromTriplet(1, 0, {0}, {1}, {1}, 1, 2);
    // The extra map needs the shape of the domain map, here 2 x 2, or the record could not be read
    // back.
    g.extraDomainMap = triplets({1}, {0}, {1}, 2, 2);
    return g;
}

TEST(GeomAssocRecord, LayoutOfEachVersion)
{
    // In version 3 the leading 3 is the stored version, followed by the output and input dimension
    // counts. An empty matrix takes three zeros, once for the map and once for the extra map.
    EXPECT_EQ(geomassocRecord(GeomAssoc(0), 3), (Ints{3, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(geomassocRecord(GeomAssoc(-1), 3), (Ints{3, 0, 0, 0, 0}));
    std::ostringstream sizes;
    GeomAssoc(-1).sizeToStream(sizes);
    EXPECT_EQ(sizes.str(), "");
    sample().sizeToStream(sizes);
    EXPECT_EQ(sizes.str(), "2x2 1x3 2x2");

    const GeomAssoc g = sample();
    // Vertex map 2x2: column 0 holds row 1 (-1), column 1 row 0 (+1).
    const Ints vertices1{2, 2, 2, 1, 1, -1, 1, 0, 1};
    // A matrix is rows, columns, number of entries, then for each column its count followed by row
    // and value pairs. Here two columns are empty and the third holds row 0 with -1.
    const Ints edges1{1, 3, 1, 0, 0, 1, 0, -1};
    const Ints domains1{2, 2, 2, 1, 0, 1, 1, 1, 1};
    const Ints extra{2, 2, 1, 1, 1, 1, 0};
    // In versions 0 to 2 the first integer is the number of dimensions, which happens to be 3 here
    // too; it is not a version.
    Ints v1{3};
    for (const Ints* part : {&vertices1, &edges1, &domains1})
        v1.insert(v1.end(), part->begin(), part->end());
    // Version 1 keeps the diagonal matrices alone. The entry in maps[1][0] and the extra map are
    // dropped, which the reading below confirms.
    EXPECT_EQ(geomassocRecord(g, 1), v1);
    Ints v2 = v1;
    v2.insert(v2.end(), extra.begin(), extra.end());
    EXPECT_EQ(geomassocRecord(g, 2), v2);
    // Version 0 stores rows without values, so signs are lost and the -1 of the vertex map is read
    // back as 1.
    EXPECT_EQ(geomassocRecord(g, 0), (Ints{3, 2, 2, 2, 1, 1, 1, 0, 1, 3, 1, 0, 0, 1, 0, 2, 2, 2, 1, 0, 1, 1}));

    const GeomAssoc read1(1, v1);
    EXPECT_EQ(show(read1.maps[0][0]), "2x2 (0,1)=1 (1,0)=-1");
    EXPECT_EQ(show(read1.maps[1][0]), "0x0");
    EXPECT_EQ(show(read1.extraDomainMap), "0x0");
    const GeomAssoc read2(2, v2);
    EXPECT_EQ(show(read2.extraDomainMap), "2x2 (1,0)=1");
    const GeomAssoc read0(0, geomassocRecord(g, 0));
    EXPECT_EQ(show(read0.maps[0][0]), "2x2 (0,1)=1 (1,0)=1");

    // Version 3 is the one that keeps the whole grid, so every matrix is compared, including the
    // off-diagonal ones.
    const GeomAssoc read3(3, geomassocRecord(g, 3));
    for (int o = 0; o < 3; ++o)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(show(read3.maps[o][i]), show(g.maps[o][i])) << o << "," << i;
    EXPECT_EQ(show(read3.extraDomainMap), show(g.extraDomainMap));
}

TEST(GeomAssocRecord, ValuesAreTruncatedAndRecordsChain)
{
    GeomAssoc g(0);
    // Truncation goes toward zero: 2.7 is stored as 2 and -1.5 as -1.
    g.setAssocMapFromTriplet(0, 0, {0, 1}, {0, 0}, {2.7, -1.5}, 2, 1);
    EXPECT_EQ(geomassocRecord(g, 3), (Ints{3, 1, 1, 2, 1, 2, 2, 0, 2, 1, -1, 0, 0, 0}));

    // Two records back to back, read through one iterator.
    Ints data = geomassocRecord(g, 3);
    GeomAssoc(1).getSerialization(3, data);
    // Taken after both records are in place, since appending may reallocate the list and
    // invalidate the iterator.
    GeomAssoc::iterator it = data.begin();
    // Reading moves the iterator just past the record, which is where the second one starts. This
    // form accepts further data behind the record.
    const GeomAssoc first(3, data, it);
    const GeomAssoc second(3, data, it);
    EXPECT_EQ(it, data.end());
    EXPECT_EQ(show(first.maps[0][0]), "2x1 (0,0)=2 (1,0)=-1");
    EXPECT_EQ(second.maps.size(), 2u);
    // A stored version above 3 is read with the newest layout.
    data = geomassocRecord(g, 3);
    // Changes the number stored in the data, not the version argument; an argument of 4 is
    // refused.
    data[0] = 4;
    EXPECT_EQ(show(GeomAssoc(3, data).maps[0][0]), "2x1 (0,0)=2 (1,0)=-1");
}

TEST(GeomAssocRecord, BadRecordsAreRefused)
{
    const Ints good = geomassocRecord(sample(), 3);
    // Without an iterator the constructor must use up the whole list, so a single extra integer is
    // an error.
    Ints leftOver = good;
    leftOver.push_back(0);
    // Each case gives the version argument, the data and the expected message. For example, 1, 2,
    // 1, 1, 1, 2, 1 describes one 2 x 1 matrix whose only entry names row 2, while valid rows are
    // 0 and 1.
    const struct {
        const char* label;
        int version;
        Ints data;
        const char* key;
    } cases[] = {
        {"stored version below 3", 3, {2, 1, 1, 0, 0, 0, 0, 0, 0}, "TOLVEX_assertion_failure"},
        {"version 4", 4, good, "Incompatible_native_file_version"},
        {"version -1", -1, good, "Incompatible_native_file_version"},
        {"ends inside a record", 3, Ints(good.begin(), good.end() - 1), "Internal_geometry_error"},
        {"empty", 1, {}, "Internal_geometry_error"},
        {"integers left over", 3, leftOver, "Internal_geometry_error"},
        {"negative dimension count", 3, {3, -1}, "Internal_geometry_error"},
        {"dimension counts beyond the data", 3, {3, 1000000, 1000000, 0, 0, 0}, "Internal_geometry_error"},
        {"negative rows", 1, {1, -1, 0, 0}, "Internal_geometry_error"},
        {"negative columns", 1, {1, 2, -3, 0}, "Internal_geometry_error"},
        {"columns beyond the data", 1, {1, 2, 2000000000, 0, 1}, "Internal_geometry_error"},
        {"negative column count", 1, {1, 2, 1, 0, -1}, "Internal_geometry_error"},
        {"row outside", 1, {1, 2, 1, 1, 1, 2, 1}, "Internal_geometry_error"},
        {"negative row", 0, {1, 2, 1, 1, 1, -1}, "Internal_geometry_error"},
        // Sized from a few integers: at most four dimensions, rows a geometry can hold.
        {"no input dimensions", 3, {3, 100000000, 0, 0, 0, 0}, "Internal_geometry_error"},
        {"five output dimensions", 3, {3, 5, 1, 0, 0, 0, 0, 0, 0}, "Internal_geometry_error"},
        {"five square dimensions", 1, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Internal_geometry_error"},
        {"a billion rows", 1, {1, 1 << 30, 0, 0}, "Internal_geometry_error"},
        // Shapes that do not fit their places.
        {"rows differ in one output dimension", 3, {3, 1, 2, 2, 1, 0, 0, 3, 1, 0, 0, 0, 0, 0},
         "Internal_geometry_error"},
        {"columns differ in one input dimension", 3,
         {3, 2, 2, 1, 1, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}, "Internal_geometry_error"},
        {"extra map of another shape", 2, {1, 2, 2, 0, 0, 0, 3, 3, 0, 0, 0, 0}, "Internal_geometry_error"},
        {"extra map without a domain map", 3, {3, 2, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0}, "Internal_geometry_error"},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e = thrownBy([&] { GeomAssoc g(c.version, c.data); });
        EXPECT_EQ(key(e), c.key) << c.label;
    }
    // Writing checks the version as well, not just reading.
    EXPECT_EQ(key(thrownBy([] { geomassocRecord(GeomAssoc(1), 4); })), "Incompatible_native_file_version");
}

// Rows cost nothing to store but size every transpose and product of the map: a map declares
// at most one geometry object's entities (2^24) over all its output dimensions together.
TEST(GeomAssocRecord, OutputRowsOfAllDimensionsTogetherAreBounded)
{
    // Two dimensions of 2^23 rows add up to exactly 2^24 and are accepted; one more row in either
    // is too many.
    constexpr int half = 1 << 23;
    constexpr int all = 1 << 24;
    // The sum runs over output dimensions, including those without a diagonal matrix: 2^24 rows in
    // the first and one row in the second already exceed the bound.
    const struct {
        const char* label;
        int version;
        Ints data;
        bool read;
    } cases[] = {
        {"two dimensions of half each", 1, {2, half, 0, 0, half, 0, 0}, true},
        {"two dimensions of one more", 1, {2, half, 0, 0, half + 1, 0, 0}, false},
        {"three square dimensions of all rows, no entries (133 bytes)", 3,
         {3, 3, 3, all, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, all, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, all, 0, 0, all, 0, 0},
         false},
        {"four square dimensions and the extra map", 2, {4, all, 0, 0, all, 0, 0, all, 0, 0, all, 0, 0, all, 0, 0},
         false},
        {"an output dimension without a diagonal counts", 3, {3, 2, 1, all, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        if (c.read) {
            const GeomAssoc g(c.version, c.data);
            EXPECT_EQ(g.maps[1][1].getM(), static_cast<std::uint64_t>(half)) << c.label;
        } else {
            EXPECT_EQ(key(thrownBy([&] { GeomAssoc g(c.version, c.data); })), "Internal_geometry_error") << c.label;
        }
    }
}

// Rows that no entry needs are declared, not stored: reading such a map, writing it again,
// transposing it and composing it with itself and its transpose follow its entries.
TEST(GeomAssocRecord, DeclaredRowsCostNothingInTheAlgebra)
{
    // The largest row count a record may declare, so work that followed the rows would stand out
    // clearly in the timing.
    constexpr int all = 1 << 24;
    const struct {
        const char* label;
        Ints data;
        std::vector<std::pair<int, int>> products;  // (column, signed row) of map after its transpose
    } cases[] = {
        {"one dimension of all rows and the extra map, no entries (37 bytes)", {3, 1, 1, all, 0, 0, all, 0, 0}, {}},
        {"one entry in the last row and one in the extra map",
         {3, 1, 1, all, 1, 1, 1, all - 1, -1, all, 1, 1, 1, 0, 1},
         {{0, 0}, {0, ~(all - 1)}, {all - 1, ~0}, {all - 1, all - 1}}},
    };
    // Against the thread's processor time of filling one plain list of all rows: a cost that
    // followed the declared rows would exceed a tenth of it, however busy the machine.
    const double fill = plainListFill(all);
    for (const auto& c : cases) {
        // The clock starts before the record is read, so reading, writing, transposing and
        // composing all share one allowance.
        const double start = threadCpuSeconds();
        const GeomAssoc map(3, c.data);
        EXPECT_EQ(geomassocRecord(map, 3), c.data) << c.label;
        GeomAssoc transposed(map);
        transposed.transpose();
        EXPECT_EQ(transposed.maps[0][0].getN(), static_cast<std::uint64_t>(all)) << c.label;
        // Transposing twice has to restore the record exactly, extra map included.
        GeomAssoc back(transposed);
        back.transpose();
        EXPECT_EQ(geomassocRecord(back, 3), c.data) << c.label;
        // Built with -1 these hold no matrices; the compositions below give them their shape.
        GeomAssoc tall(-1), small(-1), ancestors(-1);
        // The product with the transpose on the right is 2^24 x 2^24, the opposite order is 1 x 1
        // for the map with one column. Neither may cost more than its entries.
        tall.composeAssoc(map, transposed, true);
        small.composeAssoc(transposed, map, true);
        ancestors.composeAncestorMaps(map, map, true);
        std::vector<std::pair<int, int>> entries;
        // With the extra map joined in, the one column holds 1 in row 0 and -1 in the last row.
        // Its product with its own transpose has four entries: 1 at the two diagonal places and -1
        // at the two others, written as ~row.
        tall.maps[0][0].getSignedEntries(entries);
        EXPECT_EQ(entries, c.products) << c.label;
        // Composing the map with itself as ancestor relates the same rows as the product above;
        // the values are reduced to their signs before comparing.
        ancestors.maps[0][0].sign().getSignedEntries(entries);
        EXPECT_EQ(entries, c.products) << c.label;
        // The single column multiplied by itself gives 1 + 1 = 2, hence one entry; without columns
        // there is none.
        EXPECT_EQ(small.maps[0][0].getNnz(), c.products.empty() ? 0U : 1U) << c.label;
        const double took = threadCpuSeconds() - start;
        EXPECT_LT(took, 0.1 * fill) << c.label << ": " << took << " s against a fill of " << fill << " s";
    }
}

TEST(GeomAssocSetters, LabelsImagesDomainsAndTriplets)
{
    GeomAssoc g(2);
    // Position k is the output and the label its input, with ~i for a reversed one. The -1 is
    // therefore ~0, giving row 1, column 0 the value -1; it does not mean a missing input.
    g.setAssocMapFromLabels(1, {2, -1, 0}, 3);
    EXPECT_EQ(show(g.maps[1][1]), "3x3 (0,2)=1 (1,0)=-1 (2,0)=1");
    // The optional last argument sets the row count: one label fills row 0 and rows 1 to 3 stay
    // empty.
    g.setAssocMapFromLabels(0, {~1}, 2, 4);
    EXPECT_EQ(show(g.maps[0][0]), "4x2 (0,1)=-1");
    // Here the position is the input and the value its output, the opposite of the labels, and -1
    // means no output: input 0 goes to row 1, input 1 nowhere, input 2 to row 0.
    g.setAssocMap(0, {1, -1, 0}, 2);
    EXPECT_EQ(show(g.maps[0][0]), "2x3 (0,2)=1 (1,0)=1");

    g.setDomainAssocMap({5, -1, 1}, 3, 1);
    EXPECT_EQ(show(g.maps[2][2]), "3x2 (0,0)=1 (1,1)=1");
    // With a single output row the label 1 has no place and the call throws; the check after it
    // shows that the earlier matrix is kept.
    EXPECT_EQ(key(thrownBy([&] { g.setDomainAssocMap({5, -1, 1}, 1, 1); })), "Internal_error_geometry_decomposition");
    EXPECT_EQ(show(g.maps[2][2]), "3x2 (0,0)=1 (1,1)=1");

    // Pairs are input and signed output: {1, ~0} puts -1 in row 0, column 1. The two count lists
    // then give the columns and the rows, and the off-diagonal matrices stay unset.
    std::vector<std::pair<int, int>> vertices{{0, 1}, {1, ~0}};
    std::vector<std::pair<int, int>> domains{{1, 1}};
    const GeomAssoc fromPairs({&vertices, &domains}, {2, 2}, {3, 3});
    EXPECT_EQ(show(fromPairs.maps[0][0]), "3x2 (0,1)=-1 (1,0)=1");
    EXPECT_EQ(show(fromPairs.maps[1][1]), "3x2 (1,1)=1");
    EXPECT_EQ(show(fromPairs.maps[1][0]), "0x0");
}

TEST(GeomAssocSetters, IdentitiesCopiesAndText)
{
    // The flag negates the edge map of a 2D object and nothing else. Domain maps have one row and
    // column more than the count given, for the outside.
    const auto id = GeomAssoc::createIdentity({3, 2, 1}, true);
    EXPECT_EQ(show(id->maps[0][0]), "3x3 (0,0)=1 (1,1)=1 (2,2)=1");
    EXPECT_EQ(show(id->maps[1][1]), "2x2 (0,0)=-1 (1,1)=-1");
    EXPECT_EQ(show(id->maps[2][2]), "2x2 (0,0)=1 (1,1)=1");
    EXPECT_EQ(id->maps[1][0].getNnz(), 0u);
    // In one dimension the same flag changes no sign.
    const auto line = GeomAssoc::createIdentity({2, 1}, true);
    EXPECT_EQ(show(line->maps[0][0]), "2x2 (0,0)=1 (1,1)=1");
    EXPECT_EQ(show(line->maps[1][1]), "2x2 (0,0)=1 (1,1)=1");
    // With different counts the common entities map to themselves, and the third output vertex
    // keeps an empty row.
    const auto gen = GeomAssoc::createGenIdentity({2, 1}, {3, 1});
    EXPECT_EQ(show(gen->maps[0][0]), "3x2 (0,0)=1 (1,1)=1");
    EXPECT_EQ(show(gen->maps[1][1]), "2x2 (0,0)=1 (1,1)=1");

    auto target = std::make_shared<GeomAssoc>(0);
    // A second pointer to the same object shows that duplicate fills it in place, even from a
    // different dimension, and does not replace the pointer.
    const auto holder = target;
    sample().duplicate(target);
    EXPECT_EQ(target, holder);
    EXPECT_EQ(show(holder->maps[1][0]), "1x2 (0,1)=1");
    EXPECT_EQ(show(holder->extraDomainMap), "2x2 (1,0)=1");

    std::ostringstream fresh;
    // Diagonal matrices are printed even when empty, while the empty off-diagonal ones and the
    // empty extra map are left out.
    GeomAssoc(1).toStream(fresh);
    EXPECT_EQ(fresh.str(), "Assoc map for dimensions (0,0):\nSparse 0 x 0 nnz=0\n\n"
                           "Assoc map for dimensions (1,1):\nSparse 0 x 0 nnz=0\n\n");
    GeomAssoc withExtra(0);
    // A filled extra map adds its own section after the regular matrices.
    withExtra.extraDomainMap = Sparse::eye(1, 1);
    std::ostringstream text;
    withExtra.toStream(text);
    EXPECT_EQ(text.str(), "Assoc map for dimensions (0,0):\nSparse 0 x 0 nnz=0\n\n"
                          "Extra domain map:\nSparse 1 x 1 nnz=1\n(0,0) 1\n\n");
}

}  // namespace
