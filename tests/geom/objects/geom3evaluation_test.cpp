/*
 * Checks evaluation on edges and faces against closed formulas: positions, derivatives,
 * projections, normals and second fundamental forms. The main shape is an octant of a sphere with
 * longitude and latitude as parameters, so its pole, at latitude quarter, is a singular point
 * where the derivative in longitude vanishes. Several tests run with face sense 1 and -1 to tell
 * results that follow the face's orientation from those that follow the surface. A face point is
 * given either as separate numbers or as a Param2d whose third member is the face index.
 */
#include "geom3realtesting.h"
#include "geom3virtualtesting.h"

#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/param2d.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/exception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3realtesting::quarter;
using vnvec::DVec2;
using vnvec::DVec3;

constexpr double g3eR = 2.0;

// Sense -1 turns the face's normal towards the centre and leaves the surface, and with it points
// and derivatives, as they are.
std::shared_ptr<Tolvex3Part> g3eOctant(int sense = 1)
{
    geom3realtesting::PartTables t = geom3realtesting::sphereOctantTables(g3eR);
    t.faces[0].sense = sense;
    return Tolvex3Part::fromTables(std::move(t));
}

// Unit vector from the centre: multiplied by the radius it is the point on the sphere, on its own
// it is the outward normal. Latitude quarter gives (0, 0, 1) for any longitude.
DVec3 g3eRadial(double lon, double lat)
{
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

void g3eExpectNear(const DVec3& actual, const DVec3& expected, double tol)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tol) << "component " << c;
}

void g3eExpectRefused(const std::function<void()>& call, const std::string& key, const std::string& file)
{
    const vnbase::Exception e = thrownBy(call);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), file);
}

TEST(Geom3Evaluation, ArcLengthEdgeEvaluationAndProjection)
{
    const auto octant = g3eOctant();
    DVec3 x, d1, d2;
    // Edge 0 is the arc on the equator, so arc length 1.0 on radius 2 is the angle 1.0 / 2 = 0.5.
    // Derivatives by arc length are the unit tangent and a vector of length 1/2 towards the
    // centre.
    octant->edgeEvalArcLenPar(0, 1.0, 2, &x, &d1, &d2, nullptr);
    g3eExpectNear(x, g3eR * g3eRadial(0.5, 0), 1e-9);
    g3eExpectNear(d1, DVec3(-std::sin(0.5), std::cos(0.5), 0), 1e-9);
    g3eExpectNear(d2, -g3eRadial(0.5, 0) / g3eR, 1e-9);

    // The point lies at radius 3 over the angle 0.5, so its foot is at arc length 2 * 0.5 = 1 and
    // its distance is 3 - 2 = 1.
    const DVec3 outside = 3.0 * g3eRadial(0.5, 0);
    double par = -1, dist = -1;
    octant->edgeChainProject(0, 1, &outside, 0.0, &par, &dist);
    EXPECT_NEAR(par, 1.0, 1e-8);
    EXPECT_NEAR(dist, 1.0, 1e-8);

    for (int e : {-1, octant->getNumEdg()}) {
        for (const std::function<void()>& call :
             {std::function<void()>([&] { octant->edgeEvalArcLenPar(e, 0.0, 0, &x, nullptr, nullptr, nullptr); }),
              std::function<void()>([&] { octant->edgeChainProject(e, 1, &outside, 0.0, &par, &dist); })}) {
            const vnbase::Exception failure = thrownBy(call);
            EXPECT_EQ(failure.getMessage(0), "Edge_index_not_valid");
            EXPECT_EQ(failure.getParamFirst(0, 0), "Edge");
            EXPECT_EQ(failure.getParamSecond(0, 0), std::to_string(e));
        }
    }
}

