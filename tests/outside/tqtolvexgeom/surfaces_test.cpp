/*
 * Checks the plane, cylinder, cone, sphere and torus patches against closed formulas. One table,
 * surfCases, pairs each surface with its position formula, bounds and mesh counts, and most tests
 * loop over it: derivatives against central differences, boxes against sampled points, projection,
 * serialization through the factory, and angle-preserving maps. The table is rebuilt on each call,
 * so the tests do not share surfaces. Degenerate constructor arguments, damaged records and
 * unsupported maps have to end in an exception with a known message and, for an existing object,
 * an unchanged checksum.
 */
#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include "mathconstants.h"
#include "surftesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

struct SurfCase {
    const char* name;
    std::shared_ptr<TolvexSurf> surf;
    // The formula of the position.
    std::function<DVec3(double, double)> position;
    double lo[2];
    double hi[2];
    // The expected counts fit 20 points for each started quarter turn of an angle and 20 for a
    // straight direction: 2.2 radians give 40, 1.5 radians give 20 and a full turn gives 80.
    int meshPoints[2];
};

// The frame of axis z and reference x of the formulas: the tests use orthonormal inputs.
DVec3 inFrame(const DVec3& o, const DVec3& x, const DVec3& z, double a, double b, double c)
{
    return o + x * a + cross(z, x) * b + z * c;
}

// The formulas capture o, x and z by value, because they outlive this function inside the returned
// cases.
std::vector<SurfCase> surfCases()
{
    const DVec3 o(1, -2, 0.5);
    const DVec3 z = DVec3(0, 1, 1) / std::sqrt(2.0);
    const DVec3 x(1, 0, 0);
    // The plane and the first cylinder get directions that are neither unit nor perpendicular, yet
    // their formulas use an orthonormal frame: (1, 0.5, 0.5) minus its part (0, 0.5, 0.5) along
    // the axis is x. The last argument of a cylinder, when true, puts the height in u and the
    // angle in v.
    return {
        {"plane", std::make_shared<TolvexPlane>(o, DVec3(3, 0, 0), DVec3(1, 2, 0), -1, 2, 0.5, 4),
         [=](double u, double v) { return o + DVec3(u, v, 0); }, {-1, 0.5}, {2, 4}, {20, 20}},
        {"cylinder", std::make_shared<TolvexCylinder>(o, DVec3(0, 2, 2), DVec3(1, 0.5, 0.5), 2, 0.3, 2.5, -1, 3, false),
         [=](double u, double v) { return inFrame(o, x, z, 2 * std::cos(u), 2 * std::sin(u), v); }, {0.3, -1},
         {2.5, 3}, {40, 20}},
        {"cylinder height first",
         std::make_shared<TolvexCylinder>(o, z, x, 1.5, 0, 2 * PI, 0, 2, true),
         [=](double u, double v) { return inFrame(o, x, z, 1.5 * std::cos(v), 1.5 * std::sin(v), u); }, {0, 0},
         {2, 2 * PI}, {20, 80}},
        {"cone", std::make_shared<TolvexCone>(o, z, x, PI / 6, -1, 1, 0, 3),
         [=](double u, double v) {
             // v is the distance from the apex along the slanted line: sin(PI / 6) = 0.5 of it
             // goes outwards and cos(PI / 6) = sqrt(3) / 2 of it along the axis.
             return inFrame(o, x, z, v * 0.5 * std::cos(u), v * 0.5 * std::sin(u), v * std::sqrt(3.0) / 2);
         },
         {-1, 0}, {1, 3}, {40, 20}},
        {"sphere", std::make_shared<TolvexSphere>(o, z, x, 3, 0, 2 * PI, -PI / 2, PI / 2),
         [=](double u, double v) {
             return inFrame(o, x, z, 3 * std::cos(v) * std::cos(u), 3 * std::cos(v) * std::sin(u), 3 * std::sin(v));
         },
         {0, -PI / 2}, {2 * PI, PI / 2}, {80, 40}},
        {"torus", std::make_shared<TolvexTorus>(o, z, x, 3, 1, 0.5, 2, -PI, PI),
         [=](double u, double v) {
             const double rho = 3 + std::cos(v);
             return inFrame(o, x, z, rho * std::cos(u), rho * std::sin(u), std::sin(v));
         },
         {0.5, -PI}, {2, PI}, {20, 80}},
    };
}

