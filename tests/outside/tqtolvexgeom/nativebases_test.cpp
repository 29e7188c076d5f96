// The defaults of the native curve and surface bases, through classes that keep them.
#include "tqgeom/box.h"
#include "tqgeom/dxfwriter.h"
#include "tqgeom/tolvexsurf.h"
#include "tqgeom/transform.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "mathconstants.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <numbers>
#include <sstream>
#include <vector>

namespace {

// A line that records the parameters it is evaluated at and answers a chosen mesh count.
class CountingLine : public TolvexLine2 {
public:
    CountingLine(int mesh, double length) : TolvexLine2({0, 0}, {length, 0}), mesh_(mesh) {}
    int getMeshResPoints(int) const override { return mesh_; }
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override
    {
        params.push_back(t);
        TolvexLine2::evalDeriv(order, x, dx, ddx, dddx, t);
    }
    mutable std::vector<double> params;

private:
    int mesh_;
};

// A full circle answering the period 2 pi, as a periodic kernel curve would.
class PeriodicCircle : public TolvexArc3 {
public:
    PeriodicCircle() : TolvexArc3({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 2 * PI) {}
    double getPeriod(int) const override { return 2 * PI; }
    void evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const override
    {
        params.push_back(t);
        TolvexArc3::evalDeriv(order, x, dx, ddx, dddx, t);
    }
    mutable std::vector<double> params;
};

// The plane origin + u U + v V over a box, with chosen mesh counts; transformations are kept
// as the map applied to every point.
class TestPlane : public TolvexSurf {
public:
    vnvec::DVec3 origin{0, 0, 0}, U{1, 0, 0}, V{0, 1, 0};
    double lo[2] = {0, 0}, hi[2] = {1, 1};
    int mesh[2] = {20, 20};
    mutable int evaluations = 0;

    double getParMin(int d) const override { return lo[d]; }
    double getParMax(int d) const override { return hi[d]; }
    int getMeshResPoints(int d) const override { return mesh[d]; }
    std::uint64_t getCheckSum() const override { return 0; }
    std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box&) const override { return {}; }
    void evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3*, vnvec::DVec3*,
                   vnvec::DVec3*, double u, double v) const override
    {
        ++evaluations;
        *x = origin + U * u + V * v;
        if (order >= 1) *xu = U, *xv = V;
    }
    void transform(const vngeom::Transform& t) override
    {
        t.transformPoint(origin);
        t.transformVector(U);
        t.transformVector(V);
    }
    void kernelOperation1() const override {}
    void kernelOperation2() const override {}
    void kernelOperation3() const override {}
    void kernelOperation4() const override {}
    void kernelOperation5() const override {}
    void kernelOperation6() const override {}
    void kernelOperation7() const override {}
    void kernelOperation8() const override {}
    void kernelOperation9() const override {}
    void serializeRaw(OSerialStream&, vnbase::Prop&) const override {}
    void deserializeRaw(ISerialStream&) override {}
    std::string getClassID() const override { return "TestPlane"; }
};

void expectKey(const vnbase::Exception& e, const std::string& key)
{
    ASSERT_GE(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), key);
}

TEST(NativeBasesTest, ConstantAnswers)
{
    const TolvexLine2 c2;
    const TolvexLine3 c3;
    TestPlane s;
    for (const GeomMfd* m : {static_cast<const GeomMfd*>(&c2), static_cast<const GeomMfd*>(&c3),
                             static_cast<const GeomMfd*>(&s)}) {
        EXPECT_FALSE(m->isPeriodic(0));
        EXPECT_FALSE(m->getParFlag());
        EXPECT_EQ(m->getPeriod(0), INF);
        EXPECT_FALSE(m->isUnbounded(0));
        EXPECT_TRUE(m->isParBoxDomain());
    }
    EXPECT_EQ(c2.kernelQuery10(), 0);
    EXPECT_EQ(c2.kernelQuery17(), 0);
    EXPECT_EQ(c2.kernelQuery18(), 1);
    EXPECT_EQ(c2.kernelQuery19(), 1);
    EXPECT_EQ(c2.kernelQuery20(), INT_MAX);
    EXPECT_EQ(c2.kernelQuery22(), 1);
    EXPECT_EQ(c3.kernelQuery9(), 0);
    EXPECT_EQ(c3.kernelQuery16(), 0);
    EXPECT_EQ(c3.kernelQuery17(), 1);
    EXPECT_EQ(c3.kernelQuery18(), 1);
    EXPECT_EQ(s.kernelQuery10(), 0);
    EXPECT_EQ(s.kernelQuery11(), 1);
    EXPECT_EQ(s.kernelQuery12(), 1);
    EXPECT_EQ(c2.changeDegree(3), nullptr);
    EXPECT_EQ(c3.changeDegree(3), nullptr);
}

