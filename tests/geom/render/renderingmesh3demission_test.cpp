/*
 * Checks that RenderingMesh3D::getRenderDrawGeom writes a mesh back into a render carrier with the
 * right numbering, boxes, adjacency and triangle order. A test usually builds the mesh from a
 * tessellated carrier, may replace or damage some of its slots, emits it through emitted() and
 * then compares ids, boxes or the whole carrier. Edge and face slots hold shared pointers, so the
 * cases that write into a face take a private copy with ownFace first. An empty slot comes back in
 * the lists of missing entities, while data that contradicts itself must raise an assertion.
 */
#include "rendertesting.h"

#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

using vndatacarrier::BoundingBox3D;
using vndatacarrier::RenderDrawGeom3D;
using vngeom::EmbeddedFaceRenderingMesh;
using vngeom::RenderingMesh3D;
using vngeom::RenderingMesh3DEdg;
using vngeom::RenderingMesh3DFac;

// Flattens a box to six floats, minimum before maximum for x, y and z, so that boxes compare and
// print as vectors. emptyBox is written in the same order.
std::vector<float> values(const BoundingBox3D& b)
{
    return {b.getMinX(), b.getMaxX(), b.getMinY(), b.getMaxY(), b.getMinZ(), b.getMaxZ()};
}

// An empty box is inverted: its minimum is the largest float and its maximum the negative of that.
// Growing it by a first point with min and max gives exactly that point.
const std::vector<float> emptyBox{3.4028235e38f, -3.4028235e38f, 3.4028235e38f,
                                  -3.4028235e38f, 3.4028235e38f, -3.4028235e38f};

using Table = const vndatacarrier::Adjacent& (RenderDrawGeom3D::*)() const;
// The twelve ordered pairs of different entity kinds. A failure prints only the index into this
// list, so "table 4" means curve to sheet; inserting an entry in the middle shifts the meaning of
// those messages.
const std::vector<Table> tables{
    &RenderDrawGeom3D::getPointToCurveAdjacent, &RenderDrawGeom3D::getPointToSheetAdjacent,
    &RenderDrawGeom3D::getPointToSolidAdjacent, &RenderDrawGeom3D::getCurveToPointAdjacent,
    &RenderDrawGeom3D::getCurveToSheetAdjacent, &RenderDrawGeom3D::getCurveToSolidAdjacent,
    &RenderDrawGeom3D::getSheetToPointAdjacent, &RenderDrawGeom3D::getSheetToCurveAdjacent,
    &RenderDrawGeom3D::getSheetToSolidAdjacent, &RenderDrawGeom3D::getSolidToPointAdjacent,
    &RenderDrawGeom3D::getSolidToCurveAdjacent, &RenderDrawGeom3D::getSolidToSheetAdjacent,
};

