/*
 * Checks how a circular arc turns a point into a fraction of its radius and a fraction of its
 * sweep, and how it is stored and printed. The symbol tests for radii and angles work with the
 * same fractions.
 */
#include "mathconstants.h"
#include "tqdrawedit/desymboldatautil.h"
#include "tqdrawedit/deutil.h"
#include "tqutil/serialstream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using DESymbolDataUtil::CircleArc;
using vnvec::DVec2;

DVec2 circlearcAtAngle(double a) { return {std::cos(a), std::sin(a)}; }

}  // namespace

TEST(CircleArc, RelativeRadius)
{
    // The point lies 3 above the centre, so a radius of 2 gives 3 / 2 = 1.5. A zero or negative
    // radius gives 0 instead of a division.
    CircleArc arc{{1, 1}, 2, 0, 1, true};
    EXPECT_DOUBLE_EQ(arc.getRelativeRadius({1, 4}), 1.5);
    arc.radius = 0;
    EXPECT_EQ(arc.getRelativeRadius({1, 4}), 0.0);
    arc.radius = -1;
    EXPECT_EQ(arc.getRelativeRadius({1, 4}), 0.0);
}

TEST(CircleArc, RelativeAngleOnNormalisedCopies)
{
    struct AngleCase {
        const char* name;
        double start;
        double end;
        bool ccw;
        DVec2 point;
        double expected;
    };
    // The fraction runs from 0 at the start to 1 at the end and is not clamped: 3pi/4 on a quarter
    // arc gives 1.5. An arc from 3pi/2 to pi/2 passes through angle 0, its middle. No sweep and a
    // full turn both give 0.
    const AngleCase cases[] = {
        {"ccw quarter, middle", 0, PI / 2, true, circlearcAtAngle(PI / 4), 0.5},
        {"ccw quarter, before the start", 0, PI / 2, true, circlearcAtAngle(-PI / 4), -0.5},
        {"ccw quarter, past the end", 0, PI / 2, true, circlearcAtAngle(3 * PI / 4), 1.5},
        {"cw quarter, middle", PI / 2, 0, false, circlearcAtAngle(PI / 4), 0.5},
        {"ccw stored from 3pi/2 to pi/2", 3 * PI / 2, PI / 2, true, circlearcAtAngle(0), 0.5},
        {"no sweep", 0, 0, true, circlearcAtAngle(1), 0.0},
        {"one turn", 0, 2 * PI, true, circlearcAtAngle(1), 0.0},
        {"the centre is at angle 0", 0, PI / 2, true, {0, 0}, 0.0},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CircleArc arc{{0, 0}, 1, c.start, c.end, c.ccw};
        EXPECT_NEAR(arc.getRelativeAngle(c.point), c.expected, 1e-12);
        // The stored angles must stay as given, because any normalising is done on copies.
        EXPECT_EQ(arc.startAngle, c.start);
        EXPECT_EQ(arc.endAngle, c.end);
    }
}

TEST(CircleArc, RecordRoundTripAndPrint)
{
    const CircleArc arc{{1.5, -2}, 3, 0.25, -4, false};
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    out << arc;
    // Five doubles (two for the centre, then radius, start and end) and one byte for the
    // direction. The end angle of -4 must come back unchanged, not normalised.
    EXPECT_EQ(bytes.size(), 5 * sizeof(double) + 1);
    CircleArc back;
    ISerialBinaryMemoryStream in(bytes);
    in >> back;
    EXPECT_EQ(back.center, arc.center);
    EXPECT_EQ(back.radius, arc.radius);
    EXPECT_EQ(back.startAngle, arc.startAngle);
    EXPECT_EQ(back.endAngle, arc.endAngle);
    EXPECT_EQ(back.ccw, arc.ccw);

    std::ostringstream os;
    os << CircleArc{{0, 0}, 3, 0, 1, true};
    EXPECT_EQ(os.str(), "c:[0 0] r:3 sa:0 ea:1 ccw:1");
}
