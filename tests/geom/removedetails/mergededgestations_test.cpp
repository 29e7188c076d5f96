#include "tqgeom/virtcollapsefactopo.h"

#include "../objects/geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geomreal.h"
#include "tqgeom/virtualtopo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::DomAdj;
using vngeom::VirtCollapseFacTopo;

struct MesStations {
    std::vector<double> stations;
    std::vector<std::vector<double>> positions;
    std::vector<std::vector<int>> indices;
    double absWidth;
};

MesStations mesCompute(const Geom3& real, const std::vector<DomAdj::EdgeChain>& chains)
{
    MesStations s;
    s.absWidth = VirtCollapseFacTopo::computeMergedEdgeStations(real, chains, s.stations, s.positions, s.indices);
    return s;
}

void mesExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

// The block [0, 2] x [0, 1] x [0, 1] whose virtual bottom front edge 0 is real edge 0 (x from
// 0 to 0.5) and real edge 12 (0.5 to 2); edge 2 is the single real edge from (2, 1, 0) to
// (0, 1, 0).
std::shared_ptr<Geom3Virtual> mesCutBlock()
{
    tqtolvexgeom::PartTables t = geom3virtualtesting::cutFrontBlockTables();
    t.vertices[8].coord = vnvec::DVec3(0.5, 0, 0);
    t.vertices[9].coord = vnvec::DVec3(0.5, 0, 1);
    t.vertices[10].coord = vnvec::DVec3(0.5, 0, 0.5);
    for (std::size_t e : {0u, 4u, 12u, 13u, 14u, 15u})
        t.edges[e] = geom3virtualtesting::lineEdge(t, t.edges[e].start, t.edges[e].end);
    auto v = geom3virtualtesting::virtualOver(std::move(t));
    geom3virtualtesting::presentAsBlock(*v->virtualTopo());
    return v;
}

TEST(MergedEdgeStations, StationsComeFromTheChainWithMostEdges)
{
    const auto block = mesCutBlock();
    const Geom3& real = geom3_cast(block->geomRealConstRef().geomReal());
    // Real edge 2 against the chain 0, 12 (lengths 0.5 and 1.5), one unit apart.
    const MesStations s = mesCompute(real, {{{0, DirAlong}, {12, DirAlong}}, {{2, DirAgainst}}});
    mesExpectNear(s.stations, {0, 0.25, 1});
    EXPECT_EQ(s.indices, (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2}}));
    mesExpectNear(s.positions[0], {0, 0.25, 1});
    // min(1, 0.32 * 0.5) / 2 of the average length 2.
    EXPECT_NEAR(s.absWidth, 0.16, 1e-12);
    // Single edges: the two end stations.
    EXPECT_EQ(mesCompute(real, {{{2, DirAgainst}}, {{6, DirAlong}}}).stations, (std::vector<double>{0, 1}));
}

TEST(MergedEdgeStations, InnerVerticesOfSeveralChainsShareStationsWithinTheWidth)
{
    const auto block = mesCutBlock();
    const Geom3& real = geom3_cast(block->geomRealConstRef().geomReal());
    // Chains 0, 12 (inner vertex at 0.25) and 4, 13 (0.25 too): one inner station.
    const MesStations same = mesCompute(real, {{{0, DirAlong}, {12, DirAlong}}, {{4, DirAlong}, {13, DirAlong}}});
    mesExpectNear(same.stations, {0, 0.25, 1});
    EXPECT_EQ(same.indices, (std::vector<std::vector<int>>{{0, 1, 2}, {0, 1, 2}}));
    // Against the chain run backwards (inner vertex at 0.75): two inner stations.
    const MesStations apart =
        mesCompute(real, {{{0, DirAlong}, {12, DirAlong}}, {{13, DirAgainst}, {4, DirAgainst}}});
    mesExpectNear(apart.stations, {0, 0.25, 0.75, 1});
    EXPECT_EQ(apart.indices, (std::vector<std::vector<int>>{{0, 1, 3}, {0, 2, 3}}));
}

// The lengths of the real edges of full edge entry e in the holder's real geometry.
std::multiset<double> mesRealLengths(const Geom3Virtual& geom, GeomRealCopyWrapper& holder, int e)
{
    std::vector<std::pair<int, vngeom::Direction>> reals;
    geom.virtualTopoConstRef().fullEnts[1][static_cast<std::size_t>(e)]->getKeptRealEnt(false, reals);
    std::multiset<double> out;
    for (const auto& [r, dir] : reals)
        out.insert(std::round(holder.get().geomReal().getEdgePolygon(r, false)->getArcLength() * 1e9) / 1e9);
    return out;
}

TEST(MergedEdgeStations, SingleRealEdgesAreSplitAtTheStations)
{
    // Edge 2 runs against edge 0: its own fraction is 1 - 0.25; as the first member it runs
    // along and the chain of edge 0 (reversed) puts the station at 0.75 of it.
    for (const DomAdj::EdgeChain& group : {DomAdj::EdgeChain{{0, DirAlong}, {2, DirAgainst}},
                                           DomAdj::EdgeChain{{2, DirAlong}, {0, DirAgainst}}}) {
        const auto block = mesCutBlock();
        block->useFullMeshGeometry(true);
        const std::shared_ptr<GeomReal> real = block->geomRealPtr();
        GeomRealCopyWrapper holder(*real);
        VirtCollapseFacTopo::updateEdgeTopology(group, holder, *block->virtualTopo());
        EXPECT_EQ(mesRealLengths(*block, holder, 2), (std::multiset<double>{0.5, 1.5}));
        EXPECT_EQ(mesRealLengths(*block, holder, 0), (std::multiset<double>{0.5, 1.5}));
    }
    const auto block = mesCutBlock();
    const std::shared_ptr<GeomReal> real = block->geomRealPtr();
    GeomRealCopyWrapper holder(*real);
    EXPECT_EQ(thrownBy([&] {
                  VirtCollapseFacTopo::updateEdgeTopology({{0, DirAgainst}, {2, DirAlong}}, holder,
                                                          *block->virtualTopo());
              }).getMessage(0),
              "TOLVEX_assertion_failure");
    EXPECT_EQ(holder.getCopy(), nullptr);
}

}  // namespace
