#include "virtualtopotesting.h"

#include "virtualentgeomtesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace virtualtopomeshcontrol_test {

using namespace virtualenttesting;
using vngeom::VirtualTopo;

// The two squares with their separating edge kept for meshing: the physics geometry is the
// joined outline, the mesh geometry lists the physics edges first and the kept edge last, the
// physics domain standing for both mesh domains.
TEST(VirtualTopoMeshControl, EntitiesNextToMeshControlFound)
{
    const auto phys = joinedOutline();
    const auto full = linePart({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}},
                               {{0, 1, 0, 1}, {4, 5, 0, 1}, {5, 0, 0, 1}, {1, 2, 0, 2}, {2, 3, 0, 2}, {3, 4, 0, 2},
                                {1, 4, 2, 1}},
                               2);
    VirtualTopo split = topoOf(*phys);
    split.geomToMeshGeom.assign(3, {});
    split.geomToMeshGeom[2][0] = {0, 1};
    const VirtualTopo plain = topoOf(*phys);
    struct Case {
        const VirtualTopo* topo;
        int d, i;
        bool touches;
    };
    const std::vector<Case> cases = {
        {&split, 0, 0, false},  // the same neighbours, no mesh-geometry entries
        {&split, 0, 1, true},   // the kept edge ends at it
        {&split, 0, 4, true},
        {&plain, 1, 2, false},  // the left side: neither it nor its vertices gain anything
        {&plain, 1, 0, true},   // through its vertex 1
        {&split, 1, 2, true},   // bounds the domain that stands for two
        {&split, 2, 0, true},
        {&plain, 2, 0, true},   // through its vertices
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.topo->touchesMeshControl(c.d, c.i, *phys->getDomAdj(), *full->getDomAdj()), c.touches)
            << c.d << " " << c.i;
    EXPECT_EQ(thrownKey([&] { plain.touchesMeshControl(1, 9, *phys->getDomAdj(), *full->getDomAdj()); }),
              "Internal_geometry_error");
}

}  // namespace virtualtopomeshcontrol_test
