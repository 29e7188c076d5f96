/*
 * Compares the adjacency that a geometry builds on request with two separate results. Queried
 * reads ends, sides, isolated entities and edge faces from per-entity queries and derives each
 * graph from them with SignedPairs; eagerAdjacency builds an adjacency from graphs made in one go.
 * expectPairsAsQueried sets the graphs against the first and the lists against the second, and
 * expectPairsThroughOperations repeats this after each virtual operation that succeeds. The
 * adjacency cache has to be reset before the queries are read, so that they run without it. A last
 * test asks one shared adjacency from several threads.
 */
#include "../base/standinkernel.h"
#include "geom2testing.h"
#include "geom3virtualtesting.h"

#include "tqgeom/dom2adj.h"
#include "tqgeom/dom3adj.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The adjacency that getDomAdj builds pair by pair on request, for real parts and for virtual
// geometries after random operations: every graph against one derived here entry by entry from
// the object's per-entity queries, and every list against those of the graphs Geom::adj makes
// all at once.
namespace geomadjacencypairs_test {

using geom3virtualtesting::unitFacedBoxTables;
using tqtolvexgeom::PartTables;
using vnvec::DVec3;
using Triple = std::array<int, 3>;

// Signed pairs; a pair given both +1 and -1 (or 2) is 2.
class SignedPairs {
public:
    void add(int a, int b, int sign)
    {
        // The first sign given for a pair stays unless another one differs, and 2 is final: face 5
        // with domain 1 on both sides adds (5, 1) with 1, then -1, and ends as 2.
        const auto [it, added] = signs_.try_emplace({a, b}, sign);
        if (!added && it->second != sign)
            it->second = 2;
    }
    // Both ways.
    void addSymmetric(int a, int b)
    {
        add(a, b, 1);
        add(b, a, 1);
    }
    // Sorted by (from, to).
    std::vector<Triple> entries() const
    {
        std::vector<Triple> out;
        for (const auto& [pair, sign] : signs_)
            out.push_back({pair.first, pair.second, sign});
        return out;
    }

private:
    std::map<std::pair<int, int>, int> signs_;
};

// What the graphs are made of, read through the object's per-entity queries (the edges' faces
// one edge at a time, without an adjacency cached); ext as getDomAdj reads them.
struct Queried {
    int sdim = 0;
    // ends holds start and end vertex by edge, negative where there is none. upDown holds the two
    // domains beside a face in 3D, or beside an edge in 2D.
    std::vector<std::pair<int, int>> ends, upDown;
    std::vector<std::pair<bool, int>> vtxIsol, edgIsol;
    std::vector<std::vector<int>> isolVtxFac;
    std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgFac;

    explicit Queried(const Geom& g) : sdim(g.getSDim())
    {
        Array<int, 2> edgVtx, sides;
        g.getEdgVtx(edgVtx);
        for (std::size_t e = 0; e < edgVtx.dim(1); ++e)
            ends.emplace_back(edgVtx(0, e), edgVtx(1, e));
        g.getUpDown(sides, true);
        for (std::size_t s = 0; s < sides.dim(1); ++s)
            upDown.emplace_back(sides(0, s), sides(1, s));
        g.getVtxIsolDom(vtxIsol, true);
        // In 2D the members filled below stay empty, so loops over them in the other methods do
        // nothing.
        if (sdim != 3)
            return;
        const auto& g3 = dynamic_cast<const Geom3&>(g);
        g3.getEdgIsolDom(edgIsol, true);
        g3.getIsolVtxFac(isolVtxFac);
        edgFac.resize(ends.size());
        for (int e = 0; e < static_cast<int>(ends.size()); ++e)
            g3.getEdgAdjFac(e, edgFac[static_cast<std::size_t>(e)]);
    }

