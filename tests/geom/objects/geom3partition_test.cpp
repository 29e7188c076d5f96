/*
 * Exercises the helpers that turn selected vertices, edges or tool faces of a 3D geometry into
 * cutting objects such as segments, disks, circles, squares, cylinders and spheres. A typical test
 * builds a small solid from tables, calls one helper and reads the result through sorted vertex
 * coordinates, entity counts or association maps. The calls recorded by tqstub tell which kernel
 * operation was used; where one step alone matters, the record is cleared before it. Further tests
 * check that bad selections are refused with a given message key, and one runs the cutting objects
 * through the face partition itself.
 */
#include "tqgeom/geom3.h"

#include "../base/standinkernel.h"
#include "geom3parttesting.h"
#include "geom3realtesting.h"
#include "geom3virtualtesting.h"
#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/faceshapedata.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;
using PartitionObjects = std::vector<std::vector<std::shared_ptr<Geom>>>;

// Vertices 4 to 7 are the corners of the top, which is face 1. Faces run from 0 to 5, edges to 11
// and vertices to 7, so 6, 12 and 8 are the first invalid numbers.
std::shared_ptr<Geom3> partitionBlock() { return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})); }

// Columns are points, also in a work plane: column 0 is the origin, columns 1 and 2 lie one unit
// along its axes. An axis direction therefore needs column 0 subtracted.
DVec3 partitionColumn(const Array<double, 2>& a, int col) { return DVec3(a(0, col), a(1, col), a(2, col)); }

// The vertex coordinates of an object, sorted.
std::vector<std::vector<double>> partitionVertices(const Geom& g)
{
    Array<double, 2> x;
    g.getVtxCoord(x);
    std::vector<std::vector<double>> out;
    for (std::size_t k = 0; k < x.dim(1); ++k)
        out.push_back({x(0, k), x(1, k), x(2, k)});
    // Sorted by x, then y, then z, two objects compare equal whatever numbers their vertices
    // carry.
    std::sort(out.begin(), out.end());
    return out;
}

void expectPartitionNear(const DVec3& a, const DVec3& b, const std::string& what)
{
    EXPECT_LT((a - b).norm(), 1e-12) << what;
}

Pairs partitionSorted(Pairs p)
{
    std::sort(p.begin(), p.end());
    return p;
}

std::vector<std::string> partitionCalls(const std::string& op)
{
    std::vector<std::string> out;
    // The opening parenthesis is part of the match, so an operation whose name merely begins with
    // op is not counted. Searching from position 0 tests the start of the line only.
    for (const std::string& line : tqstub::calls())
        if (line.rfind(op + "(", 0) == 0)
            out.push_back(line);
    return out;
}

class PartitionVtxTest : public StandInKernelTest {};

