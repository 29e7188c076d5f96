/*
 * Builds shapes through the ITolvexGeomUtil kernel and checks the resulting tables of vertices,
 * edges and faces against known coordinates. Flat shapes come first, are then placed in space by
 * embedInWorkPlane, and may be swept by extrude or revolve, which replace the geometry passed to
 * them. The helpers evaluate curves and surfaces at relative parameters from 0 to 1, so the tests
 * need not know the real parameter ranges. Numbering is part of what is tested, as are the domain
 * on either side of a face, the recorded calls and the keys of the exceptions thrown.
 */
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geom2.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geommesh.h"
#include "tqutil/prop.h"
#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqarray/array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

constexpr double TURN_HALF = std::numbers::pi;

std::shared_ptr<ITolvexGeomUtil> constructionKernel()
{
    initializeTolvexGeom();
    return tolvexGeomUtil();
}

// Handles parts in space and in the plane. The second cast is to a reference, so any other kind of
// geometry throws std::bad_cast here. The tables belong to the part, so g must outlive the
// returned reference.
const PartTables& builtTables(const std::shared_ptr<Geom>& g)
{
    if (const auto* p3 = dynamic_cast<const Tolvex3Part*>(g.get()))
        return p3->getTables();
    return dynamic_cast<const Tolvex2Part&>(*g).getTables();
}

// Maps s from 0 to 1 onto the edge's own range t0 to t1. An edge has either a space curve or a
// plane one; x starts as zeros so that a plane curve, which has no z, gives a point with z = 0.
DVec3 builtCurvePoint(const PartTables::Edge& e, double s)
{
    double x[3] = {}, dx[3], ddx[3], dddx[3];
    const double t = e.t0 + (e.t1 - e.t0) * s;
    if (e.curve3)
        e.curve3->evalDeriv(0, x, dx, ddx, dddx, t);
    else
        e.curve2->evalDeriv(0, x, dx, ddx, dddx, t);
    return {x[0], x[1], x[2]};
}

// The point at relative parameters (s, r) of the face's box, and the surface normal there.
DVec3 builtFacePoint(const PartTables::Face& f, double s, double r, DVec3* normal = nullptr)
{
    DVec3 x, xu, xv, xuu, xuv, xvv;
    f.surface->evalDeriv(1, &x, &xu, &xv, &xuu, &xuv, &xvv, f.umin + (f.umax - f.umin) * s,
                         f.vmin + (f.vmax - f.vmin) * r);
    // The normal follows the order of the parameters, xu cross xv, scaled to length 1. It does not
    // exist where the two are parallel, so callers ask for it inside the box and not on its
    // border.
    if (normal)
        *normal = cross(xu, xv) * (1 / cross(xu, xv).norm());
    return x;
}

void expectAtPoint(const DVec3& a, const DVec3& b, const std::string& what)
{
    EXPECT_LT((a - b).norm(), 1e-9) << what << ": (" << a.x() << ", " << a.y() << ", " << a.z() << ")";
}

// Every edge runs from its start vertex to its end vertex along its curve.
void expectEdgesOnTheirVertices(const PartTables& t)
{
    for (std::size_t k = 0; k < t.edges.size(); ++k) {
        const auto& e = t.edges[k];
        expectAtPoint(builtCurvePoint(e, 0), t.vertices[e.start].coord, "start of edge " + std::to_string(k));
        expectAtPoint(builtCurvePoint(e, 1), t.vertices[e.end].coord, "end of edge " + std::to_string(k));
    }
}

