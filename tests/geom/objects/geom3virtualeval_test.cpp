#include "geom3virtual.h"

#include "geom3virtualtesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::cutFrontBlockTables;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::presentAsBlock;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;

// The cut-front block presented as the plain block, with its real part.
struct G3veBlock {
    std::shared_ptr<Tolvex3Part> real = Tolvex3Part::fromTables(cutFrontBlockTables());
    std::shared_ptr<Geom3Virtual> geom = virtualOver(real);
    // Virtual face 2 is the composite front of real faces 2 and 6.
    static constexpr int composite = 2;

    G3veBlock() { presentAsBlock(*geom->virtualTopo()); }
};

void g3veExpectFailure(const vnbase::Exception& e, const std::string& key)
{
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "geom3virtual");
}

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
    std::array<DVec3, 6> d{};
    real.faceEval(r, u, v, 2, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
    return d;
}

Array<double, 2> g3veParams(const std::vector<std::array<double, 2>>& uv, std::size_t rows = 2)
{
    Array<double, 2> par(rows, uv.size());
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
    g3veExpectBadIndex(thrownBy([&] { b.geom->faceDeriv(g3veFaces({0, 1, 99, 4, 5}), g3veParams(uv), 0, out); }), 99);
    for (std::size_t j = 0; j < 2; ++j)
        g3veExpectNear(DVec3(out(0, j, 0), out(1, j, 0), out(2, j, 0)),
                       g3veRealDerivatives(*b.real, static_cast<int>(j), uv[j][0], uv[j][1])[0]);
}

TEST(Geom3VirtualEvaluation, CoordinatesOnEveryRealFace)
{
    const G3veBlock b;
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
    std::vector<std::string> faces = geom3virtualtesting::plainEntities(6);
    faces[G3veBlock::composite] = "Comp 2 Real 2 1 Real 6 -1 ";
    setEntities(topo, 2, faces);
    const std::vector<vngeom::Param2d> ps{{0.5, 0.5, 2}, {0.5, 0.5, 6}, {0.2, 0.3, 0}};
    const std::vector<double> signs{1, -1, 1};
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

}  // namespace
