/*
 * Checks mesh elements: their text form, the relations between their faces and corners, and the
 * small matrix and projection types beside them. Faces are compared through their printed text, so
 * the order of the corners counts as well as the set of them.
 */
#include "tqgeom/meshelem.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using vnvec::DVec3;

template <typename E>
std::string text(const E& e)
{
    // Goes through the element's own stream operator, so a change of that format also breaks the
    // face tests below.
    std::ostringstream os;
    os << e;
    return os.str();
}

void meshelemExpectNear(const DVec3& a, const DVec3& b)
{
    // Compares by component, so that a failure names the axis that is off.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-14) << "component " << i;
}

TEST(MeshElemTest, TextForms)
{
    EXPECT_EQ(text(MeshTri(4, 7, 9)), "(4 7 9)");
    EXPECT_EQ(text(MeshQuad(1, 2, 3, 4)), "(1 2 3 4)");
    EXPECT_EQ(text(MeshTet(5, 6, 7, 8)), "(5 6 7 8)");
    EXPECT_EQ(text(MeshPrism(0, 1, 2, 3, 4, 5)), "(0 1 2; 3 4 5)");
    EXPECT_EQ(text(MeshHex(0, 1, 2, 3, 4, 5, 6, 7)), "(0 1 2 3; 4 5 6 7)");
    EXPECT_EQ(text(MeshTri()), "(0 0 0)");
}

TEST(MeshElemTest, TetrahedronFaceRelations)
{
    const MeshTet tet(5, 6, 7, 8);
    // The face's corners may come in any order: the answer is the one corner of the tetrahedron
    // that the face lacks.
    EXPECT_EQ(tet.getOpposite(MeshTri(8, 6, 7)), 5);
    EXPECT_EQ(tet.getOpposite(MeshTri(5, 6, 8)), 7);
    EXPECT_EQ(tet.getOpposite(MeshTri(5, 7, 8)), 6);

    const MeshTet a(1, 2, 3, 4);
    // Three common corners make a common face. The second neighbour shares only 3 and 4, an edge,
    // while a tetrahedron shares a face with itself.
    EXPECT_TRUE(a.hasCommonFace(MeshTet(2, 3, 4, 9)));
    EXPECT_FALSE(a.hasCommonFace(MeshTet(3, 4, 8, 9)));
    EXPECT_TRUE(a.hasCommonFace(a));

    MeshTri face;
    a.getCommonFace(MeshTet(2, 3, 4, 9), face);
    EXPECT_EQ(text(face), "(2 3 4)");
    // Sharing face (0, 1, 3) of the first: row (0, 1, 3, 2).
    a.getCommonFace(MeshTet(1, 2, 4, 9), face);
    EXPECT_EQ(text(face), "(1 2 4)");

    // With all four corners in common there is no single shared face, so getCommonFace fails its
    // assertion although hasCommonFace accepts an element against itself.
    const vnbase::Exception e = thrownBy([&] { a.getCommonFace(MeshTet(4, 3, 2, 1), face); });
    EXPECT_EQ(e.getMessages().front(), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFiles().front(), "meshelem");

    const MeshTetCompact c(1, 2, 3, 4);
    c.getCommonFace(MeshTetCompact(2, 3, 4, 9), face);
    EXPECT_EQ(text(face), "(2 3 4)");
    EXPECT_EQ(c.getOpposite(MeshTri(1, 2, 3)), 4);
}