// For a solid whose domain 1 is convex and contains inside: each face's domain side is the one
// facing inside.
void expectDomainFacingInside(const PartTables& t, const DVec3& inside)
{
    for (std::size_t k = 0; k < t.faces.size(); ++k) {
        const auto& f = t.faces[k];
        DVec3 n;
        const DVec3 x = builtFacePoint(f, 0.5, 0.5, &n);
        // A positive product means that the surface normal points towards the inner point, so
        // domain 1 must lie on the normal's side and the outside, 0, on the other.
        const bool normalTowardsInside = dot(n, inside - x) > 0;
        // With positive sense, up is the side the normal points to; otherwise the two swap. With
        // sense -1 and a normal pointing outwards, up must therefore be 1 and down 0.
        const int normalSide = f.sense > 0 ? f.up : f.down, otherSide = f.sense > 0 ? f.down : f.up;
        EXPECT_EQ(normalTowardsInside ? normalSide : otherSide, 1) << "face " << k;
        EXPECT_EQ(normalTowardsInside ? otherSide : normalSide, 0) << "face " << k;
    }
}

// Lets the tests write a matrix row by row, whatever order the array stores it in.
Array<double, 2> rowsOf(int rows, int cols, const std::vector<double>& rowMajor)
{
    Array<double, 2> a(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            a(i, j) = rowMajor[i * cols + j];
    return a;
}

// The columns are three points: the origin, one on the x side and one on the y side. The rows 0 1
// 0, 0 0 1, 0 0 0 thus give the ordinary xy-plane.
vnbase::Prop workPlaneSet(const std::string& key, const std::vector<double>& rowMajor)
{
    vnbase::Prop opts;
    opts.set(key, std::make_shared<Array<double, 2>>(rowsOf(3, 3, rowMajor)));
    return opts;
}

TEST(KernelConstructionTest, SegmentRectangleAndEllipseFollowTheirNumbering)
{
    const auto util = constructionKernel();
    tqstub::clear();
    // A row holds x, y, z and a weight. The weights 1 and 2 differ, so half the parameter range is
    // not half the length.
    const auto segment = util->createBezierCurve(1, rowsOf(2, 4, {1, 2, 3, 1, 4, 6, 3, 2}));
    const PartTables& s = builtTables(segment);
    ASSERT_EQ(s.vertices.size(), 2u);
    expectAtPoint(s.vertices[1].coord, {4, 6, 3}, "segment end");
    EXPECT_EQ(s.edges.size(), 1u);
    EXPECT_TRUE(s.faces.empty());
    expectEdgesOnTheirVertices(s);
    // Because of the unequal weights the middle point is only required to lie on the segment: in
    // line with (3, 4, 0), ahead of the start and less than the full length of 5 away.
    const DVec3 inner = builtCurvePoint(s.edges[0], 0.5) - DVec3(1, 2, 3);
    EXPECT_LT(cross(inner, DVec3(3, 4, 0)).norm(), 1e-12) << "straight";
    EXPECT_GT(dot(inner, DVec3(3, 4, 0)), 0);
    EXPECT_LT(inner.norm(), 5);
    // The recorder lists the array by columns, so the rows 1 2 3 1 and 4 6 3 2 appear as 1 4, 2 6,
    // 3 3, 1 2.
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"ITolvexGeomUtil::createBezierCurve(1, [8: 1 4 2 6 3 3 1 2])"});

    tqstub::clear();
    const auto rect = util->createRectangle(2, "bezier", -1, 3, 0.5, 2);
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"ITolvexGeomUtil::createRectangle(2, \"bezier\", -1, 3, 0.5, 2)"});
    const PartTables& r = builtTables(rect);
    ASSERT_EQ(r.vertices.size(), 4u);
    expectAtPoint(r.vertices[0].coord, {-1, 0.5, 0}, "first corner");
    expectAtPoint(r.vertices[2].coord, {3, 2, 0}, "opposite corner");
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.edges[k].start, k);
        // The remainder closes the loop: edge 3 runs from vertex 3 back to vertex 0.
        EXPECT_EQ(r.edges[k].end, (k + 1) % 4);
        EXPECT_EQ(r.edges[k].down, 1);
        EXPECT_EQ(r.edges[k].up, 0);
    }
    expectEdgesOnTheirVertices(r);
    EXPECT_EQ(rect->getNumDom(), 1);
    // The first argument is the dimension of the shape: 2 fills the rectangle with a domain, 1
    // gives just its outline.
    EXPECT_EQ(util->createRectangle(1, "bezier", -1, 3, 0.5, 2)->getNumDom(), 0);
    ASSERT_NE(rect->getAssocHistory(), nullptr);
    EXPECT_EQ(rect->getAssocHistory()->getNParents(), 1);

    for (double b : {1.5, 0.75})
        for (int edim : {1, 2}) {
            // With b = 1.5 the half axes are equal and the curve is an arc; 0.75 makes a true
            // ellipse. The vertices lie at 1 + 1.5 and 1 - 1.5 in both cases.
            const auto ellipse = util->createEllipse(edim, "analyticmfd", 1, -2, 1.5, b, 2 * TURN_HALF);
            const PartTables& e = builtTables(ellipse);
            ASSERT_EQ(e.vertices.size(), 2u);
            ASSERT_EQ(e.edges.size(), 2u);
            expectAtPoint(e.vertices[0].coord, {2.5, -2, 0}, "vertex 0");
            expectAtPoint(e.vertices[1].coord, {-0.5, -2, 0}, "vertex 1");
            expectAtPoint(builtCurvePoint(e.edges[0], 0.5), {1, -2 + b, 0}, "top");
            expectAtPoint(builtCurvePoint(e.edges[1], 0.5), {1, -2 - b, 0}, "bottom");
            expectEdgesOnTheirVertices(e);
            // Both halves share one curve object and differ in their parameter range.
            EXPECT_EQ(e.edges[0].curve2, e.edges[1].curve2);
            EXPECT_EQ(e.edges[0].curve2->getClassID(), b == 1.5 ? "TolvexArc2" : "TolvexEllipse2");
            EXPECT_EQ(ellipse->getNumDom(), edim - 1);
        }
}

