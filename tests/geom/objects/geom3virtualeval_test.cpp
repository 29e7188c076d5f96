/*
 * Checks how a virtual geometry answers questions about shape: points, derivatives, normals,
 * linearity, angles between faces at an edge, recognised surfaces and bounding boxes. The fixtures
 * pair a real part with a virtual object over it, and many expected values are read from that same
 * real part. Plain faces must answer as their real face does, while a composite face either
 * combines its real faces or is refused, depending on the query. The entity texts set on the
 * virtual topology decide which real entities, and with which sign, stand behind each virtual
 * index.
 */
#include "tqgeom/geom3virtual.h"

#include "geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/box.h"
#include "tqgeom/faceshapedata.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::cutFrontBlockTables;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::lineEdge;
using geom3virtualtesting::openPlaneFace;
using geom3virtualtesting::plainEntities;
using geom3virtualtesting::presentAsBlock;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;

// The cut-front block presented as the plain block, with its real part.
struct G3veBlock {
    // Declared before geom because members are initialised in declaration order and geom is built
    // over real.
    std::shared_ptr<Tolvex3Part> real = Tolvex3Part::fromTables(cutFrontBlockTables());
    std::shared_ptr<Geom3Virtual> geom = virtualOver(real);
    // Virtual face 2 is the composite front of real faces 2 and 6.
    static constexpr int composite = 2;

    G3veBlock() { presentAsBlock(*geom->virtualTopo()); }
};

// A failed ASSERT leaves this helper only, so the calling test goes on. Comparing the file name
// tells a refusal by the virtual geometry from one with the same key raised elsewhere.
void g3veExpectFailure(const vnbase::Exception& e, const std::string& key)
{
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "geom3virtual");
}

// The index is reported just as it was passed, so -1 comes back as -1. The edgeMaxFaceAngle
// failures further down report one more than the index given.
void g3veExpectBadIndex(const vnbase::Exception& e, int index)
{
    g3veExpectFailure(e, "Face_index_not_valid");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Index");
    EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(index));
}

void g3veExpectNear(const DVec3& a, const DVec3& b)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(a[c], b[c], 1e-12) << c;
}

