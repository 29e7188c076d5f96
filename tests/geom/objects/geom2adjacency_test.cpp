/*
 * Compares the adjacency graphs of small 2D parts with hand-written lists, then checks the
 * composition of pair relations and the lifetime of the cached adjacency. Dimensions 0, 1 and 2
 * stand for vertices, edges and domains, and a graph entry is (from, to, value). A part is built
 * from tables, graphOf asks it for one dimension pair, and the entries are compared in order. The
 * cache tests compare shared pointers: getDomAdj fills the cache, getDomAdjPartial returns what is
 * in it, and resetAdjCache empties it while adjacencies already handed out live on.
 */
#include "geom2testing.h"

#include "tqgeom/domadj.h"
#include "tqgeom/geom2.h"
#include "tqtolvexgeom/tolvex2part.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <latch>
#include <numbers>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec2;
using Pairs = std::vector<std::pair<int, int>>;

TEST(Geom2Adjacency, GraphsOfTheSquare)
{
    const auto square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // The boundary is a ring, so item i has the neighbours i - 1 and i + 1 modulo 4. Vertices
    // sharing an edge and edges sharing a vertex give the same list.
    const Entries neighbours{{0, 1, 1}, {0, 3, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}, {2, 3, 1}, {3, 0, 1}, {3, 2, 1}};
    const struct {
        int d1, d2;
        // The sign tells the role. Edge 3 runs from vertex 3 to vertex 0, so vertex 0 has (0, 0,
        // 1) as start of edge 0 and (0, 3, -1) as end of edge 3. Between edges and domains, +1 is
        // the up side and -1 the down side; vertices and domains carry no sign.
        Entries entries;
    } cases[] = {
        {0, 1, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {0, 3, -1}, {1, 0, -1}, {2, 1, -1}, {3, 2, -1}}},
        {1, 2, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {0, 1, -1}, {1, 1, -1}, {2, 1, -1}, {3, 1, -1}}},
        {2, 2, {{0, 1, 1}, {1, 0, 1}}},
        {1, 1, neighbours},
        {0, 0, neighbours},
        {0, 2, {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}, {2, 1, 1}, {3, 0, 1}, {3, 1, 1}}},
    };
    for (const auto& c : cases) {
        // Starts true so that the false expected below has to come from the call.
        bool sorted = true;
        EXPECT_EQ(graphOf(*square, c.d1, c.d2, false, &sorted), c.entries) << c.d1 << c.d2;
        EXPECT_FALSE(sorted) << c.d1 << c.d2;
        // Equal dimensions have no reversed pair to ask for.
        if (c.d1 != c.d2) {
            EXPECT_EQ(graphOf(*square, c.d2, c.d1), transposed(c.entries)) << c.d2 << c.d1;
        }
    }
}

TEST(Geom2Adjacency, ClosedEdgesSameDomainOnBothSidesIsolatedVerticesAndVoids)
{
    // A closed edge: its one vertex is start and end.
    PartTables loop;
    loop.vertices = {{{1, 0, 0}}};
    loop.edges = {tqtolvexgeom::edge2(0, 0, std::make_shared<TolvexArc2>(DVec2(0, 0), 1.0, 0.0, 2 * std::numbers::pi), 0.0,
                                      2 * std::numbers::pi, 0, 0)};
    const auto closed = Tolvex2Part::fromTables(loop);
    // Start and end fall on the same pair, so one entry with value 2 replaces a +1 and a -1. The
    // vertex is not its own neighbour either.
    EXPECT_EQ(graphOf(*closed, 0, 1), (Entries{{0, 0, 2}}));
    EXPECT_TRUE(graphOf(*closed, 0, 0).empty());

    // The square with an edge inside its domain and a vertex isolated in it.
    PartTables t = lineTables({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0.5, 1}, {1.5, 1}, {1, 0.5}},
                              {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {4, 5, 1, 1}}, 1);
    // Vertex 6 is on no edge, so only its region ties it to domain 1.
    t.vertices[6].region = 1;
    const auto inner = Tolvex2Part::fromTables(t);
    // Edge 4 has domain 1 on both sides and gets the single entry (4, 1, 2), just like the closed
    // edge above.
    EXPECT_EQ(graphOf(*inner, 1, 2), (Entries{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {0, 1, -1}, {1, 1, -1},
                                              {2, 1, -1}, {3, 1, -1}, {4, 1, 2}}));
    EXPECT_EQ(graphOf(*inner, 0, 2).back(), (std::array<int, 3>{6, 1, 1}));
    // Four corners seeing domains 0 and 1 give 8, the two ends of the inner edge give 2, and the
    // isolated vertex gives 1.
    EXPECT_EQ(graphOf(*inner, 0, 2).size(), 8u + 2 + 1) << "the inner edge's vertices see domain 1 only";

    // The inner square bounds finite void 1 on its down side.
    PartTables holed = lineTables({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 1}, {2, 2}, {1, 2}},
                                  {{0, 1, 0, 1}, {1, 2, 0, 1}, {2, 3, 0, 1}, {3, 0, 0, 1}, {4, 5, 1, -1}, {5, 6, 1, -1},
                                   {6, 7, 1, -1}, {7, 4, 1, -1}},
                                  1);
    holed.numVoids = 1;
    const auto part = Tolvex2Part::fromTables(holed);
    // All up sides come before the down sides, so position 4 is the up side of edge 4.
    EXPECT_EQ(graphOf(*part, 1, 2, false)[4], (std::array<int, 3>{4, 1, 1}));
    // The last argument decides how void 1 appears: merged into the outside as 0, or kept apart as
    // -1.
    EXPECT_EQ(graphOf(*part, 1, 2, false).back(), (std::array<int, 3>{7, 0, -1}));
    EXPECT_EQ(graphOf(*part, 1, 2, true).back(), (std::array<int, 3>{7, -1, -1}));
    // Kept apart, the outside and the void both touch domain 1 but not each other.
    EXPECT_EQ(graphOf(*part, 2, 2, true), (Entries{{-1, 1, 1}, {0, 1, 1}, {1, -1, 1}, {1, 0, 1}}));

    // A bad dimension ends the list after the graphs before it.
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    // The two lists are read in step as the pairs (0, 1), (1, 2), (3, 1) and (0, 0). The third is
    // refused, which leaves two graphs.
    const vnbase::Exception e = thrownBy([&] { part->adj({{0, 1, 3, 0}, {1, 2, 1, 0}}, graphs, false); });
    EXPECT_EQ(e.getMessage(0), "Illegal_domain_type_in_adjacency_algorithm");
    EXPECT_EQ(e.getFile(0), "geom2");
    EXPECT_EQ(graphs.size(), 2u);
    EXPECT_EQ(thrownBy([&] { part->adj({{0, -1}, {1, 1}}, graphs, false); }).getMessage(0),
              "Illegal_domain_type_in_adjacency_algorithm");
}

