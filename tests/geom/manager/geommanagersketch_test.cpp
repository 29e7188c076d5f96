#include "managertesting.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using managertesting::failure;
using managertesting::Ids;
using managertesting::present;
using Counts = std::vector<int>;

class GeomManagerSketch : public StandInKernelTest {
protected:
    // A root sketch object with the counts.
    void addBase(const std::vector<int>& id, const Counts& counts)
    {
        const auto part = managertesting::square(nullptr);
        manager.addAssoc({part}, {id}, {}, 0);
        manager.getAssocObject(id).nEntities = counts;
    }
    const AssocObject& object(const std::vector<int>& id) const { return manager.getAssocObject(id); }
    // (input, output) pairs of block (d, d) of history entry k.
    Pairs pairsOf(const std::vector<int>& id, int k, int d) const
    {
        return entries(*object(id).history->getParentMap(k), d);
    }
    // Rows x columns of block (d, d) of history entry k.
    std::pair<std::uint64_t, std::uint64_t> sizeOf(const std::vector<int>& id, int k, int d) const
    {
        const Sparse& block = object(id).history->getParentMap(k)->maps[d][d];
        return {block.getM(), block.getN()};
    }

    GeomManager manager;
};

TEST_F(GeomManagerSketch, AuxiliaryPointsBecomeTheVerticesAfterTheBase)
{
    addBase({1}, {4, 4, 1});
    manager.addSketchAuxPointAssoc({2}, {1}, {});
    EXPECT_EQ(object({2}).nEntities, (Counts{4, 4, 0}));
    EXPECT_EQ(object({2}).parents, Ids{{1}});
    EXPECT_EQ(pairsOf({2}, 0, 0), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));

    manager.addSketchAuxPointAssoc({3}, {1}, {{6}});
    manager.addSketchAuxPointAssoc({4}, {1}, {{5}, {6}});
    EXPECT_EQ(object({4}).nEntities, (Counts{6, 4, 0}));
    EXPECT_EQ(object({4}).parents, (Ids{{1}, {5}, {6}}));
    EXPECT_EQ(pairsOf({4}, 1, 0), (Pairs{{0, 4}}));
    EXPECT_EQ(pairsOf({4}, 2, 0), (Pairs{{0, 5}}));
    EXPECT_EQ(sizeOf({4}, 2, 0), std::make_pair(std::uint64_t{6}, std::uint64_t{1}));
    EXPECT_EQ(sizeOf({4}, 2, 2), std::make_pair(std::uint64_t{1}, std::uint64_t{1}));
    EXPECT_EQ(object({5}).refCount, 1) << "a new point is held by the new object only";
    EXPECT_EQ(object({5}).nEntities, (Counts{1, 0, 0}));
    EXPECT_EQ(object({6}).refCount, 2) << "an existing point once more than before";

    // A present new ID only gains a reference; the point this call made is taken out again.
    manager.addSketchAuxPointAssoc({4}, {1}, {{7}});
    EXPECT_EQ(object({4}).refCount, 2);
    EXPECT_FALSE(manager.hasAssoc({7}));

    // The points stay when the base is missing.
    EXPECT_EQ(failure([&] { manager.addSketchAuxPointAssoc({8}, {99}, {{9}}); }), "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({8}));
    EXPECT_EQ(object({9}).refCount, 1);
}

