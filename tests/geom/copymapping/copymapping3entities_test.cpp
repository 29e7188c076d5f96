/*
 * Checks mapEntities, which must find one similarity for several source entities at once and pair
 * each of them with a destination entity. blockRow and discs assemble multi-entity parts from
 * tables, EntityCopy wraps them in a mapping with its adjacency built, and run() starts the search
 * for a given copy dimension. The pairing is read from tgtMapSrc, the common transformation from
 * transfMatr and translVect. Vertex pairs, where used, have to be set before run().
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;
using vnvec::DVec3;

// Separate blocks [lo_k, lo_k + size_k] as domains 1 .. n, each numbered as block3 after the
// 8, 12 and 6 entities of the blocks before it.
std::shared_ptr<Tolvex3Part> blockRow(const std::vector<DVec3>& lows, const std::vector<DVec3>& sizes)
{
    // Merges the tables of the single blocks into one. Each block's indices start at 0, so they
    // are shifted by the number of entities already in the row. The lists run in parallel, and
    // sizes needs at least as many elements as lows.
    tqtolvexgeom::PartTables row;
    row.sdim = 3;
    for (std::size_t k = 0; k < lows.size(); ++k) {
        const tqtolvexgeom::PartTables one = tqtolvexgeom::blockTables(lows[k], lows[k] + sizes[k]);
        const int v0 = static_cast<int>(row.vertices.size());
        const int e0 = static_cast<int>(row.edges.size());
        row.vertices.insert(row.vertices.end(), one.vertices.begin(), one.vertices.end());
        // Edges are copied because one is const. For the second block v0 is 8, so its edge from
        // vertex 4 to 5 becomes one from 12 to 13.
        for (auto edge : one.edges) {
            edge.start += v0;
            edge.end += v0;
            row.edges.push_back(edge);
        }
        for (auto face : one.faces) {
            // Domains count from 1 in the tables, whereas the entity lists passed to the mapping
            // count from 0.
            face.down = static_cast<int>(k) + 1;
            for (auto& [e, code] : face.edges)
                e += e0;
            row.faces.push_back(face);
        }
    }
    row.numDomains = static_cast<int>(lows.size());
    return Tolvex3Part::fromTables(std::move(row));
}

std::vector<DVec3> unitSizes(std::size_t n) { return std::vector<DVec3>(n, DVec3(1, 1, 1)); }

// Planar discs of radius 1 about z at the centres, each bounded by one circle with one vertex.
std::shared_ptr<Tolvex3Part> discs(const std::vector<DVec3>& centres)
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    for (const DVec3& c : centres) {
        // Each disc adds exactly one vertex and one edge, so k serves as the index of both: the
        // circle starts and ends at vertex k, and the face is bounded by edge k.
        const int k = static_cast<int>(t.vertices.size());
        t.vertices.push_back({c + DVec3(1, 0, 0)});
        t.edges.push_back(tqtolvexgeom::edge3(
            k, k, std::make_shared<TolvexArc3>(c, DVec3(1, 0, 0), DVec3(0, 1, 0), 1.0, 0.0, 2 * M_PI), 0, 2 * M_PI));
        tqtolvexgeom::PartTables::Face face;
        // The plane patch is the 2 by 2 square around the disc, starting at its low corner, so the
        // parameter limits of 2 just enclose the circle of radius 1.
        face.surface = std::make_shared<TolvexPlane>(c - DVec3(1, 1, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.0, 2.0,
                                                     0.0, 2.0);
        face.umax = face.vmax = 2;
        face.edges = {{k, 1}};
        t.faces.push_back(face);
    }
    return Tolvex3Part::fromTables(std::move(t));
}

struct EntityCopy {
    std::shared_ptr<Tolvex3Part> src;
    std::shared_ptr<Tolvex3Part> dst;
    std::unique_ptr<TestMapping3> m;
    std::shared_ptr<vnutil::SimpleProgress> progress;

    EntityCopy(std::shared_ptr<Tolvex3Part> s, std::shared_ptr<Tolvex3Part> d, const std::vector<int>& srcEnts,
               const std::vector<int>& dstEnts, bool sameGeom = false)
        : src(std::move(s)), dst(std::move(d))
    {
        m = std::make_unique<TestMapping3>(*src, *dst, sameGeom, srcEnts, dstEnts,
                                           std::vector<std::vector<int>>(static_cast<std::size_t>(dst->getNumEnt(1))));
        // Adjacency is built here so that a test can still set vertex pairs between construction
        // and run().
        m->adjacencyOfGeometries();
    }
    void run(int copyDim = 3) { m->mapEntities(copyDim, progress); }
};

// Expects the pure shift x + t: the unit matrix and t. A rotation that also carries the blocks
// onto each other would fail here.
void expectEntityTranslation(const TestMapping3& m, const DVec3& t)
{
    ASSERT_EQ(m.transfMatr.size(), 3u);
    ASSERT_EQ(m.translVect.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.transfMatr[i][j], i == j ? 1 : 0, 1e-9);
        EXPECT_NEAR(m.translVect[i], t[i], 1e-9);
    }
}

// The word names the entity kind that belongs to the copy dimension: domains for 3, faces for 2,
// edges for 1.
std::string entitiesIncompatible(const std::string& word)
{
    return "Source and destination " + word +
           " are not compatible. Split a single multiple copy operation into several operations.";
}

TEST(CopyMapping3Entities, CountsMustAgree)
{
    const std::string detail = "Number of source entities does not match number of destination entities.";
    const auto five = blockRow({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}, {12, 0, 0}}, unitSizes(5));
    // Three against two is refused both within one geometry and, below, between two geometries.
    EntityCopy one(five, five, {0, 1, 2}, {3, 4}, true);
    expectFailure3([&] { one.run(); }, "Failed_to_copy_mesh", detail);
    const auto three = blockRow({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}, unitSizes(3));
    const auto two = blockRow({{0, 0, 5}, {3, 0, 5}}, unitSizes(2));
    EntityCopy between(three, two, {0, 1, 2}, {0, 1});
    expectFailure3([&] { between.run(); }, "Failed_to_copy_mesh", detail);
}

TEST(CopyMapping3Entities, ScaleWithoutSpread)
{
    // Each disc has a single vertex, so no distance within a disc can be compared with its image.
    // The gap of 4 between the discs does not stand in for it.
    EntityCopy c(discs({{0, 0, 0}, {4, 0, 0}}), discs({{0, 0, 5}, {4, 0, 5}}), {0, 1}, {0, 1});
    expectFailure3([&] { c.run(2); }, "Internal_mesh_error", "Scaling factor evaluation failed");
    // No entity records for vertices.
    EntityCopy vertices(block3({0, 0, 0}), block3({5, 0, 0}), {0, 1}, {0, 1});
    expectFailure3([&] { vertices.run(0); }, "Internal_mesh_error", "Scaling factor evaluation failed");
}

TEST(CopyMapping3Entities, TwoBlocksOntoTheirTranslatedCopies)
{
    const std::vector<DVec3> sizes = {{1, 1, 1}, {1, 2, 1}};
    const auto src = blockRow({{0, 0, 0}, {3, 0, 0}}, sizes);
    const auto dst = blockRow({{0, 0, 10}, {3, 0, 10}}, sizes);
    std::vector<int> unitFaces(12, -1);
    std::vector<int> unitVertices(16, -1);
    for (int k = 0; k < 8; ++k)
        unitVertices[static_cast<std::size_t>(k)] = k;
    for (int k = 0; k < 6; ++k)
        unitFaces[static_cast<std::size_t>(k)] = k;
    // Geometry decides the pairing, not list order: with destinations listed as {1, 0}, the unit
    // block finds its partner at position 1 of the list. The transformation is the same shift by
    // 10 in both cases.
    for (const auto& dstEnts : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
        EntityCopy c(src, dst, {0, 1}, dstEnts);
        c.run();
        EXPECT_EQ(c.m->tgtMapSrc, dstEnts);
        expectEntityTranslation(*c.m, {0, 0, 10});
        // The taller block has one partner and is placed first; the unit block is the last pair.
        vnbase::Prop out;
        c.m->getFacMap(out);
        // The maps describe one pair of blocks only. Vertices 0 to 7 and faces 0 to 5 of the unit
        // block map to themselves, while the entries of the taller block stay -1.
        EXPECT_EQ(out.getVectorInt("facmap"), unitFaces);
        EXPECT_EQ(out.getVectorInt("vtxmap"), unitVertices);
    }
}

TEST(CopyMapping3Entities, AnchorPairDecidesThePairing)
{
    // Three equal blocks in an even row: the translation and the half turn about z both carry the
    // row onto itself; the anchor (0, 0, 0) -> (7, 1, 10) leaves only the half turn.
    const auto src = blockRow({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}, unitSizes(3));
    const auto dst = blockRow({{0, 0, 10}, {3, 0, 10}, {6, 0, 10}}, unitSizes(3));
    EntityCopy free(src, dst, {0, 1, 2}, {0, 1, 2});
    free.run();
    EXPECT_EQ(free.m->tgtMapSrc, (std::vector<int>{0, 1, 2}));

    EntityCopy anchored(src, dst, {0, 1, 2}, {0, 1, 2});
    // Destination vertex 18 is vertex 2 of the third block, since 18 = 2 * 8 + 2, and lies at (7,
    // 1, 10). The half turn takes (x, y, z) to (7 - x, 1 - y, z + 10), so block 0 lands on block 2
    // and block 1 on itself.
    anchored.m->setVertexPairs({0}, {18}, 3);
    anchored.run();
    EXPECT_EQ(anchored.m->tgtMapSrc, (std::vector<int>{2, 1, 0}));

    // An uneven row admits only the translation, which the anchor contradicts.
    const auto unevenSrc = blockRow({{0, 0, 0}, {3, 0, 0}, {7, 0, 0}}, unitSizes(3));
    const auto unevenDst = blockRow({{0, 0, 10}, {3, 0, 10}, {7, 0, 10}}, unitSizes(3));
    EntityCopy contradicted(unevenSrc, unevenDst, {0, 1, 2}, {0, 1, 2});
    // Destination vertex 8 is the first one of the second block, at (3, 0, 10), but the
    // translation takes the origin to (0, 0, 10). A half turn is no way out: x -> 8 - x would put
    // the middle block on [4, 5] instead of [3, 4].
    contradicted.m->setVertexPairs({0}, {8}, 3);
    expectFailure3([&] { contradicted.run(); }, "Failed_to_copy_mesh", entitiesIncompatible("domains"));
}

TEST(CopyMapping3Entities, NoCommonSimilarity)
{
    // Bottom and top onto bottom and front.
    EntityCopy faces(block3({0, 0, 0}), block3({5, 0, 0}), {0, 1}, {0, 2});
    expectFailure3([&] { faces.run(2); }, "Failed_to_copy_mesh", entitiesIncompatible("faces"));
    // Two edges meeting at a corner onto two opposite edges.
    EntityCopy edges(block3({0, 0, 0}), block3({5, 0, 0}), {0, 1}, {0, 2});
    expectFailure3([&] { edges.run(1); }, "Failed_to_copy_mesh", entitiesIncompatible("edges"));
}

}  // namespace