TEST(Geom3Evaluation, EdgeParametersRunOverTheArcLength)
{
    const auto cylinder = Tolvex3Part::fromTables(geom3realtesting::quarterCylinderTables());
    Array<double, 2> par;
    cylinder->getEdgParam(par);
    ASSERT_EQ(par.dim(0), 2u);
    ASSERT_EQ(par.dim(1), 4u);
    // Row 0 holds the start and row 1 the end of an edge's range, the end being its length: a
    // quarter circle of radius 1 or a straight side of length 1.
    const double lengths[] = {quarter, 1, quarter, 1};
    for (std::size_t e = 0; e < 4; ++e) {
        EXPECT_EQ(par(0, e), 0.0) << e;
        EXPECT_NEAR(par(1, e), lengths[e], 1e-9) << e;
    }
    // A part without edges gives a 2 x 0 array, so the two rows are kept.
    Tolvex3Part().getEdgParam(par);
    EXPECT_EQ(par.dim(0), 2u);
    EXPECT_EQ(par.dim(1), 0u);
}

TEST(Geom3Evaluation, TangentDeviationOfTwoEdgesAtAVertex)
{
    // Edge 0 from (0, 0, 0) to (1, 0, 0), edge 1 on to (3, 0, 0), edge 2 from (1, 0, 0) up to
    // (1, 1, 0), edge 3 a quarter arc from (1, 0, 0) to (0, 1, 0) around the origin.
    geom3realtesting::PartTables t;
    t.sdim = 3;
    t.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{3, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0);
    t.edges = {geom3realtesting::edge3(0, 1, std::make_shared<TolvexLine3>(o, x), 0, 1),
               geom3realtesting::edge3(1, 2, std::make_shared<TolvexLine3>(x, DVec3(3, 0, 0)), 0, 2),
               geom3realtesting::edge3(1, 3, std::make_shared<TolvexLine3>(x, DVec3(1, 1, 0)), 0, 1),
               geom3realtesting::edge3(1, 4, std::make_shared<TolvexArc3>(o, x, y, 1.0, 0.0, quarter), 0, quarter)};
    const auto part = Tolvex3Part::fromTables(std::move(t));
    std::vector<std::shared_ptr<EdgePolygon>> polys;
    part->getEdgePolygons(polys);

    using Pairs = vnvec::SmallSet<std::pair<int, int>, 4>;
    // The set has to keep repeated pairs: edge 0 given twice is valid input, while a single pair
    // is refused further down.
    const auto pairs = [](std::initializer_list<std::pair<int, int>> list) {
        Pairs out;
        for (const auto& p : list)
            out.push_back(p);
        return out;
    };
    // A pair holds an edge and which of its ends touches the vertex: 1 for the start, -1 for the
    // end. The result is minus the dot product of the directions leaving the vertex. Edge 0 leaves
    // (1, 0, 0) along (-1, 0, 0) and edge 1 along (1, 0, 0), which gives 1 for a smooth passage;
    // edge 0 paired with itself folds back and gives -1.
    struct Case {
        Pairs edges;
        double cosine;
    };
    const Case cases[] = {
        {pairs({{0, -1}, {1, 1}}), 1}, {pairs({{1, 1}, {0, -1}}), 1}, {pairs({{0, -1}, {0, -1}}), -1},
        {pairs({{0, -1}, {2, 1}}), 0}, {pairs({{0, -1}, {3, 1}}), 0}, {pairs({{2, 1}, {1, 1}}), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Geom3::getEdgTangentDeviationAtVtx(c.edges, polys), c.cosine, 1e-9)
            << c.edges[0].first << "," << c.edges[0].second << " " << c.edges[1].first << "," << c.edges[1].second;

    // In turn: an end marker of 2, one of 0, a single pair, three pairs, an edge past the last
    // index 3, and a negative edge.
    for (const Pairs& bad : {pairs({{0, 2}, {1, 1}}), pairs({{0, -1}, {1, 0}}), pairs({{0, -1}}),
                             pairs({{0, -1}, {1, 1}, {2, 1}}), pairs({{0, -1}, {4, 1}}), pairs({{-1, -1}, {1, 1}})})
        EXPECT_EQ(thrownBy([&] { Geom3::getEdgTangentDeviationAtVtx(bad, polys); }).getMessage(0),
                  "TOLVEX_assertion_failure");
    // An edge whose polygon is null is refused too. This comes last because it alters the list
    // that the cases above use.
    polys[1].reset();
    EXPECT_EQ(thrownBy([&] { Geom3::getEdgTangentDeviationAtVtx(pairs({{0, -1}, {1, 1}}), polys); }).getMessage(0),
              "TOLVEX_assertion_failure");
}

TEST(Geom3Evaluation, SingularNormalAtThePoleFromTwoLongitudes)
{
    for (int sense : {1, -1}) {
        const auto octant = g3eOctant(sense);
        DVec3 n;
        // The cross product of the derivatives vanishes at the pole. The two extra points, both
        // 0.2 below it at longitudes 0.1 and 1.2, are regular and supply two different directions
        // into it.
        octant->faceNormalSingular({0.3, quarter, 0}, DVec2(0.1, quarter - 0.2), DVec2(1.2, quarter - 0.2), n);
        g3eExpectNear(n, DVec3(0, 0, sense), 1e-9);
    }
}

TEST(Geom3Evaluation, SingularNormalOfVirtualGeometryComesFromTheRealFace)
{
    // The octant's sphere (real face 0) and the plane x = 0 (real face 1), shown as virtual faces
    // 1 and 0; the sphere lies reversed in its virtual face in the second topology. The parameter
    // point names the real face.
    for (int sense : {1, -1}) {
        geom3realtesting::PartTables t = geom3realtesting::sphereOctantTables(g3eR);
        t.faces[0].sense = sense;
        t.faces.push_back(geom3realtesting::face3(
            std::make_shared<TolvexPlane>(DVec3(0, 0, 0), DVec3(0, 1, 0), DVec3(0, 0, 1), 0.0, 1.0, 0.0, 1.0), 1.0, 1.0,
            {{1, -1}}));
        for (const char* sphere : {"Real 0 ", "Comp 1 Real 0 -1 "}) {
            const auto v = geom3virtualtesting::virtualOver(t);
            // The position in the list is the virtual index: real face 1 becomes virtual face 0
            // and the sphere virtual face 1. Taking the index 0 of the parameter point for a
            // virtual one would therefore pick the plane, whose normal lies along x.
            geom3virtualtesting::setEntities(*v->virtualTopo(), 2, {"Real 1 ", sphere});
            const int direction = v->getRealFacDirection(0);
            // Asserted first because the expected normal is built from it: sense -1 and direction
            // -1 cancel out to +z.
            ASSERT_EQ(direction, std::string(sphere) == "Real 0 " ? 1 : -1);
            DVec3 n;
            v->faceNormalSingular({0.3, quarter, 0}, DVec2(0.1, quarter - 0.2), DVec2(1.2, quarter - 0.2), n);
            g3eExpectNear(n, DVec3(0, 0, sense * direction), 1e-9);
        }
    }
}

TEST(Geom3RealEvaluation, PointsAndDerivativesOfFaces)
{
    const auto cylinder = Tolvex3Part::fromTables(geom3realtesting::quarterCylinderTables());
    DVec3 x, xu, xv;
    cylinder->faceEval(1, 0.3, 0.4, 1, &x, &xu, &xv, nullptr, nullptr, nullptr);
    g3eExpectNear(x, DVec3(0.3, 0, 0.4), 1e-15);
    g3eExpectNear(xu, DVec3(1, 0, 0), 1e-15);
    g3eExpectNear(xv, DVec3(0, 0, 1), 1e-15);

    const auto octant = g3eOctant();
    octant->faceEval(0, 0.3, 0.4, 0, &x, nullptr, nullptr, nullptr, nullptr, nullptr);
    g3eExpectNear(x, g3eR * g3eRadial(0.3, 0.4), 1e-14);
    DVec3 viaParam;
    octant->evalCoordFac({0.3, 0.4, 0}, viaParam);
    EXPECT_EQ(viaParam, x);

    for (int f : {-1, octant->getNumFac()}) {
        const vnbase::Exception e = thrownBy([&] { octant->faceEval(f, 0.3, 0.4, 0, &x, nullptr, nullptr, nullptr, nullptr, nullptr); });
        EXPECT_EQ(e.getMessage(0), "Face_index_not_valid");
        EXPECT_EQ(e.getFile(0), "geom3real");
        EXPECT_EQ(e.getParamFirst(0, 0), "Face");
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(f));
    }
    g3eExpectRefused([&] { octant->faceEval(0, 0.3, 0.4, 3, &x, &xu, &xv, nullptr, nullptr, nullptr); },
                     "Internal_geometry_error", "geom3real");

    // Every slice of faceDeriv is faceEval's, for orders 0 to 2.
    Array<int, 1> faces(2);
    Array<double, 2> par(2, 2);
    par(0, 0) = 0.3;
    par(1, 0) = 0.4;
    par(0, 1) = 1.2;
    // Latitude -0.1 lies below the equator and so outside the face; the surface is evaluated there
    // without clipping to the face's bounds.
    par(1, 1) = -0.1;
    for (int order : {0, 1, 2}) {
        Array<double, 3> D;
        octant->faceDeriv(faces, par, order, D);
        // The number of derivatives in two variables up to the order: 1, 3 and 6 for orders 0, 1
        // and 2, laid out like the outputs of faceEval.
        const std::size_t slices = static_cast<std::size_t>((order + 1) * (order + 2) / 2);
        ASSERT_EQ(D.dim(0), 3u);
        ASSERT_EQ(D.dim(1), 2u);
        ASSERT_EQ(D.dim(2), slices);
        for (std::size_t i = 0; i < 2; ++i) {
            DVec3 d[6];
            // The entries of faces are not assigned and count as 0, so both points are compared
            // with face 0.
            octant->faceEval(0, par(0, i), par(1, i), 2, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
            for (std::size_t k = 0; k < slices; ++k)
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(D(c, i, k), d[k][c]) << "order " << order << " point " << i << " slice " << k;
        }
    }

    // No points: empty outputs of the right shape.
    Array<double, 3> D, tangents;
    Array<double, 2> normals, ff2;
    octant->faceDeriv(Array<int, 1>(0), Array<double, 2>(2, 0), 2, D);
    EXPECT_EQ(D.dim(0), 3u);
    EXPECT_EQ(D.dim(1), 0u);
    EXPECT_EQ(D.dim(2), 6u);
    octant->evalNormal(Array<int, 1>(0), Array<double, 2>(2, 0), normals);
    EXPECT_EQ(normals.dim(0), 3u);
    EXPECT_EQ(normals.dim(1), 0u);
    octant->faceFF2(Array<int, 1>(0), Array<double, 2>(2, 0), tangents, ff2);
    EXPECT_EQ(tangents.dim(0), 3u);
    EXPECT_EQ(tangents.dim(2), 2u);
    EXPECT_EQ(ff2.dim(0), 3u);
    EXPECT_EQ(ff2.dim(1), 0u);

    struct BadPoints {
        std::size_t rows, columns;
        const char* key;
    };
    // The 3 x 1 array breaks both rules and expects the message about the counts, so columns are
    // checked before rows.
    for (const BadPoints& bad : {BadPoints{3, 2, "There_must_be_two_rows_in_parameter_data"},
                                 BadPoints{2, 1, "Number_of_faces_and_parameter_values_disagree"},
                                 BadPoints{3, 1, "Number_of_faces_and_parameter_values_disagree"}}) {
        const Array<double, 2> badPar(bad.rows, bad.columns);
        g3eExpectRefused([&] { octant->faceDeriv(faces, badPar, 1, D); }, bad.key, "geom3real");
        g3eExpectRefused([&] { octant->evalNormal(faces, badPar, normals); }, bad.key, "geom3real");
        g3eExpectRefused([&] { octant->faceFF2(faces, badPar, tangents, ff2); }, bad.key, "geom3real");
    }
}

TEST(Geom3RealEvaluation, OrientedNormalsAndTheirLimitAtThePole)
{
    const vngeom::Param2d regular{0.3, 0.4, 0}, pole{0.3, quarter, 0};
    Array<int, 1> faces(2);
    Array<double, 2> par(2, 2);
    par(0, 0) = regular.u;
    par(1, 0) = regular.v;
    par(0, 1) = pole.u;
    par(1, 1) = pole.v;
    for (int sense : {1, -1}) {
        const auto octant = g3eOctant(sense);
        const DVec3 outward = sense * g3eRadial(regular.u, regular.v), top(0, 0, sense);
        DVec3 n;
        octant->faceNormal(0, regular, n);
        g3eExpectNear(n, outward, 1e-14);
        // The last argument makes no difference at a regular point; at the pole it yields NaN in
        // all three components, as does the form below that takes a list of points.
        octant->faceNormal(0, regular, n, true);
        g3eExpectNear(n, outward, 1e-14);
        octant->faceNormal(0, pole, n, true);
        EXPECT_TRUE(std::isnan(n[0]) && std::isnan(n[1]) && std::isnan(n[2]));
        std::vector<DVec3> ns;
        octant->faceNormal(0, {regular, pole}, ns);
        ASSERT_EQ(ns.size(), 2u);
        g3eExpectNear(ns[0], outward, 1e-14);
        EXPECT_TRUE(std::isnan(ns[1][0]) && std::isnan(ns[1][1]) && std::isnan(ns[1][2]));

        // Vertex 2 is the pole, where this call returns the limit normal instead of NaN; vertex 0
        // lies on the x axis.
        octant->getFacNormalInVtx(0, 2, n);
        g3eExpectNear(n, top, 1e-9);
        octant->getFacNormalInVtx(0, 0, n);
        g3eExpectNear(n, DVec3(sense, 0, 0), 1e-9);

        Array<double, 2> normals;
        // evalNormal also replaces the undefined normal at the pole by its limit, which is held to
        // 1e-9 instead of the 1e-14 of the regular point.
        octant->evalNormal(faces, par, normals);
        ASSERT_EQ(normals.dim(1), 2u);
        g3eExpectNear(DVec3(normals(0, 0), normals(1, 0), normals(2, 0)), outward, 1e-14);
        g3eExpectNear(DVec3(normals(0, 1), normals(1, 1), normals(2, 1)), top, 1e-9);
    }
}

TEST(Geom3RealEvaluation, SecondFundamentalFormsWhateverTheSense)
{
    const double lon = 0.3, lat = 0.4;
    Array<int, 1> faces(2);
    Array<double, 2> par(2, 2);
    par(0, 0) = lon;
    par(1, 0) = lat;
    par(0, 1) = lon;
    par(1, 1) = quarter;
    for (int sense : {1, -1}) {
        const auto octant = g3eOctant(sense);
        Array<double, 3> tangents;
        Array<double, 2> ff2;
        octant->faceFF2(faces, par, tangents, ff2);
        ASSERT_EQ(tangents.dim(1), 2u);
        ASSERT_EQ(ff2.dim(1), 2u);
        // The rows are the uu, uv and vv entries, taken with the surface's own outward normal,
        // hence negative for both senses. At latitude 0.4 the first is -2 * cos(0.4)^2, about
        // -1.697, and the last is -2.
        EXPECT_NEAR(ff2(0, 0), -g3eR * std::cos(lat) * std::cos(lat), 1e-14);
        EXPECT_NEAR(ff2(1, 0), 0.0, 1e-14);
        EXPECT_NEAR(ff2(2, 0), -g3eR, 1e-14);
        DVec3 x, xu, xv;
        octant->faceEval(0, lon, lat, 1, &x, &xu, &xv, nullptr, nullptr, nullptr);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(tangents(c, 0, 0), xu[c]);
            EXPECT_EQ(tangents(c, 0, 1), xv[c]);
        }
        // At the pole: unit tangents and the form of unit tangents.
        EXPECT_NEAR(DVec3(tangents(0, 1, 0), tangents(1, 1, 0), tangents(2, 1, 0)).norm(), 1.0, 1e-12);
        EXPECT_NEAR(DVec3(tangents(0, 1, 1), tangents(1, 1, 1), tangents(2, 1, 1)).norm(), 1.0, 1e-12);
        // With unit tangents the diagonal entries are normal curvatures, -1/2 in each direction on
        // radius 2; the zero mixed entry means that the two tangents are perpendicular.
        EXPECT_NEAR(ff2(0, 1), -1 / g3eR, 1e-9);
        EXPECT_NEAR(ff2(1, 1), 0.0, 1e-9);
        EXPECT_NEAR(ff2(2, 1), -1 / g3eR, 1e-9);
    }
}

}  // namespace