    bool hasEnds(int e) const { return ends[e].first >= 0 && ends[e].second >= 0; }
    bool shareEnd(int e, int f) const
    {
        // The test v >= 0 keeps two edges without ends, say both (-1, -1), from counting as
        // neighbours.
        for (int v : {ends[e].first, ends[e].second})
            if (v >= 0 && (v == ends[f].first || v == ends[f].second))
                return true;
        return false;
    }
    // The faces (3D) or regions (2D) next to vertex v's edges, with the isolated vertices'.
    std::vector<std::pair<int, int>> vertexFaces() const
    {
        // The same pair can occur more than once, as where two edges at a vertex border one face.
        // graph adds them with sign 1 throughout, so repeats merge in SignedPairs.
        std::vector<std::pair<int, int>> out;
        for (int e = 0; e < static_cast<int>(ends.size()); ++e)
            if (hasEnds(e))
                for (int v : {ends[e].first, ends[e].second})
                    for (int f : sidesOfEdge(e))
                        out.emplace_back(v, f);
        for (int v = 0; v < static_cast<int>(isolVtxFac.size()); ++v)
            for (int f : isolVtxFac[v])
                out.emplace_back(v, f);
        return out;
    }
    std::vector<int> sidesOfEdge(int e) const
    {
        if (sdim == 2)
            return {upDown[e].first, upDown[e].second};
        std::vector<int> faces;
        for (const auto& [f, code] : edgFac[e])
            faces.push_back(f);
        return faces;
    }
    std::vector<int> domainsOfFace(int f) const
    {
        // An index outside the faces gives no domains, so the loops over the result add nothing
        // for it.
        if (f < 0 || f >= static_cast<int>(upDown.size()))
            return {};
        return {upDown[f].first, upDown[f].second};
    }