TEST_F(PartitionVtxTest, WorkPlaneTakesTheLeastAlignedAxis)
{
    struct Case {
        DVec3 normal, x, y;
    };
    // For normal (0, 0, 1) the x and y axes are equally far from it and the first, x, is taken;
    // for (1, 0, 0) it is y. The second plane axis is normal cross first axis: (1, 0, 0) x (0, 1,
    // 0) = (0, 0, 1).
    const Case cases[] = {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const DVec3 base(1, 2, 3);
    for (const Case& c : cases) {
        Array<double, 2> plane;
        Geom3::createWorkPlaneFromBaseNormal(base, c.normal, plane);
        ASSERT_EQ(plane.dim(0), 3u);
        ASSERT_EQ(plane.dim(1), 3u);
        expectPartitionNear(partitionColumn(plane, 0), base, "origin");
        expectPartitionNear(partitionColumn(plane, 1) - base, c.x, "x axis");
        expectPartitionNear(partitionColumn(plane, 2) - base, c.y, "y axis");
    }
    // A general normal: an orthonormal frame around it.
    const DVec3 n = DVec3(1, 2, 2) / 3;
    Array<double, 2> plane;
    Geom3::createWorkPlaneFromBaseNormal(base, n, plane);
    const DVec3 u = partitionColumn(plane, 1) - base, w = partitionColumn(plane, 2) - base;
    EXPECT_NEAR(u.norm(), 1, 1e-12);
    EXPECT_NEAR(dot(u, n), 0, 1e-12);
    expectPartitionNear(cross(n, u), w, "y = n x x");

    // The normal has to come in at unit length: (1, 2, 2) / 3 passes since 1 + 4 + 4 = 9, while
    // (1, 1, 1), of length sqrt(3), raises the assertion.
    EXPECT_EQ(thrownBy([&] { Geom3::createWorkPlaneFromBaseNormal(base, DVec3(1, 1, 1), plane); }).getMessage(0),
              "TOLVEX_assertion_failure");
}

TEST_F(PartitionVtxTest, RectangleIsTheSquareAroundTheProjectedBoxCentre)
{
    Array<double, 2> plane, box(3, 2);
    Geom3::createWorkPlaneFromBaseNormal(DVec3(0, 0, 0), DVec3(0, 0, 1), plane);
    // The box is used as constructed, with no values written to it. The expected side is 4, which
    // the rule of four times the largest extent would give for extent 1.
    const auto unit = Geom3::createPartitioningRectangle(box, plane);
    EXPECT_EQ(partitionCalls("ITolvexGeomUtil::createRectangle"),
              std::vector<std::string>{"ITolvexGeomUtil::createRectangle(2, \"bezier\", -2, 2, -2, 2)"});
    EXPECT_EQ(partitionVertices(*unit),
              (std::vector<std::vector<double>>{{-2, -2, 0}, {-2, 2, 0}, {2, -2, 0}, {2, 2, 0}}));

    // Box [1, 2] x [0, 3] x [5, 6], centre (1.5, 1.5, 5.5), largest extent 3: side 12 in z = 1.
    tqstub::clear();
    Geom3::createWorkPlaneFromBaseNormal(DVec3(0, 0, 1), DVec3(0, 0, 1), plane);
    // The second column holds sizes, not upper bounds: 5 and 1 mean [5, 6]. With side 4 * 3 = 12
    // around 1.5, the square runs from 1.5 - 6 = -4.5 to 1.5 + 6 = 7.5. The height 5.5 drops out
    // in the projection onto the plane.
    const double values[3][2] = {{1, 1}, {0, 3}, {5, 1}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
            box(i, k) = values[i][k];
    const auto square = Geom3::createPartitioningRectangle(box, plane);
    EXPECT_EQ(partitionCalls("ITolvexGeomUtil::createRectangle"),
              std::vector<std::string>{"ITolvexGeomUtil::createRectangle(2, \"bezier\", -4.5, 7.5, -4.5, 7.5)"});
    EXPECT_EQ(partitionVertices(*square),
              (std::vector<std::vector<double>>{{-4.5, -4.5, 1}, {-4.5, 7.5, 1}, {7.5, -4.5, 1}, {7.5, 7.5, 1}}));
}

TEST_F(PartitionVtxTest, NearestVertexPairsOfABlockFace)
{
    // The expected pairs are a flat list, two numbers to a pair, smaller first, in ascending order
    // and without repeats. For {6, 4, 5}, vertex 4 picks 5, vertex 5 ties between 4 and 6 and
    // picks 4, and 6 picks 5, which leaves 4-5 and 5-6.
    struct Case {
        std::vector<int> vertices;
        std::vector<int> pairs;
    };
    // Top face: 4 (0, 0, 1), 5 (1, 0, 1), 6 (1, 1, 1), 7 (0, 1, 1). With all four, every vertex
    // has two partners at distance 1 and takes the smaller.
    const Case cases[] = {
        {{4, 6}, {4, 6}},
        {{6, 4, 5}, {4, 5, 5, 6}},
        {{4, 5, 6, 7}, {4, 5, 4, 7, 5, 6}},
    };
    const auto block = partitionBlock();
    for (const Case& c : cases) {
        PartitionObjects objects;
        std::vector<std::vector<int>> pairs;
        block->createPartitioningObjectsFromVtx({1}, c.vertices, objects, pairs);
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(pairs[0], c.pairs);
        ASSERT_EQ(objects.size(), 1u);
        ASSERT_EQ(objects[0].size(), c.pairs.size() / 2);
        Array<double, 2> x;
        block->getVtxCoord(x);
        for (std::size_t k = 0; k < objects[0].size(); ++k) {
            const Geom& segment = *objects[0][k];
            EXPECT_EQ(segment.getSDim(), 3);
            EXPECT_EQ(segment.getNumEdg(), 1) << "a segment";
            const auto ends = partitionVertices(segment);
            std::vector<std::vector<double>> expected;
            for (int v : {c.pairs[2 * k], c.pairs[2 * k + 1]})
                expected.push_back({x(0, v), x(1, v), x(2, v)});
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(ends, expected);
        }
        EXPECT_EQ(partitionCalls("ITolvexGeomUtil::createEllipse").size(), 0u);
    }
}

TEST_F(PartitionVtxTest, CurvedFaceGetsTheDiskThroughBothVertices)
{
    const auto cylinder = Tolvex3Part::fromTables(geom3realtesting::quarterCylinderTables());
    PartitionObjects objects;
    std::vector<std::vector<int>> pairs;
    cylinder->createPartitioningObjectsFromVtx({0}, {2, 0}, objects, pairs);
    EXPECT_EQ(pairs, (std::vector<std::vector<int>>{{0, 2}}));
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0].size(), 1u);
    // The picked vertices (0, 1, 1) and (1, 0, 0) differ by 1 in each coordinate, so they are
    // sqrt(3) apart and the disk through both has half of that as radius.
    const double r = std::sqrt(3.0) / 2;
    const auto ellipse = partitionCalls("ITolvexGeomUtil::createEllipse");
    ASSERT_EQ(ellipse.size(), 1u);
    // Just the leading arguments are compared as text: a filled disk (2) centred at the plane's
    // origin. The size is checked through the vertices, with a tolerance.
    EXPECT_EQ(ellipse[0].rfind("ITolvexGeomUtil::createEllipse(2, \"analyticmfd\", 0, 0, ", 0), 0u) << ellipse[0];
    const Geom& disk = *objects[0][0];
    EXPECT_EQ(disk.getNumEdg(), 2);
    Array<double, 2> x;
    disk.getVtxCoord(x);
    ASSERT_EQ(x.dim(1), 2u);
    // The disk's vertices are the picked ones, its centre their midpoint.
    expectPartitionNear(partitionColumn(x, 0), DVec3(0, 1, 1), "end");
    expectPartitionNear(partitionColumn(x, 1), DVec3(1, 0, 0), "start");
    EXPECT_NEAR((partitionColumn(x, 0) - DVec3(0.5, 0.5, 0.5)).norm(), r, 1e-12);
}

