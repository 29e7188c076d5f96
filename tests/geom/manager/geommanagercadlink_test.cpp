/*
 * Tests addCADLinkAssoc, which records new CAD geometries as children of old ones. The single form
 * follows the link history of one geometry; the list form first narrows the old geometries down to
 * candidates, by body ID or by name, and reports the matched position for each new geometry. Unit
 * blocks with a chosen body ID and link history stand for the bodies. The old ones are recorded as
 * roots first, since their IDs serve as the parent IDs. Refused calls must leave no object behind.
 */
#include "managertesting.h"

#include "thrown.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using managertesting::failure;
using managertesting::identityHistory;
using managertesting::Ids;
using managertesting::recorded;
using Geoms = std::vector<std::shared_ptr<Geom>>;
using Strings = std::vector<std::string>;

// Vertices, edges, faces and domains of a block; the identity maps of the link histories are sized
// by them, and recorded children must show them.
const std::vector<int> blockCounts{8, 12, 6, 1};

// A unit block standing for a CAD body; linkFrom: the candidate positions its link history
// names, each by an identity map (empty: a history without entries).
std::shared_ptr<Geom> cadBlock(const std::string& bodyId, const std::vector<int>& linkFrom, bool cad = true)
{
    tqtolvexgeom::PartTables tables = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // With cad false the block is still a valid geometry, but addCADLinkAssoc refuses it.
    tables.cad = cad;
    tables.bodyId = bodyId;
    tables.cadLink = identityHistory(linkFrom, blockCounts);
    return Tolvex3Part::fromTables(tables);
}

class GeomManagerCadLink : public StandInKernelTest {
protected:
    // Roots {1} .. {n}, with the old geometries of the given body IDs.
    Geoms addOld(const Strings& bodies)
    {
        Geoms geoms;
        Ids ids;
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            geoms.push_back(cadBlock(bodies[k], {}));
            // IDs run one ahead of positions: the old geometry at position 2 is object {3}. The
            // expected values below rest on this.
            ids.push_back({static_cast<int>(k) + 1});
        }
        manager.addAssoc(geoms, ids, {}, 0);
        return geoms;
    }
    const Ids& parents(const std::vector<int>& id) const { return manager.getAssocObject(id).parents; }

    GeomManager manager;
};