    // The graph of (d1, d2), d1 <= d2, sorted.
    std::vector<Triple> graph(int d1, int d2) const
    {
        SignedPairs p;
        const int numEdg = static_cast<int>(ends.size());
        const int sides = static_cast<int>(upDown.size());
        const bool top = d2 == sdim;
        // The order of the branches matters. In 2D (1, 2) is taken by the test for sides against
        // domains and (2, 2) by the one for domains against domains, so the later branches for (1,
        // 2) and (2, 2) see 3D alone. d1 must not exceed d2.
        if (d1 == 0 && d2 == 0) {
            for (int e = 0; e < numEdg; ++e)
                if (hasEnds(e) && ends[e].first != ends[e].second)
                    p.addSymmetric(ends[e].first, ends[e].second);
        } else if (d1 == 0 && d2 == 1) {
            for (int e = 0; e < numEdg; ++e)
                if (hasEnds(e)) {
                    // A closed edge e at vertex 4 adds (4, e) with 1 and -1, which gives 2.
                    p.add(ends[e].first, e, 1);
                    p.add(ends[e].second, e, -1);
                }
        } else if (d1 == 1 && d2 == 1) {
            // 2D takes the edges with both ends only.
            for (int e = 0; e < numEdg; ++e)
                for (int f = 0; f < numEdg; ++f)
                    if (e != f && shareEnd(e, f) && (sdim == 3 || (hasEnds(e) && hasEnds(f))))
                        p.add(e, f, 1);
        } else if (d1 == sdim - 1 && top) {
            for (int s = 0; s < sides; ++s) {
                p.add(s, upDown[s].first, 1);
                p.add(s, upDown[s].second, -1);
            }
        } else if (d1 == sdim && top) {
            for (const auto& [up, down] : upDown)
                if (up != down)
                    p.addSymmetric(up, down);
        } else if (d1 == 0 && (d2 == 2 || top)) {
            // In 3D with d2 = 3 the way leads from vertex to face to the face's two domains;
            // otherwise x is the face or region itself.
            for (const auto& [v, f] : vertexFaces())
                for (int x : top && sdim == 3 ? domainsOfFace(f) : std::vector<int>{f})
                    p.add(v, x, 1);
            if (top)
                addIsolated(p, true);
        } else if (d1 == 1 && d2 == 2) {
            for (int e = 0; e < numEdg; ++e)
                for (const auto& [f, code] : edgFac[e]) {
                    // Code 1 adds 1, code 2 adds both signs and so ends as 2, and other codes add
                    // -1.
                    if (code == 1 || code == 2)
                        p.add(e, f, 1);
                    if (code != 1)
                        p.add(e, f, -1);
                }
        } else if (d1 == 1) {  // (1, 3)
            for (int e = 0; e < numEdg; ++e)
                for (int f : sidesOfEdge(e))
                    for (int d : domainsOfFace(f))
                        p.add(e, d, 1);
            addIsolated(p, false);
        } else {  // (2, 2) in 3D
            // Running over the faces twice gives both orders: an edge with faces 4, 5 and 6 adds
            // six pairs.
            for (int e = 0; e < numEdg; ++e)
                for (int f : sidesOfEdge(e))
                    for (int g : sidesOfEdge(e))
                        if (f != g)
                            p.add(f, g, 1);
        }
        return p.entries();
    }
    // The domains of the isolated vertices, or of the isolated edges: at their ends for vertices.
    void addIsolated(SignedPairs& p, bool vertices) const
    {
        if (vertices)
            for (int v = 0; v < static_cast<int>(vtxIsol.size()); ++v)
                if (vtxIsol[v].first)
                    p.add(v, vtxIsol[v].second, 1);
        for (int e = 0; e < static_cast<int>(edgIsol.size()); ++e)
            if (edgIsol[e].first) {
                if (!vertices)
                    p.add(e, edgIsol[e].second, 1);
                else
                    for (int v : {ends[e].first, ends[e].second})
                        if (v >= 0)
                            p.add(v, edgIsol[e].second, 1);
            }
    }
};

std::vector<std::vector<int>> everyPair(int sdim)
{
    // Two parallel rows, as Geom::adj takes them: for sdim 2 they are 0 0 0 1 1 2 and 0 1 2 1 2 2.
    std::vector<std::vector<int>> pairs(2);
    for (int d1 = 0; d1 <= sdim; ++d1)
        for (int d2 = d1; d2 <= sdim; ++d2) {
            pairs[0].push_back(d1);
            pairs[1].push_back(d2);
        }
    return pairs;
}

// The adjacency of the graphs Geom::adj makes at once.
std::shared_ptr<vngeom::DomAdj> eagerAdjacency(const Geom& g)
{
    const int sdim = g.getSDim();
    const auto pairs = everyPair(sdim);
    std::vector<vngeom::DomAdj::GraphPtr> graphs;
    g.adj(pairs, graphs, true);
    std::vector<int> counts;
    for (int d = 0; d <= sdim; ++d)
        counts.push_back(g.getNumEnt(d));
    if (sdim == 3)
        return std::make_shared<vngeom::Dom3Adj>(sdim, counts, pairs, graphs, g.getNumFiniteVoids());
    return std::make_shared<vngeom::Dom2Adj>(sdim, counts, pairs, graphs, g.getNumFiniteVoids());
}

void expectPairsAsQueried(Geom& g, const std::string& what)
{
    g.resetAdjCache();
    const Queried queried(g);
    if (g.getSDim() == 3) {
        std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> all;
        dynamic_cast<const Geom3&>(g).getEdgFac(all);
        EXPECT_EQ(all, queried.edgFac) << what << ": the edges' faces at once";
    }
    const std::shared_ptr<vngeom::DomAdj> adj = g.getDomAdj();
    const auto pairs = everyPair(g.getSDim());
    for (std::size_t k = 0; k < pairs[0].size(); ++k) {
        const int d1 = pairs[0][k], d2 = pairs[1][k];
        std::vector<vngeom::DomAdj::GraphPtr> graph;
        adj->getAdjGraphs({{d1}, {d2}}, graph);
        EXPECT_EQ(vngeom::DomAdj::sortedEntries(*graph.at(0)), queried.graph(d1, d2))
            << what << ": graph (" << d1 << ", " << d2 << ")";
    }
    const std::shared_ptr<vngeom::DomAdj> eager = eagerAdjacency(g);
    // Lists are asked for in both directions, d1 > d2 included, although graphs were given for d1
    // <= d2 alone. In 3D that makes 16 pairs with 3 ways of handling voids, 48 comparisons.
    for (int d1 = 0; d1 <= g.getSDim(); ++d1)
        for (int d2 = 0; d2 <= g.getSDim(); ++d2)
            for (const auto handling :
                 {vngeom::IgnoreVoidRegions, vngeom::MergeVoidRegions, vngeom::SeparateVoidRegions}) {
                EXPECT_EQ(adj->getAdjForDimPair(d1, d2, handling), eager->getAdjForDimPair(d1, d2, handling))
                    << what << ": lists (" << d1 << ", " << d2 << ") handling " << handling;
            }
}

// Random virtual operations of every kind, each compared after it; refusals are passed over.
void expectPairsThroughOperations(GeomVirtual& virt, const std::string& what, unsigned seed, int steps)
{
    Geom& g = virt.geomVirtual();
    const bool threeD = g.getSDim() == 3;
    // A seed repeats the same draws with a given standard library; another library may draw other
    // numbers, as the distribution's algorithm is not fixed by the standard.
    std::mt19937 random(seed);
    // max(n, 1) keeps the range valid where a geometry has no entity of a kind left: for n = 0 it
    // gives index 0, not a range from 0 to -1.
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, std::max(n, 1) - 1)(random); };
    expectPairsAsQueried(g, what + " before");
    // HasFailure covers the whole running test, so after a failure later calls in that test stop
    // after their first comparison.
    for (int step = 1; step <= steps && !::testing::Test::HasFailure(); ++step) {
        vnbase::Prop op, out;
        const int top = g.getNumEnt(g.getSDim() - (threeD ? 1 : 0));
        // 2D draws 0 to 3, so collapsing a face, the default branch, is left to 3D.
        switch (pick(threeD ? 5 : 4)) {
        case 0:
            op.setVectorInt("ignoedg", {pick(g.getNumEdg()), pick(g.getNumEdg())});
            break;
        case 1:
            op.setVectorInt(threeD ? "compfac" : "compdom", {pick(top), pick(top)});
            break;
        case 2:
            op.setVectorInt("ignovtx", {pick(g.getNumVtx())});
            break;
        case 3:
            op.setVectorInt("colledg", {pick(g.getNumEdg())});
            break;
        default:
            op.setVectorInt("collfac", {pick(g.getNumEnt(2))});
            op.setInt("forcecollapse", 1);
            break;
        }
        try {
            // Operations pile up on the same geometry. A refused one skips the comparison, and an
            // exception of another type ends the test.
            virt.virtualizeVirtual(op, out);
        } catch (const vnbase::Exception&) {
            continue;
        }
        expectPairsAsQueried(g, what + " seed " + std::to_string(seed) + " step " + std::to_string(step));
    }
}

