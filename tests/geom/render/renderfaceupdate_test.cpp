/*
 * Checks how triangles follow moved corners when a face's tessellation is updated, how edges to
 * swap are gathered from them, and how the state is dumped as text. The triangle tests build
 * points with planarPoints, construct a RenderTriUpdate on vertex indices and move corners with
 * setVtx, which compares the new normal with the stored reference normal. Flags set there choose
 * the corners whose edges addSwapEdges collects. The dump tests write into a temporary directory
 * and compare the whole file text.
 */
#include "retriangulationtesting.h"

#include "rendertesting.h"
#include "tempdir.h"
#include "tqgeom/virtualtopo.h"
#include "vnvec/tqboolvector.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

// Corners 0 (0, 0, 0), 1 (1, 0, 0), 2 (0, 1, 0), then 3 (0, -1, 0), 4 (2, 0, 0), 5 (1, 1, 0).
RetriPoints cornerPoints()
{
    return planarPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {2, 0, 0}, {1, 1, 0}});
}

TEST(RenderTriUpdate, NormalOfAUnitRightTriangleAndOfDegenerateOnes)
{
    // Corners 0, 1 and 4 lie on the x axis, which gives a collinear triple besides those with
    // repeated corners. Points 3 and 5 lie on opposite sides of that axis.
    const RetriPoints points = cornerPoints();
    const RenderTriUpdate right(0, 1, 2, points);
    EXPECT_EQ(right.normal, vnvec::DVec3(0, 0, 1));
    EXPECT_EQ(right.refNormal, vnvec::DVec3(0, 0, 1));
    EXPECT_EQ(right.flipped, (std::array<bool, 3>{false, false, false}));

    // Three ways to have no area: collinear corners, two equal corners, and one point three times.
    // Each must give the zero vector as normal, and updateNormal then reports true.
    const std::vector<std::array<int, 3>> degenerate = {{0, 1, 4}, {0, 0, 2}, {2, 2, 2}};
    for (const auto& c : degenerate) {
        RenderTriUpdate t(c[0], c[1], c[2], points);
        EXPECT_EQ(t.normal, vnvec::DVec3()) << c[0] << c[1] << c[2];
        EXPECT_TRUE(t.updateNormal(points));
        // Any change of a corner of a degenerate triangle flags that corner.
        t.setVtx(2, 5, points);
        // The flag does not depend on the new shape: (0, 1, 5) has an area, while (0, 0, 5) and
        // (2, 2, 5) are still degenerate.
        EXPECT_TRUE(t.flipped[2]) << c[0] << c[1] << c[2];
    }

    const vnvec::DVec3 reference(0, 0, -1);
    // A reference passed in is stored as it is, even when it opposes the normal computed from the
    // corners; no corner is flagged by construction.
    const RenderTriUpdate given(0, 1, 2, reference, points);
    EXPECT_EQ(given.normal, vnvec::DVec3(0, 0, 1));
    EXPECT_EQ(given.refNormal, reference);
}

TEST(RenderTriUpdate, ACornerMoveFlagsTheCornerOnlyWhenTheTriangleTurnsOver)
{
    const RetriPoints points = cornerPoints();
    RenderTriUpdate t(0, 1, 2, points);
    EXPECT_FALSE(t.updateNormal(points));

    // Keeping the side: (0, 1, 5) still faces +z.
    t.setVtx(2, 5, points);
    // (1, 0, 0) x (1, 1, 0) is (0, 0, 1), so the normal agrees with the reference and no flag is
    // set.
    EXPECT_EQ(t.vtx, (std::array<int, 3>{0, 1, 5}));
    EXPECT_EQ(t.flipped, (std::array<bool, 3>{false, false, false}));

    // Turning over: (0, 1, 3) faces -z.
    t.setVtx(2, 3, points);
    // (1, 0, 0) x (0, -1, 0) is (0, 0, -1). The reference keeps the old side, and just the corner
    // that was moved is flagged.
    EXPECT_EQ(t.normal, vnvec::DVec3(0, 0, -1));
    EXPECT_EQ(t.refNormal, vnvec::DVec3(0, 0, 1));
    EXPECT_EQ(t.flipped, (std::array<bool, 3>{false, false, true}));

    // Without points only the corner changes.
    const RenderTriUpdate before = t;
    t.setVtx(0, 4);
    EXPECT_EQ(t.vtx, (std::array<int, 3>{4, 1, 3}));
    EXPECT_EQ(t.normal, before.normal);
    EXPECT_EQ(t.refNormal, before.refNormal);
    EXPECT_EQ(t.flipped, before.flipped);
}