// The point and the five derivatives of real face r at (u, v).
std::array<DVec3, 6> g3veRealDerivatives(const Geom3Real& real, int r, double u, double v)
{
    // The slots hold x, xu, xv, xuu, xuv, xvv in that order. faceDeriv lays out its slices the
    // same way, so index k means the same in both.
    std::array<DVec3, 6> d{};
    real.faceEval(r, u, v, 2, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    return d;
}

Array<double, 2> g3veParams(const std::vector<std::array<double, 2>>& uv, std::size_t rows = 2)
{
    Array<double, 2> par(rows, uv.size());
    // Column j is one point, with u in row 0 and v in row 1. With three rows, r % 2 puts u in
    // again: {0.1, 0.2} becomes 0.1, 0.2, 0.1, a wrong shape for the refusal cases.
    for (std::size_t j = 0; j < uv.size(); ++j)
        for (std::size_t r = 0; r < rows; ++r)
            par(r, j) = uv[j][r % 2];
    return par;
}

Array<int, 1> g3veFaces(const std::vector<int>& faces)
{
    Array<int, 1> out(faces.size());
    for (std::size_t j = 0; j < faces.size(); ++j)
        out(j) = faces[j];
    return out;
}

TEST(Geom3VirtualEvaluation, PlainFaceEvaluatesAsItsRealFace)
{
    const G3veBlock b;
    std::array<DVec3, 6> d{};
    // Virtual face 3 stands for real face 3, so one index serves both objects. The same holds for
    // 0, 1, 4 and 5 in this block.
    b.geom->faceEval(3, 0.3, 0.6, 2, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    const std::array<DVec3, 6> expected = g3veRealDerivatives(*b.real, 3, 0.3, 0.6);
    for (std::size_t k = 0; k < d.size(); ++k)
        g3veExpectNear(d[k], expected[k]);
}

TEST(Geom3VirtualEvaluation, FaceEvalRefusesBadFacesAndOrders)
{
    const G3veBlock b;
    DVec3 x, xu, xv, xuu, xuv, xvv;
    const auto eval = [&](int f, int order) { b.geom->faceEval(f, 0.5, 0.5, order, &x, &xu, &xv, &xuu, &xuv, &xvv); };
    for (const int f : {-1, b.geom->getNumFac()}) {
        SCOPED_TRACE(f);
        g3veExpectBadIndex(thrownBy([&] { eval(f, 0); }), f);
    }
    // The composite is refused even at order 0, where only a point is wanted: (0.5, 0.5) alone
    // does not say which of the two real faces it belongs to.
    g3veExpectFailure(thrownBy([&] { eval(G3veBlock::composite, 0); }), "Unsupported_operation_on_virtual_face");
    for (const int order : {-1, 3})
        g3veExpectFailure(thrownBy([&] { eval(0, order); }), "Internal_geometry_error");
}

TEST(Geom3VirtualEvaluation, FaceDerivGivesEverySlice)
{
    const G3veBlock b;
    const std::vector<int> faces{0, 1, 3, 4, 5};
    const std::vector<std::array<double, 2>> uv{{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.3}, {0.2, 0.8}, {0.7, 0.6}};
    Array<double, 3> out;
    // The result is indexed by coordinate, column and slice. Order 2 gives six slices and order 0
    // just the point; the second call reuses out, which must then shrink from six slices to one.
    b.geom->faceDeriv(g3veFaces(faces), g3veParams(uv), 2, out);
    ASSERT_EQ(out.dim(0), 3u);
    ASSERT_EQ(out.dim(1), 5u);
    ASSERT_EQ(out.dim(2), 6u);
    for (std::size_t j = 0; j < faces.size(); ++j) {
        const std::array<DVec3, 6> expected = g3veRealDerivatives(*b.real, faces[j], uv[j][0], uv[j][1]);
        for (std::size_t k = 0; k < 6; ++k)
            g3veExpectNear(DVec3(out(0, j, k), out(1, j, k), out(2, j, k)), expected[k]);
    }
    b.geom->faceDeriv(g3veFaces(faces), g3veParams(uv), 0, out);
    ASSERT_EQ(out.dim(2), 1u);
    for (std::size_t j = 0; j < faces.size(); ++j)
        g3veExpectNear(DVec3(out(0, j, 0), out(1, j, 0), out(2, j, 0)),
                       g3veRealDerivatives(*b.real, faces[j], uv[j][0], uv[j][1])[0]);
}

TEST(Geom3VirtualEvaluation, FaceDerivRefusals)
{
    const G3veBlock b;
    const std::vector<std::array<double, 2>> uv{{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.3}, {0.2, 0.8}, {0.7, 0.6}};
    struct Case {
        const char* name;
        std::vector<int> faces;
        std::size_t rows;
        int order;
        const char* key;
    };
    // The case with four faces and three rows breaks two rules at once and expects the face-count
    // key, which fixes the order of the checks. In the last case the composite follows two good
    // columns, so looking at the first face alone would not be enough.
    const std::vector<Case> cases{
        {"three rows", {0, 1, 3, 4, 5}, 3, 1, "There_must_be_two_rows_in_parameter_data"},
        {"four faces", {0, 1, 3, 4}, 2, 1, "Number_of_faces_and_parameter_values_disagree"},
        {"four faces, three rows", {0, 1, 3, 4}, 3, 1, "Number_of_faces_and_parameter_values_disagree"},
        {"order 3", {0, 1, 3, 4, 5}, 2, 3, "Internal_geometry_error"},
        {"composite", {0, 1, G3veBlock::composite, 4, 5}, 2, 0, "Unsupported_operation_on_virtual_face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Array<double, 3> out(std::size_t{1}, std::size_t{1}, std::size_t{1});
        g3veExpectFailure(thrownBy([&] { b.geom->faceDeriv(g3veFaces(c.faces), g3veParams(uv, c.rows), c.order, out); }),
                          c.key);
    }
    Array<double, 3> out;
    // Column 2 holds the bad face. Columns 0 and 1 must already hold their points when the
    // exception arrives, so out is sized before the loop and each face is checked when its column
    // is reached, not in a pass beforehand.
    g3veExpectBadIndex(thrownBy([&] { b.geom->faceDeriv(g3veFaces({0, 1, 99, 4, 5}), g3veParams(uv), 0, out); }), 99);
    for (std::size_t j = 0; j < 2; ++j)
        g3veExpectNear(DVec3(out(0, j, 0), out(1, j, 0), out(2, j, 0)),
                       g3veRealDerivatives(*b.real, static_cast<int>(j), uv[j][0], uv[j][1])[0]);
}

TEST(Geom3VirtualEvaluation, CoordinatesOnEveryRealFace)
{
    const G3veBlock b;
    // A Param2d names its face by real index, so 6 is accepted although the virtual faces run from
    // 0 to 5. With the real face given, a point on the composite can be evaluated where faceEval
    // has to refuse.
    for (const int r : {2, 6}) {
        SCOPED_TRACE(r);
        const vngeom::Param2d p{0.25, 0.75, r};
        DVec3 x, expected;
        b.geom->evalCoordFac(p, x);
        b.real->evalCoordFac(p, expected);
        g3veExpectNear(x, expected);
    }
}

TEST(Geom3VirtualEvaluation, NormalsTurnWithReversedRealFaces)
{
    G3veBlock b;
    vngeom::VirtualTopo& topo = *b.geom->virtualTopo();
    std::vector<std::string> faces = plainEntities(6);
    faces[G3veBlock::composite] = "Comp 2 Real 2 1 Real 6 -1 ";
    setEntities(topo, 2, faces);
    // The second point lies on real face 6, listed with -1, so its normal turns. The third lies on
    // real face 0, which is not in the composite, and keeps the real direction.
    const std::vector<vngeom::Param2d> ps{{0.5, 0.5, 2}, {0.5, 0.5, 6}, {0.2, 0.3, 0}};
    const std::vector<double> signs{1, -1, 1};
    // Starts with one unrelated vector: a call that appended to ns instead of replacing its
    // contents would leave four entries and fail the size check.
    std::vector<DVec3> ns(1, DVec3(7, 7, 7));
    b.geom->faceNormal(G3veBlock::composite, ps, ns);
    ASSERT_EQ(ns.size(), ps.size());
    for (std::size_t i = 0; i < ps.size(); ++i) {
        SCOPED_TRACE(i);
        DVec3 real, single;
        b.real->faceNormal(ps[i].face, ps[i], real, true);
        b.geom->faceNormal(G3veBlock::composite, ps[i], single, true);
        g3veExpectNear(single, signs[i] * real);
        g3veExpectNear(ns[i], single);
    }
}

TEST(Geom3VirtualEvaluation, NormalsAndFormsRefuseCompositeFaces)
{
    const G3veBlock b;
    const std::vector<std::array<double, 2>> uv{{0.1, 0.2}, {0.5, 0.5}, {0.9, 0.3}};
    Array<double, 2> normals, expectedNormals, forms, expectedForms;
    Array<double, 3> tangents, expectedTangents;
    // The results are compared without a tolerance, since for plain faces the virtual object must
    // hand back the real part's numbers unchanged.
    b.geom->evalNormal(g3veFaces({0, 3, 5}), g3veParams(uv), normals);
    b.real->evalNormal(g3veFaces({0, 3, 5}), g3veParams(uv), expectedNormals);
    b.geom->faceFF2(g3veFaces({1, 4, 0}), g3veParams(uv), tangents, forms);
    b.real->faceFF2(g3veFaces({1, 4, 0}), g3veParams(uv), expectedTangents, expectedForms);
    ASSERT_EQ(normals.numel(), expectedNormals.numel());
    ASSERT_EQ(forms.numel(), expectedForms.numel());
    ASSERT_EQ(tangents.numel(), expectedTangents.numel());
    for (std::size_t i = 0; i < normals.numel(); ++i)
        EXPECT_EQ(normals.data()[i], expectedNormals.data()[i]) << i;
    for (std::size_t i = 0; i < forms.numel(); ++i)
        EXPECT_EQ(forms.data()[i], expectedForms.data()[i]) << i;
    for (std::size_t i = 0; i < tangents.numel(); ++i)
        EXPECT_EQ(tangents.data()[i], expectedTangents.data()[i]) << i;
    const Array<int, 1> withComposite = g3veFaces({0, G3veBlock::composite, 5});
    g3veExpectFailure(thrownBy([&] { b.geom->evalNormal(withComposite, g3veParams(uv), normals); }),
                      "Unsupported_operation_on_virtual_face");
    g3veExpectFailure(thrownBy([&] { b.geom->faceFF2(withComposite, g3veParams(uv), tangents, forms); }),
                      "Unsupported_operation_on_virtual_face");
}

// Real part and virtual geometry over it with the given faces and edges (the other lists plain).
struct G3veGeom {
    std::shared_ptr<Tolvex3Part> real;
    std::shared_ptr<Geom3Virtual> geom;

    // An empty list leaves that dimension as virtualOver made it. real is declared first, so it
    // has taken over the tables before geom is built on it.
    G3veGeom(PartTables tables, const std::vector<std::string>& edges, const std::vector<std::string>& faces)
        : real(Tolvex3Part::fromTables(std::move(tables))), geom(virtualOver(real))
    {
        if (!edges.empty())
            setEntities(*geom->virtualTopo(), 1, edges);
        if (!faces.empty())
            setEntities(*geom->virtualTopo(), 2, faces);
    }
};

// Real edges 0 ((0,0,0) to (1,0,0)) and 1 (on to (2,0,0)) with the flat strip faces 0 (along edge
// 0) and 1 (edge 1) in z = 0 on one side, and faces 2 (edge 0) and 3 (edge 1) folded down from
// the plane by the angles a and b on the other; no domain.
PartTables g3veStripTables(double a, double b)
{
    PartTables t;
    t.sdim = 3;
    // A fold angle of 0 would carry on the flat strip along (0, -1, 0), and pi/2 gives (0, 0, 1),
    // square to it. When a and b differ, so do the far corners at x = 1, which is why vertices 7
    // and 8 are separate and faces 2 and 3 share only vertex 1.
    const DVec3 ex(1, 0, 0), ey(0, 1, 0), foldA(0, -std::cos(a), std::sin(a)), foldB(0, -std::cos(b), std::sin(b));
    for (const DVec3& p : {DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(2, 0, 0), DVec3(0, 1, 0), DVec3(1, 1, 0),
                           DVec3(2, 1, 0), foldA, ex + foldA, ex + foldB, 2 * ex + foldB})
        t.vertices.push_back({p});
    // An edge's number is its position in this list, 0 to 12. Edge 2 is the seam of the two flat
    // faces, whose loops pass it in opposite directions: sense 1 in face 0, -1 in face 1.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {1, 4}, {4, 3}, {3, 0}, {2, 5},
                                                                   {5, 4}, {1, 7}, {7, 6}, {6, 0}, {2, 9}, {9, 8},
                                                                   {8, 1}})
        t.edges.push_back(lineEdge(t, from, to));
    t.faces = {openPlaneFace(DVec3(0, 0, 0), ex, ey, {{0, 1}, {2, 1}, {3, 1}, {4, 1}}),
               openPlaneFace(ex, ex, ey, {{1, 1}, {5, 1}, {6, 1}, {2, -1}}),
               openPlaneFace(DVec3(0, 0, 0), ex, foldA, {{0, -1}, {7, 1}, {8, 1}, {9, 1}}),
               openPlaneFace(ex, ex, foldB, {{1, -1}, {10, 1}, {11, 1}, {12, 1}})};
    return t;
}

// The strip with composite edge 0 (real 0 and 1), the flat faces as composite face 0 and the
// folded ones as composite face 1.
G3veGeom g3veStrip(double a, double b)
{
    // The composite uses up two real edges, so after it the real index is one higher than the
    // virtual one: virtual 1 is real 2, the seam inside composite face 0, and virtual 8 is real 9
    // on the folded side.
    std::vector<std::string> edges{"Comp 2 Real 0 1 Real 1 1 "};
    for (int r = 2; r < 13; ++r)
        edges.push_back("Real " + std::to_string(r) + " ");
    return G3veGeom(g3veStripTables(a, b), edges, {"Comp 2 Real 0 1 Real 1 1 ", "Comp 2 Real 2 1 Real 3 1 "});
}

// Two unit squares meeting at a right angle along two distinct real edges 0 and 1 between the
// same vertices ((1,0,0) to (1,1,0)): face 0 in z = 0 on edge 0, face 1 in x = 1 on edge 1, and
// face 2 in y = 1 on edge 2 of face 0. The virtual edge 0 merges real edges 0 and 1.
G3veGeom g3veMergedEdge()
{
    PartTables t;
    t.sdim = 3;
    for (const DVec3& p : {DVec3(1, 0, 0), DVec3(1, 1, 0), DVec3(0, 1, 0), DVec3(0, 0, 0), DVec3(1, 1, 1),
                           DVec3(1, 0, 1), DVec3(0, 1, 1)})
        t.vertices.push_back({p});
    // The first two edges join the same vertices but are separate entities, so neither has both
    // face 0 and face 1 in the real adjacency. Only the virtual merge brings these faces together.
    // After it, virtual edge 1 is real edge 2.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{
             {0, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 0}, {2, 6}, {6, 4}})
        t.edges.push_back(lineEdge(t, from, to));
    const DVec3 ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
    t.faces = {openPlaneFace(DVec3(0, 0, 0), ex, ey, {{0, 1}, {2, 1}, {3, 1}, {4, 1}}),
               openPlaneFace(ex, ey, ez, {{1, -1}, {5, 1}, {6, 1}, {7, 1}}),
               openPlaneFace(ey, ex, ez, {{2, -1}, {8, 1}, {9, 1}, {5, -1}})};
    std::vector<std::string> edges{"MerE 2 Real 0 1 Real 1 1 "};
    for (int r = 2; r < 10; ++r)
        edges.push_back("Real " + std::to_string(r) + " ");
    return G3veGeom(std::move(t), edges, {});
}

