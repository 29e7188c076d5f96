#include "managertesting.h"

#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using managertesting::addSquare;
using managertesting::failure;
using managertesting::Ids;
using managertesting::present;
using managertesting::recorded;
using managertesting::square;
using managertesting::squareMap;

class GeomManagerLinkedRecording : public StandInKernelTest {
protected:
    const AssocObject& object(const std::vector<int>& id) const { return manager.getAssocObject(id); }
    const vngeom::GeomAssoc& onlyMap(const std::vector<int>& id) const
    {
        const auto& history = object(id).history;
        EXPECT_TRUE(history && history->getNParents() == 1);
        return *history->getParentMap(0);
    }

    GeomManager manager;
};

TEST_F(GeomManagerLinkedRecording, EmbeddingsFollowTheEmbeddedRelativesOfTheirSource)
{
    const auto rootGeom = square(nullptr);
    const auto sourceGeom = square(nullptr);
    addSquare(manager, {1}, {});
    addSquare(manager, {2}, {{{1}, squareMap({0, 1, 2, 3}, {~0, 1, 2, 3})}});
    manager.addEmbedAssoc({{11}}, {{1}}, {}, {}, {rootGeom}, {});
    EXPECT_EQ(object({11}).nEntities, (std::vector<int>{4, 4, 1, 0}));

    struct Case {
        std::vector<int> id;
        std::shared_ptr<Geom> refGeom;
        int edge0;
    };
    for (const Case& c : {Case{{12}, nullptr, ~0}, Case{{13}, rootGeom, 0}}) {
        manager.addEmbedAssoc({c.id}, {{2}}, {{11}}, {{1}}, {sourceGeom}, {c.refGeom});
        EXPECT_EQ(object(c.id).nEntities, (std::vector<int>{4, 4, 1, 0})) << c.id[0];
        EXPECT_EQ(object(c.id).parents, Ids{{11}}) << c.id[0];
        EXPECT_EQ(onlyMap(c.id).maps.size(), 4u) << c.id[0];
        EXPECT_EQ(entries(onlyMap(c.id), 1).front(), Pairs::value_type(0, c.edge0)) << c.id[0];
    }
    manager.addEmbedAssoc({{14}}, {{2}}, {{14}}, {{1}}, {sourceGeom}, {nullptr});
    EXPECT_TRUE(object({14}).parents.empty()) << "never its own parent";
    EXPECT_EQ(failure([&] { manager.addEmbedAssoc({{15}}, {{2}}, {{11}}, {}, {sourceGeom}, {nullptr}); }),
              "TOLVEX_assertion_failure");
}