// The box of 3 x 3 unit faces on each side with a vertex and an edge isolated in its domain and
// a vertex isolated in a face.
PartTables boxWithIsolatedEntities()
{
    PartTables t = unitFacedBoxTables(DVec3(0, 0, 0), 3, 3, 3);
    t.vertices.push_back({{1.5, 1.5, 1.5}, 1});
    // Taken after the isolated vertex is in the table, so it is the index of (1, 1, 1), and first
    // + 1 is (2, 2, 2). Both ends are in the table before lineEdge gets it.
    const int first = static_cast<int>(t.vertices.size());
    t.vertices.push_back({{1, 1, 1}, 1});
    t.vertices.push_back({{2, 2, 2}, 1});
    t.edges.push_back(geom3virtualtesting::lineEdge(t, first, first + 1));
    t.edges.back().region = 1;
    PartTables::Vertex inFace{{0.5, 0.5, 0}};
    inFace.face = 0;
    t.vertices.push_back(inFace);
    return t;
}

// The sheet [0, n]^2 of unit squares, square (i, j) domain 1 + i + n j.
PartTables unitSquareSheet(int n)
{
    std::vector<vnvec::DVec2> points;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            points.emplace_back(i, j);
    // Points run row by row: for n = 3 there are 4 to a row, so at(1, 2) = 1 + 4 * 2 = 9.
    const auto at = [n](int i, int j) { return i + (n + 1) * j; };
    // 0 stands for the outside of the sheet. For n = 3, domain(1, 2) = 1 + 1 + 3 * 2 = 8 and
    // domain(3, 2) = 0.
    const auto domain = [n](int i, int j) { return i < 0 || j < 0 || i >= n || j >= n ? 0 : 1 + i + n * j; };
    std::vector<Line> lines;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            // The third entry is the domain to the left of the line's direction and the fourth the
            // one to the right. A line going right has square (i, j) above it; one going up has (i
            // - 1, j) on its left.
            if (i < n)
                lines.push_back({at(i, j), at(i + 1, j), domain(i, j), domain(i, j - 1)});
            if (j < n)
                lines.push_back({at(i, j), at(i, j + 1), domain(i - 1, j), domain(i, j)});
        }
    return lineTables(points, lines, n * n);
}