double g3veAngle(const Geom3Virtual& g, int e, int f1, int f2)
{
    // An exception from edgeMaxFaceAngle passes through this helper, so thrownBy can be wrapped
    // around it.
    std::vector<double> angles;
    g.edgeMaxFaceAngle({e}, {f1}, {f2}, angles, false);
    return angles.at(0);
}

TEST(Geom3VirtualLinearity, StraightEdgesAndPlanarFaces)
{
    const G3veBlock block;
    // Virtual edge 1 joins real edges 1 and 2, each straight but meeting at a corner, so testing
    // the pieces one by one is not enough. The folded face made of real faces 0 and 2 puts the
    // same question for planes.
    std::vector<std::string> cornerEdges = plainEntities(12);
    cornerEdges[0] = "Comp 2 Real 0 1 Real 12 1 ";
    cornerEdges[1] = "Comp 2 Real 1 1 Real 2 1 ";
    const G3veGeom corner(cutFrontBlockTables(), cornerEdges, {});
    std::vector<std::string> foldedFaces{"Comp 2 Real 0 1 Real 2 1 "};
    for (int r : {1, 3, 4, 5, 6})
        foldedFaces.push_back("Real " + std::to_string(r) + " ");
    const G3veGeom folded(cutFrontBlockTables(), {}, foldedFaces);
    struct Case {
        const char* name;
        const Geom3Virtual& geom;
        int dim;
        int ent;
        bool linear;
    };
    // The cases hold references, so block, corner and folded must outlive this list. Vertices and
    // domains count as linear, and an edge index outside the object gives false instead of an
    // exception.
    const std::vector<Case> cases{
        {"vertex", *block.geom, 0, 3, true},
        {"domain", *block.geom, 3, 0, true},
        {"plain edge", *block.geom, 1, 8, true},
        {"collinear composite edge", *block.geom, 1, 0, true},
        {"coplanar composite face", *block.geom, 2, G3veBlock::composite, true},
        {"edge outside", *block.geom, 1, 99, false},
        {"cornered composite edge", *corner.geom, 1, 1, false},
        {"folded composite face", *folded.geom, 2, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.geom.isEntityLinear(c.dim, c.ent), c.linear) << c.name;
}

TEST(Geom3VirtualFaceAngles, RefusesInputsOfDifferentLengthsOrOutsideTheObject)
{
    const G3veBlock b;
    std::vector<double> angles;
    const auto failure = [&](const std::vector<int>& e, const std::vector<int>& f1, const std::vector<int>& f2) {
        return thrownBy([&] { b.geom->edgeMaxFaceAngle(e, f1, f2, angles, false); });
    };
    g3veExpectFailure(failure({0, 1, 2}, {0, 0, 0}, {2, 2}), "Input_vectors_must_have_the_same_length");
    const vnbase::Exception edge = failure({0, 99}, {0, 0}, {2, 2});
    g3veExpectFailure(edge, "Edge_index_not_valid");
    // These messages count from 1: edge 99 is reported as 100 and face -1 as 0. The bad edge is
    // the second entry, so the check has to go beyond the first.
    EXPECT_EQ(edge.getParamSecond(0, 0), "100");
    const vnbase::Exception face = failure({0}, {0}, {-1});
    g3veExpectFailure(face, "Face_index_not_valid");
    EXPECT_EQ(face.getParamSecond(0, 0), "0");
}

TEST(Geom3VirtualFaceAngles, CompositeEdgesTakeTheLargestAngle)
{
    const G3veBlock block;
    EXPECT_NEAR(g3veAngle(*block.geom, 0, 0, G3veBlock::composite), std::numbers::pi / 2, 1e-12);
    // The folds differ so that the two real edges give different angles. With equal ones, code
    // that looked at the first real edge alone would pass as well.
    const double a = std::numbers::pi / 2, b = std::numbers::pi / 3;
    const G3veGeom strip = g3veStrip(a, b);
    const std::shared_ptr<vngeom::DomAdj> adjacency = strip.real->getDomAdj();
    const auto& realEdgFac = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    // Real edge 0 lies between real faces 0 and 2, real edge 1 between 1 and 3. The virtual query
    // has to find these two pairs itself and keep the larger angle, with the composite faces given
    // in either order.
    const double first = strip.real->edgeMaxFaceAngleSingle(0, 0, 0, 2, false, vngeom::DirAlong, realEdgFac);
    const double second = strip.real->edgeMaxFaceAngleSingle(1, 1, 1, 3, false, vngeom::DirAlong, realEdgFac);
    EXPECT_GT(std::abs(first - second), 0.1);
    EXPECT_NEAR(g3veAngle(*strip.geom, 0, 0, 1), std::max(first, second), 1e-12);
    EXPECT_NEAR(g3veAngle(*strip.geom, 0, 1, 0), std::max(first, second), 1e-12);
}

TEST(Geom3VirtualFaceAngles, SerialAndParallelLoopsAgree)
{
    const G3veGeom strip = g3veStrip(std::numbers::pi / 2, std::numbers::pi / 3);
    // The triples cover the composite edge in both face orders, the seam with composite face 0 on
    // both sides (virtual 1, real 2), and two edges that bound a single real face (virtual 3 is
    // real 4, virtual 8 is real 9).
    const std::vector<std::array<int, 3>> triples{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {3, 0, 0}, {8, 1, 1}};
    std::vector<int> edges, faces1, faces2;
    // With five triples, entry 15 repeats entry 0, as 15 % 5 is 0. The shorter run has no entry
    // 15, so the longer one is checked against its own entry 0 there.
    for (std::size_t k = 0; k < 16; ++k) {
        edges.push_back(triples[k % triples.size()][0]);
        faces1.push_back(triples[k % triples.size()][1]);
        faces2.push_back(triples[k % triples.size()][2]);
    }
    std::vector<double> parallel, serial;
    strip.geom->edgeMaxFaceAngle(edges, faces1, faces2, parallel, false);
    edges.pop_back();
    faces1.pop_back();
    faces2.pop_back();
    strip.geom->edgeMaxFaceAngle(edges, faces1, faces2, serial, false);
    ASSERT_EQ(parallel.size(), 16u);
    ASSERT_EQ(serial.size(), 15u);
    for (std::size_t k = 0; k < serial.size(); ++k)
        EXPECT_EQ(parallel[k], serial[k]) << k;
    EXPECT_EQ(parallel[15], parallel[0]);
    EXPECT_GT(parallel[0], 0);
}

TEST(Geom3VirtualFaceAngles, MergedPartnersMeetTheOtherFace)
{
    const G3veGeom merged = g3veMergedEdge();
    // Real edge 0 touches face 0 and real edge 1 touches face 1, so the angle is found only by
    // going through the merged partner. The planes z = 0 and x = 1 give pi/2.
    EXPECT_NEAR(g3veAngle(*merged.geom, 0, 0, 1), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(g3veAngle(*merged.geom, 0, 1, 0), std::numbers::pi / 2, 1e-12);
    // Neither real edge meets face 2 and the other face at once.
    EXPECT_EQ(g3veAngle(*merged.geom, 0, 2, 2), 0.0);
    const auto fail = [&](int e, int f1, int f2) { return thrownBy([&] { g3veAngle(*merged.geom, e, f1, f2); }); };
    // Face 0 meets the merged edge but face 2 does not. A match on one side only is an error,
    // unlike the query above, where neither side matches and the angle is 0.
    g3veExpectFailure(fail(0, 0, 2), "Internal_geometry_error");
    // Unmerged real edge 2 meets face 0 but not face 1, and has no partner to ask.
    g3veExpectFailure(fail(1, 0, 1), "Internal_geometry_error");
    std::vector<int> edges(16, 0), faces1(16, 0), faces2(16, 1);
    // Only entry 9 fails. The exception still reaches the caller, yet entry 15 holds its angle, so
    // a bad entry does not keep that later one from being computed.
    faces2[9] = 2;
    std::vector<double> angles;
    g3veExpectFailure(thrownBy([&] { merged.geom->edgeMaxFaceAngle(edges, faces1, faces2, angles, false); }),
                      "Internal_geometry_error");
    ASSERT_EQ(angles.size(), 16u);
    EXPECT_NEAR(angles[15], std::numbers::pi / 2, 1e-12);
}

// The angle through a caller's cache equals the one read from the adjacency, the cache then
// holds the real faces of every real edge it was asked for, and an entry already there is read
// as it stands.
TEST(Geom3VirtualFaceAngles, CallersCacheHoldsTheRealFacesOfTheRealEdges)
{
    const G3veGeom strip = g3veStrip(std::numbers::pi / 2, std::numbers::pi / 3);
    const G3veGeom merged = g3veMergedEdge();
    for (const G3veGeom* g : {&strip, &merged}) {
        const std::shared_ptr<vngeom::DomAdj> adjacency = g->real->getDomAdj();
        const auto& realEdgFac = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
        // The keys are real edge indices, which mean different edges in the two parts, so each
        // geometry gets its own cache. Within one, later queries read what earlier ones stored:
        // the second triple asks about the same edge as the first.
        std::map<int, std::set<int>> cache;
        for (const std::array<int, 3>& t : std::vector<std::array<int, 3>>{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}})
            for (const bool flag : {false, true})
                EXPECT_EQ(g->geom->edgeMaxFacAngleCalc(t[0], t[1], t[2], flag, realEdgFac, cache),
                          g->geom->edgeMaxFacAngleCalc(t[0], t[1], t[2], flag, realEdgFac))
                    << t[0] << " " << t[1] << " " << t[2] << " " << flag;
        // Without this check a cache that was never filled would pass, as the loop below would
        // have nothing to compare.
        ASSERT_FALSE(cache.empty());
        for (const auto& [r, faces] : cache) {
            std::set<int> expected;
            for (const auto& pair : realEdgFac.at(static_cast<std::size_t>(r)))
                expected.insert(pair.first);
            EXPECT_EQ(faces, expected) << "real edge " << r;
        }
    }
    // Real edge 0 of the strip, given no faces, no longer meets either face: only real edge 1's
    // angle is left.
    const std::shared_ptr<vngeom::DomAdj> adjacency = strip.real->getDomAdj();
    const auto& realEdgFac = adjacency->getAdjForDimPair(1, 2, vngeom::MergeVoidRegions);
    // The empty set contradicts the adjacency, which has faces 0 and 2 at real edge 0; the cached
    // entry must win and not be filled in again.
    std::map<int, std::set<int>> cache{{0, {}}};
    EXPECT_EQ(strip.geom->edgeMaxFacAngleCalc(0, 0, 1, false, realEdgFac, cache),
              strip.real->edgeMaxFaceAngleSingle(1, 1, 1, 3, false, vngeom::DirAlong, realEdgFac));
}

// Two quarters of the unit cylinder around z, height 0 .. 1: face 0 at angles 0 .. pi/2 and
// face 1 at pi/2 .. pi, meeting along the line edge 1 from (0,1,0) up to (0,1,1); presented as
// one composite face with edge 1 ignored.
constexpr double g3veQuarter = std::numbers::pi / 2;

G3veGeom g3veCylinderPieces()
{
    PartTables t;
    t.sdim = 3;
    for (const DVec3& p : {DVec3(1, 0, 0), DVec3(0, 1, 0), DVec3(0, 1, 1), DVec3(1, 0, 1), DVec3(-1, 0, 0),
                           DVec3(-1, 0, 1)})
        t.vertices.push_back({p});
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The parameter counts from the arc's own start: on the arc that starts at pi/2, parameter 0
    // is the point of vertex 1.
    const auto arc = [](const DVec3& centre, double start) {
        return std::make_shared<TolvexArc3>(centre, DVec3(1, 0, 0), DVec3(0, 1, 0), 1.0, start, g3veQuarter);
    };
    using tqtolvexgeom::edge3;
    // The top arcs are passed against their own direction, from vertex 2 to 3 and from 5 to 2, so
    // their parameters go from pi/2 down to 0. That closes each face loop head to tail, with line
    // edge 1 used forwards by face 0 and backwards by face 1.
    t.edges = {edge3(0, 1, arc(o, 0), 0, g3veQuarter), lineEdge(t, 1, 2), edge3(2, 3, arc(z, 0), g3veQuarter, 0),
               lineEdge(t, 3, 0),   edge3(1, 4, arc(o, g3veQuarter), 0, g3veQuarter), lineEdge(t, 4, 5),
               edge3(5, 2, arc(z, g3veQuarter), g3veQuarter, 0)};
    const auto piece = [&](double from, std::vector<std::pair<int, int>> edges) {
        PartTables::Face f;
        f.surface = std::make_shared<TolvexCylinder>(o, z, x, 1.0, from, from + g3veQuarter, 0.0, 1.0, false);
        f.umin = from;
        f.umax = from + g3veQuarter;
        f.vmax = 1;
        f.edges = std::move(edges);
        return f;
    };
    t.faces = {piece(0, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}), piece(g3veQuarter, {{4, 1}, {5, 1}, {6, 1}, {1, -1}})};
    // The ignored edge goes last, so the others take indices 0 to 5: virtual 1 is real 2, and
    // virtual 2 is the straight real edge 3.
    return G3veGeom(std::move(t), {"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Igno Real 1 "},
                    {"Comp 2 Real 0 1 Real 1 1 "});
}

