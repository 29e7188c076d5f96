#include "geom3virtualtesting.h"

#include "../virtual_topology/virtualentgeomtesting.h"
#include "tqgeom/domadj.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace geom3virtualkeptvertex_test {

std::vector<double> measuresOf(const Geom3Virtual& g, const std::vector<int>& vertices)
{
    vnvec::SmallSet<std::pair<double, int>, 4> list;
    vngeom::measureEdgeChainCollapse(g, vertices, *g.getDomAdj(), list);
    std::vector<double> out;
    for (const auto& [m, v] : list)
        out.push_back(m);
    return out;
}

void expectNear(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], want[k], 1e-12) << k;
}

class Geom3VirtualKeptVertex : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

// On the block with its front face cut: vertex 10 inside the cut between the coplanar front
// faces, vertex 8 where the cut meets the two sharp bottom front edges, corner 0 with three
// sharp edges; on the fin block corner 0 on the edge of three faces.
TEST_F(Geom3VirtualKeptVertex, SharpEdgesAndBranchingFacesMatter)
{
    const auto cut = geom3virtualtesting::virtualOver(geom3virtualtesting::cutFrontBlockTables());
    expectNear(measuresOf(*cut, {10, 8, 0}), {1.0 + 0.1 / 3 + 0.01, 0.5 + 0.01 + 0.001, 0.1 + 0.01 + 0.001});
    EXPECT_EQ(vngeom::selectKeptVertex(*cut, {10, 8, 0}, *cut->getDomAdj()), 0);

    const auto fin = geom3virtualtesting::virtualOver(virtualenttesting::finBlock());
    expectNear(measuresOf(*fin, {0}), {0.1 + 0.01 + 0.001});
}

}  // namespace geom3virtualkeptvertex_test
