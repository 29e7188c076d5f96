/*
 * Tests the steps of composing virtual topologies one at a time: finding created entities, cutting
 * the children of merged edges alike, checking collapsed faces, and adding or splitting edges,
 * vertices and domains. The cases use small rectangles and blocks whose result geometry is cut or
 * written out by hand. Maps tie the two sides together: indexed by input, dimension and input
 * entity, they give the chain of oriented result entities it became. A result entity found in no
 * chain counts as created, so clearing a chain is how a test turns an existing entity into a new
 * one.
 */
#include "virtualentgeomtesting.h"
#include "virtualtopocsgtesting.h"
#include "virtualtopotesting.h"

#include "thrown.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "vnvec/tqboolvector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace virtualenttesting;
using vngeom::EntityType;
using vngeom::VirtualTopo;
using Chain = vngeom::DomAdj::EdgeChain;
using DimMap = std::vector<std::vector<Chain>>;
using Ints = std::vector<int>;
using Types = std::map<int, EntityType>;
using Pairs = std::vector<std::pair<int, int>>;

constexpr EntityType physicsType = EntityType::Physics;
constexpr EntityType meshType = EntityType::MeshControl;
constexpr EntityType ignoredType = EntityType::Ignored;

// Every entity of every dimension onto itself, along.
DimMap identityMap(const Ints& counts)
{
    // The position in counts is the dimension, so {8, 12, 6, 1} describes a block: vertices,
    // edges, faces and one region.
    DimMap out(counts.size());
    for (std::size_t d = 0; d < counts.size(); ++d)
        for (int r = 0; r < counts[d]; ++r)
            out[d].push_back({{r, along}});
    return out;
}

// The result of cutting edge of part at the relative positions, as a real geometry of its own.
std::shared_ptr<GeomReal> cutCopy(GeomReal& part, int edge, const std::vector<double>& params)
{
    // The cut goes into the copy that ensureCopy() provides, and that copy is handed out. The two
    // index lists are required outputs that are not read here.
    GeomRealCopyWrapper holder(part);
    Ints vertices, edges;
    holder.ensureCopy().partitionEdgeFromParamReal(edge, params, true, vertices, edges);
    return holder.getCopy();
}

// The rectangle of rectangle() with its bottom edge cut at its middle: vertex 4 at (2, 0), edge 0
// from vertex 0 to 4 and edge 4 from 4 to 1.
std::shared_ptr<GeomReal> cutRectangle() { return cutCopy(*rectangle(), 0, {0.5}); }

// The rectangle as the input of cutRectangle(): edge 0 became edges 0 and 4.
DimMap cutRectangleMap()
{
    // Vertex 4 is in no chain and so counts as created, while edge 4 is covered as the second
    // piece of edge 0.
    DimMap map = identityMap({4, 4, 1});
    map[1][0] = {{0, along}, {4, along}};
    return map;
}

Pairs entriesOf(const Sparse& s)
{
    Pairs out;
    s.getEntries(out);
    std::sort(out.begin(), out.end());
    return out;
}