void g3veSetFaces(Geom3Virtual& g, const std::string& composite)
{
    std::vector<std::string> faces = plainEntities(6);
    faces[G3veBlock::composite] = composite;
    setEntities(*g.virtualTopo(), 2, faces);
}

TEST(Geom3VirtualShapes, CoplanarCompositeIsThePlaneOfItsFirstFace)
{
    G3veBlock b;
    vngeom::Direction realDir = vngeom::DirAgainst;
    const auto real = std::static_pointer_cast<PlaneData>(b.real->getFaceShapeData(2, realDir, FaceShapePlane));
    ASSERT_TRUE(real);
    for (const char* composite : {"Comp 2 Real 2 1 Real 6 1 ", "Comp 2 Real 2 -1 Real 6 -1 "}) {
        SCOPED_TRACE(composite);
        g3veSetFaces(*b.geom, composite);
        // With both signs at -1 the composite faces the other way, so the expected normal is the
        // real one negated and the direction is DirAgainst. The point is that of real face 2, the
        // first in the list, either way.
        const bool reversed = b.geom->getRealFacDirection(2) == vngeom::DirAgainst;
        for (const FaceShape asked : {FaceShapePlane, FaceShapeAny}) {
            vngeom::Direction dir = vngeom::DirAlong;
            const std::shared_ptr<FaceShapeData> shape = b.geom->getFaceShapeData(G3veBlock::composite, dir, asked);
            ASSERT_TRUE(shape);
            ASSERT_EQ(shape->getShape(), FaceShapePlane);
            const auto& plane = static_cast<const PlaneData&>(*shape);
            g3veExpectNear(plane.point, real->point);
            g3veExpectNear(plane.normal, reversed ? -real->normal : real->normal);
            EXPECT_EQ(dir, reversed ? vngeom::DirAgainst : realDir);
        }
        vngeom::Direction dir = vngeom::DirAlong;
        EXPECT_FALSE(b.geom->getFaceShapeData(G3veBlock::composite, dir, FaceShapeCylinder));
    }
}