// Compares two carriers float for float, without tolerance. An ASSERT here leaves only this helper
// and the calling test goes on, but it does keep the loops below from indexing past the end of the
// smaller carrier.
void expectSameCarrier(const RenderDrawGeom3D& a, const RenderDrawGeom3D& b)
{
    ASSERT_EQ(a.getNumPoints(), b.getNumPoints());
    ASSERT_EQ(a.getNumCurves(), b.getNumCurves());
    ASSERT_EQ(a.getNumSheets(), b.getNumSheets());
    ASSERT_EQ(a.getNumSolids(), b.getNumSolids());
    EXPECT_EQ(values(a.getBoundingBox()), values(b.getBoundingBox()));
    for (int v = 0; v < a.getNumPoints(); ++v) {
        EXPECT_EQ(a.point(v).x, b.point(v).x);
        EXPECT_EQ(a.point(v).y, b.point(v).y);
        EXPECT_EQ(a.point(v).z, b.point(v).z);
    }
    // Equal ids mean equal numbering, not merely equal positions: two carriers could agree on
    // every coordinate and still disagree on which vertices are the same one.
    EXPECT_EQ(a.pointVertexIds(), b.pointVertexIds());
    EXPECT_EQ(a.curveVertexIds(), b.curveVertexIds());
    EXPECT_EQ(a.sheetVertexIds(), b.sheetVertexIds());
    for (int e = 0; e < a.getNumCurves(); ++e) {
        const auto &ca = a.curve(e), &cb = b.curve(e);
        EXPECT_EQ(ca.isValid(), cb.isValid()) << "curve " << e;
        EXPECT_EQ(values(ca.getBoundingBox()), values(cb.getBoundingBox())) << "curve " << e;
        ASSERT_EQ(ca.getVertexArray().size(), cb.getVertexArray().size());
        for (std::size_t i = 0; i < ca.getVertexArray().size(); ++i) {
            EXPECT_EQ(ca.getVertexArray()[i].x, cb.getVertexArray()[i].x);
            EXPECT_EQ(ca.getVertexArray()[i].y, cb.getVertexArray()[i].y);
            EXPECT_EQ(ca.getVertexArray()[i].z, cb.getVertexArray()[i].z);
        }
    }
    for (int f = 0; f < a.getNumSheets(); ++f) {
        const auto &sa = a.sheet(f), &sb = b.sheet(f);
        EXPECT_EQ(sa.isValid(), sb.isValid()) << "sheet " << f;
        EXPECT_EQ(values(sa.getBoundingBox()), values(sb.getBoundingBox())) << "sheet " << f;
        EXPECT_EQ(sa.getTriangleArray(), sb.getTriangleArray()) << "sheet " << f;
        // The solids are compared slot by slot, so a sheet with its two solids exchanged fails.
        EXPECT_EQ(sa.getSolid(0), sb.getSolid(0));
        EXPECT_EQ(sa.getSolid(1), sb.getSolid(1));
        ASSERT_EQ(sa.getNumVertices(), sb.getNumVertices());
        for (int i = 0; i < sa.getNumVertices(); ++i) {
            const auto &va = sa.getVertexArray()[i], &vb = sb.getVertexArray()[i];
            EXPECT_EQ(std::vector<float>({va.x, va.y, va.z, va.nx, va.ny, va.nz}),
                      std::vector<float>({vb.x, vb.y, vb.z, vb.nx, vb.ny, vb.nz}))
                << "sheet " << f << " vertex " << i;
        }
    }
    for (int d = 0; d < a.getNumSolids(); ++d)
        EXPECT_EQ(values(a.getSolidBoundingBox(d)), values(b.getSolidBoundingBox(d)));
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const auto &ta = (a.*tables[k])(), &tb = (b.*tables[k])();
        ASSERT_EQ(ta.getNumberOfEntities(), tb.getNumberOfEntities()) << "table " << k;
        for (int i = 0; i < ta.getNumberOfEntities(); ++i)
            EXPECT_EQ(entriesOf(ta, i), entriesOf(tb, i)) << "table " << k << " entity " << i;
    }
}

std::vector<std::vector<int>> emitted(const RenderingMesh3D& mesh, const Geom3& geom, vndatacarrier::RenderGeom3D& rdg)
{
    // The list starts as {{99}} so that a call which left it alone would be noticed: a complete
    // mesh has to empty it, and a mesh with gaps has to replace its content.
    std::vector<std::vector<int>> missing{{99}};
    mesh.getRenderDrawGeom(geom, rdg, missing);
    return missing;
}

// A private copy of face f's embedding and mesh, for damaging.
RenderingMesh3DFac& ownFace(RenderingMesh3D& mesh, int f)
{
    mesh.faces[f] = std::make_shared<EmbeddedFaceRenderingMesh>(*mesh.faces[f]);
    // The copied embedding still points at the old mesh, so the mesh needs a copy of its own
    // before anything is written through the returned reference.
    mesh.faces[f]->mesh = std::make_shared<RenderingMesh3DFac>(*mesh.faces[f]->mesh);
    return *mesh.faces[f]->mesh;
}

