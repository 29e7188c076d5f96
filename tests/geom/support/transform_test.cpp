/*
 * Exercises an affine map kept as a square matrix in homogeneous coordinates together with two
 * flags, one for preserved orientation and one for being conformal. The tests cover its binary
 * record and text form, the checks on matrices passed in, and its use on points, vectors, pseudo
 * vectors and homogeneous coordinates. Others chain translations, rotations, scalings and mirrors,
 * each applied after what the map already does, and follow how the flags change with them. Refused
 * input is expected to raise one common error, and several tests also fix what the map holds
 * afterwards.
 */
#include "tqgeom/transform.h"

#include "thrown.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <vector>

namespace {

using vngeom::Transform;
using vnvec::DVec2;
using vnvec::DVec3;
using vnvec::DVec4;

// Takes the values row by row, as they read on the page, while Array stores them column by column.
// The list must hold at least rows x cols values; that is not checked.
Array<double, 2> matrix(int rows, int cols, const std::vector<double>& rowWise)
{
    Array<double, 2> m(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) m(i, j) = rowWise[i * cols + j];
    return m;
}

Array<double, 2> column(const std::vector<double>& values) { return matrix(static_cast<int>(values.size()), 1, values); }

Array<double, 2> diag(const std::vector<double>& values)
{
    const int n = static_cast<int>(values.size());
    // Only the diagonal is assigned, so the zeros elsewhere come from the construction of the
    // Array.
    Array<double, 2> m(n, n);
    for (int i = 0; i < n; ++i) m(i, i) = values[i];
    return m;
}

// The entries come out column after column, so for a map in the plane the translation is at
// positions 6 and 7 and the last entry is the corner 1.
std::vector<double> entriesOf(const Transform& t)
{
    const auto& m = t.getMatrix();
    return {m.data(), m.data() + m.numel()};
}

void expectBadInputs(const std::function<void()>& f)
{
    const auto e = thrownBy(f);
    EXPECT_EQ(e.getMessage(0), "Bad_transformation_inputs");
    EXPECT_EQ(e.getFile(0), "transform");
    EXPECT_EQ(e.nParams(0), 0);
}

// The values of a record in the binary encoding, read back one by one.
struct Record {
    std::vector<char> bytes;

    explicit Record(const Transform& t)
    {
        OSerialBinaryMemoryStream out(bytes);
        vnbase::Prop options;
        t.serializeRaw(out, options);
    }
};

// The tolerance is absolute, so it suits only coordinates of about unit size, as used here.
void transformExpectNear(const DVec3& a, const DVec3& b)
{
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-14) << i;
}

TEST(TransformTest, RecordOfTheIdentityIsThreeValues)
{
    Record record{Transform(3)};
    ISerialBinaryMemoryStream in(record.bytes);
    // Start values that the record cannot contain, so a read that leaves them untouched is
    // noticed.
    int version = -1, d = -1;
    bool identity = false;
    in >> version >> d >> identity;
    EXPECT_EQ(version, 0);
    EXPECT_EQ(d, 3);
    EXPECT_TRUE(identity);

    std::vector<char> expected;
    OSerialBinaryMemoryStream out(expected);
    // The comparison is byte for byte, so the types written matter: an unsigned version, an int
    // dimension and a bool.
    out << 0u << 3 << true;
    EXPECT_EQ(record.bytes, expected);

    Transform back;
    // A second stream is needed because the first has already been read past the start of the
    // record.
    ISerialBinaryMemoryStream again(record.bytes);
    back.deserializeRaw(again);
    EXPECT_EQ(entriesOf(back), entriesOf(Transform(3)));
    EXPECT_TRUE(back.isOrientationPreserving());
    EXPECT_TRUE(back.isConformal());
}

