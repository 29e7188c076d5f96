/*
 * Checks what the csg, selfCsg, createEmptyPart and calcReimportAssoc calls of the geometry
 * utilities return, record and refuse. Small parts are built from tables and passed through unite
 * or selfCsg, and the counts, numbering and association history of the result are compared with
 * values worked out by hand. The recorder's call list and the installed scripts are shared by the
 * whole process, so the fixture clears both before a test and drops the scripts again after it. An
 * installed script replaces the built-in result until clearScripts is called.
 */
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "tqgeom/assochistory.h"
#include "tqgeom/csgopts.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "stubkit/recorder.h"
#include "parttesting.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using Pairs = std::vector<std::pair<int, int>>;

// (column, signed row) of every entry of the map's block d to d.
Pairs tolvexcsgEntries(const vngeom::GeomAssoc& map, int d)
{
    // A pair (1, 5) in the edge block says that edge 1 of the parent became edge 5 of the result.
    Pairs out;
    map.maps[d][d].getSignedEntries(out);
    return out;
}

// The cast to int cuts off the fraction, so this suits only parts with whole coordinates, like
// those compared through it below. A vertex at x = 0.5 would read as 0.
std::vector<int> coordRow(const Geom& g, int axis)
{
    Array<double, 2> coords;
    g.getVtxCoord(coords);
    std::vector<int> row;
    for (std::size_t v = 0; v < coords.dim(1); ++v)
        row.push_back(static_cast<int>(coords(axis, v)));
    return row;
}

// The expected numbers rely on the corners running counterclockwise from the lower left: vertices
// 0 to 3 of the unit rectangle are (0, 0), (1, 0), (1, 1), (0, 1), and edge k goes from vertex k
// to (k + 1) mod 4.
std::shared_ptr<Geom> rectangle(double x0, double y0, double x1, double y1)
{
    auto part = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(x0, y0, x1, y1));
    part->setType(2);
    return part;
}

class TolvexCsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tqstub::clear();
        tqtolvexgeom::clearScripts();
    }
    // Scripts capture locals of the test body by reference. They are dropped here even when an
    // ASSERT ends the body early, so that no later call reaches destroyed variables.
    void TearDown() override { tqtolvexgeom::clearScripts(); }

    // The list is taken by value, so csg works on a vector of its own. Output properties land in
    // the member out, where the test reads them after the call.
    std::shared_ptr<Geom> unite(std::vector<std::shared_ptr<Geom>> objects, int sdim, bool group = false)
    {
        vnutil::RunInfo run;
        return util.csg(objects, sdim, group, opts, out, run);
    }

    tqtolvexgeom::TolvexGeomUtil util;
    tqtolvexgeom::CadGeomUtil cad;
    vnbase::Prop opts, out;
};