// A round trip from carrier to mesh and back must reproduce ids, floats and adjacency exactly, not
// just an equivalent shape.
TEST(RenderingMesh3DEmission, ReproducesTheTessellationOfTheBlock)
{
    const BlockRender block;
    const RenderingMesh3D mesh(*block.carrier, block.counts, false);
    vndatacarrier::RenderGeom3D rdg;
    EXPECT_TRUE(emitted(mesh, *block.part, rdg).empty());
    expectSameCarrier(rdg, *block.carrier);
    EXPECT_EQ(rdg.getSolidToSheetAdjacent().getNumberOfEntities(), 2) << "the outside first";
    EXPECT_EQ(values(rdg.getSolidBoundingBox(0)), (std::vector<float>{0, 1, 0, 1, 0, 1}));
}

// A sheet written from a face's whole mesh covers the face: it is complete and measures, on the
// tessellation and again on the emission of the mesh taken from it.
TEST(RenderingMesh3DEmission, SheetsOfWholeFaceMeshesAreComplete)
{
    const auto part = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(10, 4, 1)));
    const std::shared_ptr<vndatacarrier::RenderGeom3D> carrier = tqtolvexgeom::tessellate(*part);
    const int counts[3] = {8, 12, 6};
    const RenderingMesh3D mesh(*carrier, counts, false);
    vndatacarrier::RenderGeom3D again;
    ASSERT_TRUE(emitted(mesh, *part, again).empty());
    for (const RenderDrawGeom3D* rdg : {static_cast<const RenderDrawGeom3D*>(carrier.get()), static_cast<const RenderDrawGeom3D*>(&again)}) {
        std::vector<double> areas;
        for (int f = 0; f < rdg->getNumSheets(); ++f) {
            EXPECT_TRUE(rdg->sheet(f).isComplete()) << f;
            // Starts as false for each sheet, so a true afterwards can only come from this call of
            // getMeasure and not from the sheet before.
            bool complete = false;
            areas.push_back(vngeom::RenderDrawGeom3DAlgo::getMeasure(*rdg, 2, {f}, complete));
            EXPECT_TRUE(complete) << f;
        }
        // The box measures 10 x 4 x 1, so its faces come in pairs of area 4 * 1 = 4, 10 * 1 = 10
        // and 10 * 4 = 40. Sorting makes the check independent of how the faces are numbered.
        std::sort(areas.begin(), areas.end());
        const std::vector<double> expected{4, 4, 10, 10, 40, 40};
        ASSERT_EQ(areas.size(), expected.size());
        for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], expected[i], 1e-4) << i;
    }
}