TEST(KernelConstructionTest, SphereIsTheUnitSphereInOutwardOctants)
{
    const auto sphere = constructionKernel()->createSphere(2, "bezier");
    const PartTables& t = builtTables(sphere);
    ASSERT_EQ(t.vertices.size(), 6u);
    ASSERT_EQ(t.edges.size(), 12u);
    ASSERT_EQ(t.faces.size(), 8u);
    EXPECT_EQ(t.numDomains, 0);
    // Four vertices go round the equator, then come the upper and the lower pole.
    const DVec3 expected[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int k = 0; k < 6; ++k)
        expectAtPoint(t.vertices[k].coord, expected[k], "vertex " + std::to_string(k));
    expectEdgesOnTheirVertices(t);
    for (std::size_t k = 0; k < t.edges.size(); ++k)
        EXPECT_NEAR(builtCurvePoint(t.edges[k], 0.5).norm(), 1, 1e-12);
    for (int k = 0; k < 8; ++k) {
        const DVec3 centre = builtFacePoint(t.faces[k], 0.5, 0.5);
        // Faces 0 to 3 cover the upper half and 4 to 7 the lower, in the same order round the
        // axis.
        EXPECT_EQ(centre.z() > 0, k < 4) << k;
        const double lon = std::atan2(centre.y(), centre.x());
        // Octant k is centred at (k % 4 + 0.5) times 90 degrees. atan2 gives values up to half a
        // turn either way, so for k = 2 it yields -135 where 225 is expected; the remainder by a
        // full turn makes that difference 0.
        EXPECT_NEAR(std::remainder(lon - ((k % 4) + 0.5) * TURN_HALF / 2, 2 * TURN_HALF), 0, 1e-9) << k;
        for (double s : {0.1, 0.5, 0.9})
            for (double r : {0.1, 0.5, 0.9}) {
                DVec3 n;
                const DVec3 x = builtFacePoint(t.faces[k], s, r, &n);
                EXPECT_NEAR(x.norm(), 1, 1e-12);
                EXPECT_GT(dot(n, x), 0.99) << "outward, face " << k;
            }
        // Each face's boundary edges touch the face's octant only.
        for (const auto& [edge, code] : t.faces[k].edges)
            EXPECT_GT(dot(builtCurvePoint(t.edges[edge], 0.5), centre), 0) << "face " << k << " edge " << edge;
    }
}

