/*
 * Checks surfaces swept from a curve, and curves or surfaces wrapped in an affine map. Where a
 * sweep has a simpler equal, such as a plane, cylinder or cone, expectSameSurface compares
 * positions and derivatives of the two through a change of parameters; the wrappers are held
 * against the equations of an ellipse and an ellipsoid. newManifolds supplies objects for the
 * factory round trip, the box test and the transformation test. Bad records and arguments have to
 * throw a geometry error, and an object that refuses a record or a map stays as it was.
 */
#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/mappedmanifolds.h"
#include "tqtolvexgeom/sweptsurfaces.h"
#include "tqtolvexgeom/tolvexbsplinesurf.h"
#include "tqtolvexgeom/tolvexcurves.h"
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
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using vnvec::DVec2;
using vnvec::DVec3;

// The jets of a at (u, v) and of b at map(u, v), with the derivatives of b carried by the
// chain rule of map(u, v) = (su u, sv v) or, swapped, (sv v, su u).
void expectSameSurface(const GeomSurf& a, const GeomSurf& b, double su, double sv, bool swapped, const char* what)
{
    for (double fu : {0.0, 0.3, 0.9})
        for (double fv : {0.1, 0.5, 1.0}) {
            const double u = a.getParMin(0) + fu * (a.getParMax(0) - a.getParMin(0));
            const double v = a.getParMin(1) + fv * (a.getParMax(1) - a.getParMin(1));
            const SurfJet ja = jetAt(a, u, v);
            // When swapped, b takes its parameters in the other order: with the angle first in b
            // and second in a, the v of a drives the first parameter of b.
            const SurfJet jb = swapped ? jetAt(b, sv * v, su * u) : jetAt(b, su * u, sv * v);
            // bu is the derivative of b by the parameter that u drives, and the chain rule adds
            // one factor per differentiation: for su = 0.5 the expected xu is half of bu and xuu a
            // quarter of buu.
            const DVec3 bu = swapped ? jb.xv : jb.xu, bv = swapped ? jb.xu : jb.xv;
            const DVec3 buu = swapped ? jb.xvv : jb.xuu, bvv = swapped ? jb.xuu : jb.xvv;
            const std::string at = std::string(what) + " at " + std::to_string(u) + ", " + std::to_string(v);
            expectNear(ja.x, jb.x, 1e-12, at);
            expectNear(ja.xu, bu * su, 1e-12, at + " xu");
            expectNear(ja.xv, bv * sv, 1e-12, at + " xv");
            expectNear(ja.xuu, buu * (su * su), 1e-12, at + " xuu");
            expectNear(ja.xuv, jb.xuv * (su * sv), 1e-12, at + " xuv");
            expectNear(ja.xvv, bvv * (sv * sv), 1e-12, at + " xvv");
        }
}