// A pair (a, k) joined with (k, b) gives (a, b). A complemented key ~k is looked up as k, and the
// flag passes on to the result: (1, ~5) with (5, 1) gives (1, ~1), while an already negative -3
// stays as it is. Every second list here is in ascending key order.
TEST(Geom2Adjacency, ComposePairRelations)
{
    const struct {
        const char* label;
        Pairs first, second, before, after;
    } cases[] = {
        {"the example", {{7, 5}}, {{5, 1}, {5, 2}, {6, 3}}, {}, {{7, 1}, {7, 2}}},
        {"empty second", {{7, 5}}, {}, {}, {}},
        {"absent key inside the range", {{7, 4}}, {{3, 1}, {5, 2}}, {}, {}},
        {"keys outside the range", {{7, 2}, {7, 6}}, {{3, 1}, {5, 2}}, {}, {}},
        {"flagged key", {{1, ~5}}, {{3, 0}, {5, 1}, {5, -3}}, {}, {{1, ~1}, {1, -3}}},
        {"duplicates kept", {{7, 5}, {7, 5}, {8, 3}}, {{3, 4}, {5, 1}}, {}, {{7, 1}, {7, 1}, {8, 4}}},
        {"earlier content kept", {{7, 5}}, {{5, 1}}, {{0, 0}}, {{0, 0}, {7, 1}}},
        {"negative keys", {{2, -4}, {2, 0}}, {{-9, 5}, {0, 6}}, {}, {{2, 6}}},
    };
    for (const auto& c : cases) {
        // Results are appended, so the output starts with the earlier content.
        Pairs out = c.before;
        vngeom::composePairRelations(c.first, c.second, out);
        EXPECT_EQ(out, c.after) << c.label;
    }
}

TEST(Geom2Adjacency, CacheIsSharedAndReset)
{
    const auto square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // Without a cache every partial adjacency is new and fills no cache.
    const auto partial = square->getDomAdjPartial({{0}, {1}});
    // The first object is still held here, so a new one cannot reuse its address and the pointer
    // comparison is meaningful.
    EXPECT_NE(partial, square->getDomAdjPartial({{0}, {1}}));
    EXPECT_EQ(partial->getNumEnt(), (std::vector<int>{4, 4, 1}));
    const auto full = square->getDomAdj();
    EXPECT_NE(full, partial);
    EXPECT_EQ(square->getDomAdj(), full);
    EXPECT_EQ(square->getDomAdjPartial({{0}, {1}}), full) << "the cached adjacency, whatever the pairs";
    EXPECT_EQ(full->getNumConComp(), 1);

    square->resetAdjCache();
    const auto rebuilt = square->getDomAdj();
    EXPECT_NE(rebuilt, full);
    EXPECT_EQ(full->getNumConComp(), 1) << "the old adjacency stays usable";
    EXPECT_EQ(full->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions).size(), 4u);
}

TEST(Geom2Adjacency, ConcurrentFirstUseGivesOneAdjacency)
{
    for (int round = 0; round < 4; ++round) {
        const auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
        constexpr int n = 16;
        std::vector<std::shared_ptr<vngeom::DomAdj>> seen(n);
        // The latch releases all threads together, so that their first calls overlap. A part has
        // only one first use, hence a new part in each round.
        std::latch start(n);
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                // Each thread writes its own slot, so the vector needs no lock; the joins make the
                // slots readable afterwards.
                seen[i] = part->getDomAdj();
                // Partial requests from threads 0, 4, 8 and 12 join the race and must not put a
                // second adjacency into the cache.
                if (i % 4 == 0)
                    part->getDomAdjPartial({{1}, {2}});
            });
        for (auto& t : threads)
            t.join();
        for (const auto& s : seen)
            EXPECT_EQ(s, seen[0]) << round;
        EXPECT_EQ(part->getDomAdj(), seen[0]);
    }

    // Readers and resets at once: every adjacency handed out stays whole.
    const auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    std::latch start(8);
    std::vector<std::thread> threads;
    // Thread 0 only resets. The others add one component per pass, so each reaches 50 if every
    // adjacency it got was complete.
    std::vector<int> components(8, 0);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            for (int k = 0; k < 50; ++k) {
                if (i == 0)
                    part->resetAdjCache();
                else
                    components[i] += part->getDomAdj()->getNumConComp();
            }
        });
    for (auto& t : threads)
        t.join();
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(components[i], 50);
}

}  // namespace
