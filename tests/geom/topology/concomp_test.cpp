#include "topobuilder.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Sides = std::vector<std::vector<std::pair<int, int>>>;

// Square domains: domain k bounded counter-clockwise by the edges of its ring, the exterior
// on the other side; loose vertices lie in the exterior.
std::shared_ptr<vngeom::Dom2Adj> squares(const std::vector<std::vector<std::pair<int, int>>>& rings, int nVertices,
                                         const std::vector<std::pair<int, int>>& loose = {})
{
    TopoBuilder b;
    Sides sides;
    for (int k = 0; k < static_cast<int>(rings.size()); ++k)
        for (const auto& edge : rings[k]) {
            b.edges.push_back(edge);
            sides.push_back({{k + 1, 1}, {0, -1}});
        }
    b.numEnt = {nVertices, static_cast<int>(b.edges.size()), static_cast<int>(rings.size())};
    b.setRegions(sides, loose);
    return b.build<vngeom::Dom2Adj>();
}

TEST(ConCompTest, ComponentsOfTheWholeTopology)
{
    EXPECT_EQ(squares({ring(0, 4)}, 4)->getNumConComp(), 1);
    EXPECT_EQ(squares({ring(0, 4), ring(4, 4)}, 8)->getNumConComp(), 2);
    // A vertex in the exterior is a component of its own.
    EXPECT_EQ(squares({ring(0, 4)}, 5, {{4, 0}})->getNumConComp(), 2);
    // Two domains touching at vertex 2 form one.
    const std::vector<std::pair<int, int>> second{{2, 4}, {4, 5}, {5, 6}, {6, 2}};
    EXPECT_EQ(squares({ring(0, 4), second}, 7)->getNumConComp(), 1);
}