TEST(KernelConstructionTest, LineInBoxRunsAcrossTheBoxAlongItsDirection)
{
    const auto util = constructionKernel();
    const struct {
        // A row holds the start and the length along one axis, not two bounds: -1 and 2 span from
        // -1 to 1.
        Array<double, 2> box;
        LinearEntityData line;
        // Ordered along the direction of the line, so a line running towards smaller values enters
        // at the far corner (2, 2) and leaves at (0, 0).
        DVec3 enter, leave;
    } cases[] = {
        {rowsOf(2, 2, {0, 2, 0, 1}), {{1, 0.5, 0}, {1, 0, 0}}, {0, 0.5, 0}, {2, 0.5, 0}},
        {rowsOf(2, 2, {0, 2, 0, 2}), {{0, 0, 0}, {-std::sqrt(0.5), -std::sqrt(0.5), 0}}, {2, 2, 0}, {0, 0, 0}},
        {rowsOf(3, 2, {0, 1, 0, 1, -1, 2}), {{0.5, 0.5, 5}, {0, 0, 1}}, {0.5, 0.5, -1}, {0.5, 0.5, 1}},
        {rowsOf(3, 2, {0, 1, 0, 1, 0, 1}), {{0, 0, 0}, {0, 0.6, 0.8}}, {0, 0, 0}, {0, 0.75, 1}},
    };
    for (const auto& c : cases) {
        const auto line = util->createLineInBox(c.box, c.line);
        EXPECT_EQ(line->getSDim(), static_cast<int>(c.box.dim(0)));
        const PartTables& t = builtTables(line);
        ASSERT_EQ(t.vertices.size(), 2u);
        ASSERT_EQ(t.edges.size(), 1u);
        expectAtPoint(t.vertices[0].coord, c.enter, "enters");
        expectAtPoint(t.vertices[1].coord, c.leave, "leaves");
        expectEdgesOnTheirVertices(t);
    }
    // The first line runs level at y = 3, above the box; the second comes down to y = 1 at x = 4,
    // already past its right side.
    for (const LinearEntityData& miss : {LinearEntityData{{0, 3, 0}, {1, 0, 0}}, LinearEntityData{{2, 3, 0}, {1, -1, 0}}})
        EXPECT_EQ(thrownBy([&] { util->createLineInBox(rowsOf(2, 2, {0, 2, 0, 1}), miss); }).getMessage(0),
                  "Unsupported_operation_on_this_type_of_object");
    // A box with one row is neither plane nor space and gets another key than a line that misses.
    EXPECT_EQ(thrownBy([&] { util->createLineInBox(rowsOf(1, 2, {0, 1}), {{0, 0, 0}, {1, 0, 0}}); }).getMessage(0),
              "Internal_geometry_error");
}