TEST_F(PartitionVtxTest, VertexOffThePlaneGetsADisk)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // Vertex 6 lifted off the top plane, its edges following.
    t.vertices[6].coord[2] += 1e-5;
    // An edge has its own line, so moving the vertex alone would leave edges ending at the old
    // place. Those that touch vertex 6 are rebuilt from the current coordinates, with their length
    // as the parameter range.
    for (auto& e : t.edges)
        if (e.start == 6 || e.end == 6) {
            const DVec3 a = t.vertices[e.start].coord, b = t.vertices[e.end].coord;
            e = tqtolvexgeom::edge3(e.start, e.end, std::make_shared<TolvexLine3>(a, b), 0, (b - a).norm());
        }
    const auto block = Tolvex3Part::fromTables(std::move(t));
    PartitionObjects objects;
    std::vector<std::vector<int>> pairs;
    // The plane of face 1 was not touched, so vertex 6 now lies 1e-5 above it. The nearest pairs
    // stay those of the flat block, but 5-6 has an end off the plane and gets a disk with two
    // edges, while 4-5 and 4-7 remain segments.
    block->createPartitioningObjectsFromVtx({1}, {4, 5, 6, 7}, objects, pairs);
    EXPECT_EQ(pairs[0], (std::vector<int>{4, 5, 4, 7, 5, 6}));
    ASSERT_EQ(objects[0].size(), 3u);
    const int edges[] = {1, 1, 2};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(objects[0][k]->getNumEdg(), edges[k]) << "pair " << k;
    EXPECT_EQ(partitionCalls("ITolvexGeomUtil::createEllipse").size(), 1u);
}

// Per object its edge count and its sorted vertex coordinates, sorted.
std::vector<std::pair<int, std::vector<std::vector<double>>>> partitionShapes(
    const std::vector<std::shared_ptr<Geom>>& objects)
{
    std::vector<std::pair<int, std::vector<std::vector<double>>>> out;
    for (const auto& g : objects)
        out.emplace_back(g->getNumEdg(), partitionVertices(*g));
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PartitionVtxTest, PlainFacesOfVirtualGeometryGetTheRealFacesSegments)
{
    // Counts plain faces whose virtual and real numbers differ. Without at least one, the
    // comparison below would also pass if the virtual number were used on the real geometry.
    int renumbered = 0;
    for (const auto& v : geom3virtualtesting::renumberedBlocks({0, 0, 0}, {1, 1, 1})) {
        const Geom3& real = geom3_cast(v->geomRealConstRef().geomReal());
        const auto& virtualVertices = v->getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
        const auto& realVertices = real.getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions);
        Array<double, 2> coords, realCoords;
        v->getVtxCoord(coords);
        real.getVtxCoord(realCoords);
        for (int f = 0; f < v->getNumFac(); ++f) {
            if (v->isVirtual(2, f))
                continue;
            const int r = v->getRealFacIx(f);
            renumbered += r != f;
            // All vertex pairs of the face: its sides and its diagonals.
            const auto allPairs = [](const vngeom::DomAdj::AdjList& vertices) {
                // The strict comparison drops a vertex paired with itself and keeps one of a-b and
                // b-a, so four corners give 4 sides + 2 diagonals = 6 pairs.
                std::set<std::pair<int, int>> pairs;
                for (const auto& a : vertices)
                    for (const auto& b : vertices)
                        if (a.first < b.first)
                            pairs.insert({a.first, b.first});
                return pairs;
            };
            const auto fromVirtual = v->createPartitioningObjectsFromVtxPairs(f, coords, allPairs(virtualVertices[f]));
            const auto fromReal = real.createPartitioningObjectsFromVtxPairs(r, realCoords, allPairs(realVertices[r]));
            ASSERT_EQ(fromVirtual.size(), 6u) << f;
            // Virtual and real vertices may be numbered differently, which can change the order of
            // the pairs; partitionShapes sorts, so the order does not count.
            EXPECT_EQ(partitionShapes(fromVirtual), partitionShapes(fromReal)) << "virtual face " << f;
            for (const auto& object : fromVirtual)
                EXPECT_EQ(object->getNumEdg(), 1) << "virtual face " << f << ": a segment";
        }
    }
    EXPECT_GT(renumbered, 0);
    EXPECT_TRUE(partitionCalls("ITolvexGeomUtil::createEllipse").empty());
}

