#include "tqarray/array.h"
#include "tqgeom/geom3vtx.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using vnvec::DVec3;

std::shared_ptr<Tolvex3Part> g3tpBlock() { return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 2, 3})); }

Array<double, 2> g3tpIdentity()
{
    Array<double, 2> m(4, 4);
    for (int i = 0; i < 4; ++i)
        m(i, i) = 1;
    return m;
}

DVec3 g3tpCoord(const Tolvex3Part& part, int v)
{
    const Geom3Vtx* record = part.getVtx(v);
    return {record->getCoord(0), record->getCoord(1), record->getCoord(2)};
}

struct G3tpCase {
    const char* name;
    DVec3 pos;
    DVec3 axis;
    double rot;
    std::function<DVec3(const DVec3&)> expected;
};

}  // namespace

TEST(Geom3TransformPrim, PutsEveryVertexWhereTheProductDoes)
{
    const std::vector<G3tpCase> cases{
        {"identity", {0, 0, 0}, {0, 0, 1}, 0.0, [](const DVec3& x) { return x; }},
        {"axis along x", {0, 0, 0}, {1, 0, 0}, 0.0, [](const DVec3& x) { return DVec3(x.z(), x.y(), -x.x()); }},
        {"axis along y", {0, 0, 0}, {0, 1, 0}, 0.0, [](const DVec3& x) { return DVec3(-x.y(), x.z(), -x.x()); }},
        {"upside down", {0, 0, 0}, {0, 0, -1}, 0.0, [](const DVec3& x) { return DVec3(-x.x(), x.y(), -x.z()); }},
        {"axis length ignored", {0, 0, 0}, {0, 0, 5}, 0.0, [](const DVec3& x) { return x; }},
        {"rotation before the tilt", {0, 0, 0}, {1, 0, 0}, std::numbers::pi / 2,
         [](const DVec3& x) { return DVec3(x.z(), x.x(), x.y()); }},
        {"translation only", {1, 2, 3}, {0, 0, 1}, 0.0, [](const DVec3& x) { return x + DVec3(1, 2, 3); }},
        {"translation after the tilt", {1, 2, 3}, {1, 0, 0}, 0.0,
         [](const DVec3& x) { return DVec3(x.z() + 1, x.y() + 2, 3 - x.x()); }},
    };
    for (const auto& c : cases) {
        const auto before = g3tpBlock();
        auto part = g3tpBlock();
        double pos[3] = {c.pos.x(), c.pos.y(), c.pos.z()};
        double axis[3] = {c.axis.x(), c.axis.y(), c.axis.z()};
        part->transformPrim(pos, axis, c.rot, g3tpIdentity());
        for (int v = 0; v < part->getNumVtx(); ++v) {
            const DVec3 want = c.expected(g3tpCoord(*before, v));
            EXPECT_LT((g3tpCoord(*part, v) - want).norm(), 1e-12) << c.name << ", vertex " << v;
        }
    }
}

TEST(Geom3TransformPrim, TheMatrixActsLast)
{
    auto part = g3tpBlock();
    Array<double, 2> m = g3tpIdentity();
    m(0, 3) = 10;
    double pos[3] = {1, 2, 3};
    double axis[3] = {0, 0, 1};
    part->transformPrim(pos, axis, 0.0, m);
    const auto before = g3tpBlock();
    for (int v = 0; v < part->getNumVtx(); ++v)
        EXPECT_LT((g3tpCoord(*part, v) - (g3tpCoord(*before, v) + DVec3(11, 2, 3))).norm(), 1e-12) << v;
}

TEST(Geom3TransformPrim, RefusesASingularMatrixAndKeepsThePart)
{
    auto part = g3tpBlock();
    double pos[3] = {1, 2, 3};
    double axis[3] = {0, 0, 1};
    const vnbase::Exception e = thrownBy([&] { part->transformPrim(pos, axis, 0.0, Array<double, 2>(4, 4)); });
    EXPECT_EQ(e.getMessage(0), "Bad_transformation_inputs");
    const auto before = g3tpBlock();
    for (int v = 0; v < part->getNumVtx(); ++v)
        EXPECT_EQ(g3tpCoord(*part, v), g3tpCoord(*before, v)) << v;
}