TEST(Geom3VirtualShapes, ParallelFacesApartAreNoPlane)
{
    G3veBlock b;
    for (const char* composite : {"Comp 2 Real 0 1 Real 1 1 ", "Comp 2 Real 1 1 Real 0 1 "}) {
        SCOPED_TRACE(composite);
        // Seven plain entries, less the first two, plus the composite in front make six faces,
        // with the composite at index 0. Both orders are tried so that the answer cannot depend on
        // which face comes first.
        std::vector<std::string> faces = plainEntities(7);
        faces.erase(faces.begin(), faces.begin() + 2);
        faces.insert(faces.begin(), composite);
        setEntities(*b.geom->virtualTopo(), 2, faces);
        vngeom::Direction dir = vngeom::DirAlong;
        // Asking for a shape that does not fit gives null. Asking for FaceShapeAny still gives an
        // object, whose own shape is then FaceShapeAny too, as neither a plane nor another surface
        // was recognised.
        EXPECT_FALSE(b.geom->getFaceShapeData(0, dir, FaceShapePlane));
        const std::shared_ptr<FaceShapeData> any = b.geom->getFaceShapeData(0, dir, FaceShapeAny);
        ASSERT_TRUE(any);
        EXPECT_EQ(any->getShape(), FaceShapeAny);
    }
}

