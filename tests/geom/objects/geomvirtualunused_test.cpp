#include "../virtual_topology/virtualentgeomtesting.h"
#include "../virtual_topology/virtualtopotesting.h"
#include "../base/fakegeom.h"

#include "tqgeom/initializegeom.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace geomvirtualunused_test {

using namespace virtualenttesting;
using Lists = std::vector<std::vector<int>>;

// A stand-in part whose explicit extraction hands back a prepared part and maps and records
// what it was asked for.
class ReducingPart : public Tolvex2Part {
public:
    explicit ReducingPart(const Tolvex2Part& part) : Tolvex2Part(part) {}

    std::shared_ptr<Geom> extractEntitiesExplicit(const Lists& ents, Lists& maps, Lists& domMaps) const override
    {
        // The method is const, so the record of requests is mutable.
        asked.push_back(ents);
        maps = labels;
        domMaps = domains;
        return reduced;
    }

    // These have to be set before a call that reduces; until then the extraction would return null
    // and empty maps.
    std::shared_ptr<Tolvex2Part> reduced;
    Lists labels, domains;
    mutable std::vector<Lists> asked;
};

// Keeps the part within reach with its own type, so a test can prepare the answers and read the
// requests after virt has taken it as its real geometry.
struct Reducing {
    std::shared_ptr<ReducingPart> real;
    FakeVirtual2 virt;
};

// A fake virtual object over the part, its topology lists (vertices, edges, domains) given
// as texts with the physics counts.
std::unique_ptr<Reducing> reducing(const Tolvex2Part& part, const std::vector<Texts>& lists,
                                   const std::vector<int>& physics)
{
    auto r = std::make_unique<Reducing>();
    r->real = std::make_shared<ReducingPart>(part);
    r->virt.initVirtual(r->real);
    // Dimensions beyond the given lists keep what initVirtual made. physics needs an entry for
    // each given list, as its index is not checked.
    for (int d = 0; d < static_cast<int>(lists.size()); ++d)
        setEntityLists(*r->virt.topo, d, lists[d], physics[static_cast<std::size_t>(d)]);
    return r;
}

class GeomVirtualUnused : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

TEST_F(GeomVirtualUnused, RealGeometryReducedToTheUsedEntities)
{
    // The free segment and its vertices are ignored and used by nothing.
    const auto withSegment = rectangleWithSegment();
    auto r = reducing(*withSegment,
                      {{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 ", "Igno Real 5 "},
                       {"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Igno Real 4 "}},
                      {4, 4});
    r->real->reduced = rectangle();
    r->real->labels = {{0, 1, 2, 3}, {0, 1, 2, 3}};
    // Indexed by the new domain number, with an empty list at 0 for the exterior: new domain 1
    // comes from old domain 1.
    r->real->domains = {{}, {1}};
    EXPECT_TRUE(r->virt.deleteUnusedRealGeom());
    // Vertices and edges are requested by numbers from 0, domains from 1. Vertices 4 and 5 and
    // edge 4 of the segment are left out.
    EXPECT_EQ(r->real->asked, (std::vector<Lists>{{{0, 1, 2, 3}, {0, 1, 2, 3}, {1}}}));
    EXPECT_EQ(r->virt.real, r->real->reduced);
    EXPECT_EQ(fullTexts(*r->virt.topo, 0), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));
    EXPECT_EQ(fullTexts(*r->virt.topo, 1), (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 "}));
    EXPECT_EQ(r->virt.topo->numReal, (std::vector<int>{4, 4, 1}));

    // The edge between the two squares is gone: the new real geometry fuses their domains.
    const auto squares = twoSquares();
    auto fused = reducing(*squares,
                          {{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 "},
                           {"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 "},
                           {"Comp 2 Real 0 1 Real 1 1 "}},
                          {6, 6, 1});
    fused->real->reduced = joinedOutline();
    // Each entry is the old number of a new entity. Old edge 1 does not occur, so old edge 2
    // becomes edge 1 and its text changes from "Real 2 " to "Real 1 ".
    fused->real->labels = {{0, 1, 2, 3, 4, 5}, {0, 2, 3, 4, 5, 6}};
    fused->real->domains = {{}, {1, 2}};
    EXPECT_TRUE(fused->virt.deleteUnusedRealGeom());
    // Both parts of the composite now lie in the one fused real domain, so it turns into a plain
    // reference.
    EXPECT_EQ(fullTexts(*fused->virt.topo, 2), Texts{"Real 0 "});
    EXPECT_EQ(fullTexts(*fused->virt.topo, 1),
              (Texts{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 "}));
    EXPECT_EQ(fused->virt.topo->numReal, (std::vector<int>{6, 6, 1}));
}

TEST_F(GeomVirtualUnused, EveryRealEntityUsedChangesNothing)
{
    // The ignored edge inside the composite domain is used through it.
    const auto squares = twoSquares();
    // Unlike the free segment above, edge 1 lies between the two parts of the composite, so being
    // ignored does not make it unused.
    auto r = reducing(*squares,
                      {{"Real 0 ", "Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 "},
                       {"Real 0 ", "Real 2 ", "Real 3 ", "Real 4 ", "Real 5 ", "Real 6 ", "Igno Real 1 "},
                       {"Comp 2 Real 0 1 Real 1 1 "}},
                      {6, 6, 1});
    const Texts before = fullTexts(*r->virt.topo, 1);
    EXPECT_FALSE(r->virt.deleteUnusedRealGeom());
    EXPECT_TRUE(r->real->asked.empty());
    EXPECT_EQ(r->virt.real, r->real);
    EXPECT_EQ(fullTexts(*r->virt.topo, 1), before);
}

}  // namespace geomvirtualunused_test