// A flat composite face has no single parameter space: every pair of its vertices gives the
// straight segment between them, the face not evaluated.
TEST_F(PartitionVtxTest, FlatCompositeFacesGetSegments)
{
    const auto v = geom3virtualtesting::compositeBlock();
    constexpr int front = 2;
    ASSERT_TRUE(v->isVirtual(2, front));
    ASSERT_TRUE(v->isEntityLinear(2, front));
    Array<double, 2> coords;
    v->getVtxCoord(coords);
    std::set<std::pair<int, int>> pairs;
    for (const auto& a : v->getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[front])
        for (const auto& b : v->getDomAdj()->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[front])
            if (a.first < b.first)
                pairs.insert({a.first, b.first});
    ASSERT_EQ(pairs.size(), 6u);
    // Clears anything recorded so far, so that the ellipse check at the end sees this call alone.
    tqstub::clear();
    const auto objects = v->createPartitioningObjectsFromVtxPairs(front, coords, pairs);
    ASSERT_EQ(objects.size(), pairs.size());
    // The objects come in the order of the set, by first and then second vertex, and k follows it.
    // It advances at its last use in the loop body, so both checks look at the same object.
    std::size_t k = 0;
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(objects[k]->getNumEdg(), 1) << a << "-" << b;
        std::vector<std::vector<double>> ends;
        for (const int p : {a, b}) {
            const auto at = static_cast<std::size_t>(p);
            ends.push_back({coords(0, at), coords(1, at), coords(2, at)});
        }
        std::sort(ends.begin(), ends.end());
        EXPECT_EQ(partitionVertices(*objects[k++]), ends) << a << "-" << b;
    }
    EXPECT_TRUE(partitionCalls("ITolvexGeomUtil::createEllipse").empty());
}

TEST_F(PartitionVtxTest, SelectionRefusals)
{
    struct Case {
        std::vector<int> faces, vertices;
        std::string key, param;
    };
    // Of 4, 6 and 0, face 0 has just vertex 0, one short of two, and vertex 0 is not on face 1.
    // The repeated vertex in 4, 6, 4 is refused with the same key as one off the selected faces.
    // The last four cases miss the index ranges at either end.
    const Case cases[] = {
        {{1}, {4}, "Each_selected_face_must_be_adjacent_to_at_least_two_selected_vertices", ""},
        {{1, 0}, {4, 6, 0}, "Each_selected_face_must_be_adjacent_to_at_least_two_selected_vertices", ""},
        {{1}, {4, 6, 0}, "Each_selected_vertex_must_be_adjacent_to_a_selected_face", ""},
        {{1}, {4, 6, 4}, "Each_selected_vertex_must_be_adjacent_to_a_selected_face", ""},
        {{6}, {4, 6}, "Face_index_not_valid", "Face"},
        {{-1}, {4, 6}, "Face_index_not_valid", "Face"},
        {{1}, {4, 8}, "Vertex_index_not_valid", "Vertex"},
        {{1}, {-1, 4}, "Vertex_index_not_valid", "Vertex"},
    };
    const auto block = partitionBlock();
    for (const Case& c : cases) {
        tqstub::clear();
        PartitionObjects objects;
        std::vector<std::vector<int>> pairs;
        const vnbase::Exception e =
            thrownBy([&] { block->createPartitioningObjectsFromVtx(c.faces, c.vertices, objects, pairs); });
        EXPECT_EQ(e.getMessage(0), c.key);
        EXPECT_EQ(e.getFile(0), "geom3");
        // Index errors carry a parameter naming the kind of entity, and they are found before the
        // kernel is called. For the adjacency errors nothing is claimed about earlier calls.
        if (!c.param.empty()) {
            ASSERT_EQ(e.nParams(0), 1) << c.key;
            EXPECT_EQ(e.getParamFirst(0, 0), c.param);
            EXPECT_TRUE(tqstub::calls().empty()) << "refused before anything is built";
        }
    }
    const vnbase::Exception e =
        thrownBy([&] { block->createPartitioningObjectsFromVtxPairs(1, Array<double, 2>(3, 8), {{4, 9}}); });
    EXPECT_EQ(e.getMessage(0), "Vertex_index_not_valid");
}

// The checksum of the result, or the first message key of the failure.
template <typename F>
std::string partitionOutcome(F&& f)
{
    // Two runs can then be compared whether they succeed or fail; failing in both with the same
    // key counts as agreement.
    try {
        return std::to_string(f()->calculateCheckSum());
    } catch (const vnbase::Exception& e) {
        return e.getMessage(0);
    }
}