TEST(Geom3VirtualShapes, CoaxialCylinderPiecesAreOneCylinder)
{
    const G3veGeom pieces = g3veCylinderPieces();
    vngeom::Direction realDir = vngeom::DirAlong;
    // The expected axis comes from one quarter alone; the composite of both must report the same
    // cylinder.
    const auto real = std::static_pointer_cast<CylinderData>(pieces.real->getFaceShapeData(0, realDir, FaceShapeCylinder));
    ASSERT_TRUE(real);
    for (const FaceShape asked : {FaceShapeCylinder, FaceShapeAny}) {
        vngeom::Direction dir = vngeom::DirAlong;
        const std::shared_ptr<FaceShapeData> shape = pieces.geom->getFaceShapeData(0, dir, asked);
        ASSERT_TRUE(shape);
        ASSERT_EQ(shape->getShape(), FaceShapeCylinder);
        const auto& cylinder = static_cast<const CylinderData&>(*shape);
        EXPECT_NEAR(cylinder.radius, 1.0, 1e-9);
        g3veExpectNear(cylinder.axisPoint, real->axisPoint);
        g3veExpectNear(cylinder.axis, real->axis);
        EXPECT_EQ(dir, realDir);
    }
    vngeom::Direction dir = vngeom::DirAlong;
    EXPECT_FALSE(pieces.geom->getFaceShapeData(0, dir, FaceShapeSphere));
    EXPECT_FALSE(pieces.geom->isEntityLinear(2, 0));
    // Virtual edge 0 is the bottom arc of real face 0 and has circle data; virtual edge 2 is a
    // straight line and has none.
    const std::shared_ptr<CircularEdgeData> circle = pieces.geom->getCircularData(0, 1e-6);
    EXPECT_TRUE(circle);
    EXPECT_FALSE(pieces.geom->getCircularData(2, 1e-6));
}