TEST_F(TolvexCsgTest, DisjointRectanglesUniteWithOneParentEach)
{
    auto a = rectangle(0, 0, 1, 1);
    auto b = rectangle(3, 0, 4, 2);
    opts.setDouble("repairtol", 1e-3);
    const auto u = unite({a, b}, 2);
    EXPECT_EQ(tqstub::calls(), std::vector<std::string>{"ITolvexGeomUtil::csg([2: " +
                                                         tqstub::detail::pointerToken(a.get()) + " " +
                                                         tqstub::detail::pointerToken(b.get()) + "], 2, false)"});
    std::vector<int> counts;
    u->getNEnt(counts);
    EXPECT_EQ(counts, (std::vector<int>{8, 8, 2}));
    EXPECT_EQ(coordRow(*u, 0), (std::vector<int>{0, 1, 1, 0, 3, 4, 4, 3}));
    Array<int, 2> edgVtx;
    u->getEdgVtx(edgVtx);
    EXPECT_EQ(tableRow(edgVtx, 0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tableRow(edgVtx, 1), (std::vector<int>{1, 2, 3, 0, 5, 6, 7, 4}));
    Array<int, 2> upDown;
    u->getUpDownExt(upDown);
    EXPECT_EQ(tableRow(upDown, 1), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(u->getType(), 2);
    EXPECT_DOUBLE_EQ(out.getDouble("usedrepairtol"), 1e-3);
    // The absolute tolerance is the relative one times a size of 4, which matches the x extent of
    // both rectangles together, 0 to 4.
    EXPECT_DOUBLE_EQ(out.getDouble("usedabsrepairtol"), 1e-3 * 4);

    const auto h = u->getAssocHistory();
    ASSERT_EQ(h->getNParents(), 2);
    EXPECT_EQ(tolvexcsgEntries(*h->getParentMap(0), 0), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(tolvexcsgEntries(*h->getParentMap(1), 1), (Pairs{{0, 4}, {1, 5}, {2, 6}, {3, 7}}));
    EXPECT_EQ(tolvexcsgEntries(*h->getParentMap(0), 2), (Pairs{{0, 0}, {1, 1}}));
    // Region 0, the exterior, maps to itself for both parents, while domain 1 of b becomes domain
    // 2. The block therefore has three rows: the exterior and two domains.
    EXPECT_EQ(tolvexcsgEntries(*h->getParentMap(1), 2), (Pairs{{0, 0}, {1, 2}}));
    EXPECT_EQ(h->getParentMap(1)->maps[2][2].getM(), 3u);
}

TEST_F(TolvexCsgTest, MixedTypesGiveTypeMinusOneAndTheDefaultRepairTolerance)
{
    auto segment = Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({5, 5}, {6, 5}));
    const auto u = unite({rectangle(0, 0, 1, 1), segment}, 2);
    EXPECT_EQ(u->getType(), -1);
    EXPECT_DOUBLE_EQ(out.getDouble("usedrepairtol"), 1e-4);
    const auto empty = unite({}, 3);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(empty->getAssocHistory()->getNParents(), 0);
}

TEST_F(TolvexCsgTest, RefusesWhatNeedsAnIntersection)
{
    auto a = rectangle(0, 0, 1, 1);
    // In order: overlapping rectangles, rectangles sharing the edge at x = 1, disjoint ones with
    // grouping asked for, a 3D block in a 2D union, and a space dimension of 1. The last three are
    // refused although nothing in them intersects.
    const struct {
        std::vector<std::shared_ptr<Geom>> objects;
        int sdim;
        bool group;
    } cases[] = {
        {{a, rectangle(0.5, 0.5, 2, 2)}, 2, false},
        {{a, rectangle(1, 0, 2, 1)}, 2, false},
        {{a, rectangle(3, 0, 4, 1)}, 2, true},
        {{a, Tolvex3Part::fromTables(tqtolvexgeom::blockTables({5, 5, 5}, {6, 6, 6}))}, 2, false},
        {{a}, 1, false},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e = thrownBy([&] { unite(c.objects, c.sdim, c.group); });
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
        EXPECT_EQ(e.getDetail(0).rfind("ITolvexGeomUtil::csg: ", 0), 0u) << e.getDetail(0);
    }
}

TEST_F(TolvexCsgTest, ScriptsGiveTheResultAndSeeTheOptions)
{
    auto a = rectangle(0, 0, 1, 1);
    auto b = rectangle(3, 0, 4, 1);
    auto result = rectangle(0, 0, 4, 1);
    std::vector<int> seenSdims;
    // The script runs in later calls, so what it captures has to outlive them. The history it
    // attaches has two parents, one for each object passed.
    tqtolvexgeom::scriptCsg([&](std::vector<std::shared_ptr<Geom>>&, int sdim, bool, vnbase::Prop& o, vnbase::Prop&) {
        seenSdims.push_back(sdim);
        EXPECT_EQ(o.getString("sf"), "x");
        result->setAssocHistory(std::make_shared<AssocHistory>(2, 2));
        return result;
    });
    opts.setString("sf", "x");
    EXPECT_EQ(unite({a, b}, 2, true), result);
    vnutil::RunInfo run;
    std::vector<std::shared_ptr<Geom>> objects{a, b};
    EXPECT_EQ(cad.csg(objects, false, opts, out, run), result);
    // The CAD utility takes no space dimension and hands the script -1 in its place.
    EXPECT_EQ(seenSdims, (std::vector<int>{2, -1}));
    EXPECT_EQ(tqstub::calls().back(), "ICadGeomUtil::csg([2: " + tqstub::detail::pointerToken(a.get()) + " " +
                                          tqstub::detail::pointerToken(b.get()) + "], false)");

    // A history with one parent does not fit a union of two objects, so the scripted result is
    // refused.
    result->setAssocHistory(std::make_shared<AssocHistory>(1, 2));
    tqtolvexgeom::scriptCsg([&](auto&, int, bool, auto&, auto&) { return result; });
    EXPECT_EQ(thrownBy([&] { unite({a, b}, 2); }).getMessage(0), "Internal_geometry_error");

    tqtolvexgeom::clearScripts();
    EXPECT_EQ(unite({a, b}, 2)->getNumEdg(), 8);
    tqstub::failOn("ITolvexGeomUtil::csg", "vnbase");
    EXPECT_EQ(thrownBy([&] { unite({a, b}, 2); }).getMessage(0), "Stub_failure");
}

TEST_F(TolvexCsgTest, EmptyPartsOfTwoAndThreeDimensions)
{
    for (int sdim : {2, 3}) {
        const auto part = util.createEmptyPart(sdim);
        EXPECT_EQ(part->geomPart().getSDim(), sdim);
        EXPECT_TRUE(part->geomPart().empty());
        EXPECT_EQ(part->geomPart().getType(), -1);
    }
    // The refused dimension still appears in the call list below, since the call is recorded
    // before it is refused.
    EXPECT_EQ(thrownBy([&] { util.createEmptyPart(1); }).getMessage(0), "Unsupported_operation_on_this_type_of_object");
    const auto part2 = util.createGeom2Part();
    EXPECT_EQ(part2->getClassID(), "TolvexPart2");
    EXPECT_TRUE(part2->empty());
    EXPECT_EQ(part2->getType(), -1);
    EXPECT_EQ(tqstub::calls(),
              (std::vector<std::string>{"ITolvexGeomUtil::createEmptyPart(2)", "ITolvexGeomUtil::createEmptyPart(3)",
                                        "ITolvexGeomUtil::createEmptyPart(1)", "ITolvexGeomUtil::createGeom2Part()"}));
}

// The rectangle with its vertices and edges in another order: vertex k of the fixture at
// position (k + 2) mod 4, the edges reversed in the list.
PartTables shuffledRectangle()
{
    const PartTables r = tqtolvexgeom::rectangleTables(0, 0, 2, 1);
    PartTables t = r;
    for (int k = 0; k < 4; ++k)
        t.vertices[(k + 2) % 4] = r.vertices[k];
    // The ends are renumbered by the same rule as the vertices, so the shape stays the same.
    // Fixture edge 0 (0 -> 1) becomes edge 3 (2 -> 3).
    for (int k = 0; k < 4; ++k) {
        t.edges[3 - k] = r.edges[k];
        t.edges[3 - k].start = (r.edges[k].start + 2) % 4;
        t.edges[3 - k].end = (r.edges[k].end + 2) % 4;
    }
    return t;
}

// The part is changed in place, so the tests look at g and not at results. The parameter has the
// base type, so the any holds a shared_ptr to vngeom::CsgOpts whichever kind of record is passed;
// this matters because an any is read back by its exact type.
void selfCsg(Geom& g, const std::shared_ptr<vngeom::CsgOpts>& record, int solidify = 0)
{
    vnbase::Prop opts, out;
    opts.setany("csgopts", vnboost::any(record));
    opts.setInt("solidify", solidify);
    std::vector<std::shared_ptr<Geom>> results;
    vnutil::RunInfo run;
    tqtolvexgeom::TolvexGeomUtil().selfCsg(g, results, opts, out, run);
}

TEST_F(TolvexCsgTest, CanonizationRenumbersIntoOneOrder)
{
    auto part = Tolvex2Part::fromTables(shuffledRectangle());
    part->setType(2);
    selfCsg(*part, std::make_shared<vngeom::CanonizationOpts>());
    EXPECT_EQ(coordRow(*part, 0), (std::vector<int>{0, 0, 2, 2}));
    EXPECT_EQ(coordRow(*part, 1), (std::vector<int>{0, 1, 0, 1}));
    Array<int, 2> edgVtx;
    part->getEdgVtx(edgVtx);
    // Left (1 -> 0), bottom (0 -> 2), top (3 -> 1), right (2 -> 3): sorted by their end pairs.
    EXPECT_EQ(tableRow(edgVtx, 0), (std::vector<int>{1, 0, 3, 2}));
    // Edges keep their direction. The left one still runs from vertex 1 to 0, and only the sort
    // treats its ends as the pair (0, 1).
    EXPECT_EQ(tableRow(edgVtx, 1), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(part->getType(), 2);
    const auto h = part->getAssocHistory();
    ASSERT_EQ(h->getNParents(), 1);
    // Old vertex 0 is (2, 1), old edge 0 the left one.
    EXPECT_EQ(tolvexcsgEntries(*h->getParentMap(0), 0), (Pairs{{0, 3}, {1, 1}, {2, 0}, {3, 2}}));
    // Old edges 0 to 3 are left, top, right and bottom, which the sort puts at 0, 2, 3 and 1.
    EXPECT_EQ(tolvexcsgEntries(*h->getParentMap(0), 1), (Pairs{{0, 0}, {1, 2}, {2, 3}, {3, 1}}));

    // A second canonization changes nothing.
    selfCsg(*part, std::make_shared<vngeom::CanonizationOpts>());
    EXPECT_EQ(coordRow(*part, 1), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(tolvexcsgEntries(*part->getAssocHistory()->getParentMap(0), 1), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

TEST_F(TolvexCsgTest, SelfUnionKeepsThePartAndSolidificationIsRefused)
{
    auto part = Tolvex2Part::fromTables(shuffledRectangle());
    selfCsg(*part, std::make_shared<vngeom::BooleanOpts>());
    EXPECT_EQ(coordRow(*part, 0), (std::vector<int>{2, 0, 0, 2}));
    EXPECT_EQ(tolvexcsgEntries(*part->getAssocHistory()->getParentMap(0), 1), (Pairs{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(thrownBy([&] { selfCsg(*part, std::make_shared<vngeom::CanonizationOpts>(), 1); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(tqstub::calls().back(), "ITolvexGeomUtil::selfCsg(" + tqstub::detail::pointerToken(part.get()) + ")");

    Geom* seen = nullptr;
    tqtolvexgeom::scriptSelfCsg([&](Geom& g, vnbase::Prop&) { seen = &g; });
    // The solidification refused above goes through now, because the script takes the place of the
    // built-in work. It receives the caller's part itself, not a copy.
    selfCsg(*part, std::make_shared<vngeom::CanonizationOpts>(), 1);
    EXPECT_EQ(seen, part.get());
}

// The block [lo, hi] with the exterior on both sides of every face.
PartTables freeBlock(const vnvec::DVec3& lo, const vnvec::DVec3& hi)
{
    PartTables t = tqtolvexgeom::blockTables(lo, hi);
    // Region 0 on both sides gives a shell that encloses space but bounds no domain, which is the
    // input that solidification fills.
    for (auto& face : t.faces)
        face.up = face.down = 0;
    t.numDomains = 0;
    return t;
}

// The up and down regions of every face, and the domain count.
std::pair<Pairs, int> solidifiedSides(PartTables tables)
{
    auto part = Tolvex3Part::fromTables(std::move(tables));
    selfCsg(*part, std::make_shared<vngeom::CanonizationOpts>(), 1);
    Pairs sides;
    for (const auto& face : part->getTables().faces)
        sides.emplace_back(face.up, face.down);
    return {sides, part->getTables().numDomains};
}

TEST_F(TolvexCsgTest, SolidificationFillsClosedShellsOfFreeFaces)
{
    const vnvec::DVec3 o(0, 0, 0), one(1, 1, 1);
    // The face normals of the block point outwards, so a filled shell has the exterior (0) up and
    // domain 1 down on its six faces.
    const Pairs outward(6, {0, 1});
    EXPECT_EQ(solidifiedSides(freeBlock(o, one)), std::pair(outward, 1));

    // A face turned (its normal inwards) or with its boundary run backwards keeps its inside down
    // or gets it up as its normal says.
    PartTables turned = freeBlock(o, one);
    turned.faces[2].sense = -1;
    for (auto& edgeCode : turned.faces[4].edges)
        edgeCode.second = -edgeCode.second;
    // Only face 2 swaps its sides, as its normal now points into the block. Reversing the edge
    // codes of face 4 does not turn its normal, so its sides stay (0, 1).
    Pairs expected = outward;
    expected[2] = {1, 0};
    EXPECT_EQ(solidifiedSides(turned), std::pair(expected, 1));

    // The open box keeps its faces free.
    PartTables open = freeBlock(o, one);
    open.faces.erase(open.faces.begin() + 1);
    EXPECT_EQ(solidifiedSides(open), std::pair(Pairs(5, {0, 0}), 0));

    // Two disjoint shells next to a domain: two domains after the existing one.
    std::vector<std::shared_ptr<Geom>> parts{Tolvex3Part::fromTables(tqtolvexgeom::blockTables(o, one)),
                                             Tolvex3Part::fromTables(freeBlock({2, 0, 0}, {3, 1, 1})),
                                             Tolvex3Part::fromTables(freeBlock({4, 0, 0}, {5, 1, 1}))};
    // The union starts with one domain, that of the first block. The free shells then take the
    // next numbers, 2 and 3, in the order in which they were passed.
    const auto all = std::dynamic_pointer_cast<Tolvex3Part>(unite(parts, 3));
    Pairs three = outward;
    for (int domain : {2, 3})
        three.insert(three.end(), 6, {0, domain});
    EXPECT_EQ(solidifiedSides(all->getTables()), std::pair(three, 3));
}

TEST_F(TolvexCsgTest, SolidificationKeepsTheEntitiesAndRefusesWhatItCannotDecide)
{
    auto part = Tolvex3Part::fromTables(freeBlock({0, 0, 0}, {1, 1, 1}));
    selfCsg(*part, std::make_shared<vngeom::CanonizationOpts>(), 1);
    const auto h = part->getAssocHistory();
    ASSERT_EQ(h->getNParents(), 1);
    // Only vertices, edges and faces are compared here, because solidification adds a domain that
    // the parent did not have.
    for (int d = 0; d < 3; ++d) {
        const Pairs entries = tolvexcsgEntries(*h->getParentMap(0), d);
        for (std::size_t k = 0; k < entries.size(); ++k)
            EXPECT_EQ(entries[k], std::pair(static_cast<int>(k), static_cast<int>(k))) << d;
    }

    // A point inside the shell may lie in the new domain or not: undecided.
    PartTables withInnerPoint = freeBlock({0, 0, 0}, {3, 3, 3});
    withInnerPoint.vertices.push_back({{1.5, 1.5, 1.5}, 0});
    auto withPoint = Tolvex3Part::fromTables(std::move(withInnerPoint));
    EXPECT_EQ(thrownBy([&] { selfCsg(*withPoint, std::make_shared<vngeom::CanonizationOpts>(), 1); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(withPoint->getTables().numDomains, 0);
}

}  // namespace

TEST_F(TolvexCsgTest, ReimportAssociationsComeFromTheScriptOnly)
{
    const std::vector<std::shared_ptr<Geom>> news{rectangle(0, 0, 1, 1), rectangle(2, 0, 3, 1)};
    const std::vector<std::shared_ptr<Geom>> olds{rectangle(0, 0, 1, 1)};
    const std::vector<std::vector<int>> newIds{{5}, {6}}, oldIds{{1}};
    // Starts with one entry so that the check below shows the list being emptied and not merely
    // left alone.
    std::vector<std::shared_ptr<AssocHistory>> result{std::make_shared<AssocHistory>(1, 2)};

    cad.calcReimportAssoc(news, olds, newIds, oldIds, result);
    EXPECT_TRUE(result.empty()) << "no script, no association";
    EXPECT_EQ(tqstub::calls().back(), "ICadGeomUtil::calcReimportAssoc([2: " + tqstub::detail::pointerToken(news[0].get()) +
                                          " " + tqstub::detail::pointerToken(news[1].get()) + "], [1: " +
                                          tqstub::detail::pointerToken(olds[0].get()) +
                                          "], [2: [1: 5] [1: 6]], [1: [1: 1]])");

    const std::vector<std::shared_ptr<AssocHistory>> scripted{std::make_shared<AssocHistory>(1, 2),
                                                              std::make_shared<AssocHistory>(1, 2)};
    std::size_t seenOld = 0;
    tqtolvexgeom::scriptReimport([&](const auto&, const auto& o, const auto&, const auto& oIds) {
        seenOld = o.size() + oIds.size();
        return scripted;
    });
    cad.calcReimportAssoc(news, olds, newIds, oldIds, result);
    EXPECT_EQ(result, scripted);
    EXPECT_EQ(seenOld, 2u);

    // Two new objects need two histories, so a script that returns one is refused.
    tqtolvexgeom::scriptReimport([&](const auto&, const auto&, const auto&, const auto&) {
        return std::vector<std::shared_ptr<AssocHistory>>{scripted[0]};
    });
    EXPECT_EQ(thrownBy([&] { cad.calcReimportAssoc(news, olds, newIds, oldIds, result); }).getMessage(0),
              "Internal_geometry_error");

    tqtolvexgeom::clearScripts();
    tqstub::failOn("ICadGeomUtil::calcReimportAssoc", "vnbase");
    EXPECT_EQ(thrownBy([&] { cad.calcReimportAssoc(news, olds, newIds, oldIds, result); }).getMessage(0),
              "Stub_failure");
    // The call before used up the armed failure, so the same call now succeeds and empties the
    // list.
    cad.calcReimportAssoc(news, olds, newIds, oldIds, result);
    EXPECT_TRUE(result.empty()) << "the script ended with clearScripts";
}

TEST_F(TolvexCsgTest, CurvePartsUniteAtCoincidentEndVertices)
{
    // Four sides of a square, each a separate segment, and one segment far away.
    std::vector<std::shared_ptr<Geom>> sides;
    const std::vector<vnvec::DVec2> corners{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        sides.push_back(Tolvex2Part::fromTables(tqtolvexgeom::segmentTables(corners[k], corners[(k + 1) % 4])));
    sides.push_back(Tolvex2Part::fromTables(tqtolvexgeom::segmentTables({5, 5}, {6, 5})));
    const auto u = unite(sides, 2);
    std::vector<int> counts;
    u->getNEnt(counts);
    EXPECT_EQ(counts, (std::vector<int>{6, 5, 0}));
    EXPECT_EQ(coordRow(*u, 0), (std::vector<int>{0, 1, 1, 0, 5, 6}));
    Array<int, 2> edgVtx;
    dynamic_cast<const Tolvex2Part&>(*u).getEdgVtx(edgVtx);
    // The array is stored column by column, so its raw data gives the start and end of one edge
    // after the other: 0 -> 1, 1 -> 2, 2 -> 3, 3 -> 0 closes the square, and 4 -> 5 is the far
    // segment.
    const std::vector<int> ends(edgVtx.data(), edgVtx.data() + edgVtx.numel());
    EXPECT_EQ(ends, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0, 4, 5}));
    // A curve part touching a part with a domain is still refused.
    const vnbase::Exception e = thrownBy([&] { unite({rectangle(0, 0, 1, 1), sides[0]}, 2); });
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
}

TEST_F(TolvexCsgTest, CurveMergeAgreesWithBruteForceOnThousandsOfSegments)
{
    // A zigzag chain of 3000 segments whose vertices repeat, given in shuffled order.
    std::vector<std::shared_ptr<Geom>> parts;
    const int n = 3000;
    for (int k = 0; k < n; ++k) {
        // 7919 and 3000 have no common factor, so i takes each value from 0 to 2999 once: k = 0,
        // 1, 2 give 0, 1919, 838. The largest product, 2999 * 7919, is about 23.7 million and fits
        // an int.
        const int i = (k * 7919) % n;
        // Multiples of 0.5 are exact in binary, so the end of segment i and the start of segment i
        // + 1 are equal doubles.
        parts.push_back(Tolvex2Part::fromTables(
            tqtolvexgeom::segmentTables({i * 0.5, (i % 2) * 1.0}, {(i + 1) * 0.5, ((i + 1) % 2) * 1.0})));
    }
    const auto u = unite(parts, 2);
    std::vector<int> counts;
    u->getNEnt(counts);
    // The 6000 segment ends meet in pairs at 2999 inner joints, which leaves 3001 vertices.
    EXPECT_EQ(counts[0], n + 1);
    EXPECT_EQ(counts[1], n);
    Array<double, 2> coords;
    u->getVtxCoord(coords);
    for (std::size_t a = 0; a < coords.dim(1); ++a)
        for (std::size_t b = a + 1; b < coords.dim(1); ++b)
            ASSERT_FALSE(coords(0, a) == coords(0, b) && coords(1, a) == coords(1, b)) << a << " " << b;
}