TEST(TransformTest, RecordInFullWhenNotExactlyTheIdentity)
{
    Transform scaled(2);
    // The factors 2 and 0.5 cancel exactly, so the matrix is the identity again, but the unequal
    // first scaling has cleared the conformal flag for good. The short record has no room for
    // flags and would restore the map as conformal, so this one must be written in full.
    scaled.addScale(column({2, 1})).addScale(column({0.5, 1}));
    EXPECT_EQ(entriesOf(scaled), entriesOf(Transform(2)));
    EXPECT_FALSE(scaled.isConformal());

    auto identityWith = [](int i, int j, double value) {
        Array<double, 2> m = diag({1, 1, 1});
        m(i, j) = value;
        return Transform(m, false);
    };
    const struct {
        Transform t;
        bool identity;
    } cases[] = {{scaled, false}, {identityWith(0, 1, -0.0), true}, {identityWith(1, 1, 1.0000000000000002), false}};
    for (const auto& c : cases) {
        Record record{c.t};
        ISerialBinaryMemoryStream in(record.bytes);
        int version, d;
        bool identity;
        in >> version >> d >> identity;
        EXPECT_EQ(identity, c.identity);
        if (identity) continue;
        // A full record in the plane carries 3 x 3 entries, followed by the two flags, orientation
        // first.
        std::vector<double> rowWise(9);
        for (double& v : rowWise) in >> v;
        bool preserving, conformal;
        in >> preserving >> conformal;
        EXPECT_EQ(rowWise, entriesOf(c.t));  // symmetric here, so row and column order agree
        EXPECT_EQ(preserving, c.t.isOrientationPreserving());
        EXPECT_EQ(conformal, c.t.isConformal());

        Transform back;
        ISerialBinaryMemoryStream again(record.bytes);
        back.deserializeRaw(again);
        EXPECT_EQ(entriesOf(back), entriesOf(c.t));
        EXPECT_EQ(back.isConformal(), c.t.isConformal());
    }
}

TEST(TransformTest, EntriesAreWrittenRowByRowAndReadBack)
{
    Transform t(2);
    // A rotation has entries of opposite sign across the diagonal, so swapping rows and columns in
    // the record would show up here. The rotation axis may be empty in the plane.
    t.addRotation(0.3, Array<double, 2>()).addTranslation(DVec2(4, 5));
    Record record{t};
    ISerialBinaryMemoryStream in(record.bytes);
    int version, d;
    bool identity;
    in >> version >> d >> identity;
    ASSERT_FALSE(identity);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v;
            in >> v;
            EXPECT_EQ(v, t.getMatrix()(i, j));
        }
    Transform back;
    ISerialBinaryMemoryStream again(record.bytes);
    back.deserializeRaw(again);
    EXPECT_EQ(entriesOf(back), entriesOf(t));
    EXPECT_EQ(back.getClassID(), "Transform");
}

TEST(TransformTest, NewerRecordVersionsAreRefusedAfterTheVersion)
{
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    // A version above the 0 written today, followed by values that would otherwise be a valid
    // identity record.
    out << 1u << 3 << true;
    ISerialBinaryMemoryStream in(bytes);
    Transform t(2);
    const auto e = thrownBy([&] { t.deserializeRaw(in); });
    EXPECT_EQ(e.getMessage(0), "Incompatible_native_file_version");
    EXPECT_EQ(t.getDim(), 2);
    int next = 0;
    in >> next;
    // Reading 3 next shows that only the version was consumed before the refusal; the map itself
    // keeps its dimension 2.
    EXPECT_EQ(next, 3);
}

TEST(TransformTest, TextDump)
{
    std::ostringstream os;
    Transform(2).toStream(os);
    EXPECT_EQ(os.str(), "Transform in dim 2dim: 3 3 \nval: 1 0 0 0 1 0 0 0 1 \n");
}