TEST_F(GeomManagerLinkedRecording, SubsequencesCarryTheInnerMapsOntoTheOuterIds)
{
    GeomManager inner;
    addSquare(inner, {1}, {});
    addSquare(inner, {2}, {{{1}, squareMap({1, 2, 3, 0}, {0, 1, 2, 3})}});
    manager.addSubsequenceAssoc({square(nullptr)}, {nullptr}, {{20}}, {{10}}, inner, {{2}}, {{1}});
    EXPECT_EQ(object({20}).parents, Ids{{10}});
    EXPECT_EQ(object({20}).nEntities, (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(entries(onlyMap({20}), 0), (Pairs{{0, 3}, {1, 0}, {2, 1}, {3, 2}}));

    const auto before = present(manager);
    const auto g = square(nullptr);
    EXPECT_EQ(failure([&] { manager.addSubsequenceAssoc({g, g}, {}, {{30}, {31}, {32}}, {}, inner, {{2}, {2}, {2}}, {}); }),
              "TOLVEX_assertion_failure");
    EXPECT_EQ(present(manager), before);
}

// A square section of the unit block: entry 0 reads its vertices, edges and face as block
// vertices, edges and face 0, entry 1 as block edges, faces and the domain.
std::shared_ptr<Geom> blockSection()
{
    const auto reading = [](const std::vector<int>& sourceCounts) {
        auto map = std::make_shared<vngeom::GeomAssoc>(2);
        const std::vector<int> rows{4, 4, 2};
        for (int d = 0; d <= 2; ++d) {
            const bool top = d == 2;
            const std::vector<unsigned long> r = top ? std::vector<unsigned long>{1} : std::vector<unsigned long>{0, 1, 2, 3};
            const std::vector<unsigned long> c = top ? std::vector<unsigned long>{sourceCounts[2] == 2 ? 1ul : 0ul} : r;
            map->setAssocMapFromTriplet(d, d, r, c, std::vector<double>(r.size(), 1.0), rows[static_cast<std::size_t>(d)],
                                        sourceCounts[static_cast<std::size_t>(d)]);
        }
        return map;
    };
    return square(std::make_shared<AssocHistory>(
        std::vector<AssocHistory::Entry>{{0, reading({8, 12, 6})}, {1, reading({12, 6, 2})}}));
}

TEST_F(GeomManagerLinkedRecording, CrossSectionsAreReadInTwoDimensionsAndFollowEarlierSections)
{
    manager.addAssoc({Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}))}, {{5}}, {}, 0);
    const auto first = blockSection();
    manager.addCrossSectionAssoc({first}, {{30}}, {{5}}, {{31}}, {{32}}, {}, {}, {}, {});
    const auto& history = *first->getAssocHistory();
    EXPECT_EQ(object({31}).nEntities, (std::vector<int>{4, 4, 1, 0}));
    EXPECT_EQ(object({31}).parents, Ids{{5}});
    EXPECT_EQ(onlyMap({31}).maps[3][3].getM(), 1u);
    EXPECT_EQ(onlyMap({31}).maps[3][3].getN(), 2u);
    EXPECT_EQ(onlyMap({31}).maps[3][3].getNnz(), 0u);
    EXPECT_EQ(object({32}).nEntities, (std::vector<int>{0, 4, 4, 1}));
    EXPECT_EQ(onlyMap({32}).maps[0][0].getM(), 0u);
    EXPECT_EQ(onlyMap({32}).maps[0][0].getN(), 8u);
    for (int d = 0; d <= 2; ++d) {
        EXPECT_EQ(entries(onlyMap({31}), d), entries(*history.getParentMap(0), d)) << d;
        Pairs raised;
        onlyMap({32}).maps[static_cast<std::size_t>(d + 1)][static_cast<std::size_t>(d + 1)].getSignedEntries(raised);
        EXPECT_EQ(raised, entries(*history.getParentMap(1), d)) << d;
    }
    EXPECT_EQ(object({30}).nEntities, (std::vector<int>{4, 4, 1}));
    EXPECT_TRUE(object({30}).parents.empty());
    EXPECT_NE(manager.getAdjInfo({30}), nullptr);

    manager.addCrossSectionAssoc({blockSection()}, {{40}}, {{5}}, {{41}}, {{42}}, {first}, {{30}}, {{31}}, {{32}});
    EXPECT_EQ(object({40}).parents, Ids{{30}}) << "one parent entry for both readings";
    EXPECT_EQ(entries(onlyMap({40}), 0), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));

    EXPECT_EQ(failure([&] { manager.addCrossSectionAssoc({square(nullptr)}, {{50}}, {{5}}, {{51}}, {{52}}, {}, {}, {}, {}); }),
              "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({51})) << "refused before the section is recorded";
}

std::shared_ptr<Geom> squareWithVoids(int voids)
{
    tqtolvexgeom::PartTables tables = tqtolvexgeom::rectangleTables(0, 0, 1, 1);
    tables.numVoids = voids;
    return Tolvex2Part::fromTables(tables);
}

