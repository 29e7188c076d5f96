#include "managertesting.h"

#include "tqgeom/geom1part.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using managertesting::Cells;
using managertesting::cellsOf;
using managertesting::failure;
using managertesting::Ids;
using managertesting::square;

// A 1D part with vertices at the coordinates (ascending) and domains between them.
std::shared_ptr<Geom> line(const std::vector<double>& xs)
{
    return std::make_shared<Geom1Part>(1, xs.data(), static_cast<int>(xs.size()), 1e-12);
}

class GeomManagerExplicitMaps : public StandInKernelTest {
protected:
    const vngeom::GeomAssoc& onlyMap(const std::vector<int>& id) const
    {
        const auto& history = manager.getAssocObject(id).history;
        EXPECT_TRUE(history && history->getNParents() == 1);
        return *history->getParentMap(0);
    }
    std::pair<std::uint64_t, std::uint64_t> sizeOf(const std::vector<int>& id, int d) const
    {
        const Sparse& block = onlyMap(id).maps[d][d];
        return {block.getM(), block.getN()};
    }

    GeomManager manager;
};

TEST_F(GeomManagerExplicitMaps, IntervalsPairByNumberOrByCoordinates)
{
    const auto parent = line({0, 1, 2});
    manager.addAssoc({parent}, {{1}}, {}, 0);
    manager.addIntervalAssoc(*line({5, 6, 7}), *parent, {2}, {1});
    EXPECT_EQ(cellsOf(onlyMap({2}).maps[0][0]), (Cells{{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}));
    EXPECT_EQ(cellsOf(onlyMap({2}).maps[1][1]), (Cells{{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}));

    // The second vertex list lies just beyond parent vertex 1, within the tolerance.
    struct Case {
        std::vector<int> id;
        std::vector<double> xs;
    };
    for (const Case& c : {Case{{3}, {0, 0.5, 1, 2}}, Case{{4}, {0, 0.5, 1 + 1e-9, 2}}}) {
        manager.addIntervalAssoc(*line(c.xs), *parent, c.id, {1});
        EXPECT_EQ(manager.getAssocObject(c.id).nEntities, (std::vector<int>{4, 3})) << c.id[0];
        EXPECT_EQ(manager.getAssocObject(c.id).parents, Ids{{1}}) << c.id[0];
        EXPECT_EQ(sizeOf(c.id, 0), std::make_pair(std::uint64_t{4}, std::uint64_t{3}));
        EXPECT_EQ(sizeOf(c.id, 1), std::make_pair(std::uint64_t{4}, std::uint64_t{3}));
        EXPECT_EQ(cellsOf(onlyMap(c.id).maps[1][1]), (Cells{{0, 0, 1}, {1, 1, 1}, {2, 1, 1}, {3, 2, 1}})) << c.id[0];
    }
    EXPECT_EQ(cellsOf(onlyMap({3}).maps[0][0]), (Cells{{0, 0, 1}, {2, 1, 1}, {3, 2, 1}}));
}

TEST_F(GeomManagerExplicitMaps, ExplicitPairsGiveTheMapEntityByEntity)
{
    manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    for (const std::vector<int>& id : {std::vector<int>{2}, std::vector<int>{3}}) {
        const std::vector<int> top = id[0] == 2 ? std::vector<int>{1, 1} : std::vector<int>{1, 1, 0};
        manager.addExplicitAssoc(*square(nullptr), {{0, 1, 1, 0}, {}, top}, id, {1});
        EXPECT_EQ(manager.getAssocObject(id).nEntities, (std::vector<int>{4, 4, 1}));
        EXPECT_EQ(manager.getAssocObject(id).parents, Ids{{1}});
        EXPECT_EQ(cellsOf(onlyMap(id).maps[0][0]), (Cells{{1, 0, 1}, {0, 1, 1}})) << id[0];
        EXPECT_TRUE(cellsOf(onlyMap(id).maps[1][1]).empty());
        EXPECT_EQ(cellsOf(onlyMap(id).maps[2][2]), (Cells{{1, 1, 1}})) << "an odd last number is ignored";
        EXPECT_EQ(sizeOf(id, 2), std::make_pair(std::uint64_t{2}, std::uint64_t{2}));
    }
    for (const Ids& pairs : {Ids{{0, 0}, {}, {}, {}}, Ids{{0, 4}, {}}, Ids{{4, 0}, {}}, Ids{{}, {}, {2, 1}}, Ids{}})
        EXPECT_EQ(failure([&] { manager.addExplicitAssoc(*square(nullptr), pairs, {4}, {1}); }),
                  "TOLVEX_assertion_failure");
    EXPECT_EQ(failure([&] { manager.addExplicitAssoc(*square(nullptr), {{0, 0}}, {4}, {9}); }),
              "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({4}));
}

}  // namespace
