#include "../assoc/assoctesting.h"
#include "fakegeom.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/geom0.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/geomreal.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using vngeom::DirAgainst;
using vngeom::DirAlong;
using vngeom::GeomAssoc;
using Pairs = std::vector<std::pair<int, int>>;
using Chain = vngeom::DomAdj::EdgeChain;

bool sameOwner(const std::shared_ptr<const void>& a, const std::shared_ptr<const void>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

void expectRefused(const std::function<void()>& cast, const std::string& source, const std::string& detail,
                   const std::string& label)
{
    const vnbase::Exception e = thrownBy(cast);
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << label;
    EXPECT_EQ(e.getFile(0), source) << label;
    EXPECT_EQ(e.getDetails().at(0), detail) << label;
}

// Parts of both dimensions and assemblies come back as their own GeomReal base, sharing
// ownership; point, virtual and empty objects are refused, and a 2D object outside the real
// classes with the detail of the 2D cast.
TEST(GeomRealCast, GivesTheRealBaseOfPartsAndRefusesOthers)
{
    const std::vector<std::shared_ptr<Geom>> accepted{
        Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1)),
        Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})), std::make_shared<Fake2Assembly>()};
    for (const auto& g : accepted) {
        const std::shared_ptr<GeomReal> real = geomreal_cast(g);
        EXPECT_EQ(&real->geomReal(), g.get());
        EXPECT_TRUE(sameOwner(real, g));
        EXPECT_EQ(&geomreal_cast(*g), real.get());
    }

    const std::shared_ptr<Geom> point = std::make_shared<Geom0>();
    const std::shared_ptr<Geom> virtual2 = std::make_shared<FakeVirtual2>();
    const std::shared_ptr<Geom> none;
    for (const auto& g : {point, virtual2, none}) {
        expectRefused([&] { geomreal_cast(g); }, "geomreal", "Real geometry object expected", "shared");
        if (g)
            expectRefused([&] { geomreal_cast(*g); }, "geomreal", "Real geometry object expected", "reference");
    }
    auto plain2 = std::make_shared<FakeGeom>();
    plain2->sdim = 2;
    expectRefused([&] { geomreal_cast(*plain2); }, "geom2real", "Geom2Real object expected", "not real");

    Fake2Part part2;
    Fake3Part part3;
    EXPECT_EQ(&geomreal_cast(static_cast<Geom2Real&>(part2))->geomReal(), &part2);
    EXPECT_EQ(&geomreal_cast(static_cast<Geom3Real&>(part3))->geomReal(), &part3);
}

// A 2D map: vertex 0 onto 1 and then 2, vertex 1 deleted, vertex 2 onto 0; edge 0 reversed
// onto 1, edge 1 onto 0; the exterior onto itself, domain 1 onto 2, domain 2 deleted.
TEST(GeomRealMapping, SingleOutputDecodesLabelsAndShiftsDomains)
{
    Pairs vertices{{0, 1}, {0, 2}, {2, 0}}, edges{{0, ~1}, {1, 0}}, domains{{0, 0}, {1, 2}};
    const AssocHistory history(std::make_shared<GeomAssoc>(std::vector<Pairs*>{&vertices, &edges, &domains},
                                                           std::vector<int>{3, 2, 3}, std::vector<int>{3, 2, 4}));
    GeomReal::Mapping out{{{7, DirAgainst}}};
    GeomReal::getRealOpSingleInputAssoc(history, out);
    EXPECT_EQ(out, (GeomReal::Mapping{{{2, DirAlong}, {-1, DirAlong}, {0, DirAlong}},
                                      {{1, DirAgainst}, {0, DirAlong}},
                                      {{1, DirAlong}, {-1, DirAlong}}}));
}

// The way back restores the exterior at index 0 and maps a domain without output onto it.
TEST(GeomRealMapping, AssocFromMappingRestoresTheExterior)
{
    const auto map = GeomReal::geomAssocFromMapping({{1, -1, 0}, {0}, {-1, 0}}, {2, 1, 1});
    ASSERT_EQ(map->maps.size(), 3u);
    EXPECT_EQ(show(map->maps[0][0]), "2x3 (0,2)=1 (1,0)=1");
    EXPECT_EQ(show(map->maps[1][1]), "1x1 (0,0)=1");
    EXPECT_EQ(show(map->maps[2][2]), "2x3 (0,0)=1 (0,1)=1 (1,2)=1");

    GeomReal::Mapping back;
    GeomReal::getRealOpSingleInputAssoc(AssocHistory(map), back);
    EXPECT_EQ(back[2], (std::vector<std::pair<int, vngeom::Direction>>{{-1, DirAlong}, {0, DirAlong}}));
    EXPECT_EQ(back[0][1], std::pair(-1, DirAlong));
}

