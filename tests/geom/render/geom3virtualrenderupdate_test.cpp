/*
 * Checks what Geom3Virtual::updateRenderVirtual writes into a render carrier for a tessellated
 * block. A fixture builds the real part from tables, lays a virtual geometry over it and
 * tessellates it into a source carrier. Tests then rewrite entity texts of the virtual topology or
 * damage the source carrier, and run the update into a fresh target. The target is compared with
 * the source: as a whole when virtual and real geometry are equal, otherwise in the curves,
 * sheets, tables and maps that the change touches. Such changes have to precede the update.
 */
#include "../objects/geom3virtualtesting.h"
#include "rendertesting.h"
#include "tqdatacarrier/curve3d.h"
#include "tqdatacarrier/renderdraw3d.h"
#include "tqdatacarrier/sheet3d.h"

#include <cmath>
#include <limits>

namespace {

using geom3virtualtesting::DVec3;

// A virtual geometry over a table part and the part's carrier.
struct VirtualRender {
    // Takes the tables by value so that a caller can move in a locally edited set; they are
    // consumed by fromTables.
    explicit VirtualRender(tqtolvexgeom::PartTables tables)
        : part(Tolvex3Part::fromTables(std::move(tables))), virt(geom3virtualtesting::virtualOver(part)),
          src(tqtolvexgeom::tessellate(*part))
    {
    }

    // The declaration order is the initialisation order: virt and src are both made from part, so
    // part has to stay first.
    std::shared_ptr<Tolvex3Part> part;
    std::shared_ptr<Geom3Virtual> virt;
    std::shared_ptr<vndatacarrier::RenderGeom3D> src;
};

// The unit block has 8 vertices, 12 edges and 6 faces, the counts that the plain entity lists in
// the tests rely on.
VirtualRender plainBlock() { return VirtualRender(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1))); }

// The block [0, 2] x [0, 1] x [0, 1] with its front face (y = 0) cut along the diagonal edge 12
// from vertex 0 (0, 0, 0) to vertex 5 (2, 0, 1) into face 2 (below) and face 6 (above),
// presented as the plain block: face 2 composed of both, the diagonal ignored.
VirtualRender compositeFront(bool ignoredInside = false)
{
    // The block fills edges 0 to 11 and faces 0 to 5, so the edge and the face appended below get
    // the numbers 12 and 6 that the loops and entity texts use.
    tqtolvexgeom::PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(2, 1, 1));
    t.edges.push_back(geom3virtualtesting::lineEdge(t, 0, 5));
    const DVec3 ex(1, 0, 0), ez(0, 0, 1);
    // Each loop closes head to tail. Face 2 goes from vertex 0 along edge 0 to vertex 1, along
    // edge 9 to vertex 5 and back against edge 12. Face 6 takes edge 12 forwards and returns to
    // vertex 0 against edges 4 and 8, so the two faces use the diagonal in opposite directions.
    t.faces[2] = geom3virtualtesting::planeFace(DVec3(0, 0, 0), ex, ez, {{0, 1}, {9, 1}, {12, -1}});
    t.faces.push_back(geom3virtualtesting::planeFace(DVec3(0, 0, 0), ex, ez, {{12, 1}, {4, -1}, {8, -1}}));
    VirtualRender r(std::move(t));
    vngeom::VirtualTopo& topo = *r.virt->virtualTopo();
    // Twelve texts for the real edges 0 to 11; the diagonal is added as a thirteenth, either among
    // them or behind them.
    std::vector<std::string> edges = geom3virtualtesting::plainEntities(12);
    // Ignored inside: as virtual edge 6 in the physics numbering, the later edges one up.
    edges.insert(ignoredInside ? edges.begin() + 6 : edges.end(), "Igno Real 12 ");
    // The last argument is the number of leading entries that count. With the ignored diagonal at
    // index 6 all 13 have to count, while at the end it lies at index 12, just past a count of 12.
    geom3virtualtesting::setEntities(topo, 1, edges, ignoredInside ? 13 : 12);
    std::vector<std::string> faces = geom3virtualtesting::plainEntities(6);
    // The text names two parts, real faces 2 and 6, each with direction 1. Real face 6 has no
    // entry of its own, so the list stays at six faces.
    faces[2] = "Comp 2 Real 2 1 Real 6 1 ";
    geom3virtualtesting::setEntities(topo, 2, faces);
    return r;
}