// Numbers are given out in three runs: the 8 points take 0 to 7, the single inner curve point
// takes 8, and the inner vertices of sheets 0 and 2 take 9 and 10. The ids 100, 200 and 202 put
// into the carrier only say which vertices are the same and are replaced on emission.
TEST(RenderingMesh3DEmission, NumbersPointsThenInnerCurvePointsThenInnerSheetVertices)
{
    const BlockRender block;
    const auto rdg = block.copy();
    // Curve 0 gets an inner point; sheets 0 and 2 a vertex on it and one inside.
    const std::vector<vndatacarrier::Vertex3D> ends = rdg->curve(0).getVertexArray();
    vndatacarrier::Curve3D curve;
    curve.appendVertex(ends[0].x, ends[0].y, ends[0].z);
    curve.appendVertex(0.5f, 0, 0);
    curve.appendVertex(ends[1].x, ends[1].y, ends[1].z);
    curve.setValid(true);
    rdg->curve(0) = curve;
    // Keeps one id per polyline point: 100 goes between the two end ids just as (0.5, 0, 0) goes
    // between the two end points.
    rdg->curveVertexIds()[0] = {rdg->curveVertexIds()[0][0], 100, rdg->curveVertexIds()[0][1]};
    for (int f : {0, 2}) {
        auto& sheet = rdg->sheet(f);
        // Both arrays are copied by value, because the sheet is allocated anew for 6 vertices and
        // 2 triangles and the old content is written back from these copies.
        const auto vertices = sheet.getVertexArray();
        const auto triangles = sheet.getTriangleArray();
        sheet.allocate(6, 2);
        for (int i = 0; i < 4; ++i) {
            const auto& v = vertices[i];
            sheet.setVertex(i, v.x, v.y, v.z, v.nx, v.ny, v.nz);
        }
        for (int t = 0; t < 2; ++t) sheet.setTriangle(t, triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]);
        // Vertex 4 gets an id that occurs nowhere else and so counts as inside the sheet. Vertex 5
        // gets 100, the id of the new curve point, and that shared id is what ties it to curve 0.
        rdg->sheetVertexIds()[f].insert(rdg->sheetVertexIds()[f].end(), {200 + f, 100});
    }
    const RenderingMesh3D mesh(*rdg, block.counts, false);
    ASSERT_TRUE(mesh.isComplete(*block.part));
    vndatacarrier::RenderGeom3D out;
    EXPECT_TRUE(emitted(mesh, *block.part, out).empty());
    EXPECT_EQ(out.pointVertexIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(out.curveVertexIds()[0], (std::vector<int>{0, 8, 1}));
    // The four corners keep their ids, the inner vertex takes 9, and the vertex on the curve
    // repeats the curve's 8 instead of getting a number of its own.
    EXPECT_EQ(out.sheetVertexIds()[0], (std::vector<int>{rdg->sheetVertexIds()[0][0], rdg->sheetVertexIds()[0][1],
                                                         rdg->sheetVertexIds()[0][2], rdg->sheetVertexIds()[0][3], 9,
                                                         8}));
    EXPECT_EQ(out.sheetVertexIds()[2][4], 10) << "face by face";
    EXPECT_EQ(out.sheetVertexIds()[2][5], 8);
    // 8 points + 1 inner curve point + 2 inner sheet vertices = 11; the vertex on curve 0 is not
    // counted again for either sheet.
    EXPECT_EQ(out.getAllVertices().size(), 11u);
    EXPECT_EQ(out.getAllVertices()[8].x(), 0.5);
}