TEST_F(PartitionVtxTest, PartitionFacesIsThePartitionOfFaces)
{
    std::shared_ptr<Geom> block = partitionBlock();
    PartitionObjects objects;
    std::vector<std::vector<int>> pairs;
    geom3_cast(block)->createPartitioningObjectsFromVtx({1}, {4, 6}, objects, pairs);
    tqstub::clear();
    vnbase::Prop opts, out;
    opts.setInt("toolsassoc", 0);
    vnutil::RunInfo run;
    const std::string faces =
        partitionOutcome([&] { return Geom3::partitionFaces(block, {1}, objects, opts, out, run); });
    // This is a copy, so emptying the record on the next line does not lose it. Later just the
    // number of calls is compared, not their text.
    const auto facesCalls = tqstub::calls();
    tqstub::clear();
    std::vector<int> failed;
    const std::string entities = partitionOutcome(
        [&] { return Geom::partitionEntities(block, 2, {1}, objects, false, failed, opts, out, run); });
    EXPECT_EQ(faces, entities);
    EXPECT_EQ(facesCalls.size(), tqstub::calls().size());
}

using EdgeObjects = std::vector<std::vector<std::shared_ptr<Geom3>>>;

// A planar half disk in z = 0: vertex 0 (1, 0, 0), vertex 1 (-1, 0, 0); edge 0 the upper arc
// (a circle of radius 1 about the origin, or with ellipse an ellipse of semi-axes 1 and 0.5),
// edge 1 the diameter back.
std::shared_ptr<Geom3> partitionHalfDisk(bool ellipse)
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{1, 0, 0}}, {{-1, 0, 0}}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    std::shared_ptr<TolvexCurve3> arc;
    if (ellipse)
        arc = std::make_shared<TolvexEllipse3>(o, x, y, 1.0, 0.5, 0.0, std::numbers::pi);
    else
        arc = std::make_shared<TolvexArc3>(o, x, y, 1.0, 0.0, std::numbers::pi);
    // The arc runs from vertex 0 at parameter 0 to vertex 1 at pi and the line of length 2 leads
    // back, which closes the loop counterclockwise seen from +z.
    t.edges = {tqtolvexgeom::edge3(0, 1, arc, arc->getParMin(0), arc->getParMax(0)),
               tqtolvexgeom::edge3(1, 0, std::make_shared<TolvexLine3>(DVec3(-1, 0, 0), DVec3(1, 0, 0)), 0, 2)};
    // The plane starts at (-1, 0, 0) and spans 2 by 1, just enough to hold the half disk; the
    // flatter ellipse fits as well.
    t.faces = {geom3realtesting::face3(std::make_shared<TolvexPlane>(DVec3(-1, 0, 0), x, y, 0.0, 2.0, 0.0, 1.0), 2.0,
                                       1.0, {{0, 1}, {1, 1}})};
    return Tolvex3Part::fromTables(std::move(t));
}

class PartitionEdgTest : public StandInKernelTest {};

TEST_F(PartitionEdgTest, StraightEdgeOfAPlanarFaceSpansTheEnlargedBox)
{
    const auto block = partitionBlock();
    EdgeObjects objects;
    block->createPartitioningObjectsFromEdg({1}, {4}, objects);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0].size(), 1u);
    const Geom3& line = *objects[0][0];
    EXPECT_EQ(line.getNumEdg(), 1);
    const auto ends = partitionVertices(line);
    ASSERT_EQ(ends.size(), 2u);
    // Edge 4 runs along x from 0 to 1, and the segment reaches a tenth of that length beyond both
    // ends: 0 - 0.1 and 1 + 0.1.
    EXPECT_NEAR(ends[0][0], -0.1, 1e-12);
    EXPECT_NEAR(ends[1][0], 1.1, 1e-12);
    // The ends are new points, so none of the 8 old vertices maps onto the 2 new ones, while old
    // edge 4 maps onto new edge 0. The segment has no face, hence the target size 0 in dimension
    // 2.
    const vngeom::GeomAssoc& map = onlyParent(line);
    EXPECT_EQ(line.getAssocHistory()->getParentIndex(0), 0);
    EXPECT_TRUE(entries(map, 0).empty());
    EXPECT_EQ(map.maps[0][0].getN(), 8u);
    EXPECT_EQ(map.maps[0][0].getM(), 2u);
    EXPECT_EQ(entries(map, 1), (Pairs{{4, 0}}));
    EXPECT_EQ(map.maps[2][2].getM(), 0u);
}