// Positions alone, as arrays that compare with == and print on failure. The normals are left out,
// so a match says nothing about them.
std::vector<std::array<float, 3>> positionsOf(const vndatacarrier::Sheet3D& sheet)
{
    std::vector<std::array<float, 3>> out;
    for (const auto& v : sheet.getVertexArray()) out.push_back({v.x, v.y, v.z});
    return out;
}

// The same for the points of a curve, in their order along it, so that a reversed curve does not
// compare equal.
std::vector<std::array<float, 3>> positionsOf(const vndatacarrier::Curve3D& curve)
{
    std::vector<std::array<float, 3>> out;
    for (const auto& v : curve.getVertexArray()) out.push_back({v.x, v.y, v.z});
    return out;
}

using TableOf = const vndatacarrier::Adjacent& (vndatacarrier::RenderDrawGeom3D::*)() const;
// Member function pointers let one loop compare all twelve adjacency tables. The index into this
// list is the table number that a failure message shows.
const std::vector<TableOf> allTables = {
    &vndatacarrier::RenderDrawGeom3D::getPointToCurveAdjacent, &vndatacarrier::RenderDrawGeom3D::getCurveToPointAdjacent,
    &vndatacarrier::RenderDrawGeom3D::getPointToSheetAdjacent, &vndatacarrier::RenderDrawGeom3D::getSheetToPointAdjacent,
    &vndatacarrier::RenderDrawGeom3D::getCurveToSheetAdjacent, &vndatacarrier::RenderDrawGeom3D::getSheetToCurveAdjacent,
    &vndatacarrier::RenderDrawGeom3D::getSolidToSheetAdjacent, &vndatacarrier::RenderDrawGeom3D::getSolidToCurveAdjacent,
    &vndatacarrier::RenderDrawGeom3D::getSolidToPointAdjacent, &vndatacarrier::RenderDrawGeom3D::getPointToSolidAdjacent,
    &vndatacarrier::RenderDrawGeom3D::getCurveToSolidAdjacent, &vndatacarrier::RenderDrawGeom3D::getSheetToSolidAdjacent,
};

// Here a is the expected carrier and b the one under test, so validity is asked of b alone. A
// failed ASSERT leaves this function but not the calling test.
void expectSameCarrier(const vndatacarrier::RenderDrawGeom3D& a, const vndatacarrier::RenderDrawGeom3D& b,
                       const std::string& what)
{
    // The counts have to agree before the loops below, which run to a's counts and index b with
    // the same numbers.
    ASSERT_EQ(a.getNumPoints(), b.getNumPoints()) << what;
    ASSERT_EQ(a.getNumCurves(), b.getNumCurves()) << what;
    ASSERT_EQ(a.getNumSheets(), b.getNumSheets()) << what;
    ASSERT_EQ(a.getNumSolids(), b.getNumSolids()) << what;
    for (int p = 0; p < a.getNumPoints(); ++p)
        EXPECT_TRUE(a.point(p).x == b.point(p).x && a.point(p).y == b.point(p).y && a.point(p).z == b.point(p).z)
            << what << ", point " << p;
    for (int c = 0; c < a.getNumCurves(); ++c) {
        EXPECT_EQ(positionsOf(a.curve(c)), positionsOf(b.curve(c))) << what << ", curve " << c;
        EXPECT_TRUE(b.curve(c).isValid()) << what << ", curve " << c;
    }
    for (int s = 0; s < a.getNumSheets(); ++s) {
        EXPECT_EQ(positionsOf(a.sheet(s)), positionsOf(b.sheet(s))) << what << ", sheet " << s;
        // The corner indices are compared as stored. Together with the equal position lists this
        // demands the same vertex numbering and the same triangle order, not just the same
        // surface.
        EXPECT_EQ(a.sheet(s).getTriangleArray(), b.sheet(s).getTriangleArray()) << what << ", sheet " << s;
        EXPECT_TRUE(b.sheet(s).isValid() && b.sheet(s).isComplete()) << what << ", sheet " << s;
        // Both solid slots are compared, so a sheet whose two sides were exchanged would fail
        // here.
        EXPECT_EQ(a.sheet(s).getSolid(0), b.sheet(s).getSolid(0)) << what << ", sheet " << s;
        EXPECT_EQ(a.sheet(s).getSolid(1), b.sheet(s).getSolid(1)) << what << ", sheet " << s;
    }
    for (std::size_t t = 0; t < allTables.size(); ++t) {
        const auto& ta = (a.*allTables[t])();
        const auto& tb = (b.*allTables[t])();
        // A differing entity count ends the comparison, since the list loop below reads both
        // tables up to the count of the first.
        ASSERT_EQ(ta.getNumberOfEntities(), tb.getNumberOfEntities()) << what << ", table " << t;
        for (int i = 0; i < ta.getNumberOfEntities(); ++i)
            EXPECT_EQ(entriesOf(ta, i), entriesOf(tb, i)) << what << ", table " << t << ", list " << i;
    }
}