TEST(ConCompTest, EntityComponentsWithAndWithoutASelection)
{
    auto adj = squares({ring(0, 4), ring(4, 4)}, 8);
    std::vector<std::vector<int>> out{{}, {}, {7, 7, 7}};
    EXPECT_EQ(adj->getEntityConCompID(out), 2);
    EXPECT_EQ(out[0], (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(out[1], (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    // The leading void element is not written.
    EXPECT_EQ(out[2], (std::vector<int>{7, 0, 1}));

    // Vertex 1 and edge 4 left out; the two flags that are not 1 deselect.
    std::vector<std::vector<int>> sel{{1, 0, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 2, 1, 1, 1}, {1, 1}};
    std::vector<std::vector<int>> selOut;
    EXPECT_EQ(adj->getEntityConCompID(sel, selOut), 2);
    EXPECT_EQ(sel[0], (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(sel[1], (std::vector<int>{1, 2, 3, 4, 0, 5, 6, 7}));
    EXPECT_EQ(selOut[0], (std::vector<int>{0, -1, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(selOut[1], (std::vector<int>{0, 0, 0, 0, -1, 1, 1, 1}));
    EXPECT_EQ(selOut[2], (std::vector<int>{0, 0, 1}));

    std::vector<std::vector<int>> twoRows{{1}, {1}};
    const auto e = thrownBy([&] { adj->getEntityConCompID(twoRows, selOut); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "domadj");
    std::vector<std::vector<int>> shortRow{{1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1}};
    EXPECT_EQ(thrownBy([&] { adj->getEntityConCompID(shortRow, selOut); }).getMessage(0), "TOLVEX_assertion_failure");
    std::vector<std::vector<int>> empty;
    EXPECT_EQ(thrownBy([&] { adj->getEntityConCompID(empty, selOut); }).getMessage(0), "TOLVEX_assertion_failure");
}

TEST(ConCompTest, MissingGraphsFail)
{
    TopoBuilder b;
    b.edges = ring(0, 4);
    b.numEnt = {4, 4, 1};
    const auto e = thrownBy([&] { b.build<vngeom::Dom2Adj>()->getNumConComp(); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "domadj");
}

TEST(ConCompTest, ResultNumbersByAscendingSmallestMemberInBothModes)
{
    TopoBuilder b;
    b.numEnt = {0, 5000, 0};
    auto adj = b.build<vngeom::Dom2Adj>();
    for (const int m : {10, 50}) {
        std::set<int> ents;
        for (int i = 0; i < m; ++i) ents.insert(4000 - 50 * i);
        // Members by position from the largest: pairs join positions 0-2 and 1-3.
        const std::vector<int> members(ents.rbegin(), ents.rend());
        std::vector<std::pair<int, int>> pairs{{members[0], members[2]}, {members[3], members[1]}, {members[5], members[5]}};
        const auto given = pairs;
        std::map<int, int> out{{-7, 99}};
        const int n = adj->getAdjConCompResult(1, ents, pairs, out);
        EXPECT_EQ(n, m - 2);
        EXPECT_EQ(out.at(-7), 99);
        // The smallest member comes first; members[0] is the largest.
        EXPECT_EQ(out.at(*ents.begin()), 1);
        EXPECT_EQ(out.at(members[0]), out.at(members[2]));
        EXPECT_EQ(out.at(members[1]), out.at(members[3]));
        EXPECT_NE(out.at(members[0]), out.at(members[1]));
        EXPECT_EQ(out.at(members[0]), m - 2);
        if (m == 10)
            EXPECT_EQ(pairs, given);
        else
            EXPECT_TRUE(pairs.empty());
    }
    std::map<int, int> out{{1, 1}};
    std::vector<std::pair<int, int>> none;
    EXPECT_EQ(adj->getAdjConCompResult(1, {}, none, out), 0);
    EXPECT_EQ(out.size(), 1u);
}

TEST(ConCompTest, AdjacencyComponentsOfEdgeAndDomainSets)
{
    // Square 0 and square 1 share vertex 2; square 2 lies apart.
    const std::vector<std::pair<int, int>> second{{2, 4}, {4, 5}, {5, 6}, {6, 2}};
    auto adj = squares({ring(0, 4), second, ring(7, 4)}, 11);
    std::map<int, int> out;
    // Edges through edge adjacency: the two squares meet at vertex 2.
    EXPECT_EQ(adj->getAdjConComp(1, {0, 1, 4, 5, 9}, std::vector<int>{}, out), 2);
    EXPECT_EQ(out, (std::map<int, int>{{0, 1}, {1, 1}, {4, 1}, {5, 1}, {9, 2}}));
    // Through vertex 2 only.
    std::vector<std::vector<int>> throughVertex2{std::vector<int>(11, 0)};
    throughVertex2[0][2] = 1;
    out.clear();
    EXPECT_EQ(adj->getAdjConComp(1, {0, 1, 4, 9}, throughVertex2, out), 3);
    EXPECT_EQ(out, (std::map<int, int>{{0, 1}, {1, 2}, {4, 2}, {9, 3}}));
}

TEST(ConCompTest, ManifoldComponentsSeparateAtJunctions)
{
    // Edge 0 bounds faces 0, 1 and 2; edge 1 bounds faces 2 and 3; edge 2 lies inside face 4.
    TopoBuilder b;
    b.sdim = 3;
    b.numEnt = {4, 3, 5, 1};
    b.edges = {{0, 1}, {1, 2}, {2, 3}};
    b.graphs[{2, 1}] = {{0, 0, 1}, {1, 0, -1}, {2, 0, 1}, {2, 1, 1}, {3, 1, -1}, {4, 2, 2}, {4, 2, 2}};
    auto adj = b.build<vngeom::Dom3Adj>();
    std::map<int, int> out{{9, 9}};
    EXPECT_EQ(adj->getMfdConComp(2, {0, 1, 2, 3}, out), 3);
    EXPECT_EQ(out, (std::map<int, int>{{0, 1}, {1, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(adj->getMfdConComp(2, {0, 1}, out), 1);
    EXPECT_EQ(adj->getMfdConComp(2, {4}, out), 1);
    EXPECT_EQ(adj->getMfdConComp(2, {}, out), 0);
    EXPECT_TRUE(out.empty());
}

// The components of ents across entities of dim - 1 that bound exactly two members, found by
// walking the lists of every entity of dim - 1.
int ccEveryLowerEntity(const vngeom::DomAdj& adj, int dim, const std::set<int>& ents, std::map<int, int>& out)
{
    out.clear();
    if (ents.empty()) return 0;
    const int off = dim == adj.getSDim() ? 1 : 0;
    std::vector<std::pair<int, int>> connections;
    for (const auto& list : adj.getAdjForDimPair(dim - 1, dim, vngeom::MergeVoidRegions)) {
        std::vector<int> members;
        for (const auto& entry : list)
            if (entry.first - off >= 0 && ents.count(entry.first - off) != 0) members.push_back(entry.first - off);
        if (members.size() == 2) connections.emplace_back(members[0], members[1]);
    }
    return adj.getAdjConCompResult(dim, ents, connections, out);
}

TEST(ConCompTest, ManifoldComponentsOfRandomSetsMatchAWalkOverEveryLowerEntity)
{
    // A sheet of n x n unit squares in two domains (x below and above n / 2) with a fin: the
    // faces of the column x = 0 also bound a third face each along their left edge, and every
    // face of the last row holds its top edge twice.
    constexpr int n = 14;
    TopoBuilder b;
    b.sdim = 3;
    const auto vertex = [](int i, int j) { return i * (n + 1) + j; };
    std::map<std::pair<int, int>, int> edgeOf;
    const auto edge = [&](int p, int q) {
        const auto [at, added] = edgeOf.emplace(std::pair{std::min(p, q), std::max(p, q)}, static_cast<int>(b.edges.size()));
        if (added) b.edges.emplace_back(std::min(p, q), std::max(p, q));
        return at->second;
    };
    TopoBuilder::Triples faceEdges, domainFaces;
    int faces = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j, ++faces) {
            const int corners[4] = {vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1)};
            for (int k = 0; k < 4; ++k) faceEdges.push_back({faces, edge(corners[k], corners[(k + 1) % 4]), 1});
            if (j == n - 1) faceEdges.push_back({faces, edge(corners[2], corners[3]), 2});
            domainFaces.push_back({i < n / 2 ? 1 : 2, faces, 1});
        }
    for (int j = 0; j < n; ++j, ++faces) faceEdges.push_back({faces, edge(vertex(0, j), vertex(0, j + 1)), -1});
    b.numEnt = {(n + 1) * (n + 1), static_cast<int>(b.edges.size()), faces, 2};
    b.graphs[{2, 1}] = faceEdges;
    b.graphs[{3, 2}] = domainFaces;
    const auto adj = b.build<vngeom::Dom3Adj>();

    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        const int dim = 1 + trial % 3;
        const int count = b.numEnt[static_cast<std::size_t>(dim)];
        // Sparse, dense and nearly full sets.
        const int percent = std::array{3, 40, 95}[static_cast<std::size_t>(trial / 3 % 3)];
        std::set<int> ents;
        for (int e = 0; e < count; ++e)
            if (static_cast<int>(random() % 100) < percent) ents.insert(e);
        std::map<int, int> fast, walked;
        EXPECT_EQ(adj->getMfdConComp(dim, ents, fast), ccEveryLowerEntity(*adj, dim, ents, walked)) << trial;
        EXPECT_EQ(fast, walked) << trial;
    }
    std::map<int, int> out;
    EXPECT_TRUE(thrownBy([&] { adj->getMfdConComp(1, {static_cast<int>(b.edges.size())}, out); })
                    .is("TOLVEX_assertion_failure"));
}

}  // namespace