TEST(NativeBasesTest, RefusingDefaults)
{
    const TolvexLine2 c2;
    const TolvexLine3 c3;
    TestPlane s;
    std::vector<std::shared_ptr<TolvexCurve2>> pieces2;
    std::vector<std::shared_ptr<TolvexCurve3>> pieces3;
    std::ostringstream out;
    int handle = 0;
    std::shared_ptr<TolvexCurve3> iso;
    expectKey(thrownBy([&] { c2.subDivide(Array<double, 2>(1, 1), pieces2); }), "Internal_error_geometry_decomposition");
    expectKey(thrownBy([&] { c3.subDivide(Array<double, 2>(1, 1), pieces3); }), "Internal_error_geometry_decomposition");
    expectKey(thrownBy([&] { c2.embed(vngeom::Transform(3)); }), "Cannot_embed_this_geometry_representation");
    // Curves without an export of their own keep the base refusal.
    const TolvexEllipse2 ellipse;
    DxfWriter writer;
    expectKey(thrownBy([&] { ellipse.exportDxf2D(0, 1, out, writer, handle, "0"); }),
              "Unsupported_operation_on_this_type_of_manifold");
    EXPECT_TRUE(writer.joinSegments().empty());
    expectKey(thrownBy([&] { c3.convertTo2D(); }), "Unsupported_operation_on_this_type_of_manifold");
    expectKey(thrownBy([&] { s.setSplitParam(0, 0.5); }), "Internal_geometry_error");
    const vnbase::Exception e = thrownBy([&] { s.getIsoCurve(0, 0.5, iso, 1e-3); });
    expectKey(e, "Internal_error_geometry_decomposition");
    EXPECT_EQ(e.getDetail(0), "Isocurves can only be obtained for tensor product surfaces");
    EXPECT_EQ(out.str(), "");
}

TEST(NativeBasesTest, CurveEvaluatedBoxSamples)
{
    struct Case {
        int mesh;
        std::size_t samples;
    };
    for (const Case& c : {Case{10, 11}, Case{20, 11}, Case{23, 11}, Case{40, 20}}) {
        const CountingLine line(c.mesh, 4);
        const std::shared_ptr<vngeom::Box> box = line.getEvaluatedBox(vngeom::Box(1, 3));
        ASSERT_EQ(line.params.size(), c.samples) << c.mesh;
        EXPECT_EQ(line.params.front(), 1);
        EXPECT_EQ(line.params.back(), 3);
        EXPECT_EQ(box->getMinCoord()[0], 1);
        EXPECT_EQ(box->getMaxCoord()[0], 3);
    }
    const CountingLine line(20, 4);
    EXPECT_EQ(line.getEvaluatedBox(vngeom::Box())->getDim(), 0);
    const vnbase::Exception e = thrownBy(
        [&] { line.getEvaluatedBox(vngeom::Box(vnvec::DVec2(0, 0), vnvec::DVec2(1, 1))); });
    expectKey(e, "Internal_geometry_error");
}

TEST(NativeBasesTest, PeriodicCurveSamplesOnePeriodFromZero)
{
    const PeriodicCircle circle;
    std::shared_ptr<vngeom::Box> box = circle.getEvaluatedBox(vngeom::Box(0, 10));
    EXPECT_EQ(circle.params.front(), 0);
    EXPECT_EQ(circle.params.back(), 2 * PI);
    EXPECT_NEAR(box->getMinCoord()[0], -1, 0.05);
    circle.params.clear();
    box = circle.getEvaluatedBox(vngeom::Box(0, 3));
    EXPECT_EQ(circle.params.back(), 3);
    EXPECT_GT(box->getMinCoord()[0], -1) << "the piece up to t = 3 does not reach x = -1";
}

TEST(NativeBasesTest, SurfaceEvaluatedBoxGrid)
{
    TestPlane s;
    s.mesh[0] = 9;
    s.mesh[1] = 30;
    s.lo[0] = -1;
    const std::shared_ptr<vngeom::Box> box =
        s.getEvaluatedBox(vngeom::Box(vnvec::DVec2(-1, 0), vnvec::DVec2(1, 2)));
    EXPECT_EQ(s.evaluations, 6 * 10);
    ASSERT_EQ(box->getDim(), 3);
    EXPECT_EQ(box->getMinCoord()[0], -1);
    EXPECT_EQ(box->getMaxCoord()[0], 1);
    EXPECT_EQ(box->getMaxCoord()[1], 2);
    EXPECT_EQ(s.getEvaluatedBox(vngeom::Box())->getDim(), 0);
    expectKey(thrownBy([&] { s.getEvaluatedBox(vngeom::Box(0, 1)); }), "Internal_geometry_error");
}

TEST(NativeBasesTest, ScaleDividesTheCoordinates)
{
    TolvexLine2 line({2, 4}, {6, 4});
    line.scale(2);
    double x[2];
    line.evalDeriv(0, x, nullptr, nullptr, nullptr, line.getParMax(0));
    EXPECT_DOUBLE_EQ(x[0], 3);
    EXPECT_DOUBLE_EQ(x[1], 2);
    EXPECT_DOUBLE_EQ(line.getParMax(0), 2) << "still by arc length";
    line.scale(0.25);
    line.evalDeriv(0, x, nullptr, nullptr, nullptr, 0);
    EXPECT_DOUBLE_EQ(x[0], 4);
    EXPECT_DOUBLE_EQ(x[1], 8);

    TestPlane s;
    s.origin = {1, 2, 3};
    s.scale(0.5);
    EXPECT_EQ(s.origin, vnvec::DVec3(2, 4, 6));
    EXPECT_EQ(s.U, vnvec::DVec3(2, 0, 0));
}

TEST(NativeBasesTest, SurfaceNormal)
{
    TestPlane s;
    s.U = {2, 0, 0};
    s.V = {1, 3, 0};
    s.lo[0] = 1, s.hi[0] = 3, s.lo[1] = 10, s.hi[1] = 12;
    EXPECT_EQ(s.getNormal(), vnvec::DVec3(0, 0, 6));

    TestPlane flat;
    flat.V = {4, 0, 0};
    const vnbase::Exception e = thrownBy([&] { flat.getNormal(); });
    expectKey(e, "Internal_error_geometry");
    EXPECT_EQ(flat.evaluations, 5);
}

}  // namespace
