/*
 * Checks the state a mapping object starts with, how its result is handed out and what a reset
 * clears. Callers see a homogeneous matrix, while the object keeps it split into transfMatr and
 * translVect: setMatrixHom takes it apart, getMatrixHom puts it together, and getMapping writes it
 * into a Prop along with the vertex and edge maps. Both maps have one entry per destination
 * entity, and -1 or an empty chain means that nothing is mapped.
 */
#include "tqgeom/copymapping.h"

#include "copymappingtesting.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using Chains = std::vector<std::vector<int>>;

// Five vertices on three edges: 0-1-2 along y = 0, 3-4 above.
std::shared_ptr<Tolvex2Part> fiveVertices()
{
    // The counts differ, 5 vertices and 3 edges, so a map sized by the wrong kind of entity is
    // noticed.
    return segments({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}, {{0, 1}, {1, 2}, {3, 4}});
}

// Copies element by element through h(i, j), so that results can be compared by value with nested
// lists, whatever the storage order of the array.
Rows rowsOf(const Array<double, 2>& h)
{
    Rows out(h.dim(0), std::vector<double>(h.dim(1)));
    for (std::size_t i = 0; i < h.dim(0); ++i)
        for (std::size_t j = 0; j < h.dim(1); ++j)
            out[i][j] = h(i, j);
    return out;
}

std::shared_ptr<Array<double, 2>> matrixHomOf(const vnbase::Prop& out)
{
    // The cast has to name the exact type stored. The returned pointer shares ownership, so the
    // array outlives the Prop it came from.
    return vnboost::any_cast<std::shared_ptr<Array<double, 2>>>(out.getAny("matrixhom"));
}

TEST(CopyMappingResult, AGivenMatrixAloneLeavesTheMapsAsStarted)
{
    const auto src = segments({{0, 0}, {1, 0}}, {{0, 1}});
    const auto dst = fiveVertices();
    const Chains initial = {{0, 1}, {}, {0, -1}};
    TestMapping m(*src, *dst, false, {0}, {0, 1, 2}, initial);
    // The last column becomes the translation (2, 3). The last row 7, 8, 9 is not kept: the matrix
    // read back below ends in 0, 0, 1.
    m.setMatrixHom(matrix({{0, -1, 2}, {1, 0, 3}, {7, 8, 9}}));

    vnbase::Prop out;
    m.getMapping(out);
    EXPECT_EQ(out.getVectorInt("vtxmap"), std::vector<int>(5, -1));
    EXPECT_EQ(out.getVector2Int("edgmap"), initial);
    EXPECT_EQ(out.getVector2Double("transfMatr"), (Rows{{0, -1}, {1, 0}}));
    EXPECT_EQ(out.getVectorDouble("translVect"), (std::vector<double>{2, 3}));
    const auto h = matrixHomOf(out);
    ASSERT_TRUE(h);
    EXPECT_EQ(rowsOf(*h), (Rows{{0, -1, 2}, {1, 0, 3}, {0, 0, 1}}));

    // Each call hands out a new array; an array of the right size keeps its storage.
    vnbase::Prop again;
    m.getMapping(again);
    // h still owns the first array, so its address cannot have been reused and equal pointers
    // would mean a shared array.
    EXPECT_NE(matrixHomOf(again).get(), h.get());
    Array<double, 2> reused(3, 3);
    const double* storage = reused.data();
    m.getMatrixHom(reused);
    EXPECT_EQ(reused.data(), storage);
    Array<double, 2> resized(2, 2);
    m.getMatrixHom(resized);
    EXPECT_EQ(rowsOf(resized), rowsOf(*h));

    vnbase::Prop target;
    m.getTgtMapSrc(target);
    EXPECT_TRUE(target.getVectorInt("tgtmapsrc").empty());
    m.tgtMapSrc = {4, 2};
    m.getTgtMapSrc(target);
    EXPECT_EQ(target.getVectorInt("tgtmapsrc"), (std::vector<int>{4, 2}));
}

TEST(CopyMappingResult, TheHomogeneousMatrixRoundTripsIn3D)
{
    const auto g = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const auto part = Tolvex3Part::fromTables(g);
    TestMapping m(*part, *part, true, {}, {}, {});
    // Maps (x, y, z) to (z + 4, x + 5, y + 6), so (1, 2, 3) goes to (7, 6, 8). The linear part is
    // not symmetric, which makes swapped rows and columns visible.
    const Rows given = {{0, 0, 1, 4}, {1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 0, 1}};
    m.setMatrixHom(matrix(given));
    Array<double, 2> h;
    m.getMatrixHom(h);
    EXPECT_EQ(rowsOf(h), given);
    EXPECT_EQ(m.transfMatr, (Rows{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}));

    // Too few rows or columns are refused before anything changes.
    for (const auto& small : {Array<double, 2>(2, 4), Array<double, 2>(4, 3)})
        expectFailure([&] { m.setMatrixHom(small); }, "Internal_error_accessing_mesh_fields");
    EXPECT_EQ(m.translVect, (std::vector<double>{4, 5, 6}));
}