TEST(MeshElemTest, PyramidPrismAndHexahedronFaces)
{
    // The two triangles share the edge from 1 to 2; corner 3 is put between these, which gives the
    // base (0 1 3 2), and 4 is the apex.
    const MeshPyr pyr(MeshTri(0, 1, 2), MeshTri(2, 1, 3), 4);
    EXPECT_EQ(text(pyr), "(0 1 3 2 4)");
    MeshTri tri;
    pyr.getTriangle(3, tri);
    EXPECT_EQ(text(tri), "(2 0 4)");

    const MeshPrism prism(10, 11, 12, 13, 14, 15);
    // getTri answers with local positions from 0 to 5, whereas getQuad answers with node numbers.
    // As the nodes start at 10, (13 15 12 10) stands for positions 3, 5, 2 and 0.
    prism.getTri(0, tri);
    EXPECT_EQ(text(tri), "(2 1 0)");
    prism.getTri(1, tri);
    EXPECT_EQ(text(tri), "(3 4 5)");
    MeshQuad quad;
    prism.getQuad(2, quad);
    EXPECT_EQ(text(quad), "(13 15 12 10)");

    const MeshHex hex(10, 11, 12, 13, 14, 15, 16, 17);
    const char* faces[] = {"(10 13 12 11)", "(14 15 16 17)", "(10 11 15 14)",
                           "(13 17 16 12)", "(10 14 17 13)", "(11 12 16 15)"};
    for (int i = 0; i < 6; ++i) {
        hex.getQuad(i, quad);
        EXPECT_EQ(text(quad), faces[i]) << "face " << i;
    }
}

TEST(MeshElemTest, SmallestEigenvalue)
{
    EXPECT_NEAR(SymMatrix3(1, 0, 0, 2, 0, 3).eig(), 1, 1e-12);
    EXPECT_NEAR(SymMatrix3(2, 0, 0, 2, 0, 2).eig(), 2, 1e-12);
    // This matrix has the eigenvalues 1, 1 and 4, so the smallest is a double root; the case
    // before it has a triple one.
    EXPECT_NEAR(SymMatrix3(2, 1, 1, 2, 1, 2).eig(), 1, 1e-12);
}

TEST(MeshElemTest, SolveAndInverse)
{
    // The arguments are the upper triangle row by row: (4 1 2), (5 3), (6). For x = (1, -2, 3) the
    // right side works out as (8, 0, 14).
    const SymMatrix3 a(4, 1, 2, 5, 3, 6);
    const DVec3 x(1, -2, 3);
    const DVec3 b(4 * 1 + 1 * -2 + 2 * 3, 1 * 1 + 5 * -2 + 3 * 3, 2 * 1 + 3 * -2 + 6 * 3);
    DVec3 solved;
    a.solve(b, solved);
    meshelemExpectNear(solved, x);

    LocalMetric inverse;
    LocalMetric(2, 1, 3).getInverse(inverse);
    // The determinant is 2 * 3 - 1 * 1 = 5, so the inverse is 3/5, -1/5 and 2/5.
    EXPECT_DOUBLE_EQ(inverse.m11, 0.6);
    EXPECT_DOUBLE_EQ(inverse.m12, -0.2);
    EXPECT_DOUBLE_EQ(inverse.m22, 0.4);
}

TEST(MeshElemTest, ProjectionFrames)
{
    // The cross product of t1 and t2 gives the normal in both axis cases, so the frame is
    // right-handed and a swapped or negated vector would show.
    const MeshProjection z(DVec3(0, 0, 1));
    meshelemExpectNear(z.t1, DVec3(-1, 0, 0));
    meshelemExpectNear(z.t2, DVec3(0, -1, 0));
    const MeshProjection x(DVec3(1, 0, 0));
    meshelemExpectNear(x.t1, DVec3(0, 0, 1));
    meshelemExpectNear(x.t2, DVec3(0, -1, 0));
    // This normal is not of unit length, yet the two tangents must be.
    const DVec3 n(0.3, -2, 0.7);
    const MeshProjection p(n);
    EXPECT_NEAR(p.t1.norm(), 1, 1e-14);
    EXPECT_NEAR(p.t2.norm(), 1, 1e-14);
    EXPECT_NEAR(dot(p.t1, n), 0, 1e-14);
    EXPECT_NEAR(dot(p.t2, n), 0, 1e-14);
    EXPECT_NEAR(dot(p.t1, p.t2), 0, 1e-14);
}

TEST(MeshElemTest, MeshPointCarriesParametersAndFace)
{
    const MeshPointV m(vngeom::Param2d{0.25, 0.5, 3}, DVec3(1, 2, 3));
    EXPECT_EQ(m.u, 0.25);
    EXPECT_EQ(m.v, 0.5);
    EXPECT_EQ(m.face, 3);
    EXPECT_EQ(m.x, DVec3(1, 2, 3));
}

}  // namespace