TEST_F(GeomManagerLinkedRecording, EntityMapsReadTheGraphOrFallBack)
{
    using Lists = std::vector<std::vector<int>>;
    addSquare(manager, {1}, {});
    addSquare(manager, {2}, {{{1}, squareMap({1, 2, 3, 0}, {3, 0, 1, 2})}});
    addSquare(manager, {7}, {});
    Lists maps, below;
    manager.calcEntityMaps({2}, {1}, nullptr, nullptr, maps);
    manager.calcEntityMapsNoDomain({2}, {1}, below);
    EXPECT_EQ(below, (Lists{{1, 2, 3, 0}, {3, 0, 1, 2}}));
    EXPECT_EQ(maps, (Lists{{1, 2, 3, 0}, {3, 0, 1, 2}, {0, 1}}));

    const std::vector<int> none(4, -1);
    const auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({0, 0}, {1, 0}));
    struct Case {
        const char* label;
        std::vector<int> idA, idB;
        std::shared_ptr<Geom> geomA, geomB;
        Lists expected;
    };
    const Case cases[] = {
        {"idB empty without geometry", {2}, {}, nullptr, nullptr, {none, none, {0, -1}}},
        {"idA empty, by index", {}, {}, square(nullptr), segment, {{0, 1, -1, -1}, {0, -1, -1, -1}, {0, -1}}},
        {"one domain each, by index", {}, {1}, square(nullptr), square(nullptr), {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1}}},
        {"finite voids by index", {}, {}, squareWithVoids(2), squareWithVoids(1),
         {{0, 1, 2, 3}, {0, 1, 2, 3}, {-2, -1, 0, 1}}},
        {"no common ancestor", {7}, {1}, nullptr, nullptr, {none, none, {0, -1}}},
        {"idB not in the graph", {2}, {9}, nullptr, squareWithVoids(1), {none, none, {0, -2}}},
    };
    for (const Case& c : cases) {
        Lists out;
        manager.calcEntityMaps(c.idA, c.idB, c.geomA, c.geomB, out);
        EXPECT_EQ(out, c.expected) << c.label;
    }
    manager.calcEntityMapsNoDomain({2}, {9}, below);
    EXPECT_EQ(below, (Lists{none, none}));
    for (const auto& call : {std::function<void()>([&] { manager.calcEntityMaps({9}, {1}, nullptr, nullptr, maps); }),
                             std::function<void()>([&] { manager.calcEntityMaps({}, {1}, nullptr, nullptr, maps); }),
                             std::function<void()>([&] { manager.calcEntityMapsNoDomain({9}, {1}, below); })})
        EXPECT_EQ(failure(call), "TOLVEX_assertion_failure");
}

class GeomManagerExtrusion : public GeomManagerLinkedRecording {
protected:
    // Base [3] and reference base [2] made from [1]; the reference object [20] has parents of
    // ordinals 0 and 2, the extruded object [30] placeholder parents of the given ordinals.
    static void addExtrusions(GeomManager& m, const std::vector<int>& ordinals)
    {
        const auto identity = managertesting::squareIdentity();
        addSquare(m, {1}, {});
        addSquare(m, {2}, {{{1}, identity}});
        addSquare(m, {3}, {{{1}, identity}});
        addSquare(m, {20}, {{{21, 0, 0}, identity}, {{21, 0, 2}, identity}});
        managertesting::ParentMaps parents;
        for (int o : ordinals)
            parents.emplace_back(std::vector<int>{31, 0, o}, identity);
        addSquare(m, {30}, parents);
    }
};

TEST_F(GeomManagerExtrusion, PlaceholderParentsFollowTheReferenceParentsOfTheirOrdinal)
{
    struct Case {
        std::vector<int> ordinals;
        bool byOrdinal;
        Ids parentsOfOrdinal0, parentsOfOrdinal1, parentsOfOrdinal2;
    };
    const Case cases[] = {
        {{0, 1, 2}, false, {{21, 0, 0}, {3}}, {}, {{21, 0, 2}}},
        {{1, 0, 2}, true, {{21, 0, 0}, {3}}, {}, {{21, 0, 2}}},
        {{1, 0, 2}, false, {{21, 0, 0}}, {{3}}, {{21, 0, 2}}},
    };
    for (const Case& c : cases) {
        GeomManager m;
        addExtrusions(m, c.ordinals);
        m.addExtrudeBaseAssoc({{30}}, {{3}}, {{20}}, {{2}}, c.byOrdinal);
        const auto at = [&m](const std::vector<int>& id) -> const AssocObject& { return m.getAssocObject(id); };
        EXPECT_EQ(at({31, 0, 0}).parents, c.parentsOfOrdinal0) << c.byOrdinal;
        EXPECT_EQ(at({31, 0, 1}).parents, c.parentsOfOrdinal1) << c.byOrdinal;
        EXPECT_EQ(at({31, 0, 2}).parents, c.parentsOfOrdinal2) << c.byOrdinal;
        EXPECT_EQ(at({21, 0, 0}).refCount, 2) << c.byOrdinal;
        EXPECT_EQ(at({21, 0, 2}).refCount, 2) << c.byOrdinal;
        EXPECT_EQ(at({3}).refCount, 2) << "one reference on the base";
    }
}