// Virtual operations run on the kernel stand-in.
class GeomAdjacencyPairs : public StandInKernelTest {};

TEST_F(GeomAdjacencyPairs, RealPartsGiveTheGraphsOfTheirQueries)
{
    expectPairsAsQueried(*Tolvex3Part::fromTables(boxWithIsolatedEntities()), "box with isolated entities");
    expectPairsAsQueried(*Tolvex2Part::fromTables(unitSquareSheet(3)), "sheet");
    PartTables isolatedInSheet = unitSquareSheet(2);
    isolatedInSheet.vertices.push_back({{0.5, 0.5, 0}, 1});
    expectPairsAsQueried(*Tolvex2Part::fromTables(isolatedInSheet), "sheet with an isolated vertex");
}

TEST_F(GeomAdjacencyPairs, VirtualGeometriesGiveTheGraphsOfTheirQueriesThroughRandomOperations)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        auto box = std::make_shared<Geom3Virtual>();
        box->initVirtual(Tolvex3Part::fromTables(boxWithIsolatedEntities()));
        // Faces turned against their neighbours lie reversed in the faces they join.
        for (int f = 0; f < box->getNumFac(); f += 2)
            box->swapFacOrient(f);
        expectPairsThroughOperations(*box, "box", seed, 8);
        auto sheet = std::make_shared<Geom2Virtual>();
        sheet->initVirtual(Tolvex2Part::fromTables(unitSquareSheet(3)));
        expectPairsThroughOperations(*sheet, "sheet", seed, 8);
    }
}

// Threads asking one new adjacency for its lists at once, each pair first asked by several of
// them in different orders, get the lists of one asked alone.
TEST_F(GeomAdjacencyPairs, ConcurrentFirstRequestsGiveTheListsOfOneAlone)
{
    const auto part = Tolvex3Part::fromTables(boxWithIsolatedEntities());
    const std::shared_ptr<vngeom::DomAdj> alone = eagerAdjacency(*part);
    part->resetAdjCache();
    const std::shared_ptr<vngeom::DomAdj> shared = part->getDomAdj();
    constexpr int n = 8;
    // Holds the threads until all 8 have arrived, so that their first requests overlap as far as
    // possible.
    std::latch start(n);
    std::vector<std::vector<const vngeom::DomAdj::AdjLists*>> seen(n);
    std::vector<std::thread> threads;
    for (int t = 0; t < n; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int k = 0; k < 16; ++k) {
                // Even threads walk the 16 pairs upwards, odd ones downwards. pair encodes both
                // dimensions: 6 is (6 / 4, 6 % 4) = (1, 2).
                const int pair = (t % 2 == 0 ? k : 15 - k);
                // Each thread appends to its own element of seen, which was sized beforehand, so
                // seen needs no lock.
                seen[t].push_back(&shared->getAdjForDimPair(pair / 4, pair % 4, vngeom::MergeVoidRegions));
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < n; ++t)
        for (int k = 0; k < 16; ++k) {
            const int pair = (t % 2 == 0 ? k : 15 - k);
            // Equal addresses mean that the threads were given one and the same list object, which
            // later requests have not replaced.
            EXPECT_EQ(seen[t][k], &shared->getAdjForDimPair(pair / 4, pair % 4, vngeom::MergeVoidRegions));
            EXPECT_EQ(*seen[t][k], alone->getAdjForDimPair(pair / 4, pair % 4, vngeom::MergeVoidRegions))
                << pair / 4 << ", " << pair % 4;
        }
}

}  // namespace geomadjacencypairs_test