TEST(SweptSurfacesTest, ExtrusionsOfALineAndOfAnArc)
{
    // The length of the direction (0, 0, 3) sets no scale: the plane uses (0, 0, 1) with the same
    // range -1 to 2, so the extrusion parameter is a distance.
    const TolvexExtrusionSurf flat(std::make_shared<TolvexLine3>(DVec3(1, 0, 0), DVec3(3, 0, 0)), {0, 0, 3}, -1, 2);
    const TolvexPlane plane({1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, 2, -1, 2);
    expectSameSurface(flat, plane, 1, 1, false, "extruded line");
    expectNear(flat.getNormal(), plane.getNormal(), 1e-15, "normal");

    // By arc length t = 2 phi on the arc of radius 2.
    const auto arc = std::make_shared<TolvexArc3>(DVec3(0, 0, 1), DVec3(1, 0, 0), DVec3(0, 1, 0), 2, 0, PI);
    const TolvexExtrusionSurf round(arc, {0, 0, 1}, 0, 3);
    const TolvexCylinder cylinder({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, 2, 0, PI, 0, 3, false);
    expectSameSurface(round, cylinder, 0.5, 1, false, "extruded arc");
}

TEST(SweptSurfacesTest, RevolutionsOfLinesParallelToAndMeetingTheAxis)
{
    const TolvexRevolutionSurf tube(std::make_shared<TolvexLine3>(DVec3(1, 0, 0), DVec3(1, 0, 2)), {0, 0, 0},
                                    {0, 0, 5}, 0.5, 2);
    const TolvexCylinder cylinder({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0.5, 2, 0, 2, true);
    expectSameSurface(tube, cylinder, 1, 1, false, "revolved parallel line");

    // The generator from the apex by arc length: the distance along it.
    const TolvexRevolutionSurf funnel(std::make_shared<TolvexLine3>(DVec3(0, 0, 1), DVec3(1, 0, 2)), {0, 0, 1},
                                      {0, 0, 1}, 0, 2 * PI);
    // The line climbs at 45 degrees from the apex and is sqrt(2) long, which gives the cone's half
    // angle and its v range. The cone has its angle first and the revolution its generator first,
    // hence the swap.
    const TolvexCone cone({0, 0, 1}, {0, 0, 1}, {1, 0, 0}, PI / 4, 0, 2 * PI, 0, std::sqrt(2.0));
    expectSameSurface(funnel, cone, 1, 1, true, "revolved line through the axis");
    std::vector<vngeom::SingularVertexType> types;
    // The generator runs in u, so the apex is the side of smallest u. The far end sweeps a circle
    // and v = 0 is an ordinary border line, so both count as regular.
    funnel.singularEdge({{1e-9, 1}, {std::sqrt(2.0) - 1e-9, 1}, {0.5, 1e-9}}, 1e-6, types);
    EXPECT_EQ(types, (std::vector{vngeom::SingularUMin, vngeom::SingularNone, vngeom::SingularNone}));
}

TEST(MappedManifoldsTest, AnArcScaledUnequallyLiesOnTheEllipse)
{
    const double r = 1.5;
    const auto arc = std::make_shared<TolvexArc2>(DVec2(0, 0), r, 0.3, 4);
    vngeom::Transform stretch(2);
    Array<double, 2> factors(2, 1);
    factors[0] = 2, factors[1] = 1;
    stretch.addScale(factors);
    const std::shared_ptr<TolvexCurve2> ellipse = transformedCurve2(arc, stretch);
    ASSERT_EQ(ellipse->getClassID(), "TolvexMappedCurve2");
    EXPECT_EQ(ellipse->getParMax(0), arc->getParMax(0)) << "the parameter box of the arc";
    for (double f : {0.0, 0.2, 0.7, 1.0}) {
        const double t = f * arc->getParMax(0);
        double x[2], dx[2], ddx[2], dddx[2], a[2], da[2], dda[2], ddda[2];
        ellipse->evalDeriv(3, x, dx, ddx, dddx, t);
        arc->evalDeriv(3, a, da, dda, ddda, t);
        EXPECT_NEAR(x[0] * x[0] / 4 + x[1] * x[1], r * r, 1e-12) << t;
        // The map is linear apart from a shift, so the derivatives take the same factors 2 and 1
        // as the position.
        EXPECT_NEAR(dx[0], 2 * da[0], 1e-15);
        EXPECT_NEAR(dx[1], da[1], 1e-15);
        EXPECT_NEAR(dddx[0], 2 * ddda[0], 1e-15);
    }
    EXPECT_EQ(arc->getRecord()[2], r) << "the wrapped arc is not changed";

    // A map the arc keeps gives a transformed arc; a wrapper mapped again stays one wrapper.
    vngeom::Transform turn(2);
    turn.addRotation(0.4, Array<double, 2>());
    EXPECT_EQ(transformedCurve2(arc, turn)->getClassID(), "TolvexArc2");
    const std::shared_ptr<TolvexCurve2> twice = transformedCurve2(ellipse, turn);
    const auto& wrapper = dynamic_cast<const TolvexMappedCurve2&>(*twice);
    // The pointers are compared, not the values: the second map was merged into the wrapper's map,
    // and the arc inside is still the same object.
    EXPECT_EQ(wrapper.getInner(), arc);
    double p[2], q[2];
    twice->evalDeriv(0, p, nullptr, nullptr, nullptr, 1);
    ellipse->evalDeriv(0, q, nullptr, nullptr, nullptr, 1);
    DVec3 image(q[0], q[1], 0);
    turn.transformPoint(image);
    EXPECT_NEAR(p[0], image[0], 1e-12);
    EXPECT_NEAR(p[1], image[1], 1e-12);
}

TEST(MappedManifoldsTest, ASphereScaledUnequallyLiesOnTheEllipsoid)
{
    const auto sphere = std::make_shared<TolvexSphere>(DVec3(0, 0, 0), DVec3(0, 0, 1), DVec3(1, 0, 0), 2, 0, 2 * PI,
                                                       -PI / 2, PI / 2);
    vngeom::Transform stretch(3);
    stretch.addScale(DVec3(1, 2, 3));
    const std::shared_ptr<TolvexSurf> ellipsoid = transformedSurf(sphere, stretch);
    ASSERT_EQ(ellipsoid->getClassID(), "TolvexMappedSurf");
    for (double u : {0.1, 2.0, 5.0})
        for (double v : {-1.2, 0.0, 0.7}) {
            const SurfJet e = jetAt(*ellipsoid, u, v), s = jetAt(*sphere, u, v);
            // Undoing the factors 1, 2 and 3 brings each point back to the sphere, whose squared
            // radius is 4.
            EXPECT_NEAR(e.x[0] * e.x[0] + e.x[1] * e.x[1] / 4 + e.x[2] * e.x[2] / 9, 4, 1e-12);
            expectNear(e.xuv, DVec3(s.xuv[0], 2 * s.xuv[1], 3 * s.xuv[2]), 1e-14, "mapped derivative");
        }
    const std::shared_ptr<vngeom::Box> box = ellipsoid->getFullCoordBox();
    // The half axes are 2, 4 and 6, and the box has to touch their ends, not just contain the
    // ellipsoid.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(box->getMaxCoord()[i], 2.0 * (i + 1), 1e-12);
}

// Every new class: a constructed object, its class id and a parameter box corner pair.
std::vector<std::shared_ptr<vnbase::Serializable>> newManifolds()
{
    // The extrusion, the revolution and the mapped curve are given the same arc object, so a
    // transform that altered it in place could move the others as well.
    const auto arc3 = std::make_shared<TolvexArc3>(DVec3(0, 0, 1), DVec3(1, 0, 0), DVec3(0, 1, 1), 2, 0.2, 2);
    vngeom::Transform shear(3);
    shear.addScale(DVec3(1, 3, 0.5)).addRotation(0.3, DVec3(1, 1, 0)).addTranslation(DVec3(1, 2, 3));
    vngeom::Transform shear2(2);
    Array<double, 2> f(2, 1);
    f[0] = 3, f[1] = -1;
    shear2.addScale(f).addTranslation(DVec2(1, 1));
    // The spline surface has 4 by 2 control points: degree 2 needs 4 + 2 + 1 = 7 knots in u and
    // degree 1 needs 2 + 1 + 1 = 4 in v, with eight points and eight weights.
    return {
        std::make_shared<TolvexExtrusionSurf>(arc3, DVec3(0, 1, 2), -1, 2),
        std::make_shared<TolvexRevolutionSurf>(arc3, DVec3(5, 0, 0), DVec3(0, 1, 0), 0.5, 3),
        std::make_shared<TolvexMappedCurve2>(std::make_shared<TolvexEllipse2>(DVec2(1, 0), 2, 1, 0.3, 0, 2), shear2),
        std::make_shared<TolvexMappedCurve3>(arc3, shear),
        std::make_shared<TolvexMappedSurf>(std::make_shared<TolvexTorus>(), shear),
        std::make_shared<TolvexBSplineSurf>(2, 1, std::vector<double>{0, 0, 0, 1, 2, 2, 2}, std::vector<double>{0, 0, 3, 3},
                                            4, 2,
                                            std::vector<DVec3>{{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 0, 0},
                                                               {0, 0, 2}, {1, 1, 3}, {2, 2, 2}, {4, 0, 1}},
                                            std::vector<double>{1, 2, 0.5, 1, 1, 3, 1, 0.7}),
    };
}

// Position at the fractions (fu, fv) of the parameter box, three coordinates (z = 0 in 2D).
DVec3 sweptmappedPointAt(const GeomMfd& m, double fu, double fv)
{
    auto at = [&](int d, double f) { return m.getParMin(d) + f * (m.getParMax(d) - m.getParMin(d)); };
    DVec3 x;
    // Surfaces use both fractions, curves only fu. A plane curve writes two coordinates, so z
    // keeps the value x starts with; an object of none of these kinds ends in std::bad_cast.
    if (const auto* s = dynamic_cast<const GeomSurf*>(&m))
        s->evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, at(0, fu), at(1, fv));
    else if (const auto* c2 = dynamic_cast<const GeomCurve2*>(&m))
        c2->evalDeriv(0, &x[0], nullptr, nullptr, nullptr, at(0, fu));
    else
        dynamic_cast<const GeomCurve3&>(m).evalDeriv(0, &x[0], nullptr, nullptr, nullptr, at(0, fu));
    return x;
}

TEST(SweptAndMappedTest, FactoryRoundTripsAndBoxes)
{
    tqtolvexgeom::TolvexSerialFactory factory;
    vnboost::any none;
    for (const auto& original : newManifolds()) {
        const std::string id = original->getClassID();
        const auto& m = dynamic_cast<const GeomMfd&>(*original);
        const std::shared_ptr<vnbase::Serializable> empty = factory.create(id, none);
        ASSERT_TRUE(empty) << id;
        const std::vector<char> bytes = payloadOf(*original);
        ISerialBinaryMemoryStream in(bytes);
        empty->deserialize(in);
        const auto& copy = dynamic_cast<const GeomMfd&>(*empty);
        EXPECT_EQ(copy.getCheckSum(), m.getCheckSum()) << id;
        for (double fu : {0.2, 0.9}) expectNear(sweptmappedPointAt(copy, fu, 0.4), sweptmappedPointAt(m, fu, 0.4), 1e-15, id);

        const std::shared_ptr<vngeom::Box> box = m.getFullCoordBox();
        ASSERT_EQ(box->getDim(), m.getSDim()) << id;
        for (int a = 0; a <= 30; ++a)
            for (int b = 0; b <= (m.getParDim() == 2 ? 30 : 0); ++b) {
                const DVec3 p = sweptmappedPointAt(m, a / 30.0, b / 30.0);
                for (int i = 0; i < m.getSDim(); ++i) {
                    EXPECT_GE(p[i], box->getMinCoord()[i] - 1e-12) << id;
                    EXPECT_LE(p[i], box->getMaxCoord()[i] + 1e-12) << id;
                }
            }
    }
}

TEST(SweptAndMappedTest, DamagedRecordsAndDegenerateInputsAreRefused)
{
    // Records: an inner manifold of the wrong kind, an unknown class, a singular map, nesting
    // beyond the limit.
    auto record = [](const std::string& id, const std::vector<double>& values, const std::function<void(OSerialStream&)>& inner) {
        std::vector<char> bytes;
        OSerialBinaryMemoryStream out(bytes);
        // The layout is the class id, version 0, the nine numbers of the map and then the inner
        // manifold, which the callback writes.
        out << id << 0 << values;
        inner(out);
        return bytes;
    };
    const std::vector<double> identity2 = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The first record puts a 3D line inside a 2D wrapper, the second names a class that cannot be
    // created, and the third has a zero middle row, so its determinant is 0.
    std::vector<std::vector<char>> records = {
        record("TolvexMappedCurve2", identity2, [](OSerialStream& o) { o << TolvexLine3(); }),
        record("TolvexMappedCurve2", identity2, [](OSerialStream& o) { o << std::string("NoSuchCurve") << 0; }),
        record("TolvexMappedCurve2", {1, 0, 0, 0, 0, 0, 0, 0, 1}, [](OSerialStream& o) { o << TolvexLine2(); }),
    };
    std::shared_ptr<TolvexCurve2> deep = std::make_shared<TolvexLine2>();
    // The constructor wraps without merging, unlike transformedCurve2, so this really nests 40
    // deep. Building the chain is allowed; reading it back is refused, which limits how deep a
    // record can make deserialize recurse.
    for (int k = 0; k < 40; ++k) deep = std::make_shared<TolvexMappedCurve2>(deep, vngeom::Transform(2));
    records.push_back(payloadOf(dynamic_cast<const vnbase::Serializable&>(*deep)));
    for (const std::vector<char>& bytes : records) {
        TolvexMappedCurve2 target;
        const std::uint64_t before = target.getCheckSum();
        ISerialBinaryMemoryStream in(bytes);
        const vnbase::Exception e = thrownBy([&] { target.deserialize(in); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << e.getDetail(0);
        EXPECT_EQ(target.getCheckSum(), before);
    }

    const auto line = std::make_shared<TolvexLine3>(DVec3(0, 0, 0), DVec3(0, 0, 1));
    // Refused in turn: a zero direction, an empty range, a direction along the line itself, no
    // generator, a generator lying on the axis, a zero axis, a turn of 7 > 2 PI, and a 2D map for
    // a 3D curve.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"TolvexExtrusionSurf", [&] { TolvexExtrusionSurf(line, {0, 0, 0}, 0, 1); }},
        {"TolvexExtrusionSurf", [&] { TolvexExtrusionSurf(line, {1, 0, 0}, 1, 1); }},
        {"TolvexExtrusionSurf", [&] { TolvexExtrusionSurf(line, {0, 0, -2}, 0, 1); }},
        {"TolvexExtrusionSurf", [&] { TolvexExtrusionSurf(nullptr, {1, 0, 0}, 0, 1); }},
        {"TolvexRevolutionSurf", [&] { TolvexRevolutionSurf(line, {0, 0, 0}, {0, 0, 1}, 0, 1); }},
        {"TolvexRevolutionSurf", [&] { TolvexRevolutionSurf(line, {1, 0, 0}, {0, 0, 0}, 0, 1); }},
        {"TolvexRevolutionSurf", [&] { TolvexRevolutionSurf(line, {1, 0, 0}, {0, 0, 1}, 0, 7); }},
        {"TolvexMappedCurve3", [&] { TolvexMappedCurve3(line, vngeom::Transform(2)); }},
    };
    for (const auto& [name, make] : cases) {
        const vnbase::Exception e = thrownBy(make);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << name;
        EXPECT_NE(e.getDetail(0).find(name), std::string::npos) << e.getDetail(0);
    }
}

TEST(SweptAndMappedTest, TransformationsMapThePoints)
{
    vngeom::Transform stretch(3);
    stretch.addScale(DVec3(2, 1, 1)).addTranslation(DVec3(0, 1, 0));
    vngeom::Transform mirror(3);
    mirror.addRotation(0.5, DVec3(0, 1, 0)).addMirror(DVec3(1, 1, 0)).addScale(1.5);
    // Only the revolution refuses stretch, as unequal factors can turn its circles into ellipses;
    // the other 3D classes must accept it. mirror scales equally and passes everywhere.
    // newManifolds is called once per map, so the second map meets fresh objects.
    for (const auto& [t, refusedBy] : {std::pair{stretch, "TolvexRevolutionSurf"}, std::pair{mirror, ""}})
        for (const auto& original : newManifolds()) {
            const std::string id = original->getClassID();
            auto* m = dynamic_cast<GeomMfd*>(original.get());
            if (m->getSDim() != 3) continue;
            const DVec3 before = sweptmappedPointAt(*m, 0.3, 0.6);
            auto apply = [&, &t = t] {
                if (auto* s = dynamic_cast<TolvexSurf*>(m)) s->transform(t);
                else dynamic_cast<TolvexCurve3&>(*m).transform(t);
            };
            if (id == refusedBy) {
                EXPECT_EQ(thrownBy(apply).getMessage(0), "Unsupported_operation_on_this_type_of_object");
                // Tolerance 0 asks for exactly the same numbers, so a refusal may not leave even a
                // rounding change behind.
                expectNear(sweptmappedPointAt(*m, 0.3, 0.6), before, 0, "unchanged");
                continue;
            }
            apply();
            DVec3 image = before;
            t.transformPoint(image);
            // Equal fractions of the box before and after must name the same point, even where the
            // scale of 1.5 lengthens a parameter range.
            expectNear(sweptmappedPointAt(*m, 0.3, 0.6), image, 1e-12, id);
        }
}

}  // namespace