TEST_F(GeomManagerExtrusion, EqualListsAndShortIdsChangeNothing)
{
    addExtrusions(manager, {0, 1, 2});
    addSquare(manager, {40}, {{{41}, managertesting::squareIdentity()}});
    manager.createNewVersion(1);
    const auto before = present(manager);
    manager.addExtrudeBaseAssoc({{30}}, {{3}}, {{30}}, {{3}}, false);
    EXPECT_TRUE(recorded(manager, 1).empty());
    EXPECT_EQ(failure([&] { manager.addExtrudeBaseAssoc({{40}}, {{3}}, {{20}}, {{2}}, false); }),
              "TOLVEX_assertion_failure");
    EXPECT_EQ(present(manager), before);
}

class GeomManagerArrays : public GeomManagerLinkedRecording {
protected:
    // Inputs [1], [2], [3] as roots.
    void SetUp() override
    {
        GeomManagerLinkedRecording::SetUp();
        for (int k = 1; k <= 3; ++k)
            addSquare(manager, {k}, {});
    }
    // Copies of the three inputs, two each, under [first, 0, 0 .. 5]; the first copy of each
    // input carries the copy history given.
    Ids addArray(int first, const Ids& refArrayIds, const std::vector<int>& cells,
                 const std::shared_ptr<AssocHistory>& copyHistory)
    {
        Ids ids;
        std::vector<std::shared_ptr<Geom>> geoms;
        for (int k = 0; k < 6; ++k) {
            ids.push_back({first, 0, k});
            geoms.push_back(square(k % 2 == 0 ? copyHistory : nullptr));
        }
        manager.addArrayAssoc(ids, inputs, refArrayIds, refArrayIds.empty() ? Ids{} : inputs, cells, geoms);
        return ids;
    }
    std::shared_ptr<AssocHistory> identityCopy() const
    {
        return std::make_shared<AssocHistory>(managertesting::squareIdentity());
    }

    const Ids inputs{{1}, {2}, {3}};
};

TEST_F(GeomManagerArrays, CopiesFollowTheirInputAndTheReferenceCopiesOfTheirCell)
{
    const Ids first = addArray(10, {}, {-1, -1}, identityCopy());
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(object(first[k]).parents, Ids{inputs[k / 2]}) << k;
        EXPECT_EQ(object(first[k]).keepInfo, k % 2 == 0 ? 0 : 2) << k;
        EXPECT_EQ(object(first[k]).nEntities, (std::vector<int>{4, 4, 1})) << k;
    }
    for (const auto& input : inputs)
        EXPECT_EQ(object(input).refCount, 3) << "one reference per copy that received it";

    // Copy 0 follows cell 0 of the first array; copy 1 follows none and receives its input.
    const Ids second = addArray(20, first, {0, -1}, identityCopy());
    for (std::size_t p = 0; p < inputs.size(); ++p) {
        EXPECT_EQ(object(second[2 * p]).parents, Ids{first[2 * p]}) << p;
        EXPECT_EQ(object(second[2 * p + 1]).parents, Ids{inputs[p]}) << p;
        EXPECT_TRUE(object(first[2 * p]).parents.empty()) << "the reference copies' inputs are detached";
        EXPECT_EQ(object(inputs[p]).refCount, 2) << p;
    }
}

TEST_F(GeomManagerArrays, ArraysWithoutCopiesOrWithAMisreadCopyHistory)
{
    const Ids first = addArray(10, {}, {-1, -1}, identityCopy());
    const auto twoEntries = std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
        managertesting::squareIdentity(), managertesting::squareIdentity()});
    EXPECT_EQ(failure([&] { addArray(20, {}, {-1, -1}, twoEntries); }), "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({20, 0, 0}));

    manager.addArrayAssoc({{30, 0, 0}, {30, 0, 1}}, inputs, first, inputs, {0}, {square(nullptr), square(nullptr)});
    EXPECT_FALSE(manager.hasAssoc({30, 0, 0})) << "fewer array IDs than inputs make no copy";
    for (const auto& id : first)
        EXPECT_TRUE(object(id).parents.empty()) << id[2];
}

}  // namespace