TEST(StandInSurfacesTest, PositionsDerivativesBoundsAndMeshPoints)
{
    // The truncation error of a central difference is of order h squared, here 1e-10, while a much
    // smaller step would let the rounding of the subtraction grow.
    const double h = 1e-5;
    for (const SurfCase& c : surfCases()) {
        const GeomSurf& s = *c.surf;
        for (int d = 0; d < 2; ++d) {
            EXPECT_NEAR(s.getParMin(d), c.lo[d], 1e-15) << c.name;
            EXPECT_NEAR(s.getParMax(d), c.hi[d], 1e-15) << c.name;
            EXPECT_EQ(s.getMeshResPoints(d), c.meshPoints[d]) << c.name << " direction " << d;
            // Even a full turn does not count as periodic; whether a direction closes is asked
            // separately through isClosed.
            EXPECT_FALSE(s.isPeriodic(d)) << c.name;
        }
        // The fractions 0 and 1 put samples on the border, so the steps by h leave the parameter
        // box and the surfaces have to evaluate there too.
        for (double fu : {0.0, 0.3, 0.8, 1.0})
            for (double fv : {0.0, 0.45, 1.0}) {
                const double u = c.lo[0] + fu * (c.hi[0] - c.lo[0]);
                const double v = c.lo[1] + fv * (c.hi[1] - c.lo[1]);
                const std::string at = std::string(c.name) + " at " + std::to_string(u) + ", " + std::to_string(v);
                const SurfJet j = jetAt(s, u, v);
                expectNear(j.x, c.position(u, v), 1e-12, at);
                // Derivatives against central differences of the formula and of the first derivatives.
                expectNear(j.xu, (c.position(u + h, v) - c.position(u - h, v)) / (2 * h), 1e-8, at + " xu");
                expectNear(j.xv, (c.position(u, v + h) - c.position(u, v - h)) / (2 * h), 1e-8, at + " xv");
                const SurfJet ju1 = jetAt(s, u + h, v), ju0 = jetAt(s, u - h, v);
                const SurfJet jv1 = jetAt(s, u, v + h), jv0 = jetAt(s, u, v - h);
                expectNear(j.xuu, (ju1.xu - ju0.xu) / (2 * h), 1e-8, at + " xuu");
                expectNear(j.xuv, (jv1.xu - jv0.xu) / (2 * h), 1e-8, at + " xuv");
                expectNear(j.xvv, (jv1.xv - jv0.xv) / (2 * h), 1e-8, at + " xvv");
            }
    }
}