// (k, k) for every k below n, then (row, col) for the extra pairs, sorted.
Pairs identityEntries(int n, const Pairs& extra)
{
    Pairs out;
    for (int k = 0; k < n; ++k)
        out.emplace_back(k, k);
    out.insert(out.end(), extra.begin(), extra.end());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(VirtualTopoCsgCreate, CreatedRealEntitiesAreThoseNoInputBecame)
{
    const auto cut = cutRectangle();
    VirtualTopo topo = topoOf(cut->geomReal());
    const GeomReal::MultiMapping maps = {cutRectangleMap()};
    // Size 2 fits none of the dimensions, so the call has to resize the vector to five vertices.
    // The bit set for vertex 4 must also be gone when the edges are marked next.
    vnvec::TqBoolVector bits(2);
    topo.markCreatedRealEntities(0, maps, bits);
    ASSERT_EQ(bits.size(), 5);
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(bits.test(v), v == 4) << v;
    topo.markCreatedRealEntities(1, maps, bits);
    EXPECT_EQ(bits.count(), 0);
    // Without maps no entity has an origin, so the single domain counts as created.
    topo.markCreatedRealEntities(2, {}, bits);
    EXPECT_EQ(bits.count(), 1);
}

// The unit block whose bottom front edge 0 is cut at 0.2 and 0.5 (new vertices 8, 9 and edges
// 12, 13), with the topology of an input in which edges 0 and 2 form one merged edge (edge 2 runs
// the opposite way), and a second plain input naming edge 2 against.
struct MergedCutFixture {
    // Must stay declared before result: members are initialized in declaration order, and the
    // constructor cuts *block3 to make result.
    std::shared_ptr<Tolvex3Part> block3 = block();
    std::shared_ptr<GeomReal> result;
    std::vector<std::shared_ptr<VirtualTopo>> inputs;
    GeomReal::MultiMapping maps;

    // The input topology's edge list: the merged entry first, then edges 1, 3 .. 11.
    static EntList mergedEdges(const Ent& merged)
    {
        // Edge 2 has no entry of its own because merged holds it, which leaves 11 entries for 12
        // edges. A physics count of 11 therefore covers the whole list, and 10 leaves the last
        // entry outside.
        EntList out = {merged, real(1)};
        for (int e = 3; e < 12; ++e)
            out.push_back(real(e));
        return out;
    }

    MergedCutFixture(const Ent& merged, int mergedPhysics, const std::vector<double>& cuts)
        : result(cutCopy(*block3, 0, cuts))
    {
        auto input = std::make_shared<VirtualTopo>(topoOf(*block3));
        input->fullEnts[1] = mergedEdges(merged);
        input->numPhysics[1] = mergedPhysics;
        inputs = {input, std::make_shared<VirtualTopo>(topoOf(*block3))};
        const int pieces = static_cast<int>(cuts.size()) + 1;
        // Both maps start as the identity and then record the cut of edge 0. Cuts at 0.2 and 0.5
        // give three pieces, and 11 + k numbers the new ones 12 and 13, after the block's own 0 to
        // 11.
        maps = {identityMap({8, 12, 6, 1}), identityMap({8, 12, 6, 1})};
        maps[0][1][0].clear();
        maps[0][1][0].push_back({0, along});
        for (int k = 1; k < pieces; ++k)
            maps[0][1][0].push_back({11 + k, along});
        maps[1][1][0] = maps[0][1][0];
        maps[1][1][2] = {{2, against}};
    }

    // The result topology: the first input renumbered onto the result.
    VirtualTopo resultTopo() const
    {
        // Reads inputs[0] and maps[0] at the time of the call, so a test must finish changing them
        // first. applyPartitions() renumbers the copied entries; the real counts are set by hand,
        // and cutting edges leaves the 6 faces and 1 region as they were.
        VirtualTopo topo(*inputs[0]);
        topo.applyPartitions(maps[0]);
        const Geom& g = result->geomReal();
        topo.numReal = {g.getNumVtx(), g.getNumEdg(), 6, 1};
        return topo;
    }
};

TEST(VirtualTopoCsgCreate, UncutChildOfMergedEdgeCutOppositeTheCuts)
{
    MergedCutFixture f(merE({real(0), real(2)}, {1, -1}), 11, {0.2, 0.5});
    VirtualTopo topo = f.resultTopo();
    GeomRealCopyWrapper holder(*f.result);
    // Edge 0 has cuts and edge 2 has none, so edge 2 must be cut to match. It runs the other way,
    // so the points 0.2 and 0.5 of edge 0 lie at 0.8 and 0.5 on edge 2. Going along edge 2, x =
    // 0.5 comes first and becomes vertex 10; x = 0.2 becomes vertex 11.
    const auto assoc = topo.partitionMergedEdges(f.inputs, holder, f.maps);
    ASSERT_NE(holder.getCopy(), nullptr);
    const Geom& g = holder.getCopy()->geomReal();
    ASSERT_EQ(g.getNumVtx(), 12);
    Array<double, 2> coords;
    g.getVtxCoord(coords);
    EXPECT_NEAR(coords(0, 10), 0.5, 1e-9);
    EXPECT_NEAR(coords(0, 11), 0.2, 1e-9);
    EXPECT_NEAR(coords(1, 10), 1.0, 1e-9);
    EXPECT_EQ(topo.numReal, (Ints{12, 16, 6, 1}));
    const Texts vertices = fullTexts(topo, 0);
    // Vertices 8 and 9 on edge 0 have no entry yet. The two additions to the block's 8 entries are
    // the cut points of edge 2, entered as ignored because the merged edge runs on through them.
    ASSERT_EQ(vertices.size(), 10u);
    // In the order along the merged edge.
    EXPECT_EQ(vertices[8], "Igno Real 11 ");
    EXPECT_EQ(vertices[9], "Igno Real 10 ");
    EXPECT_EQ(entriesOf(assoc->maps[0][0]), identityEntries(10, {}));
    // Rows 10 and 11 exist but are empty: the new vertices descend from no earlier one.
    EXPECT_EQ(assoc->maps[0][0].getM(), 12u);
    EXPECT_EQ(entriesOf(assoc->maps[1][1]), identityEntries(14, {{14, 2}, {15, 2}}));
    EXPECT_EQ(f.maps[0][1][2], (Chain{{2, along}, {14, along}, {15, along}}));
    // Both the order of the pieces and their orientation flip, so the chain still runs from start
    // to end of this input's own edge.
    EXPECT_EQ(f.maps[1][1][2], (Chain{{15, against}, {14, against}, {2, against}}));
    EXPECT_EQ(f.maps[0][1][0], (Chain{{0, along}, {12, along}, {13, along}}));
    EXPECT_EQ(entriesOf(assoc->maps[2][2]), identityEntries(6, {}));
}

TEST(VirtualTopoCsgCreate, EveryUncutChildOfMergedEdgeCutOnce)
{
    MergedCutFixture f(merE({real(0), real(2), real(6)}, {1, -1, -1}), 11, {0.2, 0.5});
    // Index 5 is edge 6, as the list runs merged, 1, 3, 4, 5, 6. That edge now belongs to the
    // merged entry and must not appear a second time.
    f.inputs[0]->fullEnts[1].erase(f.inputs[0]->fullEnts[1].begin() + 5);
    f.inputs[0]->numPhysics[1] = 10;
    VirtualTopo topo = f.resultTopo();
    GeomRealCopyWrapper holder(*f.result);
    topo.partitionMergedEdges(f.inputs, holder, f.maps);
    // Edges 2 and 6 get two cuts each on top of the two in edge 0: 8 + 6 = 14 vertices and 12 + 6
    // = 18 edges.
    EXPECT_EQ(topo.numReal, (Ints{14, 18, 6, 1}));
    EXPECT_EQ(f.maps[0][1][2].size(), 3u);
    EXPECT_EQ(f.maps[0][1][6].size(), 3u);
    EXPECT_EQ(topo.fullEnts[0].size(), 12u);
}

TEST(VirtualTopoCsgCreate, MergedEdgeCutEvenlyOrRefused)
{
    {
        MergedCutFixture f(merE({real(0), real(2)}, {1, -1}), 11, {0.5});
        // Now both children have two pieces. The cut positions differ, 0.5 and 0.3, yet the equal
        // count is enough: nothing more is cut, no copy is made and the maps stay unchanged.
        f.result = cutCopy(*f.result, 2, {0.3});
        f.maps[0][1][2] = {{2, along}, {13, along}};
        const GeomReal::MultiMapping before = f.maps;
        VirtualTopo topo = f.resultTopo();
        GeomRealCopyWrapper holder(*f.result);
        const auto assoc = topo.partitionMergedEdges(f.inputs, holder, f.maps);
        EXPECT_EQ(holder.getCopy(), nullptr);
        EXPECT_EQ(f.maps, before);
        EXPECT_EQ(entriesOf(assoc->maps[1][1]), identityEntries(14, {}));
    }
    struct Case {
        const char* label;
        int mergedPhysics;
        Chain secondChild;
        std::set<int> collapsedEdges;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"three and two pieces", 11, {{2, along}, {13, along}}, {}, "Unsupported partitioning of merged edge."},
        {"mesh control", 10, {{2, along}}, {}, "Partitioning of mesh control edge."},
        {"collapsed", 11, {{2, along}}, {2}, "Unsupported partitioning of collapsed edge."},
    };
    for (const Case& c : cases) {
        MergedCutFixture f(merE({real(0), real(2)}, {1, -1}), c.mergedPhysics, {0.2, 0.5});
        // Rotating by one moves the merged entry from the front to index 10, which a physics count
        // of 10 puts in the mesh-control zone.
        if (c.mergedPhysics < 11)
            std::rotate(f.inputs[0]->fullEnts[1].begin(), f.inputs[0]->fullEnts[1].begin() + 1,
                        f.inputs[0]->fullEnts[1].end());
        f.maps[0][1][2] = c.secondChild;
        VirtualTopo topo = f.resultTopo();
        topo.collapsed[0] = c.collapsedEdges;
        GeomRealCopyWrapper holder(*f.result);
        EXPECT_EQ(refusal(thrownBy([&] { topo.partitionMergedEdges(f.inputs, holder, f.maps); })),
                  csgRefusal(c.detail))
            << c.label;
    }
}