// The segment from (0, 0) to (3, 0) as the parent, and as the result the chain of three edges
// 0: 0 -> 2, 1: 2 -> 3, 2: 3 -> 1 of the segment split at its thirds.
struct ChainFixture {
    std::shared_ptr<Tolvex2Part> parent = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({0, 0}, {3, 0}));
    std::shared_ptr<Tolvex2Part> result = [] {
        auto part = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({0, 0}, {3, 0}));
        std::vector<int> v, e;
        part->partitionEdgeFromParam(0, {1.0 / 3, 2.0 / 3}, true, v, e);
        return part;
    }();

    // The one-parent history with the vertex and edge entries (input, signed output label).
    GeomReal::MultiMapping map(Pairs vertices, Pairs edges, bool orient, const Geom& to) const
    {
        Pairs domains{{0, 0}};
        const AssocHistory history(std::make_shared<GeomAssoc>(std::vector<Pairs*>{&vertices, &edges, &domains},
                                                               std::vector<int>{2, 1, 1},
                                                               std::vector<int>{to.getNumVtx(), to.getNumEdg(), 1}));
        GeomReal::MultiMapping out;
        GeomReal::getRealOpMultipleInputAssoc(history, {parent->getDomAdj()}, *to.getDomAdj(), orient, out);
        return out;
    }
    Chain edge0(Pairs vertices, Pairs edges, bool orient) const
    {
        return map(std::move(vertices), std::move(edges), orient, *result).at(0).at(1).at(0);
    }
};

const Pairs SAME{{0, 0}, {1, 1}}, SWAPPED{{0, 1}, {1, 0}};
const Chain FORWARD{{0, DirAlong}, {1, DirAlong}, {2, DirAlong}};
const Chain BACKWARD{{2, DirAgainst}, {1, DirAgainst}, {0, DirAgainst}};

// Several outputs of one input edge are listed in chain order from the end the map's direction
// for the first chain edge selects; separate pieces follow one another in component order.
TEST(GeomRealMapping, MultipleOutputsListEdgesAsChains)
{
    ChainFixture f;
    const auto out = f.map(SAME, {{0, 1}, {0, 2}, {0, 0}}, false, *f.result);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 3u);
    EXPECT_EQ(out[0][0], (std::vector<Chain>{{{0, DirAlong}}, {{1, DirAlong}}}));
    EXPECT_EQ(out[0][1], std::vector<Chain>{FORWARD});
    EXPECT_TRUE(out[0][2].empty());
    EXPECT_EQ(f.edge0(SAME, {{0, ~0}, {0, ~1}, {0, ~2}}, false), BACKWARD);
    EXPECT_EQ(f.edge0(SAME, {{0, ~2}, {0, 0}}, false), (Chain{{0, DirAlong}, {2, DirAgainst}}));
}

// Orientation keeps lists that run from the image of the start, reverses those that run from
// the image of the end (a single edge by its direction), and refuses lists that disagree or
// say nothing.
TEST(GeomRealMapping, OrientationTurnsListsToTheInputEdge)
{
    ChainFixture f;
    EXPECT_EQ(f.edge0(SAME, {{0, 0}, {0, 1}, {0, 2}}, true), FORWARD);
    EXPECT_EQ(f.edge0(SWAPPED, {{0, 0}, {0, 1}, {0, 2}}, true), BACKWARD);
    EXPECT_EQ(f.map(SWAPPED, {{0, 0}}, true, *f.parent)[0][1][0], (Chain{{0, DirAgainst}}));
    EXPECT_EQ(f.edge0({{0, 1}}, {{0, 0}, {0, 1}, {0, 2}}, true), FORWARD) << "an end without output";

    EXPECT_EQ(thrownBy([&] { f.edge0(SAME, {{0, 0}, {0, ~2}}, true); }).getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(thrownBy([&] { f.edge0(SAME, {{0, 1}}, true); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(thrownBy([&] { f.edge0({{0, 0}, {0, 2}, {1, 1}}, {{0, 0}}, true); }).getMessage(0),
              "TOLVEX_assertion_failure")
        << "an end with two outputs";
}

TEST(GeomRealCopyWrapper, GivesTheCopyOnceInstalled)
{
    Fake2Part wrapped;
    GeomRealCopyWrapper wrapper(wrapped);
    EXPECT_EQ(&wrapper.get(), static_cast<GeomReal*>(&wrapped));
    EXPECT_FALSE(wrapper.getCopy());
    const auto copy = std::make_shared<Fake2Part>();
    wrapper.setCopy(copy);
    EXPECT_EQ(&wrapper.get(), copy.get());
    EXPECT_EQ(wrapper.getCopy(), copy);
}

}  // namespace