TEST(StandInSurfacesTest, CoordinateBoxesHoldThePatches)
{
    for (const SurfCase& c : surfCases()) {
        const double fl[2] = {0.1, 0.25}, fh[2] = {0.7, 0.9};
        DVec2 lo, hi;
        for (int d = 0; d < 2; ++d) {
            lo[d] = c.lo[d] + fl[d] * (c.hi[d] - c.lo[d]);
            hi[d] = c.lo[d] + fh[d] * (c.hi[d] - c.lo[d]);
        }
        for (const auto& [boxLo, boxHi] : {std::pair{DVec2(c.lo[0], c.lo[1]), DVec2(c.hi[0], c.hi[1])},
                                           std::pair{lo, hi}}) {
            const std::shared_ptr<vngeom::Box> box = c.surf->getCoordBoxForParBox(vngeom::Box(boxLo, boxHi));
            ASSERT_TRUE(box) << c.name;
            ASSERT_EQ(box->getDim(), 3) << c.name;
            for (int a = 0; a <= 40; ++a)
                for (int b = 0; b <= 40; ++b) {
                    const DVec3 p = c.position(boxLo[0] + (boxHi[0] - boxLo[0]) * a / 40,
                                               boxLo[1] + (boxHi[1] - boxLo[1]) * b / 40);
                    for (int i = 0; i < 3; ++i) {
                        // Only containment is asked for, so an oversized box would pass here; the
                        // sphere below pins the exact size.
                        EXPECT_GE(p[i], box->getMinCoord()[i] - 1e-12) << c.name;
                        EXPECT_LE(p[i], box->getMaxCoord()[i] + 1e-12) << c.name;
                    }
                }
        }
    }
    // In an axis-aligned frame the box of a full sphere is its cube.
    const TolvexSphere sphere({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 2, 0, 2 * PI, -PI / 2, PI / 2);
    // Coordinate i of the centre is i + 1 and the radius is 2, which gives -1 to 3, 0 to 4 and 1
    // to 5.
    const std::shared_ptr<vngeom::Box> box = sphere.getFullCoordBox();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box->getMinCoord()[i], i + 1 - 2, 1e-12);
        EXPECT_NEAR(box->getMaxCoord()[i], i + 1 + 2, 1e-12);
    }
    const vnbase::Exception e = thrownBy([&] { sphere.getCoordBoxForParBox(vngeom::Box(0.0, 1.0)); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
}

TEST(StandInSurfacesTest, ProjectedPointsReachTheirFootPoints)
{
    for (const SurfCase& c : surfCases()) {
        std::vector<DVec2> feet;
        std::vector<DVec3> pts;
        // The fractions stay away from the borders, so no foot lies at the cone's apex or a
        // sphere's pole, where xu vanishes and the normal below would have length 0.
        for (const auto& [fu, fv] : {std::pair{0.3, 0.4}, std::pair{0.6, 0.7}, std::pair{0.45, 0.2}}) {
            const DVec2 f(c.lo[0] + fu * (c.hi[0] - c.lo[0]), c.lo[1] + fv * (c.hi[1] - c.lo[1]));
            const SurfJet j = jetAt(*c.surf, f[0], f[1]);
            const DVec3 n = cross(j.xu, j.xv);
            feet.push_back(f);
            // The offset has to be smaller than the curvature radii, or the foot need not be the
            // nearest point. The tightest place is the cone at v = 0.6, with radius 0.6 tan(PI /
            // 6) = 0.35.
            pts.push_back(j.x + n * (0.05 / n.norm()));
        }
        for (bool extended : {false, true}) {
            std::vector<DVec2> params(pts.size());
            std::vector<double> dists(pts.size());
            // Bounded runs: an unbounded one may end on another turn of a closed surface.
            c.surf->surfProjectMany(pts.size(), pts.data(), params.data(), dists.data(), 1e-8, INF, true, extended);
            for (std::size_t i = 0; i < pts.size(); ++i) {
                EXPECT_NEAR(params[i][0], feet[i][0], 1e-6) << c.name << " point " << i;
                EXPECT_NEAR(params[i][1], feet[i][1], 1e-6) << c.name << " point " << i;
                EXPECT_NEAR(dists[i], 0.05, 1e-9) << c.name << " point " << i;
            }
        }
    }
}

TEST(StandInSurfacesTest, PlaneNormalAndCollapsedSides)
{
    const TolvexPlane plane({0, 0, 1}, {2, 0, 0}, {1, 1, 0}, 0, 1, 0, 1);
    expectNear(plane.getNormal(), DVec3(0, 0, 1), 1e-15, "plane normal");

    // The apex of a cone that starts there and the poles of a sphere are singular sides.
    const TolvexCone cone({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, PI / 4, 0, 2 * PI, 0, 2);
    const TolvexSphere sphere;
    std::vector<vngeom::SingularVertexType> types;
    // The points are (u, v) pairs and 1e-6 is the tolerance for being on a side. At v = 2 the cone
    // has a full circle and at u = 0 an ordinary line, so neither side is singular.
    cone.singularEdge({{1, 1e-9}, {1, 2 - 1e-9}, {1e-9, 1}}, 1e-6, types);
    EXPECT_EQ(types, (std::vector{vngeom::SingularVMin, vngeom::SingularNone, vngeom::SingularNone}));
    sphere.singularEdge({{1, -PI / 2 + 1e-9}, {1, PI / 2 - 1e-9}, {1e-9, 0.2}}, 1e-6, types);
    EXPECT_EQ(types, (std::vector{vngeom::SingularVMin, vngeom::SingularVMax, vngeom::SingularNone}));
    // A full turn closes, the height of a cylinder does not.
    const TolvexCylinder cylinder;
    EXPECT_TRUE(cylinder.isClosed(0, 1e-9));
    EXPECT_FALSE(cylinder.isClosed(1, 1e-9));
}

TEST(StandInSurfacesTest, FactoryCreatesEveryClassAndRecordsRoundTrip)
{
    tqtolvexgeom::TolvexSerialFactory factory;
    vnboost::any none;
    for (const SurfCase& c : surfCases()) {
        const std::string id = c.surf->getClassID();
        const std::shared_ptr<vnbase::Serializable> empty = factory.create(id, none);
        ASSERT_TRUE(empty) << id;
        EXPECT_EQ(empty->getClassID(), id);
        // Guards the test itself: if the empty object already equalled the case, the round trip
        // below would prove nothing.
        EXPECT_NE(dynamic_cast<const GeomSurf&>(*empty).getCheckSum(), c.surf->getCheckSum()) << id;
        const std::vector<char> bytes = payloadOf(*c.surf);
        ISerialBinaryMemoryStream in(bytes);
        empty->deserialize(in);
        const auto& copy = dynamic_cast<const GeomSurf&>(*empty);
        EXPECT_EQ(copy.getCheckSum(), c.surf->getCheckSum()) << id;
        for (int d = 0; d < 2; ++d) EXPECT_EQ(copy.getParMax(d), c.surf->getParMax(d)) << id;
        const double u = (c.lo[0] + c.hi[0]) / 2, v = (c.lo[1] + 2 * c.hi[1]) / 3;
        expectNear(jetAt(copy, u, v).xuv, jetAt(*c.surf, u, v).xuv, 1e-15, id);
        expectNear(jetAt(copy, u, v).x, jetAt(*c.surf, u, v).x, 1e-15, id);
    }
}

TEST(StandInSurfacesTest, DegenerateInputsAndDamagedRecordsAreRefused)
{
    const DVec3 o(0, 0, 0), z(0, 0, 1), x(1, 0, 0);
    // Refused in turn: parallel directions, an empty v range, a reference along the axis, a zero
    // axis, radius 0, a turn of 7 > 2 PI, a reversed height range, a half angle of PI / 2, a cone
    // continued past its apex, a negative radius, a latitude below -PI / 2, an empty longitude
    // range, a tube radius of 0 and an infinite bound.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"TolvexPlane", [&] { TolvexPlane(o, x, x * 2, 0, 1, 0, 1); }},
        {"TolvexPlane", [&] { TolvexPlane(o, x, z, 0, 1, 1, 1); }},
        {"TolvexCylinder", [&] { TolvexCylinder(o, z, z, 1, 0, 1, 0, 1, false); }},
        {"TolvexCylinder", [&] { TolvexCylinder(o, DVec3(), x, 1, 0, 1, 0, 1, false); }},
        {"TolvexCylinder", [&] { TolvexCylinder(o, z, x, 0, 0, 1, 0, 1, false); }},
        {"TolvexCylinder", [&] { TolvexCylinder(o, z, x, 1, 0, 7, 0, 1, false); }},
        {"TolvexCylinder", [&] { TolvexCylinder(o, z, x, 1, 0, 1, 2, 1, true); }},
        {"TolvexCone", [&] { TolvexCone(o, z, x, PI / 2, 0, 1, 0, 1); }},
        {"TolvexCone", [&] { TolvexCone(o, z, x, 0.5, 0, 1, -1, 1); }},
        {"TolvexSphere", [&] { TolvexSphere(o, z, x, -1, 0, 1, 0, 1); }},
        {"TolvexSphere", [&] { TolvexSphere(o, z, x, 1, 0, 1, -2, 0); }},
        {"TolvexSphere", [&] { TolvexSphere(o, z, x, 1, 1, 1, 0, 1); }},
        {"TolvexTorus", [&] { TolvexTorus(o, z, x, 2, 0, 0, 1, 0, 1); }},
        {"TolvexTorus", [&] { TolvexTorus(o, z, x, 2, 1, 0, 1, 0, INF); }},
    };
    for (const auto& [name, make] : cases) {
        const vnbase::Exception e = thrownBy(make);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << name;
        EXPECT_NE(e.getDetail(0).find(name), std::string::npos) << e.getDetail(0);
    }

    // Records of the wrong length, with a handedness other than +-1, or of a newer version
    // leave the surface as it was.
    TolvexSphere sphere;
    const std::uint64_t before = sphere.getCheckSum();
    // The first record has just 6 values, the second has 0.5 in the place of the handedness, and
    // the third carries the sphere's own valid values, so its version number alone causes the
    // refusal.
    for (const auto& [version, record] :
         {std::pair{0, std::vector<double>{0, 0, 0, 0, 0, 1}},
          std::pair{0, std::vector<double>{0, 0, 0, 0, 0, 1, 1, 0, 0, 0.5, 1, 0, 1, 0, 1}},
          std::pair{1, sphere.getRecord()}}) {
        std::vector<char> bytes;
        OSerialBinaryMemoryStream out(bytes);
        out << std::string("TolvexSphere") << version << record;
        ISerialBinaryMemoryStream in(bytes);
        const vnbase::Exception e = thrownBy([&] { sphere.deserialize(in); });
        EXPECT_EQ(e.getMessage(0), version == 0 ? "Internal_geometry_error" : "Incompatible_native_file_version");
        // One sphere serves all the records, so a read that fails halfway must not leave some of
        // its values behind.
        EXPECT_EQ(sphere.getCheckSum(), before);
    }
    const vnbase::Exception e = thrownBy([&] { sphere.kernelOperation1(); });
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
}

TEST(StandInSurfacesTest, ConformalMapsCarryEveryPointToItsImage)
{
    // rigid keeps lengths and similar scales them by 2.5 on top, so both keep angles. The mirror
    // turns a right-handed frame into a left-handed one, and since equal fractions must still
    // match, the angle cannot simply run backwards instead.
    vngeom::Transform rigid(3);
    rigid.addRotation(0.7, DVec3(1, 2, 2) / 3.0).addMirror(DVec3(1, 0, 1)).addTranslation(DVec3(1, 2, 3));
    vngeom::Transform similar = rigid;
    similar.addScale(2.5);
    for (const vngeom::Transform& t : {rigid, similar}) {
        for (const SurfCase& c : surfCases()) {
            vnboost::any none;
            auto mapped = std::dynamic_pointer_cast<TolvexSurf>(tqtolvexgeom::TolvexSerialFactory().create(c.surf->getClassID(), none));
            const std::vector<char> bytes = payloadOf(*c.surf);
            ISerialBinaryMemoryStream in(bytes);
            mapped->deserialize(in);
            mapped->transform(t);
            // Angles are kept and lengths scaled: the same fractions of the boxes correspond.
            for (double fu : {0.0, 0.35, 1.0})
                for (double fv : {0.1, 0.8}) {
                    DVec3 image = c.position(c.lo[0] + fu * (c.hi[0] - c.lo[0]), c.lo[1] + fv * (c.hi[1] - c.lo[1]));
                    t.transformPoint(image);
                    // Equal fractions stand in for equal parameters: under the scale 2.5 the
                    // cylinder's height range of -1 to 3 becomes 4 * 2.5 = 10 long, while its
                    // angle range stays.
                    const double u = mapped->getParMin(0) + fu * (mapped->getParMax(0) - mapped->getParMin(0));
                    const double v = mapped->getParMin(1) + fv * (mapped->getParMax(1) - mapped->getParMin(1));
                    expectNear(jetAt(*mapped, u, v).x, image, 1e-12, c.name);
                }
        }
    }

    vngeom::Transform stretch(3);
    Array<double, 2> factors(3, 1);
    factors[0] = 2, factors[1] = 1, factors[2] = 1;
    stretch.addScale(factors);
    TolvexPlane plane;
    const std::uint64_t before = plane.getCheckSum();
    // Unequal factors are refused even though the image of a plane would still be flat, and the
    // refusal leaves the checksum as it was. A map of the wrong dimension fails with a different
    // message.
    EXPECT_EQ(thrownBy([&] { plane.transform(stretch); }).getMessage(0), "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(plane.getCheckSum(), before);
    EXPECT_EQ(thrownBy([&] { plane.transform(vngeom::Transform(2)); }).getMessage(0), "TOLVEX_assertion_failure");
}

}  // namespace