// Every entity of the counts from the same entity of input.
VirtualTopo::SourceLists ownSources(const Ints& counts, int input)
{
    // The lists are indexed by dimension and result entity and hold (input, input entity) pairs.
    // Starting with one source everywhere lets a case add, redirect or clear single ones.
    VirtualTopo::SourceLists out(counts.size());
    for (std::size_t d = 0; d < counts.size(); ++d)
        for (int r = 0; r < counts[d]; ++r)
            out[d].push_back({{input, r}});
    return out;
}

TEST(VirtualTopoCsgCreate, CollapsedFaceKeptOnlyWhereItsInputCarriesIt)
{
    const auto part = block();
    const auto adj = part->getDomAdj();
    {
        VirtualTopo topo = topoOf(*part);
        // With no collapsed face there is nothing to look up, so empty source lists are accepted.
        topo.checkCollapsedFaces(*adj, {});
    }
    using Setup = std::function<void(VirtualTopo&, VirtualTopo::SourceLists&)>;
    // Face 0 is bounded by edges 0 to 3 and vertices 0 to 3. With edges 0 and 2 merged, that pair
    // carries the face, so edges 1 and 3 may come from input 1 and the vertices may have no source
    // at all.
    const Setup mergeOppositeEdges = [](VirtualTopo& topo, VirtualTopo::SourceLists& sources) {
        EntList edges = {merE({real(0), real(2)}, {1, -1}), real(1)};
        for (int e = 3; e < 12; ++e)
            edges.push_back(real(e));
        topo.fullEnts[1] = edges;
        topo.numPhysics[1] = 11;
        sources[1][1] = {{1, 1}};
        sources[1][3] = {{1, 3}};
        for (int v = 0; v < 4; ++v)
            sources[0][v].clear();
    };
    struct Case {
        const char* label;
        Setup setup;
        const char* detail;  // null: accepted
    };
    // Vertices without a source are accepted when the side edges are collapsed or the opposite
    // edges merged, but refused on the plain face. The refusals each start from the accepted plain
    // setup and disturb one thing: the origin of the face, of an edge or of a vertex, or the
    // presence of edge 1 in the list.
    const std::vector<Case> cases = {
        {"all from its input", [](VirtualTopo&, VirtualTopo::SourceLists&) {}, nullptr},
        {"side edges collapsed",
         [](VirtualTopo& topo, VirtualTopo::SourceLists& sources) {
             topo.collapsed[0] = {1, 3};
             for (int v = 0; v < 4; ++v)
                 sources[0][v].clear();
         },
         nullptr},
        {"merged opposite edges", mergeOppositeEdges, nullptr},
        {"two face sources", [](VirtualTopo&, VirtualTopo::SourceLists& sources) { sources[2][0].push_back({1, 0}); },
         "Overlapping collapsed faces."},
        {"two edge sources", [](VirtualTopo&, VirtualTopo::SourceLists& sources) { sources[1][0].push_back({1, 0}); },
         "Overlapping merged edges."},
        {"edge from another input", [](VirtualTopo&, VirtualTopo::SourceLists& sources) { sources[1][1] = {{1, 1}}; },
         "Unsupported partitioning of collapsed face."},
        {"edge without entry",
         [](VirtualTopo& topo, VirtualTopo::SourceLists&) {
             topo.fullEnts[1].erase(topo.fullEnts[1].begin() + 1);
             topo.numPhysics[1] = 11;
         },
         "Unsupported partitioning of collapsed face."},
        {"vertex without source", [](VirtualTopo&, VirtualTopo::SourceLists& sources) { sources[0][0].clear(); },
         "Unsupported intersection of collapsed face."},
        {"vertex from another input", [](VirtualTopo&, VirtualTopo::SourceLists& sources) { sources[0][2] = {{1, 2}}; },
         "Unsupported intersection of collapsed face."},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*part);
        topo.collapsed[1] = {0};
        VirtualTopo::SourceLists sources = ownSources({8, 12, 6, 1}, 0);
        c.setup(topo, sources);
        const auto run = [&] { topo.checkCollapsedFaces(*adj, sources); };
        if (c.detail)
            EXPECT_EQ(refusal(thrownBy(run)), csgRefusal(c.detail)) << c.label;
        else
            EXPECT_NO_THROW(run()) << c.label;
    }
}