TEST_F(PartitionEdgTest, CircularArcOfAPlanarFaceGivesItsCircle)
{
    const auto disk = partitionHalfDisk(false);
    EdgeObjects objects;
    disk->createPartitioningObjectsFromEdg({0}, {0}, objects);
    ASSERT_EQ(objects[0].size(), 1u);
    const auto ellipse = partitionCalls("ITolvexGeomUtil::createEllipse");
    ASSERT_EQ(ellipse.size(), 1u);
    // The first argument is 1, a curve, where the vertex helper passes 2 for a filled disk.
    EXPECT_EQ(ellipse[0].rfind("ITolvexGeomUtil::createEllipse(1, \"analyticmfd\", 0, 0, ", 0), 0u) << ellipse[0];
    const Geom3& circle = *objects[0][0];
    Array<double, 2> x;
    circle.getVtxCoord(x);
    ASSERT_EQ(x.dim(1), 2u);
    expectPartitionNear(partitionColumn(x, 0), DVec3(1, 0, 0), "through the arc's start");
    expectPartitionNear(partitionColumn(x, 1), DVec3(-1, 0, 0), "opposite");
    // The circle is split into two edges at the arc's start and the point opposite, and the one
    // old arc maps onto both.
    EXPECT_EQ(partitionSorted(entries(onlyParent(circle), 1)), (Pairs{{0, 0}, {0, 1}}));

    EXPECT_EQ(thrownBy([&] { partitionHalfDisk(true)->createPartitioningObjectsFromEdg({0}, {0}, objects); })
                  .getMessage(0),
              "Edge_adjacent_to_planar_face_must_be_straight_or_circular");
}

TEST_F(PartitionEdgTest, EdgesOfACurvedFaceGiveSquaresInTheirPlanes)
{
    const auto cylinder = Tolvex3Part::fromTables(geom3realtesting::quarterCylinderTables());
    EdgeObjects objects;
    // The edges are given as 1, 0, but the objects come in ascending order, so index 0 belongs to
    // edge 0.
    cylinder->createPartitioningObjectsFromEdg({0}, {1, 0}, objects);
    ASSERT_EQ(objects[0].size(), 2u);
    // Edge 0, the lower arc: a square in its plane z = 0.
    for (const auto& v : partitionVertices(*objects[0][0]))
        EXPECT_NEAR(v[2], 0, 1e-12);
    // Edge 1, the line x = 0, y = 1 along the axis: the square in x = 0 of side 4 around the
    // projected face box centre (0, 0.5, 0.5).
    const auto corners = partitionVertices(*objects[0][1]);
    ASSERT_EQ(corners.size(), 4u);
    const double expected[4][3] = {{0, -1.5, -1.5}, {0, -1.5, 2.5}, {0, 2.5, -1.5}, {0, 2.5, 2.5}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(corners[k][i], expected[k][i], 1e-12) << k << " " << i;
    // The square stands for the plane of the edge, not for the edge itself, so no old vertex, edge
    // or face maps onto it. The maps still carry the new sizes, 4 edges and 1 face.
    for (const auto& object : objects[0]) {
        const vngeom::GeomAssoc& map = onlyParent(*object);
        for (int d = 0; d < 3; ++d)
            EXPECT_TRUE(entries(map, d).empty()) << d;
        EXPECT_EQ(map.maps[1][1].getM(), 4u);
        EXPECT_EQ(map.maps[2][2].getM(), 1u);
    }
}

TEST_F(PartitionEdgTest, SelectionRefusals)
{
    struct Case {
        std::vector<int> faces, edges;
        std::string key;
    };
    // One key covers both directions: edge 0 is not on face 1 in the first case, and face 0 has no
    // selected edge in the second. The repeated edge 4 gets that key as well.
    const Case cases[] = {
        {{1}, {4, 0}, "Each_selected_edge_must_be_adjacent_to_a_selected_face"},
        {{1, 0}, {4}, "Each_selected_edge_must_be_adjacent_to_a_selected_face"},
        {{1}, {4, 4}, "Each_selected_edge_must_be_adjacent_to_a_selected_face"},
        {{6}, {4}, "Face_index_not_valid"},
        {{1}, {12}, "Edge_index_not_valid"},
        {{1}, {-1}, "Edge_index_not_valid"},
    };
    const auto block = partitionBlock();
    for (const Case& c : cases) {
        EdgeObjects objects;
        const vnbase::Exception e = thrownBy([&] { block->createPartitioningObjectsFromEdg(c.faces, c.edges, objects); });
        EXPECT_EQ(e.getMessage(0), c.key) << c.edges.size();
        EXPECT_EQ(e.getFile(0), "geom3");
    }
}

class PartitionSurfTest : public StandInKernelTest {
protected:
    // The extended surfaces of the tools' faces over domain 1 of the block [lo, lo + 2]^3.
    std::vector<std::shared_ptr<Geom3>> extend(const std::vector<std::shared_ptr<Geom3>>& tools,
                                               const std::vector<std::vector<int>>& faces, double lo = 0)
    {
        // By default the region is centred at (1, 1, 1) with extent 2; another lo moves it
        // relative to the tools without changing its size.
        std::vector<std::shared_ptr<Geom>> region{
            Tolvex3Part::fromTables(tqtolvexgeom::blockTables({lo, lo, lo}, {lo + 2, lo + 2, lo + 2}))};
        vnbase::Prop opts;
        opts.setString("partitionwith", "extend");
        std::vector<std::shared_ptr<Geom3>> out;
        Geom3::createPartitioningSurfFromFac(region, {{1}}, tools, faces, out, opts);
        return out;
    }
};

TEST_F(PartitionSurfTest, FacesModeExtractsTheSelectedFacesPerTool)
{
    const std::vector<std::shared_ptr<Geom3>> tools{partitionBlock(), partitionBlock()};
    vnbase::Prop opts;
    opts.setString("partitionwith", "faces");
    std::vector<std::shared_ptr<Geom3>> out;
    // This mode needs no region, so both region arguments are empty. An output holds one tool's
    // selected faces, and its parent index is the tool's place in the list, which tells the two
    // identical blocks apart.
    Geom3::createPartitioningSurfFromFac({}, {}, tools, {{0, 1}, {3}}, out, opts);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->getNumFac(), 2);
    EXPECT_EQ(out[1]->getNumFac(), 1);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(out[k]->getAssocHistory()->getNParents(), 1);
        EXPECT_EQ(out[k]->getAssocHistory()->getParentIndex(0), k);
    }
    EXPECT_EQ(partitionSorted(entries(onlyParent(*out[0]), 2)), (Pairs{{0, 0}, {1, 1}}));
}

