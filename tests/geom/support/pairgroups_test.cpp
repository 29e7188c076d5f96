/*
 * Checks how pair candidates are read from options, how entity pairs are grouped into patches, and
 * how domains are renumbered after merges and removals. The grouping cases run on a small
 * three-part assembly whose adjacency can be withheld, so one pair list yields different
 * groupings. Results are compared as whole vectors, so the order of groups and of entries within
 * them is part of what is fixed. No state passes from one test to another.
 */
#include "tqgeom/domainmapping.h"
#include "tqgeom/pairgroups.h"

#include "../topology/topobuilder.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;
using Groups = std::vector<std::vector<int>>;

TEST(PairCandidates, StringsAndNameLists)
{
    std::vector<bool> cand(3, false);
    vnbase::Prop options;
    options.setString("paircand", "all");
    vngeom::getPairCandidates(options, cand);
    EXPECT_EQ(cand, std::vector<bool>(3, true));
    options.setString("paircand", "none");
    vngeom::getPairCandidates(options, cand);
    EXPECT_EQ(cand, std::vector<bool>(3, false));
    std::vector<bool> none;
    vngeom::getPairCandidates(options, none);
    EXPECT_TRUE(none.empty());

    // Names in "paircand" can only be resolved against "ns", which is not set yet, so this call
    // ends in the first of two checks. The second, told apart by its line parameter, needs a list
    // of the wrong length: two names for three candidates.
    options.setVectorString("paircand", {"c", "a", "x"});
    const vnbase::Exception noNames = thrownBy([&] { vngeom::getPairCandidates(options, cand); });
    EXPECT_EQ(noNames.getMessage(0), "Number_of_objects_must_match_length_of_property_ns");
    EXPECT_EQ(noNames.getLine(0), "70");
    EXPECT_EQ(noNames.getFile(0), "geomutil");
    options.setVectorString("ns", {"a", "b"});
    EXPECT_EQ(thrownBy([&] { vngeom::getPairCandidates(options, cand); }).getLine(0), "75");
    // The order of "paircand" does not matter, and "x", which is not in "ns", is passed over
    // without an error: c and a give true, false, true.
    options.setVectorString("ns", {"a", "b", "c"});
    vngeom::getPairCandidates(options, cand);
    EXPECT_EQ(cand, (std::vector<bool>{true, false, true}));
}

// Edges of three parts: 0 to 2 in part 0, 3 to 5 in part 1, 6 in part 2. Edges 0 and 1 share
// a vertex, so do 3 and 4; 2, 5 and 6 touch nothing.
struct Assembly {
    // Indexed by edge number; each entry is the part and the edge's index within that part, so
    // edge 4 is {1, 1}.
    Pairs entPart{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}};
    std::shared_ptr<vngeom::DomAdj> adj;

    Assembly()
    {
        TopoBuilder b;
        b.numEnt = {22, 7, 1};
        b.edges = {{0, 1}, {1, 2}, {5, 6}, {10, 11}, {11, 12}, {15, 16}, {20, 21}};
        adj = b.build<vngeom::Dom2Adj>();
    }

    Groups groups(int dim, Pairs pairs, bool withAdj)
    {
        vnbase::Prop out;
        vngeom::setPairsInProp(dim, pairs, entPart, withAdj ? adj : nullptr, out);
        return out.get<Groups>("pairs" + std::to_string(dim));
    }
};

TEST(PairGroups, PatchesPerPairOfParts)
{
    Assembly a;
    // The list is deliberately untidy: {6, 0} and {3, 0} have the higher part first and {1, 4}
    // occurs twice. The results hold 0-3, 1-4, 2-5 and 0-6, each once.
    const Pairs pairs{{6, 0}, {3, 0}, {1, 4}, {2, 5}, {1, 4}};
    const struct {
        const char* label;
        int dim;
        bool withAdj;
        // Four vectors: offsets and entities of the first side, then the same for the second.
        // Offsets {0, 2, 3, 4} put 0-3 and 1-4 in the first group, because 0 touches 1 and 3
        // touches 4.
        Groups expected;
    } cases[] = {
        {"two patches between parts 0 and 1, then parts 0 and 2", 1, true,
         {{0, 2, 3, 4}, {0, 1, 2, 0}, {0, 2, 3, 4}, {3, 4, 5, 6}}},
        {"one group per pair of parts without adjacency", 1, false, {{0, 3, 4}, {0, 1, 2, 0}, {0, 3, 4}, {3, 4, 5, 6}}},
        {"dimension 0: identical entities only", 0, true,
         {{0, 1, 2, 3, 4}, {0, 1, 2, 0}, {0, 1, 2, 3, 4}, {3, 4, 5, 6}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.groups(c.dim, pairs, c.withAdj), c.expected) << c.label;
    // Without pairs the offset vectors still hold their leading 0, so a reader can take the group
    // count as size minus one.
    EXPECT_EQ(a.groups(1, {}, true), (Groups{{0}, {}, {0}, {}}));
}

TEST(DomainMapping, MergedAndRemovedDomains)
{
    const struct {
        const char* label;
        Pairs pairs;
        std::vector<bool> removed;
        int nVoid, nDom;
        // Entry i is the new number of old domain i - nVoid, hence nVoid + nDom + 1 entries. With
        // void -1 merged with domain 1, {-1, 0, -1, 1} sends 1 to -1 and closes the gap by moving
        // 2 to 1.
        std::vector<int> expected;
    } cases[] = {
        {"nothing changes", {}, {}, 1, 2, {-1, 0, 1, 2}},
        {"boundary between 1 and 2 deleted", {{1, 2}}, {}, 0, 3, {0, 1, 1, 2}},
        {"domain 2 removed", {}, {false, false, true}, 0, 2, {0, 1, -1}},
        {"a domain merged with the exterior", {{0, 2}}, {}, 0, 2, {0, 1, 0}},
        {"a domain merged with a void", {{-1, 1}}, {}, 1, 2, {-1, 0, -1, 1}},
        {"flags beyond the last domain ignored", {}, {false, false, false, true}, 0, 2, {0, 1, 2}},
    };
    // Each case is copied because findDomainMapping empties the pair list it is given.
    for (auto c : cases) {
        std::vector<int> map;
        vngeom::findDomainMapping(c.pairs, c.removed, c.nVoid, c.nDom, map);
        EXPECT_EQ(map, c.expected) << c.label;
        EXPECT_TRUE(c.pairs.empty()) << c.label;
    }
}

}  // namespace