TEST(KernelConstructionTest, EmbeddingPlacesLocalCoordinatesInTheWorkPlane)
{
    const auto util = constructionKernel();
    // Origin (1, 2, 3), x point along +y, y point leaning: u = (0, 1, 0), w = (0, 0, 1).
    const std::vector<double> plane{1, 1, 1, 2, 4, 5, 3, 3, 4};
    const auto rect = util->createRectangle(2, "bezier", 0, 2, 0, 1);
    for (const char* key : {"wrkpln", "wrkp"}) {
        vnbase::Prop opts = workPlaneSet(key, plane);
        const auto embedded = util->embedInWorkPlane(rect, opts);
        const PartTables& t = builtTables(embedded);
        ASSERT_EQ(t.vertices.size(), 4u) << key;
        expectAtPoint(t.vertices[0].coord, {1, 2, 3}, key);
        // The far corner (2, 1) becomes the origin plus 2u plus w, which is (1, 4, 4). The leaning
        // y point counts only by its part at right angles to u.
        expectAtPoint(t.vertices[2].coord, {1, 4, 4}, key);
        expectEdgesOnTheirVertices(t);
        ASSERT_EQ(t.faces.size(), 1u);
        DVec3 n;
        builtFacePoint(t.faces[0], 0.5, 0.5, &n);
        expectAtPoint(n, {1, 0, 0}, "normal u x w");
        EXPECT_EQ(t.faces[0].edges, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
        // A single flat face encloses no space, so no domain is left.
        EXPECT_EQ(t.numDomains, 0);
    }
    vnbase::Prop opts = workPlaneSet("wrkpln", {0, 1, 0, 0, 0, 1, 0, 0, 0});
    const auto circle = util->embedInWorkPlane(util->createEllipse(1, "analyticmfd", 1, 0, 2, 2, 2 * TURN_HALF), opts);
    EXPECT_NE(dynamic_cast<const Geom3Part*>(circle.get()), nullptr);
    EXPECT_EQ(circle->getNumFac(), 0);
    const PartTables& c = builtTables(circle);
    expectEdgesOnTheirVertices(c);
    // Centre (1, 0) and radius 2 put the top at (1, 2, 0), as this work plane keeps the
    // coordinates.
    expectAtPoint(builtCurvePoint(c.edges[0], 0.5), {1, 2, 0}, "circle top");

    // The columns are (0, 0, 0), (1, 1, 1) and (2, 2, 2), which lie on one line and fix no plane.
    vnbase::Prop collinear = workPlaneSet("wrkpln", {0, 1, 2, 0, 1, 2, 0, 1, 2});
    EXPECT_EQ(thrownBy([&] { util->embedInWorkPlane(rect, collinear); }).getMessage(0), "Internal_geometry_error");
}

TEST(KernelConstructionTest, ExtrudedCircleIsACylinderSurface)
{
    const auto util = constructionKernel();
    vnbase::Prop plane = workPlaneSet("wrkpln", {0, 1, 0, 0, 0, 1, 0, 0, 0});
    std::shared_ptr<Geom> g = util->embedInWorkPlane(util->createEllipse(1, "analyticmfd", 0, 0, 1, 1, 2 * TURN_HALF), plane);
    // A negative distance sweeps against the plane's normal, here down to z = -2.5.
    plane.set("distance", std::make_shared<Array<double, 2>>(rowsOf(1, 1, {-2.5})));
    tqstub::clear();
    EXPECT_EQ(util->extrude(g, plane, 0), 0);
    ASSERT_EQ(tqstub::calls().size(), 1u);
    EXPECT_EQ(tqstub::calls()[0].rfind("ITolvexGeomUtil::extrude(#", 0), 0u);
    const PartTables& t = builtTables(g);
    // The two vertices and two edges of the circle are doubled, and sweeping adds an edge for each
    // vertex and a face for each edge: 4, 6 and 2.
    EXPECT_EQ(t.vertices.size(), 4u);
    EXPECT_EQ(t.edges.size(), 6u);
    ASSERT_EQ(t.faces.size(), 2u);
    expectAtPoint(t.vertices[2].coord, {1, 0, -2.5}, "swept vertex 0");
    expectEdgesOnTheirVertices(t);
    for (const auto& f : t.faces)
        for (double s : {0.2, 0.7}) {
            const DVec3 x = builtFacePoint(f, s, 0.5);
            EXPECT_NEAR(std::hypot(x.x(), x.y()), 1, 1e-12);
            EXPECT_NEAR(x.z(), -1.25, 1e-12);
        }
    ASSERT_NE(g->getAssocHistory(), nullptr);
    ASSERT_EQ(g->getAssocHistory()->getNParents(), 1);
    std::vector<int> swept;
    g->getAssocHistory()->getParentMap(0)->getNumOutputEnt(swept);
    // Counts run from vertices through edges and faces to domains; sweeping only the outline makes
    // no domain.
    EXPECT_EQ(swept, (std::vector<int>{4, 6, 2, 0})) << "the history's map reaches every swept entity";
}

TEST(KernelConstructionTest, SweptFacesBecomeSolidsAroundTheirDomain)
{
    const auto util = constructionKernel();
    // The square [1, 2] x [0, 1] in the xz-plane: u = x, w = z, normal -y.
    vnbase::Prop xz = workPlaneSet("wrkpln", {0, 1, 0, 0, 0, 0, 0, 0, 1});
    const auto square = util->createRectangle(2, "bezier", 1, 2, 0, 1);
    vnbase::Prop none;
    std::shared_ptr<Geom> prism = util->embedInWorkPlane(square, xz);
    none.set("distance", std::make_shared<Array<double, 2>>(rowsOf(1, 1, {3})));
    util->extrude(prism, none, 1);
    const PartTables& p = builtTables(prism);
    EXPECT_EQ(p.vertices.size(), 8u);
    EXPECT_EQ(p.edges.size(), 12u);
    EXPECT_EQ(p.faces.size(), 6u);
    EXPECT_EQ(p.numDomains, 1);
    // x cross z is -y, so a distance of 3 leads to y = -3. The swept copies of the four corners
    // follow the originals, starting at number 4.
    expectAtPoint(p.vertices[4].coord, {1, -3, 0}, "along the oriented normal");
    expectEdgesOnTheirVertices(p);
    expectDomainFacingInside(p, {1.5, -1.5, 0.5});
    EXPECT_TRUE(prism->isSolid());

    std::shared_ptr<Geom> ring = util->embedInWorkPlane(square, xz);
    vnbase::Prop rev, out;
    // The columns (0, 0, 0) and (0, 0, 1) describe the z-axis, and the angles are in degrees.
    rev.set("revaxis", std::make_shared<Array<double, 2>>(rowsOf(3, 2, {0, 0, 0, 0, 0, 1})));
    rev.setVectorDouble("angles", {0, 90});
    tqstub::clear();
    util->revolve(ring, rev, out, 1);
    EXPECT_EQ(tqstub::calls().size(), 1u);
    const PartTables& r = builtTables(ring);
    EXPECT_EQ(r.vertices.size(), 8u);
    EXPECT_EQ(r.edges.size(), 12u);
    ASSERT_EQ(r.faces.size(), 6u);
    expectEdgesOnTheirVertices(r);
    for (double s : {0.1, 0.5, 0.9})
        EXPECT_NEAR(builtFacePoint(r.faces[1], s, s).x(), 0, 1e-12) << "end face in the yz-plane";
    // Vertex 0 starts at (1, 0, 0), and a quarter turn about z takes it to (0, 1, 0).
    expectAtPoint(r.vertices[4].coord, {0, 1, 0}, "vertex 0 turned a quarter");
    // The quarter ring is not convex, but the check looks only at the middle of each face. Seen
    // from there, a point at radius 1.5 and 45 degrees still lies on the inner side.
    expectDomainFacingInside(r, {1.5 * std::sqrt(0.5), 1.5 * std::sqrt(0.5), 0.5});
    EXPECT_TRUE(out.getPropNames().empty());
}

TEST(KernelConstructionTest, RefusalsAndArmedFailuresReachTheCaller)
{
    const auto util = constructionKernel();
    vnbase::Prop plane = workPlaneSet("wrkpln", {0, 1, 0, 0, 0, 1, 0, 0, 0});
    const auto disk = util->createEllipse(2, "analyticmfd", 3, 0, 1, 1, 2 * TURN_HALF);
    // Returns a call that sets up a valid sweep and then replaces the one option named by key. An
    // empty key leaves the options valid. util is captured by reference and must outlive the call.
    const auto sweep = [&](const std::string& key, const std::vector<double>& values, bool revolve) {
        return [=, &util] {
            vnbase::Prop opts;
            // Embedded anew on each run, because a sweep replaces the geometry it is given.
            std::shared_ptr<Geom> g = util->embedInWorkPlane(disk, plane);
            opts.set("distance", std::make_shared<Array<double, 2>>(rowsOf(1, 1, {1})));
            opts.set("revaxis", std::make_shared<Array<double, 2>>(rowsOf(3, 2, {0, 0, 0, 1, 0, 0})));
            opts.setVectorDouble("angles", {0, 90});
            if (key == "distance")
                opts.set(key, std::make_shared<Array<double, 2>>(rowsOf(1, 1, values)));
            else if (key == "angles")
                opts.setVectorDouble(key, values);
            else if (!key.empty())
                opts.set(key, std::make_shared<Array<double, 2>>(rowsOf(1, 1, values)));
            vnbase::Prop out;
            if (revolve)
                util->revolve(g, opts, out, 1);
            else
                util->extrude(g, opts, 1);
        };
    };
    const std::string unsupported = "Unsupported_operation_on_this_type_of_object";
    const struct {
        std::function<void()> call;
        // The expected message key; an empty one marks the case that has to succeed, which shows
        // that the sweep's default options are not themselves the reason for a refusal.
        std::string key;
    } cases[] = {
        {[&] { util->createRectangle(2, "nurbs", 0, 1, 0, 1); }, unsupported},
        {[&] { util->createRectangle(3, "bezier", 0, 1, 0, 1); }, unsupported},
        {[&] { util->createRectangle(2, "bezier", 1, 1, 0, 1); }, unsupported},
        {[&] { util->createEllipse(2, "bezier", 0, 0, 1, 1, 2 * TURN_HALF); }, unsupported},
        {[&] { util->createEllipse(0, "analyticmfd", 0, 0, 1, 1, 2 * TURN_HALF); }, unsupported},
        {[&] { util->createEllipse(2, "analyticmfd", 0, 0, 1, 1, TURN_HALF); }, unsupported},
        {[&] { util->createSphere(1, "bezier"); }, unsupported},
        {[&] { util->createSphere(2, "analyticmfd"); }, unsupported},
        {[&] { util->createBezierCurve(2, rowsOf(2, 4, {0, 1, 0, 1, 0, 1, 1, 1})); }, unsupported},
        {[&] { util->createBezierCurve(1, rowsOf(2, 3, {0, 1, 0, 1, 0, 1})); }, "Internal_geometry_error"},
        {[&] { util->createBezierCurve(1, rowsOf(2, 4, {0, 1, 0, 1, 0, 1, 1, 0})); }, "Internal_geometry_error"},
        {sweep("scale", {2}, false), unsupported},
        {sweep("distance", {0}, false), "Internal_geometry_error"},
        {sweep("", {}, true), ""},
        {sweep("angles", {0, 360}, true), unsupported},
        {sweep("angles", {10, 10}, true), unsupported},
        {[&] {
             vnbase::Prop opts, out;
             std::shared_ptr<Geom> g = util->embedInWorkPlane(disk, plane);
             // The disk reaches from x = 2 to x = 4, so an axis through (3.5, 0, 0) cuts it and
             // the turned body would run into itself.
             opts.set("revaxis", std::make_shared<Array<double, 2>>(rowsOf(3, 2, {3.5, 0, 0, 1, 0, 0})));
             opts.setVectorDouble("angles", {0, 90});
             util->revolve(g, opts, out, 1);
         },
         unsupported},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        if (cases[k].key.empty()) {
            EXPECT_NO_THROW(cases[k].call()) << k;
            continue;
        }
        EXPECT_EQ(thrownBy(cases[k].call).getMessage(0), cases[k].key) << k;
    }

    tqstub::clear();
    tqstub::failOn("ITolvexGeomUtil::createSphere", "vnbase");
    EXPECT_EQ(thrownBy([&] { util->createSphere(2, "bezier"); }).getMessage(0), "Stub_failure");
    tqstub::failOn("ITolvexGeomUtil::extrude", "vnbase");
    EXPECT_EQ(thrownBy(sweep("", {}, false)).getMessage(0), "Stub_failure");
    // The same sweep now succeeds, so an armed failure is used up by the first call it hits.
    EXPECT_NO_THROW(sweep("", {}, false)());
}

}  // namespace
