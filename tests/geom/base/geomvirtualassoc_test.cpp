#include "fakegeom.h"

#include "standinkernel.h"
#include "thrown.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/virtualentity.h"
#include "tqgeom/virtualtopo.h"
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using vngeom::DirAgainst;
using vngeom::DirAlong;

// The identity pairs of n entities.
Pairs identityPairs(int n)
{
    Pairs out;
    for (int k = 0; k < n; ++k)
        out.emplace_back(k, k);
    return out;
}

// Every entry (input, output) with the output's sign dropped.
Pairs unsignedEntries(const vngeom::GeomAssoc& map, int d)
{
    Pairs out = entries(map, d);
    for (auto& [in, outEnt] : out)
        outEnt = vngeom::GeomAssoc::decode(outEnt);
    return out;
}

// The real index of every full-list entry of dimension d.
std::vector<int> realIndices(const vngeom::VirtualTopo& topo, int d)
{
    std::vector<int> out;
    for (const auto& ent : topo.fullEnts[d]) {
        vngeom::VirtualEnt::RealEntList reals;
        ent->getRealEnt(false, reals);
        out.push_back(reals.empty() ? -2 : reals.front().first);
    }
    return out;
}

void expectIdentity(const vngeom::GeomAssoc& map, const std::vector<int>& counts)
{
    const int sdim = static_cast<int>(counts.size()) - 1;
    for (int d = 0; d <= sdim; ++d) {
        const int n = counts[d] + (d == sdim ? 1 : 0);
        EXPECT_EQ(entries(map, d), identityPairs(n)) << d;
        EXPECT_EQ(map.maps[d][d].getM(), static_cast<std::uint64_t>(n)) << d;
        EXPECT_EQ(map.maps[d][d].getN(), static_cast<std::uint64_t>(n)) << d;
        for (int e = 0; e <= sdim; ++e) {
            if (e != d) {
                EXPECT_EQ(map.maps[d][e].getNnz(), 0u) << d << e;
            }
        }
    }
}

class GeomVirtualAssocTest : public StandInKernelTest {};

TEST_F(GeomVirtualAssocTest, RealToVirtualOfAFreshGeometryIsTheIdentity)
{
    FakeVirtual2 v2;
    v2.initVirtual(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)));
    expectIdentity(*v2.getRealToVirtAssoc(), {4, 4, 1});
    FakeVirtual3 v3;
    v3.initVirtual(Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})));
    expectIdentity(*v3.getRealToVirtAssoc(), {8, 12, 6, 1});

    // A composite edge holds its real edges with their orientations.
    v2.topo->fullEnts[1][0] = std::make_shared<vngeom::CompositeEnt>(
        std::vector<std::shared_ptr<vngeom::VirtualEnt>>{std::make_shared<vngeom::RealEnt>(0),
                                                         std::make_shared<vngeom::RealEnt>(1)},
        std::vector<vngeom::Direction>{DirAlong, DirAgainst});
    v2.topo->fullEnts[1].erase(v2.topo->fullEnts[1].begin() + 1);
    const auto map = v2.getRealToVirtAssoc();
    EXPECT_EQ(entries(*map, 1), (Pairs{{0, 0}, {1, ~0}, {2, 1}, {3, 2}}));
    EXPECT_EQ(map->maps[1][1].getM(), 3u);
    EXPECT_EQ(map->maps[1][1].getN(), 4u);
}

TEST_F(GeomVirtualAssocTest, CanonizeWithoutTheRealGeometrySortsTheEntities)
{
    FakeVirtual2 v;
    v.initVirtual(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)));
    expectIdentity(*v.canonizeVirtual(false), {4, 4, 1});
    EXPECT_EQ(v.calls, (std::vector<std::string>{"useFullMeshGeometry(1)"}));

    auto& edges = v.topo->fullEnts[1];
    std::reverse(edges.begin(), edges.end());
    const auto map = v.canonizeVirtual(false);
    EXPECT_EQ(entries(*map, 1), (Pairs{{0, 3}, {1, 2}, {2, 1}, {3, 0}}));
    EXPECT_EQ(realIndices(*v.topo, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(entries(*map, 0), identityPairs(4));
}

TEST_F(GeomVirtualAssocTest, CanonizeWithTheRealGeometryFollowsItsRenumbering)
{
    FakeVirtual2 v;
    v.initVirtual(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)));
    const auto map = v.canonizeVirtual(true);
    const vngeom::GeomAssoc& realMap = *v.real->geomReal().getAssocHistory()->getParentMap(0);
    EXPECT_NE(entries(realMap, 0), identityPairs(4));
    for (int d = 0; d <= 2; ++d) {
        EXPECT_EQ(entries(*map, d), unsignedEntries(realMap, d)) << d;
        std::vector<int> expected(v.topo->fullEnts[d].size());
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(realIndices(*v.topo, d), expected) << d;
    }
}

TEST_F(GeomVirtualAssocTest, RenumberingRealEntitiesReachesTheCollapsedSets)
{
    FakeVirtual2 v;
    v.initVirtual(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)));
    v.topo->collapsed[0] = {1, 2};
    v.topo->renumberRealEntities({{}, {{0, 3}, {1, 5}, {2, 1}, {3, 0}}, {{0, 0}}});
    EXPECT_EQ(realIndices(*v.topo, 0), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(realIndices(*v.topo, 1), (std::vector<int>{3, 5, 1, 0}));
    EXPECT_EQ(v.topo->collapsed[0], (std::set<int>{1, 5}));
}

TEST_F(GeomVirtualAssocTest, CanonizationMovingADomainOntoTheOutsideIsRefused)
{
    tqtolvexgeom::scriptSelfCsg([](Geom& geom, vnbase::Prop&) {
        auto map = vngeom::GeomAssoc::createIdentity({4, 4, 1}, false);
        map->setAssocMap(2, {0, 0}, 2);
        geom.setAssocHistory(std::make_shared<AssocHistory>(map));
    });
    FakeVirtual2 v;
    v.initVirtual(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)));
    const vnbase::Exception e = thrownBy([&] { v.canonizeVirtual(true); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "geomvirtual");
    EXPECT_EQ(realIndices(*v.topo, 0), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