TEST(TransformTest, SingularAndNearlySingularLinearParts)
{
    // The second argument decides whether a singular linear part is accepted. An accepted one has
    // both flags false, since a determinant of 0 has no orientation to preserve.
    expectBadInputs([] { Transform(diag({1, 1, 0, 1}), false); });
    const Transform singular(diag({1, 1, 0, 1}), true);
    EXPECT_FALSE(singular.isOrientationPreserving());
    EXPECT_FALSE(singular.isConformal());

    // The smallest singular value is judged relative to the largest, which is 1 here: 1e-15 is
    // refused and 1e-13 accepted, so the limit lies between them.
    expectBadInputs([] { Transform(diag({1, 1e-15, 1}), false); });
    const Transform thin(diag({1, 1e-13, 1}), false);
    EXPECT_FALSE(thin.isConformal());
    EXPECT_TRUE(thin.isOrientationPreserving());
    // At the limit exactly: tol x s0 equals the smallest value.
    EXPECT_NO_THROW(Transform(diag({1, Transform::tol, 1}), false));

    // An all-zero linear part sends every point to one point.
    expectBadInputs([] { Transform(diag({0, 0, 1}), false); });
    EXPECT_FALSE(Transform(diag({0, 0, 1}), true).isOrientationPreserving());

    // Accepting singular matrices does not relax the checks on shape: a 5 x 5 matrix, one that is
    // not square and an empty one are refused all the same.
    expectBadInputs([] { Transform(diag({1, 1, 1, 1, 1}), true); });
    expectBadInputs([] { Transform(matrix(3, 2, {1, 0, 0, 1, 0, 0}), true); });
    expectBadInputs([] { Transform(Array<double, 2>(), true); });
    const Transform mirror(diag({-1, 1, 1}), false);
    EXPECT_FALSE(mirror.isOrientationPreserving());
    EXPECT_TRUE(mirror.isConformal());
    EXPECT_DOUBLE_EQ(mirror.getDet(), -1);
}

TEST(TransformTest, FromALinearPartAndATranslation)
{
    // The linear part is a quarter turn combined with a doubling, which keeps angles, so the map
    // is conformal with determinant 4. The translation is passed as a row here and its length, 2,
    // is what must fit the dimension.
    const Transform t(matrix(2, 2, {0, -2, 2, 0}), matrix(1, 2, {3, 4}), false);
    EXPECT_EQ(t.getDim(), 2);
    EXPECT_EQ(entriesOf(t), (std::vector<double>{0, 2, 0, -2, 0, 0, 3, 4, 1}));
    EXPECT_TRUE(t.isConformal());
    EXPECT_DOUBLE_EQ(t.getDet(), 4);
    expectBadInputs([] { Transform(matrix(2, 2, {1, 0, 0, 1}), column({1, 2, 3}), false); });
    expectBadInputs([] { Transform(matrix(2, 3, {1, 0, 0, 0, 1, 0}), column({1, 2}), false); });
}

TEST(TransformTest, ApplicationToPointsVectorsAndPseudoVectors)
{
    Transform t(diag({-1, 1, 1, 1}), false);
    t.addTranslation(DVec3(1, 2, 3));
    // Each column is one point: (1, 1, 1) and the origin. The mirror in x acts first and the shift
    // second, giving (0, 3, 4) and (1, 2, 3).
    Array<double, 2> points = matrix(3, 2, {1, 0, 1, 0, 1, 0});
    t.transformPoints(points);
    EXPECT_EQ(std::vector<double>(points.data(), points.data() + 6), (std::vector<double>{0, 3, 4, 1, 2, 3}));
    Array<double, 2> vectors = column({1, 1, 1});
    // Under a mirror a pseudo vector takes an extra change of sign compared with a vector: (-1, 1,
    // 1) becomes (1, -1, -1). Neither is affected by the translation.
    Array<double, 2> pseudo = vectors;
    t.transformVectors(vectors);
    t.transformPseudoVectors(pseudo);
    EXPECT_EQ(std::vector<double>(vectors.data(), vectors.data() + 3), (std::vector<double>{-1, 1, 1}));
    EXPECT_EQ(std::vector<double>(pseudo.data(), pseudo.data() + 3), (std::vector<double>{1, -1, -1}));

    DVec3 p(1, 1, 1), v(1, 1, 1), n(1, 1, 1);
    t.transformPoint(p);
    t.transformVector(v);
    t.transformPseudoVector(n);
    EXPECT_EQ(p, DVec3(0, 3, 4));
    EXPECT_EQ(v, DVec3(-1, 1, 1));
    EXPECT_EQ(n, DVec3(1, -1, -1));
    // A direction of revolution flips with every application of a mirroring map, so applying it
    // twice restores it.
    bool sense = true;
    t.transformRevolutionDirection(sense);
    EXPECT_FALSE(sense);
    t.transformRevolutionDirection(sense);
    EXPECT_TRUE(sense);

    // No columns is valid input as long as the number of rows fits; two rows for a map in space
    // are refused whatever the number of columns.
    Array<double, 2> none(3, 0);
    t.transformPoints(none);
    Array<double, 2> wrong(2, 5);
    expectBadInputs([&] { t.transformPoints(wrong); });
    expectBadInputs([&] { t.transformVectors(wrong); });
    expectBadInputs([&] { t.transformPseudoVectors(wrong); });
}