TEST_F(GeomManagerSketch, AuxiliaryEntitiesHaveNoSource)
{
    addBase({1}, {3, 2, 0});
    manager.addSketchAuxEntAssoc({2}, {1}, 2, 1);
    EXPECT_EQ(object({2}).nEntities, (Counts{5, 3, 0}));
    EXPECT_EQ(pairsOf({2}, 0, 0), (Pairs{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(pairsOf({2}, 0, 1), (Pairs{{0, 0}, {1, 1}}));
    EXPECT_EQ(sizeOf({2}, 0, 1), std::make_pair(std::uint64_t{3}, std::uint64_t{2}));
    // Negative counts, and counts whose sum with the base's does not fit an int.
    constexpr int most = std::numeric_limits<int>::max();
    for (const std::pair<int, int>& added :
         {std::pair{-1, 0}, std::pair{0, -1}, std::pair{most - 2, 0}, std::pair{0, most - 1}})
        EXPECT_EQ(failure([&] { manager.addSketchAuxEntAssoc({3}, {1}, added.first, added.second); }),
                  "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({3}));
}

TEST_F(GeomManagerSketch, CircleSectorsTakeTheLeadingEdgesIntoTheirFirstEdge)
{
    addBase({1}, {5, 4, 0});
    manager.addSketchCircleSectorAssoc({2}, {1}, {});
    EXPECT_EQ(object({2}).nEntities, (Counts{3, 3, 0}));
    EXPECT_EQ(object({2}).parents, Ids{{1}});
    EXPECT_EQ(pairsOf({2}, 0, 0), (Pairs{{0, 0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(pairsOf({2}, 0, 1), (Pairs{{0, 0}, {1, 0}, {2, 1}, {3, 2}}));

    manager.addSketchCircleSectorAssoc({3}, {1}, {2});
    EXPECT_EQ(object({3}).parents, (Ids{{1}, {2}}));
    for (int d : {0, 1})
        EXPECT_EQ(pairsOf({3}, 1, d), (Pairs{{0, 0}, {1, 1}, {2, 2}})) << d;

    addBase({4}, {2, 1, 0});
    EXPECT_EQ(failure([&] { manager.addSketchCircleSectorAssoc({5}, {4}, {}); }), "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({5}));
}

TEST_F(GeomManagerSketch, PolygonsCloseOrStayOpen)
{
    const Ids segments{{1}, {2}, {3}};
    for (int k = 0; k < 3; ++k)
        addBase(segments[static_cast<std::size_t>(k)], {2, 1, 0});
    struct Case {
        std::vector<int> id;
        int nVertices;
        int lastEnd;
    };
    for (const Case& c : {Case{{10}, 3, 0}, Case{{11}, 4, 3}}) {
        manager.addSketchPolygonAssoc(c.id, segments, c.nVertices);
        EXPECT_EQ(object(c.id).nEntities, (Counts{c.nVertices, 3, 0}));
        EXPECT_EQ(object(c.id).parents, segments);
        EXPECT_EQ(pairsOf(c.id, 1, 0), (Pairs{{0, 1}, {1, 2}}));
        EXPECT_EQ(pairsOf(c.id, 2, 0), (Pairs{{0, 2}, {1, c.lastEnd}})) << c.nVertices;
        EXPECT_EQ(pairsOf(c.id, 2, 1), (Pairs{{0, 2}}));
    }
    for (int nVertices : {0, -1, 2})
        EXPECT_EQ(failure([&] { manager.addSketchPolygonAssoc({12}, segments, nVertices); }),
                  "TOLVEX_assertion_failure")
            << nVertices;
    EXPECT_FALSE(manager.hasAssoc({12}));
}

TEST_F(GeomManagerSketch, InterpolationCurvesPutTheirEndsBeforeThePoints)
{
    addBase({1}, {4, 3, 0});
    struct Case {
        std::vector<int> id;
        int a, e;
        Pairs baseVertices;
    };
    for (const Case& c : {Case{{10}, 1, 2, {{0, 0}, {1, 1}}}, Case{{11}, 3, 2, {{0, 0}, {0, 1}}},
                          Case{{12}, 3, 1, {{0, 0}}}}) {
        manager.addSketchIpolCurveAssoc(c.id, {1}, {{20}, {21}}, c.a, c.e);
        EXPECT_EQ(object(c.id).nEntities, (Counts{2 + c.e, 1, 0})) << c.id[0];
        EXPECT_EQ(object(c.id).parents, (Ids{{1}, {20}, {21}})) << c.id[0];
        EXPECT_EQ(pairsOf(c.id, 0, 0), c.baseVertices) << c.id[0];
        EXPECT_EQ(pairsOf(c.id, 0, 1).size(), static_cast<std::size_t>(c.a)) << c.id[0];
        EXPECT_EQ(pairsOf(c.id, 1, 0), (Pairs{{0, c.e}})) << c.id[0];
        EXPECT_EQ(pairsOf(c.id, 2, 0), (Pairs{{0, c.e + 1}})) << c.id[0];
    }
    EXPECT_EQ(pairsOf({11}, 0, 1), (Pairs{{0, 0}, {1, 0}, {2, 0}}));
    for (const std::pair<int, int>& counts : {std::pair{4, 2}, std::pair{1, 3}, std::pair{1, -1}})
        EXPECT_EQ(failure([&] { manager.addSketchIpolCurveAssoc({13}, {1}, {{22}}, counts.first, counts.second); }),
                  "TOLVEX_assertion_failure")
            << counts.first << " " << counts.second;
    EXPECT_FALSE(manager.hasAssoc({13}));
    EXPECT_EQ(object({22}).refCount, 3) << "the points of the refused calls stay";
}

TEST_F(GeomManagerSketch, CompositeCurvesNumberTheChainBeforeTheExtras)
{
    addBase({1}, {4, 2, 0});
    addBase({2}, {2, 2, 0});
    manager.addSketchCompositeCurveAssoc({10}, {{1}, {2}}, {2, 1}, {1, 0}, {0, 1}, false);
    EXPECT_EQ(object({10}).nEntities, (Counts{5, 4, 0}));
    EXPECT_EQ(object({10}).parents, (Ids{{1}, {2}}));
    EXPECT_EQ(pairsOf({10}, 0, 0), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 4}}));
    EXPECT_EQ(pairsOf({10}, 0, 1), (Pairs{{0, 0}, {1, 1}}));
    EXPECT_EQ(pairsOf({10}, 1, 0), (Pairs{{0, 2}, {1, 3}}));
    EXPECT_EQ(pairsOf({10}, 1, 1), (Pairs{{0, 2}, {1, 3}}));

    const Ids sides{{3}, {4}, {5}};
    for (const auto& side : sides)
        addBase(side, {2, 1, 0});
    manager.addSketchCompositeCurveAssoc({11}, sides, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, true);
    EXPECT_EQ(object({11}).nEntities, (Counts{3, 3, 0}));
    EXPECT_EQ(pairsOf({11}, 2, 0), (Pairs{{0, 2}, {1, 0}}));

    struct Refusal {
        std::vector<int> chain, extraVertices, extraEdges;
        bool closed;
    };
    // Counts whose totals do not fit an int are refused like negative ones, and so are counts
    // that are not the vertices and edges of the member objects (4, 2) and (2, 2), or members
    // that are not present, all before any map is built.
    constexpr int most = std::numeric_limits<int>::max();
    for (const Refusal& r : {Refusal{{1, 1}, {0, 0}, {0}, false}, Refusal{{1, -1}, {0, 0}, {0, 0}, false},
                             Refusal{{1, 1}, {0, -1}, {0, 0}, false}, Refusal{{0, 0}, {0, 0}, {0, 0}, true},
                             Refusal{{most, 0}, {0, 0}, {0, 0}, false}, Refusal{{most, 0}, {0, 0}, {0, 0}, true},
                             Refusal{{most / 2 + 1, most / 2 + 1}, {0, 0}, {0, 0}, true},
                             Refusal{{1, 1}, {most, 0}, {0, 0}, true}, Refusal{{1, 1}, {0, 0}, {0, most}, false},
                             Refusal{{0, 0}, {most, most}, {most, most}, false},
                             Refusal{{2, 1}, {1, 0}, {0, most}, false}, Refusal{{2, 1}, {most, 0}, {0, 1}, false},
                             Refusal{{most, 1}, {1, 0}, {0, 1}, false}, Refusal{{2, 1}, {1, 0}, {0, 0}, false},
                             Refusal{{2, 1}, {0, 0}, {1, 1}, false}, Refusal{{1, 1}, {2, 0}, {1, 0}, true}})
        EXPECT_EQ(failure([&] {
                      manager.addSketchCompositeCurveAssoc({12}, {{1}, {2}}, r.chain, r.extraVertices, r.extraEdges,
                                                           r.closed);
                  }),
                  "TOLVEX_assertion_failure");
    // One member whose extra count alone fits an int: the sums pass, the member's edges do not.
    EXPECT_EQ(failure([&] { manager.addSketchCompositeCurveAssoc({12}, {{1}}, {0}, {3}, {most}, false); }),
              "TOLVEX_assertion_failure");
    EXPECT_EQ(failure([&] { manager.addSketchCompositeCurveAssoc({12}, {{1}, {9}}, {2, 1}, {1, 0}, {0, 1}, false); }),
              "TOLVEX_assertion_failure")
        << "a member that is not present has no counts to follow";
    EXPECT_FALSE(manager.hasAssoc({12}));
    EXPECT_FALSE(manager.hasAssoc({9}));
    EXPECT_EQ(object({1}).refCount, 2) << "the refused calls took no reference";
}

TEST_F(GeomManagerSketch, UndoingAVersionTakesBackAWholeStep)
{
    addBase({1}, {4, 4, 0});
    const auto before = present(manager);
    manager.createNewVersion(1);
    manager.addSketchIpolCurveAssoc({2}, {1}, {{3}, {4}}, 2, 2);
    EXPECT_EQ(object({1}).refCount, 2);
    manager.setVersion(0);
    EXPECT_EQ(present(manager), before);
    manager.setVersion(1);
    EXPECT_EQ(object({3}).refCount, 1);
    EXPECT_EQ(object({2}).parents, (Ids{{1}, {3}, {4}}));
}

}  // namespace