TEST(CopyMappingResult, ConstructionLoadsTheGeometries)
{
    const auto src = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    const auto dst = fiveVertices();
    // Source and destination differ in vertex count, 4 against 5, and in extent, so the checks
    // below can tell which of the two a value was taken from.
    TestMapping m(*src, *dst, true, {1}, {2, 3}, {{5, 1}});
    EXPECT_EQ(m.sdim, 2);
    EXPECT_EQ(m.vtxMap, std::vector<int>(5, -1));
    EXPECT_EQ(m.srcVtxCoord.dim(1), 4u);
    EXPECT_EQ(m.dstVtxCoord.dim(1), 5u);
    EXPECT_DOUBLE_EQ(m.dstVtxCoord(0, 4), 2.0);
    // The tolerance follows the destination alone; the next check makes sure that the source would
    // have given another value.
    EXPECT_DOUBLE_EQ(m.absTol, dst->getResTol() * dst->getGScale(GeomMesh::FirstBox));
    EXPECT_NE(m.absTol, src->getResTol() * src->getGScale(GeomMesh::FirstBox));
    // The adjacency caches are square tables with one row and column per entity dimension from 0
    // to sdim: 3 by 3 here, 4 by 4 for the block below. They start empty, and adjSet stays false
    // until they are filled.
    for (const auto* cache : {&m.srcAdj, &m.dstAdj}) {
        ASSERT_EQ(cache->size(), 3u);
        for (const auto& row : *cache) {
            ASSERT_EQ(row.size(), 3u);
            for (const auto& lists : row)
                EXPECT_TRUE(lists.empty());
        }
    }
    EXPECT_FALSE(m.adjSet);
    EXPECT_TRUE(m.showMappingHint);
    m.setShowMappingHint(false);
    EXPECT_FALSE(m.showMappingHint);
    EXPECT_TRUE(m.transfMatr.empty() && m.translVect.empty() && m.candKeys.empty() && m.tgtMapSrc.empty());

    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    TestMapping m3(*block, true, {0}, {1}, {});
    EXPECT_EQ(m3.vtxMap.size(), 8u);
    EXPECT_EQ(m3.srcAdj.size(), 4u);
    EXPECT_EQ(m3.dstAdj.at(3).size(), 4u);

    // The one-geometry form loads nothing.
    TestMapping only(*block);
    EXPECT_TRUE(only.isSameGeometry());
    EXPECT_EQ(only.sdim, 3);
    EXPECT_EQ(only.absTol, 0.0);
    EXPECT_FALSE(only.adjSet);
    EXPECT_FALSE(only.showMappingHint);
    EXPECT_TRUE(only.vtxMap.empty() && only.srcAdj.empty() && only.srcVtxCoord.empty());
}

TEST(CopyMappingResult, SameGeometryOnlyForOneObjectWithTheFlag)
{
    const auto a = fiveVertices();
    const auto b = fiveVertices();
    struct Case {
        const GeomMesh& src;
        const GeomMesh& dst;
        bool allowed;
        bool same;
    };
    // Identity is that of the object, not of its content: a and b are built alike but still count
    // as two geometries. Case holds references, so the addresses compared are those of a and b
    // themselves.
    for (const Case& c : {Case{*a, *a, true, true}, Case{*a, *a, false, false}, Case{*a, *b, true, false},
                          Case{*a, *b, false, false}}) {
        const TestMapping m(c.src, c.dst, c.allowed, {}, {}, {});
        EXPECT_EQ(m.isSameGeometry(), c.same) << c.allowed << (&c.src == &c.dst);
    }
    EXPECT_TRUE(TestMapping(*a, true, {}, {}, {}).isSameGeometry());
    EXPECT_FALSE(TestMapping(*a, false, {}, {}, {}).isSameGeometry());
}

TEST(CopyMappingResult, ResetClearsTheResultAndKeepsTheSizes)
{
    const auto g = fiveVertices();
    TestMapping m(*g, *g, true, {}, {}, {});
    m.vtxMap = {4, 3, 2, 1, 0};
    // Three chains, as many as the destination has edges, so that the reset can be seen to empty
    // them and keep their number.
    m.setEdgMap({{2, -1}, {1, -1}, {0, 1, 0, -1}});
    m.setMatrixHom(identity(2));
    m.candKeys.resize(2);
    m.tgtMapSrc = {1};
    m.transfKey.scale = 2;
    m.reset();

    vnbase::Prop out;
    m.getMapping(out);
    EXPECT_EQ(out.getVectorInt("vtxmap"), std::vector<int>(5, -1));
    EXPECT_EQ(out.getVector2Int("edgmap"), Chains(3));
    EXPECT_TRUE(out.getVector2Double("transfMatr").empty());
    EXPECT_TRUE(out.getVectorDouble("translVect").empty());
    // Without a transformation the homogeneous matrix holds zeros above its corner 1.
    EXPECT_EQ(rowsOf(*matrixHomOf(out)), (Rows{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}));
    // Candidate keys, the target map and the transformation key are not part of what reset clears.
    EXPECT_EQ(m.candKeys.size(), 2u);
    EXPECT_EQ(m.tgtMapSrc, std::vector<int>{1});
    EXPECT_EQ(m.transfKey.scale, 2.0);

    // The edge map of the object itself stays as it is.
    m.edgMap = {{7, 1}};
    // The argument is the member itself, so clearing the member before copying from the argument
    // would lose the chains.
    m.setEdgMap(m.edgMap);
    EXPECT_EQ(m.edgMap, (Chains{{7, 1}}));
}

}  // namespace