TEST(RenderTriUpdate, AddSwapEdgesTakesTheTwoEdgesAtEachChosenCorner)
{
    const RetriPoints points = planarPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                              {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    // The vertex numbers are deliberately not ascending, so the expected pairs show that an edge
    // is stored with its smaller number first. Nine points are needed because the corners index
    // into them.
    RenderTriUpdate t(7, 2, 5, points);
    RenderTriUpdate::Constrained constrained(4, true);
    std::set<std::pair<int, int>> out;
    // With no corner flagged nothing is chosen, and the result false means that the set did not
    // grow.
    EXPECT_FALSE(t.addSwapEdges(constrained, out));
    EXPECT_TRUE(out.empty());

    using Edges = std::set<std::pair<int, int>>;
    struct Case {
        std::array<bool, 3> flags;
        Edges expected;
    };
    // The flags go by corner position, not by vertex number. Position 0 is vertex 7, whose edges
    // run to 2 and 5, hence {2, 7} and {5, 7}. With three flags each edge is found from both ends,
    // but the set holds it once.
    const std::vector<Case> cases = {
        {{true, false, false}, {{2, 7}, {5, 7}}},
        {{false, true, false}, {{2, 7}, {2, 5}}},
        {{false, false, true}, {{5, 7}, {2, 5}}},
        {{true, true, true}, {{2, 7}, {5, 7}, {2, 5}}},
    };
    for (const Case& c : cases) {
        t.flipped = c.flags;
        out.clear();
        EXPECT_TRUE(t.addSwapEdges(constrained, out));
        EXPECT_EQ(out, c.expected) << c.flags[0] << c.flags[1] << c.flags[2];
        // Nothing new the second time.
        EXPECT_FALSE(t.addSwapEdges(constrained, out));
    }

    // A segment to keep is left out; one marked false is not.
    constrained.insert(5, 7, true);
    // The value stored with the pair decides, not its presence: of the two edges at vertex 7, {5,
    // 7} is held back and {2, 7} still comes out.
    constrained.insert(2, 7, false);
    t.flipped = {true, false, false};
    out.clear();
    EXPECT_TRUE(t.addSwapEdges(constrained, out));
    EXPECT_EQ(out, (Edges{{2, 7}}));

    // By merge vertex: sourceOf[5] = 50 is one, so corner 2 is chosen whatever the flags.
    t.flipped = {false, false, false};
    // Vertex i has source 10 * i. Of the merge vertices 50 and 80, 50 belongs to vertex 5 at
    // position 2, and 80 to vertex 8, which is no corner. Vertex 5 has edges to 7 and 2, and the
    // segment {5, 7} is still kept, leaving {2, 5}.
    std::vector<int> sourceOf = {0, 10, 20, 30, 40, 50, 60, 70, 80};
    out.clear();
    EXPECT_TRUE(t.addSwapEdges(std::set<int>{50, 80}, sourceOf, constrained, out));
    EXPECT_EQ(out, (Edges{{2, 5}}));
    // Sources 10 and 80 belong to vertices 1 and 8, neither of them in the triangle, so no corner
    // is chosen.
    EXPECT_FALSE(t.addSwapEdges(std::set<int>{10, 80}, sourceOf, constrained, out));
}

TEST(RenderFaceUpdate, HoldsItsArgumentsByReference)
{
    const vngeom::VirtualTopo topo;
    const std::vector<std::pair<int, vngeom::Direction>> faces = {{2, vngeom::DirAgainst}};
    const BlockRender block;
    const SortedIntPairHash<int> curveSegments(4, true);
    const std::set<int> mergeVertices = {9};
    const std::map<int, int> collapsedEdges, vertexMerge, mergeOrigin;
    const std::set<int> faceEdges;
    const std::vector<vnvec::SmallSet<std::pair<int, int>, 4>> edgeFaces;
    const std::vector<std::vector<int>> curveVertexIds, sheetVertexIds;
    const vnvec::TqBoolVector usedFaces(6);
    // Addresses are compared below, not values, so the arguments must outlive the update object.
    // Most containers are empty because their content plays no part here.
    const RenderFaceUpdate update(topo, faces, *block.carrier, curveSegments, mergeVertices, collapsedEdges,
                                  faceEdges, edgeFaces, curveVertexIds, sheetVertexIds, usedFaces, vertexMerge,
                                  mergeOrigin);
    EXPECT_EQ(&update.topo, &topo);
    EXPECT_EQ(&update.faces, &faces);
    EXPECT_EQ(&update.src, block.carrier.get());
    EXPECT_EQ(&update.curveSegments, &curveSegments);
    EXPECT_EQ(&update.mergeVertices, &mergeVertices);
    EXPECT_EQ(&update.collapsedEdges, &collapsedEdges);
    EXPECT_EQ(&update.faceEdges, &faceEdges);
    EXPECT_EQ(&update.edgeFaces, &edgeFaces);
    EXPECT_EQ(&update.curveVertexIds, &curveVertexIds);
    EXPECT_EQ(&update.sheetVertexIds, &sheetVertexIds);
    EXPECT_EQ(&update.usedFaces, &usedFaces);
    EXPECT_EQ(&update.vertexMerge, &vertexMerge);
    EXPECT_EQ(&update.mergeOrigin, &mergeOrigin);
}

class DebugDumpTest : public TempDirTest {
protected:
    std::string read(const std::string& name) const
    {
        // Binary mode hands over the bytes as written, so the comparison also covers the line
        // ends.
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

const char* const dumpHeader =
    "# Major & minor version\n0 1 \n1 # number of tags\n# Tags\n5 mesh1 \n1 # number of types\n# Types\n3 obj \n\n"
    "# --------- Object 0 ----------\n\n0 0 1 \n4 Mesh # class\n4 # version\n3 # sdim\n";
const char* const typeHeader =
    "\n1 # number of element types\n\n# Type #0\n\n3 tri # type name\n\n\n3 # number of vertices per element\n";

TEST_F(DebugDumpTest, WritesTheMeshLayoutAndReplacesTheFile)
{
    const std::string path = file("dump.txt").string();
    // The file exists beforehand, so appending to it would break the exact comparison below.
    write("dump.txt", "older and longer content that must vanish entirely\n");
    // The coordinates show the number format of seven significant digits: 0.1234567891 becomes
    // 0.1234568, 1234567.5 becomes 1234568, and 1e-9 is written as 1e-09.
    const RetriPoints twoPoints = planarPoints({{0.1234567891, -2, 1e-9}, {1234567.5, 0.5, 3}});
    RenderFaceUpdate::saveToTextFile(twoPoints, {}, path, "two points");
    EXPECT_EQ(read("dump.txt"), std::string("# Debug dump. two points\n") + dumpHeader +
                                    "2 # number of mesh vertices\n0 # lowest mesh vertex index\n\n"
                                    "# Mesh vertex coordinates\n0.1234568 -2 1e-09\n1234568 0.5 3\n" +
                                    typeHeader + "0 # number of elements\n# Elements\n"
                                    "\n0 # number of geometric entity indices\n");

    const RetriPoints square = planarPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // The square is cut along its diagonal 0 .. 2, and the element lines must repeat the corner
    // order of the two triangles.
    std::vector<RenderTriUpdate> tris = {RenderTriUpdate(0, 1, 2, square), RenderTriUpdate(0, 2, 3, square)};
    RenderFaceUpdate::saveToTextFile(square, tris, path, "");
    EXPECT_EQ(read("dump.txt"), std::string("# Debug dump. \n") + dumpHeader +
                                    "4 # number of mesh vertices\n0 # lowest mesh vertex index\n\n"
                                    "# Mesh vertex coordinates\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n" +
                                    typeHeader + "2 # number of elements\n# Elements\n0 1 2\n0 2 3\n"
                                    "\n0 # number of geometric entity indices\n");
}

TEST_F(DebugDumpTest, AnUnwritablePathIsQuiet)
{
    const RetriPoints points = planarPoints({{0, 0, 0}});
    // The directory of the path does not exist. The dump must neither throw nor create it.
    EXPECT_NO_THROW(RenderFaceUpdate::saveToTextFile(points, {}, file("missing/dump.txt").string(), "x"));
    EXPECT_FALSE(std::filesystem::exists(file("missing")));
}

}  // namespace
