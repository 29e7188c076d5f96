/*
 * Checks the tests a face copy has to pass before its transformation is deduced, and the boundary
 * components kept for that step. checkSourceTopology examines entity counts, the prescribed edge
 * map and the connectivity of the source faces; it relies on the adjacency and boundary entities
 * that faceCopy collects first. checkFaceCompatibility and closedComponents compare the boundary
 * components of both sides and store them in srcEdgComps and dstEdgComps, with open chains
 * completed by their end vertex.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Components = std::vector<std::vector<std::vector<int>>>;
using EdgeMap = std::vector<std::vector<int>>;

// A face copy from the source faces of src onto the destination faces of dst, with the
// boundary entities collected.
std::unique_ptr<TestMapping3> faceCopy(const GeomMesh& src, const GeomMesh& dst, const std::vector<int>& srcFaces,
                                       const std::vector<int>& dstFaces, const EdgeMap& edgMap = {})
{
    // The mapping is built from references, so callers keep both parts in variables that outlive
    // it. The order of the next two calls matters: the boundary entities are collected from the
    // adjacency.
    auto m = std::make_unique<TestMapping3>(src, dst, true, srcFaces, dstFaces, edgMap);
    m->adjacencyOfGeometries();
    m->collectBoundaryEntities();
    return m;
}

// An edge map over the twelve block edges with the given entries.
EdgeMap blockEdgeMap(const std::vector<std::pair<int, std::vector<int>>>& entries)
{
    // Indexed by destination edge, 0 to 11. An entry holds pairs of source edge and direction, and
    // an empty one prescribes nothing.
    EdgeMap map(12);
    for (const auto& [d, entry] : entries)
        map[static_cast<std::size_t>(d)] = entry;
    return map;
}

TEST(CopyMapping3FaceCheck, EntityCountsFirst)
{
    const auto block = block3({0, 0, 0});
    // Both lists are wrong here, and the destination message wins, so the destination count is
    // checked before the source count.
    expectFailure3([&] { faceCopy(*block, *block, {}, {0, 1})->checkSourceTopology(); },
                   "Failed_to_deduce_transformation", "Only one destination domain can be specified.");
    expectFailure3([&] { faceCopy(*block, *block, {}, {0})->checkSourceTopology(); },
                   "Failed_to_deduce_transformation", "The source domain must be specified.");
}

TEST(CopyMapping3FaceCheck, EdgeMapOnTheBoundaries)
{
    // Source faces 0 (bottom) and 2 (front) share edge 0; the destination face 0 has edges 0 .. 3.
    const auto src = block3({0, 0, 0});
    const auto dst = block3({5, 0, 0});
    struct Case {
        const char* name;
        EdgeMap edgMap;
        std::string detail;
    };
    // Valid edges are 0 to 3 on the destination, and those of faces 0 and 2 on the source, which
    // exclude 10. Every pair within an entry is checked, not just the first. The last case shows
    // that a bad edge is reported in preference to the number of entries.
    for (const Case& c :
         {Case{"destination edge off the face", blockEdgeMap({{5, {0, 1}}}), "Incorrect specification of targetedg"},
          Case{"source edge off the faces", blockEdgeMap({{0, {10, 1}}}), "Incorrect specification of sourceedg"},
          Case{"second source edge off the faces", blockEdgeMap({{0, {0, 1, 10, 1}}}),
               "Incorrect specification of sourceedg"},
          Case{"two valid entries", blockEdgeMap({{0, {0, 1}}, {1, {9, -1}}}),
               "Several specified edge pairs is not supported"},
          Case{"valid entry, then an invalid one", blockEdgeMap({{0, {0, 1}}, {5, {1, 1}}}),
               "Incorrect specification of targetedg"}}) {
        SCOPED_TRACE(c.name);
        const auto m = faceCopy(*src, *dst, {0, 2}, {0}, c.edgMap);
        expectFailure3([&] { m->checkSourceTopology(); }, "Failed_to_deduce_transformation", c.detail);
    }
    // Two source edges in one entry still count as a single specified pair, so this map is
    // accepted.
    const auto m = faceCopy(*src, *dst, {0, 2}, {0}, blockEdgeMap({{0, {0, 1, 9, -1}}}));
    EXPECT_NO_THROW(m->checkSourceTopology());
    // Edges are listed face by face without removing duplicates: 0 to 3 from the bottom, then 0,
    // 4, 8 and 9 from the front. The shared edge 0 therefore appears twice, which distinguishes it
    // from the outer edges.
    EXPECT_EQ(m->srcBndEdges, (std::vector<int>{0, 1, 2, 3, 0, 4, 8, 9}));
}

TEST(CopyMapping3FaceCheck, SourceFacesFormOnePatch)
{
    const auto block = block3({0, 0, 0});
    const auto stacked = stackedBlocks();
    // Two unit squares touching at (1, 1, 0) only.
    const auto corner = planarFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}},
                                    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 4}, {4, 5}, {5, 6}, {6, 2}},
                                    {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{4, 1}, {5, 1}, {6, 1}, {7, 1}}});
    struct Case {
        const char* name;
        const GeomMesh& src;
        std::vector<int> faces;
        std::string detail;
    };
    // Faces are connected through shared edges; a common vertex is not enough. An edge may belong
    // to at most two of the listed faces, but edge 4 of the stack bounds the middle face and the
    // front faces below and above it.
    for (const Case& c : {Case{"three faces on edge 4", *stacked, {1, 2, 7}, "Incorrect topology of source domain"},
                          Case{"squares touching at a corner", *corner, {0, 1}, "The source domains must be connected."},
                          Case{"opposite block faces", *block, {0, 1}, "The source domains must be connected."}}) {
        SCOPED_TRACE(c.name);
        const auto m = faceCopy(c.src, *block, c.faces, {0});
        expectFailure3([&] { m->checkSourceTopology(); }, "Failed_to_deduce_transformation", c.detail);
    }
    // The order of the list does not matter, and front and bottom are joined by edge 0. In the
    // next call edge 4 is harmless because only two of its three faces are listed.
    EXPECT_NO_THROW(faceCopy(*block, *block, {2, 0}, {1})->checkSourceTopology());
    EXPECT_NO_THROW(faceCopy(*stacked, *block, {1, 2}, {1})->checkSourceTopology());
}

TEST(CopyMapping3FaceCheck, ComponentsStored)
{
    const auto block = block3({0, 0, 0});
    const auto circle = diskFace(0, 1, false);
    const auto m = faceCopy(*block, *circle, {0}, {0});
    // Source: the bottom loop with stray direction values, and the open chain 0 -> 4 -> 5 up
    // edge 8 and along edge 4. Destination: the closed circle edge.
    const Components src = {{{0, 1, 2, 3}, {1, -1, 2, 0}, {0, 1, 2, 3}}, {{8, 4}, {1, 1}, {0, 4}}};
    // One flag per source component: the loop is marked closed, the chain is left open.
    vnvec::TqBoolVector srcClosed(2);
    srcClosed.set(0);
    m->checkFaceCompatibility(src, {{{0}, {1}, {0}}}, srcClosed, TestMapping3::allSet(1));
    ASSERT_EQ(m->srcEdgComps.size(), 2u);
    EXPECT_EQ(m->srcEdgComps[0].edges, (std::vector<int>{0, 1, 2, 3}));
    // Only 1 and -1 survive as directions. The stray 2 is stored as 0, just like the 0 after it.
    EXPECT_EQ(m->srcEdgComps[0].edgeOrients, (std::vector<int>{1, -1, 0, 0}));
    EXPECT_EQ(m->srcEdgComps[0].vertices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(m->srcEdgComps[0].closed);
    // An open chain has one vertex more than it has edges. Edge 4 leads from vertex 4 to 5, so 5
    // is appended to the vertices, and the edge and direction lists are padded with -1 and 0 to
    // the same length.
    EXPECT_EQ(m->srcEdgComps[1].edges, (std::vector<int>{8, 4, -1}));
    EXPECT_EQ(m->srcEdgComps[1].edgeOrients, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(m->srcEdgComps[1].vertices, (std::vector<int>{0, 4, 5}));
    EXPECT_FALSE(m->srcEdgComps[1].closed);
    ASSERT_EQ(m->dstEdgComps.size(), 1u);
    EXPECT_EQ(m->dstEdgComps[0].edges, (std::vector<int>{0}));
    // The circle starts and ends at the same vertex, so its single vertex is not repeated.
    EXPECT_EQ(m->dstEdgComps[0].vertices, (std::vector<int>{0}));
    EXPECT_TRUE(m->dstEdgComps[0].closed);

    // A second call replaces both lists.
    m->closedComponents({loopComponent(4)}, {{{0}, {-1}, {0}}});
    ASSERT_EQ(m->srcEdgComps.size(), 1u);
    EXPECT_EQ(m->srcEdgComps[0].edgeOrients, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(m->dstEdgComps[0].edgeOrients, (std::vector<int>{-1}));
}

TEST(CopyMapping3FaceCheck, IncompatibleBoundariesChangeNothing)
{
    const auto block = block3({0, 0, 0});
    const auto m = faceCopy(*block, *block, {0}, {1});
    // Stores a valid pair of lists first, so that the failures below have something they could
    // overwrite.
    m->closedComponents({loopComponent(4)}, {loopComponent(4)});
    // Two closed source loops against one; no source component against one.
    const Components loops = {loopComponent(4), loopComponent(4)};
    expectFailure3([&] { m->closedComponents(loops, {loopComponent(4)}); }, "Failed_to_deduce_transformation",
                   "Source and destination are not compatible.");
    expectFailure3([&] { m->checkFaceCompatibility({}, {loopComponent(4)}, {}, {}); },
                   "Failed_to_deduce_transformation", "Source and destination are not compatible.");
    // The comparison must come before the storing. Otherwise the first failure would leave two
    // source components here and the second one none.
    EXPECT_EQ(m->srcEdgComps.size(), 1u);
    EXPECT_EQ(m->dstEdgComps.size(), 1u);
    EXPECT_EQ(m->srcEdgComps[0].edges, (std::vector<int>{0, 1, 2, 3}));
}

TEST(CopyMapping3FaceCheck, OpenComponentCompleted)
{
    const auto block = block3({0, 0, 0});
    const auto m = faceCopy(*block, *block, {0}, {1});
    // Edge 4 runs from vertex 4 to 5: entered at either end it leaves at the other.
    for (const auto& [entry, far] : {std::pair(4, 5), std::pair(5, 4)}) {
        // The direction follows from the entry vertex: 1 when edge 4 is entered at its start 4, -1
        // when it is entered at its end 5.
        TestMapping3::EdgComp comp{{4}, {entry == 4 ? 1 : -1}, {entry}, false};
        m->completeOpenComponent(m->srcAdj, comp);
        EXPECT_EQ(comp.edges, (std::vector<int>{4, -1}));
        EXPECT_EQ(comp.edgeOrients, (std::vector<int>{entry == 4 ? 1 : -1, 0}));
        EXPECT_EQ(comp.vertices, (std::vector<int>{entry, far}));
    }
    TestMapping3::EdgComp loop{{0, 1, 2, 3}, {1, 1, 1, 1}, {0, 1, 2, 3}, true};
    // A closed component already returns to its first vertex, so it is left unchanged and gets no
    // padding.
    m->completeOpenComponent(m->srcAdj, loop);
    EXPECT_EQ(loop.edges.size(), 4u);
    EXPECT_EQ(loop.vertices, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