// The unit block whose front face is cut into a left (2) and a right (6) half by the created
// path of edges 14 (vertex 8 (0.5, 0, 0) to 9 (0.5, 0, 0.5)) and 15 (9 to 10 (0.5, 0, 1)); edge 0
// now ends at vertex 8 and edge 12 runs on to vertex 1, edge 4 ends at vertex 10 and edge 13 runs
// on to vertex 5.
std::shared_ptr<Tolvex3Part> splitFrontBlock()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    for (const vnvec::DVec3& p : {vnvec::DVec3(0.5, 0, 0), vnvec::DVec3(0.5, 0, 0.5), vnvec::DVec3(0.5, 0, 1)})
        t.vertices.push_back({p});
    const auto straight = [](int a, int b) {
        tqtolvexgeom::PartTables::Edge e;
        e.start = a;
        e.end = b;
        return e;
    };
    t.edges[0] = straight(0, 8);
    t.edges[4] = straight(4, 10);
    // The push order fixes the numbers: 12 and 13 are the far halves of edges 0 and 4, and 14 and
    // 15 form the path from vertex 8 to 10.
    for (const auto& [a, b] : Pairs{{8, 1}, {10, 5}, {8, 9}, {9, 10}})
        t.edges.push_back(straight(a, b));
    t.faces[0].edges.push_back({12, -1});
    t.faces[1].edges.push_back({13, 1});
    // Copied before the left half's loop is replaced, so the right half keeps whatever else
    // describes face 2. By vertices the left loop runs 0-8-9-10-4-0 and the right one
    // 8-1-5-10-9-8, which uses edges 14 and 15 with opposite signs.
    tqtolvexgeom::PartTables::Face right = t.faces[2];
    t.faces[2].edges = {{0, 1}, {14, 1}, {15, 1}, {4, -1}, {8, -1}};
    right.edges = {{12, 1}, {9, 1}, {13, -1}, {15, -1}, {14, -1}};
    t.faces.push_back(right);
    return Tolvex3Part::fromTables(std::move(t));
}

