/*
 * Checks how a work plane given by three points becomes a 3 x 3 matrix and then an orthonormal
 * frame with an origin. workPlaneOf writes the points as columns, getWorkPlane takes such a matrix
 * from the option "wrkpln" or falls back to the xy plane, and interpretWorkPlane turns it into the
 * frame. Both are static, so no part is built here. Refusals are caught with thrownBy and compared
 * in expectWorkPlaneRefusal.
 */
#include "tqgeom/geom3part.h"

#include "tqarray/array.h"
#include "tqutil/prop.h"
#include "tqutil/vnvec.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>

namespace {

using vnvec::DVec3;

Array<double, 2> workPlaneOf(const DVec3& p0, const DVec3& p1, const DVec3& p2)
{
    // Row r is a coordinate and column c a point, so plane(2, 1) is the z of p1.
    Array<double, 2> plane(3, 3);
    const std::array<DVec3, 3> points{p0, p1, p2};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            plane(r, c) = points[c][r];
    return plane;
}

DVec3 workPlaneFrameColumn(const Array<double, 2>& frame, int c) { return {frame(0, c), frame(1, c), frame(2, c)}; }

void expectWorkPlaneRefusal(const vnbase::Exception& e, const std::string& key)
{
    // A failed ASSERT leaves only this helper, before message 0 of an exception with another depth
    // is read; the calling test goes on.
    ASSERT_EQ(e.getDepth(), 1);
    EXPECT_EQ(e.getMessage(0), key);
    EXPECT_EQ(e.getFile(0), "geom3part");
    EXPECT_EQ(e.nParams(0), 0);
}

TEST(Geom3PartWorkPlane, OptionOrDefaultPlane)
{
    vnbase::Prop none;
    Array<double, 2> plane;
    Geom3Part::getWorkPlane(none, plane);
    const Array<double, 2> xy = workPlaneOf(DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0));
    ASSERT_EQ(plane.dim(0), 3u);
    ASSERT_EQ(plane.dim(1), 3u);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(plane.data()[k], xy.data()[k]) << k;
    Array<double, 2> frame;
    // Starts away from the expected zero, so an origin left unwritten is noticed.
    DVec3 origin(7, 7, 7);
    Geom3Part::interpretWorkPlane(plane, frame, origin, 1e-10);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(frame(r, c), r == c ? 1.0 : 0.0);
    EXPECT_EQ(origin, DVec3(0, 0, 0));

    vnbase::Prop given;
    const auto tilted = std::make_shared<Array<double, 2>>(workPlaneOf(DVec3(1, 2, 3), DVec3(0, 0, 9), DVec3(5, 5, 5)));
    given.set("wrkpln", tilted);
    Geom3Part::getWorkPlane(given, plane);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(plane.data()[k], tilted->data()[k]) << k;

    const struct {
        const char* label;
        std::shared_ptr<Array<double, 2>> value;
    } misshapen[] = {
        {"3 x 4", std::make_shared<Array<double, 2>>(3, 4)},
        {"2 x 3", std::make_shared<Array<double, 2>>(2, 3)},
        {"empty pointer", nullptr},
    };
    for (const auto& m : misshapen) {
        vnbase::Prop options;
        options.set("wrkpln", m.value);
        Array<double, 2> out = xy;
        expectWorkPlaneRefusal(thrownBy([&] { Geom3Part::getWorkPlane(options, out); }), "Work_plane_must_be_3x3");
        if (!m.value) {
            // The storage runs down the columns: element 3 is the x of the second point, 1 in the
            // xy plane.
            EXPECT_EQ(out.data()[3], 1.0) << "unchanged for an empty pointer";
        }
    }
}

TEST(Geom3PartWorkPlane, FrameAndOrigin)
{
    // In the first row the differences to p0 are (2, 0, 0) and (0, 0, 4), giving e1 = x, e2 = z
    // and n = e1 x e2 = -y. In the second, (1, 1, 0) loses its part along e1 and leaves y. In the
    // third, the raw cross product is about 1e-18, far below the tolerance 1e-10, yet the plane is
    // valid, so size alone must not make it singular.
    const struct {
        const char* label;
        DVec3 p0, p1, p2;
        DVec3 e1, e2, n;
    } planes[] = {
        {"xz through (1, 2, 3)", {1, 2, 3}, {3, 2, 3}, {1, 2, 7}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"second direction oblique", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"size 1e-9", {1e-9, 0, 0}, {2e-9, 0, 0}, {1e-9, 0, 1e-9}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const auto& p : planes) {
        Array<double, 2> frame;
        DVec3 origin;
        Geom3Part::interpretWorkPlane(workPlaneOf(p.p0, p.p1, p.p2), frame, origin, 1e-10);
        ASSERT_EQ(frame.dim(0), 3u) << p.label;
        ASSERT_EQ(frame.dim(1), 3u) << p.label;
        const DVec3 expected[] = {p.e1, p.e2, p.n};
        for (int c = 0; c < 3; ++c)
            EXPECT_LT((workPlaneFrameColumn(frame, c) - expected[c]).norm(), 1e-12) << p.label << " column " << c;
        EXPECT_EQ(origin, p.p0) << p.label;
    }

    const struct {
        const char* label;
        DVec3 p0, p1, p2;
    } singular[] = {
        {"parallel in-plane vectors", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
        {"nearly parallel", {0, 0, 0}, {1, 0, 0}, {1, 1e-12, 0}},
        {"second point on the origin", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
        {"three coincident points", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& s : singular) {
        // The 2 x 2 array of fives and the origin (7, 8, 9) must survive the refusal, so nothing
        // may be written before the plane is accepted.
        Array<double, 2> frame(2, 2);
        frame.fill(5);
        DVec3 origin(7, 8, 9);
        expectWorkPlaneRefusal(thrownBy([&] { Geom3Part::interpretWorkPlane(workPlaneOf(s.p0, s.p1, s.p2), frame, origin, 1e-10); }),
                  "Work_plane_is_singular");
        EXPECT_EQ(frame.dim(0), 2u) << s.label;
        EXPECT_EQ(frame(1, 1), 5) << s.label;
        EXPECT_EQ(origin, DVec3(7, 8, 9)) << s.label;
    }
}

}  // namespace
