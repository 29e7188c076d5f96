#include "managertesting.h"

#include "tqgeom/geom1part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using managertesting::Cells;
using managertesting::cellsOf;
using managertesting::failure;
using managertesting::identityHistory;
using managertesting::Ids;
using managertesting::square;
using Lists = std::vector<std::vector<int>>;

// A 1D part of n vertices at 0, 1, ..., with the history given.
std::shared_ptr<Geom> polyline(int n, const std::shared_ptr<AssocHistory>& history)
{
    std::vector<double> xs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        xs[static_cast<std::size_t>(i)] = i;
    auto part = std::make_shared<Geom1Part>(1, xs.data(), n, 1e-12);
    part->setAssocHistory(history);
    return part;
}

// A history from input parentIndex of a 3-vertex polyline whose vertex order it reverses.
std::shared_ptr<AssocHistory> reversedHistory(int parentIndex)
{
    auto map = vngeom::GeomAssoc::createIdentity({3, 2}, false);
    map->setAssocMapFromLabels(0, {2, 1, 0}, 3);
    return std::make_shared<AssocHistory>(std::vector<AssocHistory::Entry>{{parentIndex, map}});
}

Cells sortedCells(const Sparse& m)
{
    Cells cells = cellsOf(m);
    std::sort(cells.begin(), cells.end());
    return cells;
}

struct Correspondence {
    std::vector<int> map;
    Lists lists;
    int nNew = -1, nOld = -1;
};

class GeomManagerLoft : public StandInKernelTest {
protected:
    Correspondence correspondence(const std::vector<int>& newId, const std::vector<int>& oldId)
    {
        Correspondence c;
        manager.computeLoftColRowMap(newId, oldId, c.map, c.lists, c.nNew, c.nOld);
        return c;
    }
    // The first loft {20} between the square {31} made from {1} and the 3-vertex polyline {32}
    // made from {2}, its frame {30}; no reference frame.
    void addFirstLoft()
    {
        Ids parents{{1}, {2}};
        manager.addLoftAssoc(*square(identityHistory({0, 2}, {4, 4, 1})), {20}, parents,
                             {square(identityHistory({0}, {4, 4, 1})), polyline(3, identityHistory({1}, {3, 2}))},
                             {{30}, {31}, {32}}, {});
        EXPECT_EQ(parents, (Ids{{1}, {2}, {30}}));
    }
    const AssocObject& object(const std::vector<int>& id) const { return manager.getAssocObject(id); }

    GeomManager manager;
};