TEST(Geom3VirtualShapes, BoxesOfCompositeAndPlainFaces)
{
    const G3veBlock b;
    // This is a copy, so extending it with the box of real face 6 does not touch the box that
    // getFacBox returned.
    vngeom::Box expected = *b.real->getFacBox(2);
    expected.extend(*b.real->getFacBox(6));
    const std::shared_ptr<vngeom::Box> box = b.geom->getFacBox(G3veBlock::composite);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->getDim(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(box->getMinCoord().data()[c], expected.getMinCoord().data()[c]) << c;
        EXPECT_EQ(box->getMaxCoord().data()[c], expected.getMaxCoord().data()[c]) << c;
    }
    // Real face 2 ends at x = 1. Had the composite's box been made by extending a box kept for
    // that face, this value would have grown.
    EXPECT_EQ(b.real->getFacBox(2)->getMaxCoord().data()[0], 1.0);
    g3veExpectBadIndex(thrownBy([&] { b.geom->getFacBox(b.geom->getNumFac()); }), b.geom->getNumFac());
    Array<double, 2> par, realPar;
    // The two real faces have separate parameter ranges, so the composite has no single box in u
    // and v. Plain face 4 passes on the real part's four numbers.
    g3veExpectFailure(thrownBy([&] { b.geom->getFacParBox(par, G3veBlock::composite); }),
                      "Unsupported_operation_on_virtual_face");
    b.geom->getFacParBox(par, 4);
    b.real->getFacParBox(realPar, 4);
    ASSERT_EQ(par.numel(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(par.data()[i], realPar.data()[i]) << i;
}

}  // namespace