TEST(TransformTest, PointerFormsCheckTheDimensionFirst)
{
    Transform plane(2);
    plane.addScale(2).addTranslation(DVec2(1, 0));
    DVec2 p2[] = {{1, 1}, {0, 0}};
    plane.transformPoints(2, p2);
    EXPECT_EQ(p2[0], DVec2(3, 2));
    EXPECT_EQ(p2[1], DVec2(1, 0));
    DVec2 v2(1, 1);
    plane.transformVector(v2);
    EXPECT_EQ(v2, DVec2(2, 2));
    // The last coordinate is the weight. With weight 0 only the scaling acts, (1, 2, 0) to (2, 4,
    // 0); with weight 1 the shift is added, (1, 2, 1) to (3, 4, 1).
    DVec3 h[] = {{1, 2, 0}, {1, 2, 1}};
    plane.transformHomCoords(2, h);
    EXPECT_EQ(h[0], DVec3(2, 4, 0));
    EXPECT_EQ(h[1], DVec3(3, 4, 1));
    // A map in the plane accepts a single point with three coordinates and leaves the third one
    // alone, unlike the pointer forms refused below.
    DVec3 keepsZ(1, 1, 7);
    plane.transformPoint(keepsZ);
    EXPECT_EQ(keepsZ, DVec3(3, 2, 7));

    Transform space(3);
    space.addTranslation(DVec3(1, 1, 1));
    DVec3 p3(0, 0, 0), v3(1, 2, 3);
    space.transformPoints(1, &p3);
    space.transformVectors(1, &v3);
    EXPECT_EQ(p3, DVec3(1, 1, 1));
    EXPECT_EQ(v3, DVec3(1, 2, 3));
    DVec4 h4(1, 2, 3, 0);
    space.transformHomCoords(1, &h4);
    EXPECT_EQ(h4, DVec4(1, 2, 3, 0));

    // The count is 0, so there is nothing to transform and the error can come only from the type
    // of the pointer not matching the dimension.
    expectBadInputs([&] { plane.transformPoints(0, &p3); });
    expectBadInputs([&] { plane.transformVectors(0, &v3); });
    expectBadInputs([&] { plane.transformHomCoords(0, &h4); });
    expectBadInputs([&] { space.transformPoints(0, p2); });
    expectBadInputs([&] { space.transformHomCoords(0, h); });
}

TEST(TransformTest, CompositionAppliesTheAddedMapAfterwards)
{
    Transform t(2);
    // The origin first moves to (1, 0) and is then turned to (0, 1); in the opposite order it
    // would end at (1, 0). The axis {9, 9, 9} has no effect in the plane.
    t.addTranslation(column({1, 0})).addRotation(std::numbers::pi / 2, column({9, 9, 9}));
    DVec3 origin(0, 0, 0);
    t.transformPoint(origin);
    transformExpectNear(origin, DVec3(0, 1, 0));

    // Both forms give the z axis. With three entries the length is irrelevant, but three zeros are
    // refused below; with two entries, zeros are valid.
    for (const auto& axis : {column({0, 0, 5}), column({0, 0})}) {
        Transform r(3);
        r.addRotation(std::numbers::pi / 2, axis);
        DVec3 x(1, 0, 0);
        r.transformPoint(x);
        transformExpectNear(x, DVec3(0, 1, 0));
    }
    Transform r(3);
    expectBadInputs([&] { r.addRotation(1.0, column({0, 0, 0})); });
    expectBadInputs([&] { r.addRotation(1.0, DVec3(0, 0, 0)); });
    expectBadInputs([&] { r.addRotation(1.0, column({1, 0, 0, 0})); });
    EXPECT_EQ(entriesOf(r), entriesOf(Transform(3)));
    Transform line(1);
    expectBadInputs([&] { line.addRotation(1.0, column({})); });
}

