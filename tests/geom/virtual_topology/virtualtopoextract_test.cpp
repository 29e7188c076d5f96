/*
 * Tests how a VirtualTopo is cut down: copying a selection, deleting marked entries, renumbering
 * the real indices, and pulling one part out of an assembly. The entity lists are written and
 * compared as text, and the labels each operation fills relate old to new numbers. Extraction
 * leaves its source untouched, while deletion and renumbering change the topology in place.
 * Ignored entries trail the lists and have no number in the mesh geometry, so several tests check
 * that they are kept or dropped without appearing in the labels.
 */
#include "virtualtopotesting.h"

#include "virtualentgeomtesting.h"
#include "vnvec/tqboolvector.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace virtualtopoextract_test {

using namespace virtualenttesting;
using vngeom::VirtualTopo;
using Ints = std::vector<int>;
using Labels = std::vector<Ints>;
using Bits = std::vector<vnvec::TqBoolVector>;

struct Extracted {
    std::shared_ptr<VirtualTopo> topo;
    // One list per dimension, giving the source index of each entry taken. The domain list starts
    // with 0 for the void, so domain k appears as k + 1.
    Labels labels;
};

// sel in the numbering of selGeom, real the topology's real geometry.
Extracted extract(const VirtualTopo& topo, int dim, const Ints& sel, bool fullMesh, const Geom& selGeom,
                  const Geom& real)
{
    Extracted out;
    // Two adjacencies are needed: sel counts the entities of the virtual geometry, while the
    // entries refer to real ones, and the two numberings differ as soon as something is joined or
    // ignored.
    out.topo = topo.extractEntities(dim, sel, fullMesh, selGeom.getDomAdj(), real.getDomAdj(), out.labels);
    return out;
}

vnvec::TqBoolVector bitsOf(int n, const Ints& set)
{
    vnvec::TqBoolVector bits(n);
    for (int k : set)
        bits.set(k);
    return bits;
}

// The two squares joined into one domain across their ignored edge 1, the trailing entry.
VirtualTopo joinedSquares(const Geom& squares)
{
    VirtualTopo topo = topoOf(squares);
    // The ignored edge comes after the six physics ones, so their positions 0 to 5 are also the
    // edge numbers of the joined outline.
    setEntityLists(topo, 1, {"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Igno Real 1 "}, 6);
    setEntityLists(topo, 2, {"Comp 2 Real 0 1 Real 1 1 "}, 1);
    return topo;
}

TEST(VirtualTopoExtract, SelectionAndEverythingBelowCopied)
{
    const auto squares = squaresInRow(3);
    VirtualTopo topo = topoOf(*squares);
    setEntityLists(topo, 1, {"Coll 1 Real 0 1 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Coll 1 Real 5 1 ",
                             "Real 6 ", "Real 7 ", "Real 8 ", "Real 9 "},
                   10);
    // Holds the real numbers of the edges collapsed to a vertex, matching the two Coll entries
    // above.
    topo.collapsed[0] = {0, 5};
    const Texts edgesBefore = fullTexts(topo, 1);

    // Domains given out of order come out ascending, the labels with them.
    const Extracted domains = extract(topo, 2, {2, 0}, false, *squares, *squares);
    // Domains 0 and 2 appear as 1 and 3 behind the void's 0. Edges 1 and 5 bound only the middle
    // square and drop out, while its separators 8 and 9 also belong to the outer squares and stay.
    EXPECT_EQ(domains.labels, (Labels{{0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, 3, 4, 6, 7, 8, 9}, {0, 1, 3}}));
    EXPECT_EQ(fullTexts(*domains.topo, 2), (Texts{"Real 0 ", "Real 2 "}));
    EXPECT_EQ(fullTexts(*domains.topo, 1), (Texts{"Coll 1 Real 0 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 6 ",
                                                  "Real 7 ", "Real 8 ", "Real 9 "}));
    // The entries are copies, not shared pointers, so changing the extract cannot reach back into
    // the source.
    EXPECT_NE(domains.topo->fullEnts[2][0], topo.ents[2][0]);
    EXPECT_EQ(domains.topo->numPhysics, (Ints{8, 8, 2}));
    // Edge 5 was not taken along, so it leaves the collapsed set of the extract; the source keeps
    // both.
    EXPECT_EQ(domains.topo->collapsed[0], (std::set<int>{0}));
    EXPECT_EQ(fullTexts(topo, 1), edgesBefore);
    EXPECT_EQ(topo.collapsed[0], (std::set<int>{0, 5}));

    // A repeated index is taken once.
    EXPECT_EQ(extract(topo, 2, {1, 1}, false, *squares, *squares).labels[2], (Ints{0, 2}));

    const Extracted edge = extract(topo, 1, {8}, false, *squares, *squares);
    // Edge 8 brings its end vertices 1 and 6. The domain list still holds the void although no
    // domain was selected.
    EXPECT_EQ(edge.labels, (Labels{{1, 6}, {8}, {0}}));
    EXPECT_EQ(fullTexts(*edge.topo, 0), (Texts{"Real 1 ", "Real 6 "}));
    EXPECT_TRUE(edge.topo->fullEnts[2].empty());
    EXPECT_EQ(edge.topo->numPhysics, (Ints{2, 1, 0}));
}