TEST_F(GeomManagerCadLink, TheSingleFormAppendsTheLinkedPositions)
{
    const Geoms old = addOld({"b1", "b2"});
    // The 7 stays in front, which shows that this form appends to the list. Link entries 1 and 0
    // follow, and they turn into parents {2} and {1} in that order.
    std::vector<int> parentIndices{7};
    manager.addCADLinkAssoc(*cadBlock("", {1, 0}), old, {11}, {{1}, {2}}, parentIndices, false);
    EXPECT_EQ(parentIndices, (std::vector<int>{7, 1, 0}));
    EXPECT_EQ(parents({11}), (Ids{{2}, {1}}));
    EXPECT_EQ(manager.getAssocObject({11}).nEntities, blockCounts);
    EXPECT_EQ(manager.getAssocObject({1}).refCount, 2);

    EXPECT_EQ(thrownBy([&] { manager.addCADLinkAssoc(*cadBlock("", {0}, false), old, {12}, {{1}}, parentIndices, false); })
                  .getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    EXPECT_FALSE(manager.hasAssoc({12}));
}

TEST_F(GeomManagerCadLink, BodyIdsPickTheOldObjectOfTheSameBody)
{
    const Geoms old = addOld({"b1", "b2", "b3"});
    // Four stale values go in and two come out: the list form replaces its result, while the
    // single form appends.
    std::vector<int> matches{5, 5, 5, 5};
    // The names are all "a" and cannot tell the bodies apart, so the body IDs decide: "b3" stands
    // at position 2 and gives parent {3}, "b1" at 0 gives {1}. The blocks' own link histories are
    // empty, so the map is made by the call.
    manager.addCADLinkAssoc({cadBlock("b3", {}), cadBlock("b1", {})}, old, {{11}, {12}}, {{1}, {2}, {3}},
                            {"a", "a"}, {"a", "a", "a"}, {1, 1}, matches, false);
    EXPECT_EQ(matches, (std::vector<int>{2, 0}));
    EXPECT_EQ(parents({11}), Ids{{3}});
    EXPECT_EQ(parents({12}), Ids{{1}});
    const auto& map = *manager.getAssocObject({11}).history->getParentMap(0);
    EXPECT_EQ(entries(map, 1).size(), 12u);
    EXPECT_EQ(entries(map, 1)[5], Pairs::value_type(5, 5)) << "an identity";

    EXPECT_EQ(failure([&] {
                  manager.addCADLinkAssoc({cadBlock("b9", {})}, old, {{13}}, {{1}, {2}, {3}}, {"a"}, {"a", "a", "a"},
                                          {1}, matches, false);
              }),
              "Unknown body ID: b9");
    EXPECT_FALSE(manager.hasAssoc({13}));

    struct Refusal {
        std::shared_ptr<Geom> geom;
        std::string key;
    };
    // A solid without CAD data and a planar square fail with different messages, and neither may
    // leave {14} behind.
    for (const Refusal& r : {Refusal{cadBlock("b1", {}, false), "Unsupported_operation_on_this_type_of_object"},
                             Refusal{managertesting::square(nullptr), "Internal_geometry_error"}}) {
        EXPECT_EQ(thrownBy([&] {
                      manager.addCADLinkAssoc({r.geom}, old, {{14}}, {{1}, {2}, {3}}, {"a"}, {"a", "a", "a"}, {1},
                                              matches, false);
                  }).getMessage(0),
                  r.key);
        EXPECT_FALSE(manager.hasAssoc({14})) << r.key;
    }
    Geoms withMissing = old;
    // The gap is at position 1 although "b1" would match at position 0: the old list has to be
    // complete even where the match does not need it.
    withMissing[1] = nullptr;
    EXPECT_EQ(failure([&] {
                  manager.addCADLinkAssoc({cadBlock("b1", {})}, withMissing, {{15}}, {{1}, {2}, {3}}, {"a"},
                                          {"a", "a", "a"}, {1}, matches, false);
              }),
              "TOLVEX_assertion_failure");
    EXPECT_FALSE(manager.hasAssoc({15})) << "a missing old geometry is refused before anything is recorded";
}

TEST_F(GeomManagerCadLink, WithoutBodyIdsTheLinkHistoryNamesTheBody)
{
    // Old positions: "a" at 0 and 2, "x" at 1; no old "z".
    const Geoms old = addOld({"b1", "b2", "b3"});
    // Link entries count within the candidates of the same name. For "a" these are positions 0 and
    // 2, so entry 1 means position 2 and parent {3}. Entries 0 and 1 name two bodies: both become
    // parents, but no single match exists and -1 is reported. Under "x" both entries 0 lead to
    // position 1, which is one body and so a match.
    std::vector<int> matches;
    manager.addCADLinkAssoc({cadBlock("", {1}), cadBlock("", {0, 1}), cadBlock("", {0, 0}), cadBlock("b1", {})}, old,
                            {{11}, {12}, {13}, {14}}, {{1}, {2}, {3}}, {"a", "a", "x", "z"}, {"a", "x", "a"},
                            {0, 0, 0, 1}, matches, false);
    EXPECT_EQ(matches, (std::vector<int>{2, -1, 1, -1}));
    EXPECT_EQ(parents({11}), Ids{{3}});
    EXPECT_EQ(parents({12}), (Ids{{1}, {3}}));
    EXPECT_EQ(parents({13}), (Ids{{2}, {2}})) << "two entries but one candidate";
    EXPECT_TRUE(parents({14}).empty()) << "a body ID without candidates goes by the history";
}

TEST_F(GeomManagerCadLink, EachNameGroupIsHandledWhenItsFirstMemberComesUp)
{
    const Geoms old = addOld({"b1", "b2", "b3"});
    // The roots were recorded before this version, so its log holds nothing but the operations of
    // the call under test.
    manager.createNewVersion(1);
    std::vector<int> matches;
    manager.addCADLinkAssoc({cadBlock("", {0}), cadBlock("", {0}), cadBlock("", {1})}, old, {{11}, {12}, {13}},
                            {{1}, {2}, {3}}, {"a", "b", "a"}, {"b", "a", "a"}, {0, 0, 0}, matches, false);
    // Matches are ordered by new geometry, whatever the order of handling. For the "a" group the
    // candidates are positions 1 and 2, so entries 0 and 1 give 1 and 2; "b" has just position 0.
    EXPECT_EQ(matches, (std::vector<int>{1, 0, 2}));
    std::vector<std::string> creations;
    // rfind with start 0 tests for a prefix; other recorded operations are left out of the
    // comparison.
    for (const std::string& op : recorded(manager, 1))
        if (op.rfind("create", 0) == 0)
            creations.push_back(op);
    // [13] comes before [12] because it shares the name "a" with [11] and is handled together with
    // it.
    EXPECT_EQ(creations, (std::vector<std::string>{"create [11] +1", "create [13] +1", "create [12] +1"}));
}

}  // namespace