TEST(TransformTest, RotationAboutAPointFollowsRodrigues)
{
    const DVec3 p(1, -2, 0.5), axis(1, 2, 2), q(3, 1, -1);
    const double angle = 0.7;
    Transform t(3);
    // Moving p to the origin, turning and moving back makes p the fixed point of the rotation. All
    // three steps are needed, because addRotation turns about the origin.
    t.addNegTranslation(column({p[0], p[1], p[2]})).addRotation(angle, axis).addTranslation(p);
    DVec3 image = q;
    t.transformPoint(image);
    // The formula needs a unit axis, while addRotation is given the axis with its length of 3.
    const DVec3 n = axis / axis.norm();
    const DVec3 r = q - p;
    const DVec3 expected = p + r * std::cos(angle) + cross(n, r) * std::sin(angle) + n * dot(n, r) * (1 - std::cos(angle));
    transformExpectNear(image, expected);
    EXPECT_TRUE(t.isOrientationPreserving());
    EXPECT_TRUE(t.isConformal());
}

TEST(TransformTest, FlagsOfScalingsAndMirrors)
{
    for (int d : {1, 2, 3}) {
        Transform t(d);
        t.addScale(-1);
        // The determinant is -1 to the power d, so only in the plane does negating all axes keep
        // the orientation; there it is a half turn.
        EXPECT_EQ(t.isOrientationPreserving(), d == 2) << d;
    }
    expectBadInputs([] { Transform(2).addScale(0.0); });

    Transform a(3);
    // The product 2 x -3 x 4 is negative, and the magnitudes differ. Below, two negative factors
    // cancel and equal magnitudes keep the map conformal, so signs do not count for that flag.
    a.addScale(DVec3(2, -3, 4));
    EXPECT_FALSE(a.isOrientationPreserving());
    EXPECT_FALSE(a.isConformal());
    Transform b(3);
    b.addScale(column({-2, -2, 2}));
    EXPECT_TRUE(b.isOrientationPreserving());
    EXPECT_TRUE(b.isConformal());

    // The refused factor leaves the product in place.
    Transform c(3);
    // The singular product is already stored when the error is raised, so a caller that catches it
    // must not go on using the map as it was.
    expectBadInputs([&] { c.addScale(column({1, 0, 1})); });
    EXPECT_EQ(entriesOf(c), entriesOf(Transform(diag({1, 0, 1, 1}), true)));
    // An all-zero scaling is refused before anything changes.
    Transform z(3);
    expectBadInputs([&] { z.addScale(DVec3(0, 0, 0)); });
    EXPECT_EQ(entriesOf(z), entriesOf(Transform(3)));
    expectBadInputs([&] { z.addScale(column({1, 1})); });

    Transform m(2);
    // The normal need not have unit length: (0, 2) mirrors y exactly as (0, 1) would, and a second
    // mirror restores the identity without rounding error.
    m.addMirror(DVec2(0, 2));
    EXPECT_EQ(entriesOf(m), entriesOf(Transform(diag({1, -1, 1}), false)));
    EXPECT_FALSE(m.isOrientationPreserving());
    m.addMirror(column({0, 2}));
    EXPECT_EQ(entriesOf(m), entriesOf(Transform(2)));
    EXPECT_TRUE(m.isOrientationPreserving());
    // A zero normal and one of the wrong dimension are both refused without toggling the
    // orientation flag.
    expectBadInputs([&] { m.addMirror(DVec2(0, 0)); });
    expectBadInputs([&] { m.addMirror(DVec3(1, 0, 0)); });
    EXPECT_TRUE(m.isOrientationPreserving());
}