// The block as the input of splitFrontBlock().
DimMap splitFrontMap()
{
    // Edges 14 and 15 and vertices 8 to 10 appear in no chain, which makes them created; edges 12
    // and 13 and face 6 are pieces of input entities.
    DimMap map = identityMap({8, 12, 6, 1});
    map[1][0].push_back({12, along});
    map[1][4].push_back({13, along});
    map[2][2].push_back({6, along});
    return map;
}

// The unit block whose bottom face holds the created square loop of edges 12 .. 15 through the
// vertices 8 .. 11 around (0.5, 0.5, 0): face 0 the ring outside it, face 6 the square inside.
std::shared_ptr<Tolvex3Part> bottomLoopBlock()
{
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75},
                                                                      {0.25, 0.75}})
        t.vertices.push_back({vnvec::DVec3(x, y, 0)});
    for (int k = 0; k < 4; ++k) {
        tqtolvexgeom::PartTables::Edge e;
        e.start = 8 + k;
        e.end = 8 + (k + 1) % 4;
        t.edges.push_back(e);
    }
    // The inner face starts as a copy of the bottom face and swaps its boundary for the loop. The
    // loop enters the two faces with opposite signs because they lie on either side of it.
    tqtolvexgeom::PartTables::Face inner = t.faces[0];
    inner.edges.clear();
    for (int e = 12; e < 16; ++e) {
        t.faces[0].edges.push_back({e, 1});
        inner.edges.push_back({e, -1});
    }
    t.faces.push_back(inner);
    return Tolvex3Part::fromTables(std::move(t));
}