// Gives one face a mesh far finer than its boundary, with 60 * 60 = 3600 vertices and 2 * 59 * 59
// = 6962 triangles. It is emitted, a mesh is rebuilt from the emission, and emitting that one must
// give the same carrier again.
TEST(RenderingMesh3DEmission, KeepsAFineGridFaceThroughEmissionAndConstruction)
{
    const BlockRender block;
    RenderingMesh3D mesh(*block.carrier, block.counts, false);
    // The top face (z = 1) as a grid of n x n vertices, two triangles per cell.
    constexpr int n = 60;
    const auto grid = [](int i, int j) { return i + n * j; };
    auto top = std::make_shared<RenderingMesh3DFac>();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            top->vertices.push_back({static_cast<float>(i) / (n - 1), static_cast<float>(j) / (n - 1), 1, 0, 0, 1});
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // a, b, c, d go round the cell counterclockwise seen from +z. The triangles a b d and
            // b c d keep that sense, in line with the normal (0, 0, 1) of the vertices.
            const int a = grid(i, j), b = grid(i + 1, j), c = grid(i + 1, j + 1), d = grid(i, j + 1);
            for (const std::array<int, 3>& t : {std::array{a, b, d}, std::array{b, c, d}})
                for (int k = 0; k < 3; ++k) top->corners[k].push_back(t[k]);
        }
    // Block coordinates are 0 or 1, so the cast to int loses nothing and a corner lands on the
    // first or last grid line: x = 1, y = 1 gives grid(59, 59) = 3599.
    const auto cornerOf = [&](int v) {
        Array<double, 1> x;
        block.part->getVtxCoord(x, v);
        return grid(static_cast<int>(x(0)) * (n - 1), static_cast<int>(x(1)) * (n - 1));
    };
    // Refers to the embedding in the slot that is overwritten below. The new embedding is built
    // from it before the slot lets go of the old one, so old may be used up to that assignment but
    // not after it.
    const EmbeddedFaceRenderingMesh& old = *mesh.faces[1];
    for (int v : old.vertices) top->vertexAtVertex.push_back(cornerOf(v));
    // Each path runs from the edge's start to its end, whatever the direction in which the face
    // uses the edge. With only the two corners it matches the block's two-point curves; the other
    // grid vertices on the rim belong to no path.
    for (const auto& [e, direction] : old.edges)
        top->edgePaths.push_back(
            {cornerOf(block.part->getTables().edges[e].start), cornerOf(block.part->getTables().edges[e].end)});
    mesh.faces[1] = std::make_shared<EmbeddedFaceRenderingMesh>(std::move(top), old.vertices, old.edges);

    vndatacarrier::RenderGeom3D first;
    EXPECT_TRUE(emitted(mesh, *block.part, first).empty());
    ASSERT_EQ(first.sheet(1).getNumTriangles(), 2 * (n - 1) * (n - 1));
    const std::vector<int>& numbers = first.sheetVertexIds()[1];
    EXPECT_EQ(numbers[grid(0, 0)], 4);
    EXPECT_EQ(numbers[grid(n - 1, n - 1)], 6);
    // Grid vertex (1, 0) lies on the rim but on no path, so it is numbered like an inner vertex.
    // As no curve has inner points, it takes the first number after the 8 points.
    EXPECT_EQ(numbers[grid(1, 0)], 8) << "fresh numbers after the points";
    // Of the 3600 grid vertices 4 are corners and keep their point numbers; the other 3596 take 8
    // to 3603, which makes 3604 vertices in all.
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 8 + n * n - 4 - 1);
    EXPECT_EQ(first.getAllVertices().size(), static_cast<std::size_t>(8 + n * n - 4));

    const RenderingMesh3D rebuilt(first, block.counts, false);
    ASSERT_TRUE(rebuilt.isComplete(*block.part));
    vndatacarrier::RenderGeom3D second;
    EXPECT_TRUE(emitted(rebuilt, *block.part, second).empty());
    expectSameCarrier(second, first);
}

// The lists of missing entities are indexed by dimension, edges in the second and faces in the
// third. An empty slot does not stop the emission: the curve or sheet is left invalid and boxes
// are still worked out from what is there.
TEST(RenderingMesh3DEmission, ReportsMissingEdgesAndFaces)
{
    const BlockRender block;
    RenderingMesh3D edgesOnly(*block.carrier, block.counts, true);
    edgesOnly.edges[5] = nullptr;
    vndatacarrier::RenderGeom3D rdg;
    // The mesh was built for edges only, so its six sheets come out invalid without being listed
    // as missing.
    EXPECT_EQ(emitted(edgesOnly, *block.part, rdg), (std::vector<std::vector<int>>{{}, {5}, {}, {}}));
    EXPECT_FALSE(rdg.curve(5).isValid());
    for (int f = 0; f < 6; ++f) {
        EXPECT_FALSE(rdg.sheet(f).isValid());
        EXPECT_EQ(values(rdg.sheet(f).getBoundingBox()), values(block.carrier->sheet(f).getBoundingBox()))
            << "face " << f << ": the box of its valid curves";
    }
    // Losing edge 5 does not shrink the box, because the other eleven edges still reach all sides
    // of the unit cube.
    EXPECT_EQ(values(rdg.getSolidBoundingBox(0)), (std::vector<float>{0, 1, 0, 1, 0, 1})) << "from the curves";

    // Keeps the twelve slots and only empties them; a list of the wrong length is refused instead.
    // The same carrier is filled again, so the empty boxes also show that nothing remains of the
    // first emission.
    edgesOnly.edges.assign(12, nullptr);
    const auto missing = emitted(edgesOnly, *block.part, rdg);
    ASSERT_EQ(missing.size(), 4u);
    EXPECT_EQ(missing[1].size(), 12u);
    EXPECT_EQ(values(rdg.getSolidBoundingBox(0)), emptyBox) << "nothing valid";
    EXPECT_EQ(values(rdg.sheet(0).getBoundingBox()), emptyBox);

    RenderingMesh3D partial(*block.carrier, block.counts, false);
    // The boundary edges of face 3 stay in the mesh, so the face alone is listed.
    partial.faces[3] = nullptr;
    EXPECT_EQ(emitted(partial, *block.part, rdg), (std::vector<std::vector<int>>{{}, {}, {3}, {}}));
}