TEST(TransformTest, FrameRotations)
{
    const struct {
        DVec3 x, z;
        bool mirrorY;
        // The columns of this matrix are the images of the axes: x, then z cross x, then z. In the
        // last case (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1) as the middle column. With mirrorY
        // that column is negated, which turns the rotation into a mirror.
        Array<double, 2> linear;
        bool preserving;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 1}, false, diag({1, 1, 1}), true},
        {{1, 0, 0}, {0, 0, -1}, false, diag({1, -1, -1}), true},
        {{1, 0, 0}, {0, 0, 1}, true, diag({1, -1, 1}), false},
        {{0, 1, 0}, {1, 0, 0}, false, matrix(3, 3, {0, 0, 1, 1, 0, 0, 0, 1, 0}), true},
    };
    for (const auto& c : cases) {
        Transform t(3);
        t.addRotation(c.x, c.z, c.mirrorY);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(t.getMatrix()(i, j), c.linear(i, j), 1e-15) << i << j;
        EXPECT_EQ(t.isOrientationPreserving(), c.preserving);
        Transform viaArrays(3);
        viaArrays.addRotation(column({c.x[0], c.x[1], c.x[2]}), column({c.z[0], c.z[1], c.z[2]}), c.mirrorY);
        EXPECT_EQ(entriesOf(viaArrays), entriesOf(t));
    }
    expectBadInputs([] { Transform(2).addRotation(DVec3(1, 0, 0), DVec3(0, 0, 1), false); });
}

TEST(TransformTest, LeftMultiplicationInversionEmbeddingAndDecomposition)
{
    Transform plane(2);
    expectBadInputs([&] { plane.leftMultiplication(Transform(3)); });
    Transform mirror(diag({-1, 1, 1}), false);
    // Orientation flags combine like signs: one mirror clears the flag and a second one sets it
    // again.
    plane.leftMultiplication(mirror);
    EXPECT_FALSE(plane.isOrientationPreserving());
    plane.leftMultiplication(mirror);
    EXPECT_TRUE(plane.isOrientationPreserving());

    Transform t(matrix(2, 2, {2, 0, 0, 2}), column({4, 0}), false);
    t.invert();
    // The map sends p to 2p + (4, 0), so the inverse is p/2 - (2, 0).
    EXPECT_EQ(entriesOf(t), (std::vector<double>{0.5, 0, 0, 0, 0.5, 0, -2, 0, 1}));
    Transform general(3);
    general.addRotation(0.4, DVec3(1, 1, 0)).addScale(DVec3(2, 3, 0.5)).addTranslation(DVec3(1, 2, 3));
    Transform inverse = general;
    // invert changes the map in place and returns it, and general is then applied afterwards, so
    // the product must be the identity up to rounding.
    inverse.invert().leftMultiplication(general);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(inverse.getMatrix()(i, j), i == j ? 1.0 : 0.0, 1e-14);
    // A singular map can be held when this is asked for, but not inverted. Dimension 4 can also be
    // constructed by number, yet invert refuses it.
    Transform zero(diag({0, 0, 1}), true);
    expectBadInputs([&] { zero.invert(); });
    Transform four(4);
    expectBadInputs([&] { four.invert(); });

    Transform e(matrix(2, 2, {1, 2, 3, 4}), column({5, 6}), false);
    // Embedding adds a z axis that the map leaves unchanged and moves the translation to the
    // fourth column with z = 0. It works from the plane to space only; a second call is refused
    // and the dimension remains 3.
    e.embed();
    EXPECT_EQ(e.getDim(), 3);
    EXPECT_EQ(entriesOf(e), (std::vector<double>{1, 3, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1}));
    expectBadInputs([&] { e.embed(); });
    EXPECT_EQ(e.getDim(), 3);

    Array<double, 1> scale;
    Transform rotation(2);
    Transform(diag({2, 3, 1}), false).decompose(scale, rotation);
    ASSERT_EQ(scale.numel(), 2u);
    // The scale factors are returned in descending order, 3 before 2, so the rotation has to
    // exchange the axes. The signs of its entries are left open, which is why absolute values are
    // compared and the orientation flag is checked against the determinant instead of a fixed
    // value.
    EXPECT_DOUBLE_EQ(scale[0], 3);
    EXPECT_DOUBLE_EQ(scale[1], 2);
    EXPECT_NEAR(std::abs(rotation.getMatrix()(1, 0)), 1.0, 1e-15);
    EXPECT_NEAR(std::abs(rotation.getMatrix()(0, 1)), 1.0, 1e-15);
    EXPECT_TRUE(rotation.isConformal());
    EXPECT_EQ(rotation.isOrientationPreserving(), rotation.getDet() > 0);
    // The map that receives the rotation must already have the dimension of the one being
    // decomposed.
    Transform wrongDim(3);
    expectBadInputs([&] { Transform(2).decompose(scale, wrongDim); });
}

}  // namespace