TEST(VirtualTopoCsgCreate, CreatedEdgesGroupedByTheirVirtualFaces)
{
    const auto part = splitFrontBlock();
    const auto adj = part->getDomAdj();
    const GeomReal::MultiMapping maps = {splitFrontMap()};
    Texts realEdges;
    for (int e = 0; e < 14; ++e)
        realEdges.push_back("Real " + std::to_string(e) + " ");
    struct Case {
        const char* label;
        Texts faces;
        int facePhysics;
        const char* detail;  // null: accepted
        int edgePhysics;
        std::string added;
    };
    // Edges 14 and 15 lie between the same two faces and become one composite. Where faces 2 and 6
    // are separate it is a physics edge, raising the count from 14 to 15; where they form one
    // composite face it separates nothing and is ignored. A half in the mesh-control zone or
    // without an entry is refused.
    const std::vector<Case> cases = {
        {"separate halves", {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 "}, 7, nullptr,
         15, "Comp 2 Real 14 1 Real 15 1 "},
        {"one composite", {"Real 0 ", "Real 1 ", "Comp 2 Real 2 1 Real 6 1 ", "Real 3 ", "Real 4 ", "Real 5 "}, 6,
         nullptr, 14, "Igno Comp 2 Real 14 1 Real 15 1 "},
        {"mesh control half", {"Real 0 ", "Real 1 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 2 ", "Real 6 "}, 5,
         "Intersection with mesh control face.", 0, ""},
        {"half without entry", {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 "}, 6,
         "Unsupported intersection with collapsed face.", 0, ""},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*part);
        setEntityLists(topo, 1, realEdges, 14);
        setEntityLists(topo, 2, c.faces, c.facePhysics);
        const auto run = [&] { topo.addCreatedEdges(*adj, maps); };
        if (!runsUnlessRefused(run, c.detail, c.label))
            continue;
        const Texts edges = fullTexts(topo, 1);
        ASSERT_EQ(edges.size(), 15u) << c.label;
        EXPECT_EQ(edges[14], c.added) << c.label;
        EXPECT_EQ(topo.numPhysics[1], c.edgePhysics) << c.label;
        EXPECT_EQ(topo.fullEnts[0].size(), 11u) << c.label;
    }

    const auto looped = bottomLoopBlock();
    VirtualTopo topo = topoOf(*looped);
    setEntityLists(topo, 0, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Real 7 "},
                   8);
    setEntityLists(topo, 1, Texts(realEdges.begin(), realEdges.begin() + 12), 12);
    // A closed loop offers no end vertices for a single composite, so it is divided into 12 with
    // 13 and 14 with 15. Vertices 8 and 10, where the halves meet, are added as physics vertices,
    // taking that count from 8 to 10 and the edges from 12 to 14.
    DimMap loopMap = identityMap({8, 12, 6, 1});
    loopMap[2][0].push_back({6, along});
    topo.addCreatedEdges(*looped->getDomAdj(), {loopMap});
    const Texts edges = fullTexts(topo, 1);
    EXPECT_EQ(Texts(edges.begin() + 12, edges.end()), (Texts{"Comp 2 Real 12 1 Real 13 1 ", "Comp 2 Real 14 1 Real 15 1 "}));
    EXPECT_EQ(topo.numPhysics, (Ints{10, 14, 7, 1}));
    const Texts vertices = fullTexts(topo, 0);
    EXPECT_EQ(Texts(vertices.begin() + 8, vertices.end()), (Texts{"Real 8 ", "Real 10 "}));
}

// The cut rectangle's topology with the vertex and edge lists given (the first physics entries
// physics).
VirtualTopo cutRectangleTopo(const GeomReal& cut, const Texts& vertices, int vertexPhysics, const Texts& edges,
                             int edgePhysics)
{
    VirtualTopo topo = topoOf(cut.geomReal());
    setEntityLists(topo, 0, vertices, vertexPhysics);
    setEntityLists(topo, 1, edges, edgePhysics);
    return topo;
}

const Texts rectangleVertices = {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "};
// The composite runs across vertex 4, for which the vertex list above has no entry.
const Texts compositeBottom = {"Comp 2 Real 0 1 Real 4 1 ", "Real 1 ", "Real 2 ", "Real 3 "};

Types allOf(int n, EntityType type)
{
    Types out;
    for (int r = 0; r < n; ++r)
        out[r] = type;
    return out;
}

TEST(VirtualTopoCsgCreate, CreatedVertexKeptWhereItSeparatesEntities)
{
    const auto cut = cutRectangle();
    const auto adj = cut->geomReal().getDomAdj();
    // Of the edges, this input contributes edge 4 alone, and the first input is narrowed to edge 0
    // below. The bottom composite then has parts of two origins, and the vertex between them is
    // kept although both sides are one virtual edge.
    DimMap secondInput = identityMap({4, 4, 1});
    for (auto& list : secondInput[1])
        list.clear();
    secondInput[1][0] = {{4, along}};
    GeomReal::MultiMapping twoInputs = {cutRectangleMap(), secondInput};
    twoInputs[0][1][0] = {{0, along}};
    struct Case {
        const char* label;
        Texts vertices;
        Texts edges;
        int edgePhysics;
        GeomReal::MultiMapping maps;
        Types edgeTypes;
        Texts after;
        int vertexPhysics;
    };
    const Types meshBottom = {{0, meshType}, {1, physicsType}, {2, physicsType}, {3, physicsType}, {4, meshType}};
    // Vertex 4 joins edges 0 and 4, and its entry follows from them: ignored inside one composite
    // of one input, physics between two physics edges, mesh control between two mesh-control
    // edges. A vertex that already has an entry keeps it, even where the edges would call for a
    // physics vertex.
    const std::vector<Case> cases = {
        {"one composite of one input", rectangleVertices, compositeBottom, 4, {cutRectangleMap()},
         allOf(5, physicsType), {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "}, 4},
        {"two physics edges", rectangleVertices, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}, 5,
         {cutRectangleMap()}, allOf(5, physicsType), {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}, 5},
        {"one composite of two inputs", rectangleVertices, compositeBottom, 4, twoInputs, allOf(5, physicsType),
         {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}, 5},
        {"two mesh-control edges", rectangleVertices, {"Real 1 ", "Real 2 ", "Real 3 ", "Mesh 1 Real 0 1 ",
                                                       "Mesh 1 Real 4 1 "},
         3, {cutRectangleMap()}, meshBottom, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Mesh 1 Real 4 1 "}, 4},
        {"held already", {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "},
         {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}, 5, {cutRectangleMap()}, allOf(5, physicsType),
         {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "}, 4},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = cutRectangleTopo(*cut, c.vertices, 4, c.edges, c.edgePhysics);
        topo.addCreatedVertices(*adj, c.maps, c.edgeTypes, {});
        EXPECT_EQ(fullTexts(topo, 0), c.after) << c.label;
        EXPECT_EQ(topo.numPhysics[0], c.vertexPhysics) << c.label;
        EXPECT_TRUE(topo.modified) << c.label;
    }

    // Vertex 1 of the rectangle with its diagonal, on three physics edges, created.
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    VirtualTopo topo = topoOf(*diagonal);
    setEntityLists(topo, 0, {"Real 0 ", "Real 2 ", "Real 3 "}, 3);
    DimMap map = identityMap({4, 5, 1});
    // The empty chain leaves vertex 1 without an origin, so it is treated as created and appended
    // after vertex 3.
    map[0][1].clear();
    topo.addCreatedVertices(*diagonal->getDomAdj(), {map}, allOf(5, physicsType), {});
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"Real 0 ", "Real 2 ", "Real 3 ", "Real 1 "}));
    EXPECT_EQ(topo.numPhysics[0], 4);
}

TEST(VirtualTopoCsgCreate, VertexNeighboursClassifiedByType)
{
    const auto cut = cutRectangle();
    const auto adj = cut->geomReal().getDomAdj();
    const VirtualTopo topo = topoOf(cut->geomReal());
    const auto& atVertex = adj->getAdjForDimPair(0, 1, vngeom::MergeVoidRegions)[4];
    const std::vector<std::set<int>> sources = {{0}, {}, {}, {}, {1}};
    struct Case {
        Types types;
        std::set<int> physics, mesh;
    };
    // A physics edge enters both sets, a mesh-control edge the mesh set alone, and an edge that is
    // ignored or has no type enters neither.
    const std::vector<Case> cases = {
        {{{0, physicsType}, {4, meshType}}, {0}, {0, 4}},
        {{{0, ignoredType}, {4, physicsType}}, {4}, {4}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        // The 7 is stale content that the call must clear, or the neighbours of one vertex would
        // leak into the next.
        std::set<int> physics = {7}, mesh = {7};
        std::map<int, std::set<int>> physicsSources = {{7, {}}}, meshSources;
        topo.classifyVertexNeighbours(1, atVertex, c.types, sources, physics, physicsSources, mesh, meshSources);
        EXPECT_EQ(physics, c.physics);
        EXPECT_EQ(mesh, c.mesh);
        for (int e : c.physics)
            EXPECT_EQ(physicsSources.at(e), sources[e]);
        EXPECT_EQ(physicsSources.size(), c.physics.size());
        EXPECT_EQ(meshSources.size(), c.mesh.size());
    }
}

TEST(VirtualTopoCsgCreate, VertexOfBlockNeededBetweenFacesAndEdges)
{
    const auto part = block();
    const auto adj = part->getDomAdj();
    VirtualTopo topo = topoOf(*part);
    // Vertex 0: edges 0, 3, 8; faces 0 (bottom), 2 (front), 5 (left); edge 8 between faces 2 and 5.
    const std::map<int, std::set<int>> edgeSources = {{8, {0}}};
    // Edge 8 does not border face 0, so the two meet at vertex 0 alone and the vertex has to stay.
    EXPECT_TRUE(topo.isVertexNeeded(0, {8}, {0}, edgeSources, {{0, {0}}}, *adj, false));
    const std::map<int, std::set<int>> twoInputs = {{0, {0}}, {2, {1}}};
    const std::map<int, std::set<int>> oneInput = {{0, {0}}, {2, {0}}};
    // Two faces without a physics edge need the vertex if their inputs differ, and can do without
    // it when both come from input 0. In the last call face 2 is in the source map but not in the
    // face set, and the set decides.
    EXPECT_TRUE(topo.isVertexNeeded(0, {}, {0, 2}, {}, twoInputs, *adj, false));
    EXPECT_FALSE(topo.isVertexNeeded(0, {}, {0, 2}, {}, oneInput, *adj, false));
    EXPECT_FALSE(topo.isVertexNeeded(0, {}, {0}, {}, twoInputs, *adj, false));
    // The arguments of the first call now lead to a refusal, because face 0 at this vertex is
    // collapsed.
    topo.collapsed[1] = {0};
    EXPECT_EQ(refusal(thrownBy([&] { topo.isVertexNeeded(0, {8}, {0}, edgeSources, {{0, {0}}}, *adj, false); })),
              csgRefusal("Unsupported intersection with collapsed face."));
}

TEST(VirtualTopoCsgCreate, VirtualEdgesSplitAtTypedVertices)
{
    const auto cut = cutRectangle();
    const Array<int, 2> edgVtx = edgVtxOf(cut->geomReal());
    struct Case {
        const char* label;
        Texts edges;
        int edgePhysics;
        EntityType vertexType;
        const char* detail;  // null: accepted
        Texts after;
        int physicsAfter;
    };
    // A physics vertex splits the composite: edge 0 takes its place and edge 4 goes to the end of
    // the zone, raising the count from 4 to 5. An ignored vertex leaves it whole. Mesh-keep and
    // ignored composites are split with the wrapper repeated on both parts, so the physics count
    // stays 3, while a bare composite in the mesh-control zone is refused.
    const std::vector<Case> cases = {
        {"physics composite, physics vertex", compositeBottom, 4, physicsType, nullptr,
         {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 "}, 5},
        {"physics composite, ignored vertex", compositeBottom, 4, ignoredType, nullptr, compositeBottom, 4},
        {"physics composite, mesh-control vertex", compositeBottom, 4, meshType,
         "Intersection of edge with mesh control entity.", {}, 0},
        {"mesh-control composite", {"Real 1 ", "Real 2 ", "Real 3 ", "Comp 2 Real 0 1 Real 4 1 "}, 3, physicsType,
         "Partitioning of edge adjacent to mesh control vertex with vertex.", {}, 0},
        {"mesh-keep composite", {"Real 1 ", "Real 2 ", "Real 3 ", "Mesh 1 Comp 2 Real 0 1 Real 4 1 1 "}, 3,
         physicsType, nullptr, {"Real 1 ", "Real 2 ", "Real 3 ", "Mesh 1 Real 0 1 ", "Mesh 1 Real 4 1 "}, 3},
        {"ignored composite", {"Real 1 ", "Real 2 ", "Real 3 ", "Igno Comp 2 Real 0 1 Real 4 1 "}, 3, physicsType,
         nullptr, {"Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 0 ", "Igno Real 4 "}, 3},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = cutRectangleTopo(*cut, rectangleVertices, 4, c.edges, c.edgePhysics);
        const Types types = {{4, c.vertexType}};
        const auto run = [&] { topo.splitEdgesAtVertices(types, edgVtx); };
        if (!runsUnlessRefused(run, c.detail, c.label))
            continue;
        EXPECT_EQ(fullTexts(topo, 1), c.after) << c.label;
        EXPECT_EQ(topo.numPhysics[1], c.physicsAfter) << c.label;
    }
}

TEST(VirtualTopoCsgCreate, CreatedDomainsJoinedAcrossIgnoredBoundaries)
{
    const auto squares = twoSquares();
    // Edges 0, 2, 3 bound domain 0, 4, 5, 6 domain 1, edge 1 lies between them.
    const auto edgesWith = [](int ignored) {
        Texts out;
        for (int e = 0; e < 7; ++e)
            if (e != ignored)
                out.push_back("Real " + std::to_string(e) + " ");
        out.push_back("Igno Real " + std::to_string(ignored) + " ");
        return out;
    };
    // Here both domains lack an origin; firstDomain then gives domain 0 back to the input, so
    // domain 1 is the one created.
    DimMap noDomains = identityMap({6, 7, 2});
    noDomains[2] = {{}, {}};
    DimMap firstDomain = noDomains;
    firstDomain[2][0] = {{0, along}};
    struct Case {
        const char* label;
        int ignoredEdge;
        DimMap map;
        Texts domainsBefore;
        Texts domainsAfter;
    };
    // Created domains joined by an ignored edge form one composite, here 0 and 1 across edge 1. An
    // input's domain is not drawn in, so domain 1 gets an entry beside it. Edge 5 borders the
    // outside, so ignoring it opens domain 1 to the void and the domain gets no entry.
    const std::vector<Case> cases = {
        {"joined across the ignored edge", 1, noDomains, {}, {"Comp 2 Real 0 1 Real 1 1 "}},
        {"beside an input's domain", 1, firstDomain, {"Real 0 "}, {"Real 0 ", "Real 1 "}},
        {"linked to the outside", 5, firstDomain, {"Real 0 "}, {"Real 0 "}},
    };
    for (const Case& c : cases) {
        VirtualTopo topo = topoOf(*squares);
        setEntityLists(topo, 1, edgesWith(c.ignoredEdge), 6);
        setEntityLists(topo, 2, c.domainsBefore, static_cast<int>(c.domainsBefore.size()));
        GeomRealCopyWrapper holder(*squares);
        topo.addCreatedDomains(false, holder, {c.map});
        EXPECT_EQ(fullTexts(topo, 2), c.domainsAfter) << c.label;
        EXPECT_EQ(topo.numPhysics[2], static_cast<int>(c.domainsAfter.size())) << c.label;
        EXPECT_TRUE(topo.modified) << c.label;
    }

    const auto part = rectangle();
    GeomRealCopyWrapper holder(*part);
    VirtualTopo enclosed = topoOf(*part);
    // With its four edges collapsed the created domain has no boundary left. It is recorded as
    // collapsed, under index 1 for dimension 2, and gets no list entry.
    enclosed.collapsed[0] = {0, 1, 2, 3};
    setEntityLists(enclosed, 2, {}, 0);
    DimMap none = identityMap({4, 4, 1});
    none[2][0].clear();
    enclosed.addCreatedDomains(false, holder, {none});
    EXPECT_TRUE(fullTexts(enclosed, 2).empty());
    EXPECT_EQ(enclosed.collapsed[1], (std::set<int>{0}));

    // The flag decides whether the map also applies to the topology's own edges: with true the
    // reversal of edge 0 shows as -1, with false the list stays as it was. Domain 0 is in a chain,
    // so it is not added again either way.
    DimMap reversed = identityMap({4, 4, 1});
    reversed[1][0] = {{0, against}};
    for (const bool own : {true, false}) {
        VirtualTopo topo = topoOf(*part);
        topo.addCreatedDomains(own, holder, {reversed});
        EXPECT_EQ(fullTexts(topo, 1)[0], own ? "Comp 1 Real 0 -1 " : "Real 0 ") << own;
        EXPECT_EQ(fullTexts(topo, 2), (Texts{"Real 0 "})) << own;
    }
}

}  // namespace