TEST_F(PartitionSurfTest, PlanarFacesGiveOneSquarePerPlane)
{
    // Top face z = 1 over the region centred at (1, 1, 1) of largest extent 2: side 8.
    const auto out = extend({partitionBlock()}, {{1, 1}});
    // Naming face 1 twice gives one square. Its side 4 * 2 = 8 around 1 spans 1 - 4 = -3 to 1 + 4
    // = 5.
    ASSERT_EQ(out.size(), 1u);
    const auto corners = partitionVertices(*out[0]);
    const double expected[4][3] = {{-3, -3, 1}, {-3, 5, 1}, {5, -3, 1}, {5, 5, 1}};
    ASSERT_EQ(corners.size(), 4u);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(corners[k][i], expected[k][i], 1e-12) << k << " " << i;
    EXPECT_EQ(entries(onlyParent(*out[0]), 2), (Pairs{{1, 0}}));
    EXPECT_EQ(out[0]->getAssocHistory()->getParentIndex(0), 0);
}

TEST_F(PartitionSurfTest, CoplanarFacesMergeOnlyWithTheSameMiddlePoint)
{
    // Two unit blocks apart on the x axis: their top faces 1 and 7 lie in z = 1 about different
    // middle points.
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // The second block's faces are numbered after the first six, so its top is 6 + 1 = 7.
    geom3parttesting::appendBlock(t, {3, 0, 0}, {4, 1, 1}, 0, 2);
    t.numDomains = 2;
    const auto out = extend({Tolvex3Part::fromTables(t)}, {{1, 7}});
    ASSERT_EQ(out.size(), 2u);
    // The squares are centred on the region, not on the tool faces, so both have the same corners.
    // They stay separate objects, and each maps from its own face.
    EXPECT_EQ(partitionVertices(*out[0]), partitionVertices(*out[1]));
    EXPECT_EQ(entries(onlyParent(*out[0]), 2), (Pairs{{1, 0}}));
    EXPECT_EQ(entries(onlyParent(*out[1]), 2), (Pairs{{7, 0}}));
}

TEST_F(PartitionSurfTest, CylindricalFacesNearTheRegionGiveCylinderSurfaces)
{
    const auto tool = Tolvex3Part::fromTables(geom3realtesting::quarterCylinderTables());
    // The plane face 1 first as a square, then the cylinder of face 0.
    const auto out = extend({tool}, {{0, 1}});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->getNumFac(), 1);
    std::vector<int> counts;
    out[1]->getNEnt(counts);
    // A full circle of two arcs swept along the axis gives 4 vertices, 2 + 2 + 2 = 6 edges and 2
    // faces, with no domain. The one tool face maps onto both faces.
    EXPECT_EQ(counts, (std::vector<int>{4, 6, 2, 0}));
    EXPECT_EQ(partitionSorted(entries(onlyParent(*out[1]), 2)), (Pairs{{0, 0}, {0, 1}}));
    const auto extrude = partitionCalls("ITolvexGeomUtil::extrude");
    EXPECT_EQ(extrude.size(), 1u);

    // Around the region at [10, 12]^3 the cylinder misses the ball about its centre.
    EXPECT_EQ(extend({tool}, {{0}}, 10).size(), 0u);
}