TEST_F(GeomManagerLoft, CorrespondencesRunAroundTheOldProfileOnce)
{
    manager.addAssoc({polyline(5, nullptr), polyline(3, nullptr)}, {{1}, {2}}, {}, 0);
    const Correspondence unmatched = correspondence({1}, {2});
    EXPECT_EQ(unmatched.map, (std::vector<int>{0, 1, -1, -1, 2}));
    EXPECT_EQ(unmatched.lists, (Lists{{0}, {1}, {1}, {1}, {2}}));
    EXPECT_EQ(unmatched.nNew, 5);
    EXPECT_EQ(unmatched.nOld, 3);

    manager.addAssoc({polyline(3, reversedHistory(0))}, {{3}}, {{2}}, 0);
    const Correspondence reversed = correspondence({3}, {2});
    EXPECT_EQ(reversed.map, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(reversed.lists, (Lists{{1}, {0}, {2}}));
    EXPECT_EQ(reversed.nNew, 3);
    EXPECT_EQ(reversed.nOld, 3);

    EXPECT_EQ(failure([&] { correspondence({1}, {9}); }), "TOLVEX_assertion_failure");
}

TEST_F(GeomManagerLoft, WithoutReferenceTheFrameIsARoot)
{
    addFirstLoft();
    EXPECT_EQ(object({30}).nEntities, (std::vector<int>{12, 24, 12, 0}));
    EXPECT_TRUE(object({30}).parents.empty());
    EXPECT_EQ(object({30}).history, nullptr);
    EXPECT_EQ(object({31}).parents, Ids{{1}});
    EXPECT_EQ(object({31}).nEntities, (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(object({32}).parents, Ids{{2}});
    EXPECT_EQ(object({32}).nEntities, (std::vector<int>{3, 2}));
    EXPECT_EQ(object({20}).parents, (Ids{{1}, {30}})) << "the loft's last parent is the frame";
}

TEST_F(GeomManagerLoft, AReferenceFrameMapsThePairsOfMatchedEntities)
{
    addFirstLoft();
    Ids parents{{31}, {32}};
    manager.addLoftAssoc(*square(identityHistory({2}, {4, 4, 1})), {21}, parents,
                         {square(identityHistory({0}, {4, 4, 1})), polyline(3, reversedHistory(1))},
                         {{40}, {41}, {42}}, {{30}, {31}, {32}});
    EXPECT_EQ(object({40}).parents, Ids{{30}});
    EXPECT_EQ(object({21}).parents, Ids{{40}});
    const auto& history = object({40}).history;
    ASSERT_TRUE(history && history->getNParents() == 1);
    const vngeom::GeomAssoc& frame = *history->getParentMap(0);

    // Profile 0 matches by identity, profile 1 reversed: vertex map [2, 1, 0], edge lists
    // [1], [0], [2].
    const int rowMap[] = {2, 1, 0}, rowList[] = {1, 0, 2};
    Cells vertices, edges, faces;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            vertices.emplace_back(3 * i + j, 3 * i + rowMap[j], 1);
            edges.emplace_back(3 * i + j, 3 * i + rowList[j], 1);
            edges.emplace_back(12 + 3 * i + j, 12 + 3 * i + rowMap[j], 1);
            faces.emplace_back(3 * i + j, 3 * i + rowList[j], 1);
        }
    std::sort(vertices.begin(), vertices.end());
    std::sort(edges.begin(), edges.end());
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(sortedCells(frame.maps[0][0]), vertices);
    EXPECT_EQ(sortedCells(frame.maps[1][1]), edges);
    EXPECT_EQ(sortedCells(frame.maps[2][2]), faces);
    EXPECT_EQ(cellsOf(frame.maps[3][3]), (Cells{{0, 0, 1}}));
    EXPECT_EQ(frame.maps[1][1].getM(), 24u);
    EXPECT_EQ(frame.maps[1][1].getN(), 24u);

    // A profile ID already held with two vertices is seen through the graph with two.
    manager.addAssoc({polyline(2, nullptr)}, {{51}}, {}, 0);
    Ids again{{31}, {32}};
    EXPECT_EQ(failure([&] {
                  manager.addLoftAssoc(*square(identityHistory({2}, {4, 4, 1})), {22}, again,
                                       {square(identityHistory({0}, {4, 4, 1})), polyline(3, reversedHistory(1))},
                                       {{50}, {51}, {52}}, {{30}, {31}, {32}});
              }),
              "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({50}));
}

TEST_F(GeomManagerLoft, ShortListsAndProfilesWithoutHistoryAreRefused)
{
    const auto loft = square(identityHistory({0}, {4, 4, 1}));
    const std::vector<std::shared_ptr<Geom>> profiles{square(identityHistory({0}, {4, 4, 1})),
                                                      square(identityHistory({0}, {4, 4, 1}))};
    struct Case {
        std::vector<std::shared_ptr<Geom>> profiles;
        Ids frameIds, refFrameIds;
    };
    for (const Case& c : {Case{profiles, {{30}, {31}}, {}}, Case{profiles, {{30}, {31}, {32}}, {{40}, {41}}},
                          Case{{profiles[0]}, {{30}, {31}, {32}}, {}},
                          Case{{profiles[0], square(nullptr)}, {{30}, {31}, {32}}, {}}}) {
        Ids parents{{1}};
        EXPECT_EQ(failure([&] { manager.addLoftAssoc(*loft, {20}, parents, c.profiles, c.frameIds, c.refFrameIds); }),
                  "TOLVEX_assertion_failure");
        EXPECT_FALSE(manager.hasAssoc({30}));
        EXPECT_FALSE(manager.hasAssoc({20}));
    }
}

}  // namespace