TEST(Geom3VirtualRenderUpdate, AVirtualGeometryEqualToItsRealOneReproducesTheCarrier)
{
    // Nothing is ignored in a plain block, so compaction has nothing to leave out and both modes
    // have to give the same carrier and the same identity maps.
    for (const bool compact : {false, true}) {
        const VirtualRender r = plainBlock();
        vndatacarrier::RenderGeom3D dst;
        r.virt->updateRenderVirtual(*r.src, compact, dst);
        const std::string what = compact ? "compact" : "not compact";
        expectSameCarrier(*r.src, dst, what);
        EXPECT_EQ(dst.getPointMap(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << what;
        EXPECT_EQ(dst.getEdgeMap(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << what;
        EXPECT_EQ(dst.getFaceMap(), (std::vector<int>{0, 1, 2, 3, 4, 5})) << what;
        EXPECT_EQ(dst.getDomainMap(), std::vector<int>{0}) << what;
    }
    // A plain render-draw carrier takes the same data without entity maps.
    const VirtualRender r = plainBlock();
    // This target type goes through the same call. It is filled without compaction and compared
    // with the same helper, but no maps are asked of it.
    vndatacarrier::RenderDraw3D dst;
    r.virt->updateRenderVirtual(*r.src, false, dst);
    expectSameCarrier(*r.src, dst, "render-draw carrier");
}

// The unit normal of a sheet triangle.
DVec3 triangleNormal(const vndatacarrier::Sheet3D& sheet, int t)
{
    const auto& v = sheet.getVertexArray();
    const auto& c = sheet.getTriangleArray();
    // Corner k of triangle t is entry 3 * t + k of the corner list, which in turn indexes the
    // vertex array.
    const auto at = [&](int k) {
        const auto& p = v[static_cast<std::size_t>(c[static_cast<std::size_t>(3 * t + k)])];
        return DVec3(p.x, p.y, p.z);
    };
    // The cross product follows the corner order, so the normal turns round when two corners are
    // exchanged. The triangle needs a nonzero area because the length is the divisor.
    const DVec3 n = vnvec::cross(at(1) - at(0), at(2) - at(0));
    return n / n.norm();
}

TEST(Geom3VirtualRenderUpdate, ACompositeFaceIsOneSheetOverItsRealSheets)
{
    for (const bool compact : {false, true}) {
        const VirtualRender r = compositeFront();
        vndatacarrier::RenderGeom3D dst;
        r.virt->updateRenderVirtual(*r.src, compact, dst);
        const std::string what = compact ? "compact" : "not compact";
        // The real part has 13 edges and 7 faces. The diagonal lies past the counted edges and
        // face 6 is absorbed by face 2, so 12 curves and 6 sheets remain with or without
        // compaction.
        ASSERT_EQ(dst.getNumPoints(), 8) << what;
        ASSERT_EQ(dst.getNumCurves(), 12) << what;
        ASSERT_EQ(dst.getNumSheets(), 6) << what;
        // Face 2 joins real faces 2 and 6: one sheet over x in [0, 2], area 2, nothing folded.
        const vndatacarrier::Sheet3D& front = dst.sheet(2);
        ASSERT_TRUE(front.isValid()) << what;
        EXPECT_TRUE(front.isComplete()) << what;
        // Exact comparison works because 0 and 2 have exact float values and come from block
        // corners.
        EXPECT_EQ(front.getBoundingBox().getMinX(), 0) << what;
        EXPECT_EQ(front.getBoundingBox().getMaxX(), 2) << what;
        // The front is planar, so the normal at one vertex of real sheet 2 can serve as the
        // reference for the triangles of the joined sheet.
        const vndatacarrier::VertexN3D& realNormal = r.src->sheet(2).getVertexArray()[0];
        const DVec3 reference(realNormal.nx, realNormal.ny, realNormal.nz);
        double area = 0;
        for (int t = 0; t < front.getNumTriangles(); ++t) {
            // A positive dot product means that the corner order agrees with the real normal; a
            // flipped triangle would give a negative one.
            EXPECT_GT(dot(triangleNormal(front, t), reference), 0) << what << ", triangle " << t;
            const auto& v = front.getVertexArray();
            const auto& c = front.getTriangleArray();
            const auto at = [&](int k) {
                const auto& p = v[static_cast<std::size_t>(c[static_cast<std::size_t>(3 * t + k)])];
                return DVec3(p.x, p.y, p.z);
            };
            // Half the length of the cross product is the triangle's area. Each half of the 2 by 1
            // front contributes 1, so a missing half gives less than 2 and an overlap gives more.
            area += 0.5 * vnvec::cross(at(1) - at(0), at(2) - at(0)).norm();
        }
        EXPECT_NEAR(area, 2, 1e-6) << what;
        // Each corner of the front once: the two triangles' shared diagonal points are one.
        EXPECT_EQ(front.getNumVertices(), 4) << what;
        // The vertex ids run parallel to the sheet's vertices, so joining the points has to
        // shorten both lists alike.
        EXPECT_EQ(dst.sheetVertexIds()[2].size(), 4u) << what;
    }
}

TEST(Geom3VirtualRenderUpdate, ACompositeEdgeChainsItsRealCurves)
{
    // Virtual edge 0 runs along real edges 0 (vertex 0 to 1) and 9 (1 to 5), vertex 1 inside.
    const VirtualRender r = plainBlock();
    vngeom::VirtualTopo& topo = *r.virt->virtualTopo();
    std::vector<std::string> vertices = geom3virtualtesting::plainEntities(8);
    // Real vertex 1 moves from its place to the end, past the count of 7. The later vertices shift
    // down by one, which makes real vertex 5 virtual vertex 4, the number used for the chain's end
    // below.
    vertices.erase(vertices.begin() + 1);
    vertices.push_back("Igno Real 1 ");
    geom3virtualtesting::setEntities(topo, 0, vertices, 7);
    std::vector<std::string> edges = geom3virtualtesting::plainEntities(12);
    edges[0] = "Comp 2 Real 0 1 Real 9 1 ";
    // Edge 9 now lives inside the composite, so it loses its own entry. Real edges 10 and 11 move
    // to 9 and 10, and the ignored text lands at index 11, just past the count of 11.
    edges.erase(edges.begin() + 9);
    edges.push_back("Igno Real 9 ");
    geom3virtualtesting::setEntities(topo, 1, edges, 11);
    vndatacarrier::RenderGeom3D dst;
    r.virt->updateRenderVirtual(*r.src, false, dst);
    ASSERT_EQ(dst.getNumCurves(), 11);
    const auto chain = positionsOf(dst.curve(0));
    // The point shared by both curves is stored once, hence the minus one: two curves of two
    // points each give 2 + 2 - 1 = 3.
    ASSERT_EQ(chain.size(), r.src->curve(0).getVertexArray().size() + r.src->curve(9).getVertexArray().size() - 1);
    EXPECT_EQ(chain.front(), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(chain.back(), (std::array<float, 3>{1, 0, 1}));
    // The chain runs from (0, 0, 0) over (1, 0, 0) to (1, 0, 1); the inner point must not be
    // repeated where the second curve starts.
    EXPECT_EQ(std::count(chain.begin(), chain.end(), std::array<float, 3>{1, 0, 0}), 1);
    const std::vector<int>& ids = dst.curveVertexIds()[0];
    // Curves and points number their vertices in one common id space, so the chain has to end in
    // the very ids of its two end points.
    EXPECT_EQ(ids.front(), dst.pointVertexIds()[0]);
    EXPECT_EQ(ids.back(), dst.pointVertexIds()[4]);
    // The inner vertex gets a number of its own after the points.
    EXPECT_GE(ids[1], dst.getNumPoints());
}

TEST(Geom3VirtualRenderUpdate, CompactionLeavesOutIgnoredEntriesAndMapsBack)
{
    // Entry c is the virtual edge behind compacted curve c. The ignored edge 6 is skipped, so
    // entry 5 is 5 and entry 6 is 7.
    const std::vector<int> edgeMap = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    for (const bool compact : {false, true}) {
        const VirtualRender r = compositeFront(true);
        vndatacarrier::RenderGeom3D dst;
        r.virt->updateRenderVirtual(*r.src, compact, dst);
        const std::string what = compact ? "compact" : "not compact";
        // Without compaction the ignored edge keeps a slot and the curves stay at 13; with it the
        // slot is gone.
        ASSERT_EQ(dst.getNumCurves(), compact ? 12 : 13) << what;
        EXPECT_EQ(dst.getNumPoints(), 8) << what;
        // Output curve c is real edge c (virtual c, or c + 1 from 6 on without compaction).
        for (int c = 0; c < 12; ++c) {
            // For example real curve 5 is output 5 in both modes, while real curve 6 is output 6
            // with compaction and 7 without. The ignored slot itself is not compared.
            const int out = !compact && c >= 6 ? c + 1 : c;
            EXPECT_EQ(positionsOf(dst.curve(out)), positionsOf(r.src->curve(c))) << what << ", curve " << c;
            // No vertex is ignored here, so the point numbers in the lists need no translation and
            // can be compared directly.
            EXPECT_EQ(entriesOf(dst.getCurveToPointAdjacent(), out), entriesOf(r.src->getCurveToPointAdjacent(), c))
                << what << ", curve " << c;
        }
        // The adjacency tables have to keep step with the curves: an ignored edge still owns a
        // list without compaction and none with it.
        EXPECT_EQ(dst.getCurveToPointAdjacent().getNumberOfEntities(), compact ? 12 : 13) << what;
        EXPECT_EQ(dst.getCurveToSheetAdjacent().getNumberOfEntities(), compact ? 12 : 13) << what;
        // Sized for the physics numbering; with compaction its first entries map back.
        ASSERT_EQ(dst.getEdgeMap().size(), 13u) << what;
        if (compact) {
            // The thirteenth entry has no curve behind it after compaction, so the comparison
            // stops at twelve.
            EXPECT_EQ(std::vector<int>(dst.getEdgeMap().begin(), dst.getEdgeMap().begin() + 12), edgeMap);
        }
        EXPECT_EQ(dst.getFaceMap(), (std::vector<int>{0, 1, 2, 3, 4, 5})) << what;
    }
}

TEST(Geom3VirtualRenderUpdate, InvalidRealDataAndFailedFacesGiveInvalidEntities)
{
    // The fields valid and complete are what the joined front sheet is expected to report once the
    // listed real sheets are invalid.
    struct Case {
        const char* what;
        std::vector<int> invalidSheets;
        bool valid, complete;
    };
    // One valid part is enough for a valid sheet, but the sheet is complete only if no part is
    // missing.
    const std::vector<Case> cases = {
        {"both real sheets invalid", {2, 6}, false, false},
        {"one real sheet invalid", {6}, true, false},
    };
    for (const Case& c : cases) {
        // The source carrier is changed below, so each case starts from a new fixture.
        VirtualRender r = compositeFront();
        for (int s : c.invalidSheets) r.src->sheet(s).setValid(false);
        vndatacarrier::RenderGeom3D dst;
        r.virt->updateRenderVirtual(*r.src, false, dst);
        const vndatacarrier::Sheet3D& front = dst.sheet(2);
        EXPECT_EQ(front.isValid(), c.valid) << c.what;
        EXPECT_EQ(front.isComplete(), c.complete) << c.what;
        // The box is that of the real sheets, or of the valid one's points, both the full face.
        EXPECT_EQ(front.getBoundingBox().getMaxX(), 2) << c.what;
        // With sheet 6 invalid the remaining triangle has the corners (0, 0, 0), (2, 0, 0) and (2,
        // 0, 1), which already reach the maximum x = 2 and z = 1 of the face.
        EXPECT_EQ(front.getBoundingBox().getMaxZ(), 1) << c.what;
        for (int s : {0, 1, 3, 4, 5}) EXPECT_TRUE(dst.sheet(s).isValid()) << c.what << ", sheet " << s;
    }

    // A re-triangulation that fails (a curve of the face off its sheet's points) leaves the
    // faces at that curve invalid with their real boxes; the others are produced.
    {
        VirtualRender r = plainBlock();
        const auto& curveSheets = r.src->getCurveToSheetAdjacent();
        int foreign = 0;
        const auto atCurve = entriesOf(curveSheets, 0);
        // Tells whether curve e shares a sheet with curve 0. The search below starts at curve 0,
        // which shares its own sheets and is therefore passed over. It ends because the two sheets
        // at curve 0 cover 4 + 4 - 1 = 7 of the 12 curves, leaving five that touch neither.
        const auto touches = [&](int e) {
            for (const auto& [sheet, sign] : entriesOf(curveSheets, e))
                for (const auto& [other, otherSign] : atCurve)
                    if (sheet == other) return true;
            return false;
        };
        while (touches(foreign)) ++foreign;
        // Curve 0 keeps its points but takes the vertex ids of a curve on other sheets, so its
        // segment can't be found among the vertices of the sheets that border it.
        r.src->curveVertexIds()[0] = r.src->curveVertexIds()[static_cast<std::size_t>(foreign)];
        vndatacarrier::RenderGeom3D dst;
        r.virt->updateRenderVirtual(*r.src, false, dst);
        for (int s = 0; s < 6; ++s) {
            // The sheets next to curve 0 are the ones that have to fail, and no others: an error
            // in one face must not spread to the rest.
            const bool failed = std::any_of(atCurve.begin(), atCurve.end(), [s](const auto& e) { return e.first == s; });
            EXPECT_EQ(dst.sheet(s).isValid(), !failed) << "sheet " << s;
            const auto &got = dst.sheet(s).getBoundingBox(), &real = r.src->sheet(s).getBoundingBox();
            EXPECT_TRUE(got.getMinX() == real.getMinX() && got.getMaxY() == real.getMaxY() &&
                        got.getMaxZ() == real.getMaxZ())
                << "sheet " << s;
        }
    }

    // A domain with no valid sheet or curve keeps the empty box; an invalid real curve gives an
    // invalid curve.
    VirtualRender r = plainBlock();
    // With all sheets and curves invalid, nothing is left from which a box for the domain could be
    // built.
    for (int s = 0; s < r.src->getNumSheets(); ++s) r.src->sheet(s).setValid(false);
    for (int e = 0; e < r.src->getNumCurves(); ++e) r.src->curve(e).setValid(false);
    vndatacarrier::RenderGeom3D dst;
    r.virt->updateRenderVirtual(*r.src, false, dst);
    EXPECT_FALSE(dst.curve(0).isValid());
    const auto& box = dst.getSolidBoundingBox(0);
    // The empty box is inverted, its minimum at the largest float and its maximum at the lowest,
    // so it can't be mistaken for a box around a point.
    EXPECT_EQ(box.getMinX(), std::numeric_limits<float>::max());
    EXPECT_EQ(box.getMaxX(), -std::numeric_limits<float>::max());
}

}  // namespace