TEST(VirtualTopoExtract, FullMeshTakesIgnoredEntitiesAlong)
{
    const auto squares = twoSquares();
    const VirtualTopo joined = joinedSquares(*squares);
    const auto outline = joinedOutline();
    const Extracted across = extract(joined, 2, {0}, true, *outline, *squares);
    // The ignored edge 1 lies between the two real domains of the selection and is copied, as the
    // next check shows, but the labels list only the six numbered edges.
    EXPECT_EQ(across.labels, (Labels{{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {0, 1}}));
    EXPECT_EQ(fullTexts(*across.topo, 1), fullTexts(joined, 1));
    EXPECT_EQ(across.topo->numPhysics, (Ints{6, 6, 1}));

    // An ignored edge inside its one domain stays behind.
    const auto diagonal = Tolvex2Part::fromTables(rectangleWithDiagonal());
    VirtualTopo inside = topoOf(*diagonal);
    setEntityLists(inside, 1, {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "}, 4);
    // The selection is made on a plain rectangle, since the ignored diagonal is no edge of the
    // virtual geometry.
    const auto rect = rectangle();
    const Extracted left = extract(inside, 2, {0}, true, *rect, *diagonal);
    EXPECT_EQ(fullTexts(*left.topo, 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));

    // A real edge next to the selection without any entry.
    VirtualTopo lost = joinedSquares(*squares);
    // Removes the ignored entry of real edge 1, which still lies between the two selected domains.
    lost.fullEnts[1].pop_back();
    EXPECT_EQ(thrownKey([&] { extract(lost, 2, {0}, true, *outline, *squares); }), "Internal_geometry_error");
}

TEST(VirtualTopoExtract, SelectionOutsideTheListsRefused)
{
    const auto rect = rectangle();
    const VirtualTopo topo = topoOf(*rect);
    struct Case {
        int dim;
        Ints sel;
        bool fullMesh;
    };
    // The rectangle has one domain and four edges and vertices, so 1 and 4 are the first numbers
    // past the end. One bad index is enough: {0, 4} is refused although 0 is valid.
    for (const Case& c : {Case{2, {1}, false}, Case{2, {-1}, true}, Case{1, {0, 4}, false}, Case{0, {-1}, false},
                          Case{0, {4}, true}})
        EXPECT_EQ(thrownKey([&] { extract(topo, c.dim, c.sel, c.fullMesh, *rect, *rect); }), "Invalid_entity_number")
            << c.dim;
}

TEST(VirtualTopoDelete, MarkedEntriesDroppedWithTheirIgnoredNeighbours)
{
    const auto squares = squaresInRow(3);
    VirtualTopo topo = topoOf(*squares);
    // These are the vertices and edges that only the last square uses. Its separator, edge 9, is
    // not marked because square 1 still needs it.
    Bits del{bitsOf(8, {3, 4}), bitsOf(10, {2, 3, 4}), bitsOf(3, {2})};
    // Filled beforehand to show that old labels are replaced, not added to.
    Labels labels{{7}};
    topo.deleteEntities(del, nullptr, squares->getDomAdj(), labels);
    EXPECT_EQ(labels, (Labels{{0, 1, 2, 5, 6, 7}, {0, 1, 5, 6, 7, 8, 9}, {0, 1, 2}}));
    EXPECT_EQ(fullTexts(topo, 2), (Texts{"Real 0 ", "Real 1 "}));
    EXPECT_EQ(topo.numPhysics, (Ints{6, 7, 2}));
    EXPECT_TRUE(topo.modified);

    // Nothing marked: the vectors grow to the lists, the trailing entry is kept but not listed.
    const auto two = twoSquares();
    VirtualTopo joined = joinedSquares(*two);
    Bits none(3);
    joined.deleteEntities(none, nullptr, two->getDomAdj(), labels);
    EXPECT_EQ(labels, (Labels{{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {0, 1}}));
    // The edge vector has 7 bits, one more than the edge labels, because it also covers the
    // ignored entry.
    EXPECT_EQ((Ints{none[0].size(), none[1].size(), none[2].size()}), (Ints{6, 7, 1}));
    EXPECT_EQ(none[1].count(), 0);
    EXPECT_TRUE(joined.modified);
    EXPECT_EQ(fullTexts(joined, 1).size(), 7u);

    // The ignored edge between the two deleted real domains goes with them.
    Bits all{bitsOf(6, {0, 1, 2, 3, 4, 5}), bitsOf(6, {0, 1, 2, 3, 4, 5}), bitsOf(1, {0})};
    joined.deleteEntities(all, nullptr, two->getDomAdj(), labels);
    EXPECT_TRUE(all[1].test(6));
    EXPECT_TRUE(joined.fullEnts[1].empty());
    EXPECT_EQ(labels, (Labels{{}, {}, {0}}));
    EXPECT_EQ(joined.numPhysics, (Ints{0, 0, 0}));

    // An ignored boundary edge with the exterior behind it stays.
    const auto rect = rectangle();
    VirtualTopo boundary = topoOf(*rect);
    setEntityLists(boundary, 1, {"Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 0 "}, 3);
    // The two empty vectors mean that no vertex or edge is marked; only the domain goes. An
    // ignored edge follows only when the domains on both of its sides are deleted.
    Bits domain{{}, {}, bitsOf(1, {0})};
    boundary.deleteEntities(domain, nullptr, rect->getDomAdj(), labels);
    EXPECT_EQ(fullTexts(boundary, 1), (Texts{"Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 0 "}));
    EXPECT_EQ(labels, (Labels{{0, 1, 2, 3}, {0, 1, 2}, {0}}));
}

TEST(VirtualTopoDelete, IgnoredSeparatorsFollowTheirDomainsAtScale)
{
    // Domains 2k and 2k + 1 joined across their separating edge; every third pair deleted.
    const int n = 1200;
    // Edges 0 to 2n + 1 form the outline, and edge 2n + 2 + k separates squares k and k + 1. For n
    // = 1200 that is 2402 outline edges and 1199 separators.
    const auto squares = squaresInRow(n);
    VirtualTopo topo = topoOf(*squares);
    Texts edges, domains;
    Ints separators;
    for (int e = 0; e < 2 * n + 2; ++e)
        edges.push_back("Real " + std::to_string(e) + " ");
    // Separators with odd k lie between two pairs and stay physics, 599 of them, which makes 3001
    // physics edges. Those with even k lie inside a pair and are added below as ignored.
    for (int k = 0; k + 1 < n; ++k)
        if (k % 2 == 1)
            edges.push_back("Real " + std::to_string(2 * n + 2 + k) + " ");
    const int physicsEdges = static_cast<int>(edges.size());
    for (int p = 0; 2 * p + 1 < n; ++p) {
        edges.push_back("Igno Real " + std::to_string(2 * n + 2 + 2 * p) + " ");
        domains.push_back("Comp 2 Real " + std::to_string(2 * p) + " 1 Real " + std::to_string(2 * p + 1) + " 1 ");
    }
    setEntityLists(topo, 1, edges, physicsEdges);
    setEntityLists(topo, 2, domains, n / 2);

    Bits del{{}, {}, vnvec::TqBoolVector(n / 2)};
    for (int p = 0; p < n / 2; p += 3)
        del[2].set(p);
    Labels labels;
    topo.deleteEntities(del, nullptr, squares->getDomAdj(), labels);

    Texts kept;
    for (int p = 0; p < n / 2; ++p)
        if (p % 3 != 0)
            kept.push_back("Igno Real " + std::to_string(2 * n + 2 + 2 * p) + " ");
    const Texts after = fullTexts(topo, 1);
    // No edge was marked, so the physics edges keep their places and the ignored ones start right
    // behind them.
    EXPECT_EQ(Texts(after.begin() + physicsEdges, after.end()), kept);
    EXPECT_EQ(labels[1].size(), static_cast<std::size_t>(physicsEdges));
    // The void plus the remaining pairs: of 600 pairs, 0, 3, ..., 597 are deleted, which is 600 /
    // 3 rounded up = 200, leaving 1 + 600 - 200 = 401.
    EXPECT_EQ(labels[2].size(), static_cast<std::size_t>(1 + n / 2 - (n / 2 + 2) / 3));
}

TEST(VirtualTopoRenumber, RealIndicesAndCollapsedSetsMapped)
{
    const auto rect = rectangle();
    VirtualTopo topo = topoOf(*rect);
    // The same object fills two slots and must be renumbered once only: 2 becomes 1, and a second
    // pass would turn that into 0.
    const Ent shared = real(2);
    topo.fullEnts[1] = {comp({real(0), real(1)}, {along, against}), shared, shared, coll(real(3))};
    topo.collapsed[0] = {1, 3};
    // One map from old to new real index per dimension. Edge 3 and the domain have no key and
    // become -1; the senses in the composite are kept.
    topo.renumberRealEntities({{{0, 1}, {1, 0}, {2, 3}, {3, 2}}, {{0, 3}, {1, 0}, {2, 1}}, {}});
    EXPECT_EQ(fullTexts(topo, 1), (Texts{"Comp 2 Real 3 1 Real 0 -1 ", "Real 1 ", "Real 1 ", "Coll 1 Real -1 1 "}));
    // The collapsed set goes through the edge map: 1 becomes 0, and 3 is dropped for want of a
    // key.
    EXPECT_EQ(topo.collapsed[0], (std::set<int>{0}));
    EXPECT_EQ(fullTexts(topo, 0), (Texts{"Real 1 ", "Real 0 ", "Real 3 ", "Real 2 "}));
    EXPECT_EQ(fullTexts(topo, 2), (Texts{"Real -1 "}));

    topo.collapsed[0] = {0, 1};
    topo.renumberRealEntities({{}, {}, {}});
    EXPECT_TRUE(topo.collapsed[0].empty());
    EXPECT_EQ(fullTexts(topo, 0)[0], "Real -1 ");
}

// The assembly map of the two separate squares, part 0 first; numFiniteVoids leading void
// entries of part 0 at the domain dimension.
GeomAssembly::Ass2PartIx separateSquaresMap(int numFiniteVoids)
{
    GeomAssembly::Ass2PartIx map(3);
    // Each entry is {part, index in the part}; vertex 5, for example, gives {1, 1}.
    for (int d = 0; d < 2; ++d)
        for (int k = 0; k < 8; ++k)
            map[d].push_back({k / 4, k % 4});
    // Two voids give {0, -2}, {0, -1}, in front of the entry {1, 0} for the outer void and the two
    // domains, which count from 1.
    for (int v = numFiniteVoids; v > 0; --v)
        map[2].push_back({0, -v});
    map[2].insert(map[2].end(), {{1, 0}, {0, 1}, {1, 1}});
    return map;
}

TEST(VirtualTopoExtractPart, PartRenumberedIntoItsOwnNumbering)
{
    const auto squares = twoSeparateSquares();
    VirtualTopo topo = topoOf(*squares);
    topo.geomToMeshGeom.assign(3, {});
    // A leftover mesh mapping in the source, which the part must not inherit.
    topo.geomToMeshGeom[1][5] = {5, 8};
    const Texts edgesBefore = fullTexts(topo, 1);
    // Leading void entries must be skipped, so both counts have to give the same part and labels.
    for (int voids : {0, 2}) {
        Labels labels{{9}};
        const auto part = topo.extractPart(1, voids, separateSquaresMap(voids), labels);
        // These labels run the other way from those of extractEntities: there is one slot per
        // source entity, holding its number in the part or -1 outside it. Edge 4 becomes 0, and
        // domains count from 1.
        EXPECT_EQ(labels, (Labels{{-1, -1, -1, -1, 0, 1, 2, 3}, {-1, -1, -1, -1, 0, 1, 2, 3}, {-1, 1}}));
        EXPECT_EQ(part->numReal, (Ints{4, 4, 1}));
        EXPECT_EQ(fullTexts(*part, 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));
        EXPECT_EQ(fullTexts(*part, 2), (Texts{"Real 0 "}));
        EXPECT_EQ(part->numPhysics, (Ints{4, 4, 1}));
        for (const auto& map : part->geomToMeshGeom)
            EXPECT_TRUE(map.empty());
        EXPECT_TRUE(part->fullMeshMap.empty());
    }
    EXPECT_EQ(fullTexts(topo, 1), edgesBefore);
    EXPECT_EQ(topo.geomToMeshGeom[1].size(), 1u);

    // The free segment as a part of its own has no domain.
    const auto withSegment = rectangleWithSegment();
    GeomAssembly::Ass2PartIx segmentMap{
        {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}}, {{1, 0}, {0, 1}}};
    Labels labels;
    const auto segment = topoOf(*withSegment).extractPart(1, 0, segmentMap, labels);
    EXPECT_EQ(segment->numReal, (Ints{2, 1, 0}));
    // The rectangle's domain is the only one and belongs to part 0, hence the single -1.
    EXPECT_EQ(labels[2], (Ints{-1}));
    EXPECT_TRUE(segment->fullEnts[2].empty());

    // A composite edge across both parts.
    VirtualTopo across = topoOf(*squares);
    // Real edge 0 belongs to part 0 and real edge 4 to part 1, so the composite fits into neither.
    setEntityLists(across, 1, {"Comp 2 Real 0 1 Real 4 1 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 5 ", "Real 6 ",
                               "Real 7 "},
                   7);
    const Texts acrossBefore = fullTexts(across, 1);
    EXPECT_EQ(thrownKey([&] { across.extractPart(1, 0, separateSquaresMap(0), labels); }), "Internal_geometry_error");
    // The refusal must leave the source as it was, without half-renumbered entries.
    EXPECT_EQ(fullTexts(across, 1), acrossBefore);
    // A map with two dimensions instead of three is refused as well.
    EXPECT_EQ(thrownKey([&] { topo.extractPart(1, 0, {{}, {}}, labels); }), "Internal_geometry_error");
}

}  // namespace virtualtopoextract_test
