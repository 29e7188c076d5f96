/*
 * Tests two component labellers that number differently: conComp takes undirected pairs, labels
 * from 0 and returns the component count, while concomp follows arcs given as parallel arrays and
 * labels from 1. Expected vectors are compared whole, so the order in which labels are handed out
 * matters as much as the grouping.
 */
#include "tqutil/concomp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Edges = std::vector<std::pair<int, int>>;

struct UndirectedCase {
    int n;
    Edges edges;
    std::vector<int> labels;
};

}  // namespace

TEST(ConComp, LabelsByIncreasingSmallestVertex)
{
    const std::vector<UndirectedCase> cases = {
        {0, {}, {}},
        {3, {}, {0, 1, 2}},
        {4, {{3, 1}, {2, 0}}, {0, 1, 0, 1}},
        {3, {{1, 1}}, {0, 1, 2}},
        {5, {{4, 3}, {3, 4}, {4, 3}, {2, 2}}, {0, 1, 2, 3, 3}},
        {6, {{5, 0}, {4, 1}, {3, 5}}, {0, 1, 2, 0, 1, 0}},
        {6, {{0, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}}, {0, 0, 0, 0, 0, 0}},
        {7, {{6, 2}, {2, 4}, {1, 5}, {5, 3}}, {0, 1, 2, 1, 2, 1, 2}},
    };
    for (const UndirectedCase& c : cases) {
        for (const bool reversed : {false, true}) {
            Edges edges = c.edges;
            if (reversed)
                std::reverse(edges.begin(), edges.end());
            // The wrong size and the filler 42 show that conComp sizes and overwrites comp itself,
            // down to an empty vector for n = 0.
            std::vector<int> comp(3, 42);
            const int count = conComp(comp, c.n, edges, false);
            EXPECT_EQ(comp, c.labels) << c.n << " reversed " << reversed;
            // Labels run from 0 without gaps, so the count is the largest plus one; an empty range
            // has no maximum to dereference.
            EXPECT_EQ(count, c.labels.empty() ? 0 : *std::max_element(c.labels.begin(), c.labels.end()) + 1);
        }
    }
}

TEST(ConComp, ReleasesTheEdgeListOnlyWhenAsked)
{
    const Edges given = {{0, 1}, {2, 3}};
    Edges kept = given;
    std::vector<int> comp;
    EXPECT_EQ(conComp(comp, 4, kept, false), 2);
    EXPECT_EQ(kept, given);
    Edges released = given;
    EXPECT_EQ(conComp(comp, 4, released, true), 2);
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(released.capacity(), 0u);
    EXPECT_EQ(comp, (std::vector<int>{0, 0, 1, 1}));
}

TEST(ConComp, LongPathNeedsNoDeepRecursion)
{
    const int n = 200000;
    Edges edges;
    for (int v = n - 1; v > 0; --v)
        edges.emplace_back(v, v - 1);
    // The self-loop must not join anything, and vertex n has no edge, which makes it the second
    // component.
    edges.emplace_back(n - 1, n - 1);
    std::vector<int> comp;
    EXPECT_EQ(conComp(comp, n + 1, edges, true), 2);
    EXPECT_EQ(std::count(comp.begin(), comp.end(), 0), n);
    EXPECT_EQ(comp[n], 1);
}

TEST(ConcompArcs, FollowsArcsInTheirDirection)
{
    struct Case {
        int n;
        std::vector<int> from, to;
        std::vector<int> labels;
    };
    const std::vector<Case> cases = {
        {0, {}, {}, {}},
        {3, {}, {}, {1, 2, 3}},
        {2, {1}, {0}, {1, 2}},
        {2, {0}, {1}, {1, 1}},
        {4, {1, 3, 0, 2}, {3, 1, 2, 0}, {1, 2, 1, 2}},
        // 2 only reaches 1's component and gets one of its own.
        {3, {2}, {1}, {1, 2, 3}},
        // Arcs beyond the size of from are ignored.
        {3, {0}, {1, 2}, {1, 1, 2}},
        {3, {1, 1}, {1, 1}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Unlike conComp, concomp is handed a vector already sized to n; -7 is no label, so an
        // unwritten entry would show.
        std::vector<int> comp(static_cast<std::size_t>(c.n), -7);
        concomp(comp, c.from, c.to);
        EXPECT_EQ(comp, c.labels) << c.n;
    }
}