TEST_F(PartitionSurfTest, SphericalFacesGiveWholeSpheres)
{
    const auto tool = Tolvex3Part::fromTables(geom3realtesting::sphereOctantTables(2));
    const auto out = extend({tool, tool}, {{0, 0}, {0}});
    ASSERT_EQ(out.size(), 2u) << "merged within one tool only";
    for (int k = 0; k < 2; ++k) {
        std::vector<int> counts;
        out[k]->getNEnt(counts);
        // One octant becomes the closed surface of 8 faces and 6 vertices, and the octant maps
        // onto all 8. The vertices are sorted by x, so front and back hold the extremes -2 and 2
        // of the sphere of radius 2.
        EXPECT_EQ(counts[2], 8);
        const auto v = partitionVertices(*out[k]);
        ASSERT_EQ(v.size(), 6u);
        EXPECT_NEAR(v.front()[0], -2, 1e-12);
        EXPECT_NEAR(v.back()[0], 2, 1e-12);
        EXPECT_EQ(entries(onlyParent(*out[k]), 2).size(), 8u);
        EXPECT_EQ(out[k]->getAssocHistory()->getParentIndex(0), k);
    }
}

// The face senses of an object.
std::vector<int> partitionSenses(const Geom3& g)
{
    std::vector<int> out;
    for (int f = 0; f < g.getNumFac(); ++f)
        out.push_back(g.getBndMfdSense(f));
    return out;
}

// The senses of the kernel's extrusion of a full circle, before any reversal.
std::vector<int> partitionKernelCylinderSenses()
{
    Array<double, 2> plane;
    Geom3::createWorkPlaneFromBaseNormal(DVec3(0, 0, 0), DVec3(0, 0, 1), plane);
    std::shared_ptr<Geom> c = Geom3::embedInPlane(
        tolvexGeomUtil()->createEllipse(1, "analyticmfd", 0.0, 0.0, 1.0, 1.0, 2 * std::numbers::pi), plane);
    vnbase::Prop opts;
    auto distance = std::make_shared<Array<double, 2>>(1, 1);
    (*distance)(0, 0) = 1.0;
    opts.setArray2DDouble("distance", distance);
    opts.setArray2DDouble("wrkpln", std::make_shared<Array<double, 2>>(plane));
    // The extrusion leaves its result in c, so the senses have to be read after this call. They do
    // not depend on the radius and distance of 1 chosen above.
    tolvexGeomUtil()->extrude(c, opts, 0);
    return partitionSenses(geom3_cast(*c));
}

TEST_F(PartitionSurfTest, CurvedSurfacesFollowTheToolFaceDirection)
{
    struct Case {
        const char* name;
        PartTables tables;
        vngeom::Direction reversedWhen;
        std::vector<int> kernel;
    };
    // The last field holds the senses as the kernel builds them, and the direction before it tells
    // when the output must be turned over. The shapes are opposite in this: a cylinder is negated
    // for DirAlong, a sphere for DirAgainst.
    const Case cases[] = {
        {"cylinder", geom3realtesting::quarterCylinderTables(), vngeom::DirAlong, partitionKernelCylinderSenses()},
        {"sphere", geom3realtesting::sphereOctantTables(2), vngeom::DirAgainst,
         partitionSenses(*tolvexGeomUtil()->createSphere(2, "bezier"))}};
    for (const Case& c : cases) {
        std::set<vngeom::Direction> seen;
        for (bool swapped : {false, true}) {
            const auto tool = Tolvex3Part::fromTables(c.tables);
            // Swapping face 0, enclosed by the pre and post calls, turns the direction the tool
            // reports while the surface keeps its shape, so one table serves both directions.
            if (swapped) {
                tool->preSwapOrient();
                tool->swapFacOrient(0);
                tool->postSwapOrient(false);
            }
            vngeom::Direction dir = vngeom::DirAlong;
            ASSERT_TRUE(tool->getFaceShapeData(0, dir, FaceShapeAny)) << c.name;
            seen.insert(dir);
            const auto out = extend({tool}, {{0}});
            ASSERT_EQ(out.size(), 1u) << c.name;
            std::vector<int> expected = c.kernel;
            if (dir == c.reversedWhen)
                for (int& s : expected)
                    s = -s;
            EXPECT_EQ(partitionSenses(*out[0]), expected) << c.name << " swapped " << swapped;
        }
        // Were both runs to report the same direction, either the plain or the negated senses
        // would go untested; the set catches that.
        EXPECT_EQ(seen.size(), 2u) << c.name << ": both directions met";
    }
}

TEST_F(PartitionSurfTest, ToricToolFaceIsRefused)
{
    // A torus face ends in an exception, unlike the distant cylinder, which is dropped silently.
    const vnbase::Exception e =
        thrownBy([&] { extend({Tolvex3Part::fromTables(geom3parttesting::solidTorus())}, {{0}}); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "geom3");
}

TEST_F(PartitionSurfTest, ToolFaceOutsideTheToolIsRefused)
{
    vnbase::Prop opts;
    opts.setString("partitionwith", "faces");
    std::vector<std::shared_ptr<Geom3>> out;
    // The block's last face is 5, so 6 is one too far, and the output list must still be empty
    // after the refusal.
    const vnbase::Exception e = thrownBy(
        [&] { Geom3::createPartitioningSurfFromFac({}, {}, {partitionBlock()}, {{6}}, out, opts); });
    EXPECT_EQ(e.getMessage(0), "Face_index_not_valid");
    EXPECT_TRUE(out.empty());
}

}  // namespace