// The single vertex at (2, 0, 0) is both start and end of the edge. The polyline has five points
// with the last on the first: both ends get the vertex's number 0 and the three between them 1, 2
// and 3.
TEST(RenderingMesh3DEmission, NumbersBothEndsOfAClosedEdgeWithItsVertex)
{
    tqtolvexgeom::PartTables t;
    t.sdim = 3;
    t.vertices.push_back({vnvec::DVec3(2, 0, 0)});
    const auto circle = std::make_shared<TolvexArc3>(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 0, 0),
                                                     vnvec::DVec3(0, 1, 0), 2.0, 0.0, 2 * M_PI);
    // 4 * M_PI equals the circumference 2 * pi * 2 of the circle with radius 2.
    t.edges.push_back(tqtolvexgeom::edge3(0, 0, circle, 0, 4 * M_PI));
    const auto part = Tolvex3Part::fromTables(t);
    RenderingMesh3D mesh(false);
    vndatacarrier::Curve3D curve;
    // The second and fourth points coincide at (0, 0, 0) and still get the numbers 1 and 3: inner
    // curve points are numbered by their place in the polyline, not merged by position.
    for (float x : {2.0f, 0.0f, -2.0f, 0.0f, 2.0f}) curve.appendVertex(x, 0, 0);
    mesh.edges.push_back(std::make_shared<RenderingMesh3DEdg>(curve));
    vndatacarrier::RenderGeom3D rdg;
    EXPECT_TRUE(emitted(mesh, *part, rdg).empty());
    EXPECT_EQ(rdg.curveVertexIds()[0], (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_TRUE(rdg.curve(0).isValid());
    EXPECT_EQ(rdg.getCurveToPointAdjacent().getNumberOfEntities(), 0) << "no faces, no curve-point tables";
    EXPECT_EQ(rdg.getPointToCurveAdjacent().getNumberOfEntities(), 0);
    EXPECT_EQ(rdg.getNumSolids(), 0);

    // Built back from that carrier, the edge has no ends and stays empty.
    const int counts[3] = {1, 1, 0};
    EXPECT_EQ(RenderingMesh3D(rdg, counts, false).edges[0], nullptr);
}

// A mirror and a flip each reverse a triangle's sense and its normal, so together they cancel: the
// normal's x goes from -1 to 1 under either one and is -1 again under both.
TEST(RenderingMesh3DEmission, TurnsTrianglesWhenExactlyOneOfMirrorAndOrientationFlips)
{
    const BlockRender block;
    vngeom::Transform mirror(3);
    mirror.addMirror(vnvec::DVec3(1, 0, 0));
    struct Case {
        bool mirrored;
        bool flipped;
        // Whether the emitted triangles have their last two corners exchanged; true when exactly
        // one of mirrored and flipped is.
        bool reversed;
        float normalX;
    };
    // Face 5 (x = 0) has the outward normal (-1, 0, 0).
    for (const Case& c : {Case{false, false, false, -1}, Case{true, false, true, 1}, Case{false, true, true, 1},
                          Case{true, true, false, -1}}) {
        RenderingMesh3D mesh(*block.carrier, block.counts, false);
        const EmbeddedFaceRenderingMesh& old = *mesh.faces[5];
        mesh.faces[5] = std::make_shared<EmbeddedFaceRenderingMesh>(old, c.mirrored ? &mirror : nullptr, c.flipped,
                                                                     old.vertices, old.edges);
        vndatacarrier::RenderGeom3D rdg;
        emitted(mesh, *block.part, rdg);
        const RenderingMesh3DFac& m = *mesh.faces[5]->mesh;
        const std::vector<int>& triangles = rdg.sheet(5).getTriangleArray();
        for (std::size_t t = 0; t < m.corners[0].size(); ++t) {
            const std::vector<int> stored{m.corners[0][t], m.corners[1][t], m.corners[2][t]};
            // The first corner has to stay first. The triple (s1, s0, s2) has the same reversed
            // sense as (s0, s2, s1), but would fail this comparison.
            const std::vector<int> expected = c.reversed ? std::vector<int>{stored[0], stored[2], stored[1]} : stored;
            EXPECT_EQ(std::vector<int>(triangles.begin() + 3 * t, triangles.begin() + 3 * t + 3), expected)
                << c.mirrored << c.flipped;
        }
        EXPECT_EQ(rdg.sheet(5).getVertexArray()[0].nx, c.normalX) << c.mirrored << c.flipped;
    }
}

TEST(RenderingMesh3DEmission, RefusesBrokenInvariants)
{
    const BlockRender block;
    // Edge paths run parallel to the edges of the embedding, so this path belongs to edges.back(),
    // which the last case relies on.
    const auto lastPath = [](RenderingMesh3DFac& m) -> std::vector<int>& { return m.edgePaths.back(); };
    const std::vector<std::pair<std::string, std::function<void(RenderingMesh3D&)>>> cases{
        {"edge slots", [](RenderingMesh3D& mesh) { mesh.edges.pop_back(); }},
        {"face without mesh", [](RenderingMesh3D& mesh) {
             ownFace(mesh, 1);
             mesh.faces[1]->mesh = nullptr;
         }},
        {"two boundary vertices at one mesh vertex", [](RenderingMesh3D& mesh) {
             RenderingMesh3DFac& m = ownFace(mesh, 1);
             // One mesh vertex would now have to carry the numbers of two different points.
             m.vertexAtVertex[1] = m.vertexAtVertex[0];
         }},
        {"direction 0", [](RenderingMesh3D& mesh) {
             ownFace(mesh, 1);
             mesh.faces[1]->edges[0].second = static_cast<vngeom::Direction>(0);
         }},
        {"boundary edge without polyline", [](RenderingMesh3D& mesh) { mesh.edges[4] = nullptr; }},
        {"path starts off the boundary", [&](RenderingMesh3D& mesh) { lastPath(ownFace(mesh, 1)).front() = 99; }},
        {"path ends off the boundary", [&](RenderingMesh3D& mesh) { lastPath(ownFace(mesh, 1)).back() = 99; }},
        {"path longer than the curve", [&](RenderingMesh3D& mesh) {
             std::vector<int>& path = lastPath(ownFace(mesh, 1));
             // The path grows to three entries while its curve still has two points, so the two
             // can no longer be paired one to one.
             path.insert(path.begin() + 1, 99);
         }},
        {"inner path vertex met twice", [&](RenderingMesh3D& mesh) {
             // The edge first gets a curve of three points, so that the path lengthened below
             // agrees with it in length. What is left wrong is the inner entry: it is the mesh
             // vertex of a boundary vertex and so already has a number.
             const int e = mesh.faces[1]->edges.back().first;
             vndatacarrier::Curve3D curve;
             for (int i = 0; i < 3; ++i) curve.appendVertex(0, 0, 0);
             mesh.edges[e] = std::make_shared<RenderingMesh3DEdg>(curve);
             RenderingMesh3DFac& m = ownFace(mesh, 1);
             std::vector<int>& path = lastPath(m);
             path.insert(path.begin() + 1, m.vertexAtVertex[0]);
         }},
    };
    for (const auto& [what, damage] : cases) {
        // Built anew for each case, so that only one rule is broken at a time and no damage
        // carries over.
        RenderingMesh3D mesh(*block.carrier, block.counts, false);
        damage(mesh);
        vndatacarrier::RenderGeom3D rdg;
        expectAssertion(thrownBy([&] { emitted(mesh, *block.part, rdg); }), what);
    }
}

}  // namespace
