#include "../base/standinkernel.h"
#include "geom3parttesting.h"

#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom3part.h"
#include "tqgeom/geomassoc.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3parttesting::PartTables;
using vnvec::DVec3;
// (old entity, new entity, sign) of one block.
using Geom3partsectionTriplets = std::vector<std::array<int, 3>>;

// A map of dimensions 0 to 3 with block d from the triplets, sized nNew[d] x nOld[d] (domains
// with the exterior).
std::shared_ptr<vngeom::GeomAssoc> geom3partsectionMap(const std::vector<Geom3partsectionTriplets>& blocks,
                                                       const std::vector<int>& nOld, const std::vector<int>& nNew)
{
    auto map = std::make_shared<vngeom::GeomAssoc>(3);
    for (int d = 0; d <= 3; ++d) {
        std::vector<unsigned long> rows, cols;
        std::vector<double> values;
        for (const auto& [from, to, sign] : blocks[d]) {
            cols.push_back(from);
            rows.push_back(to);
            values.push_back(sign);
        }
        const int exterior = d == 3 ? 1 : 0;
        map->setAssocMapFromTriplet(d, d, rows, cols, values, nNew[d] + exterior, nOld[d] + exterior);
    }
    return map;
}

// Appends the square [-1, 2]^2 in the plane z = h around the unit square of edges ring as a face
// with the exterior on both sides: its corners, its four edges counter-clockwise seen from +z,
// and the ring as its hole.
void geom3partsectionAddAnnulus(PartTables& t, double h, const std::array<int, 4>& ring)
{
    const int first = static_cast<int>(t.vertices.size());
    for (const DVec3& c : {DVec3(-1, -1, h), DVec3(2, -1, h), DVec3(2, 2, h), DVec3(-1, 2, h)})
        t.vertices.push_back({c});
    PartTables::Face annulus;
    annulus.surface = std::make_shared<TolvexPlane>(DVec3(-1, -1, h), DVec3(1, 0, 0), DVec3(0, 1, 0), 0, 3, 0, 3);
    annulus.umax = annulus.vmax = 3;
    for (int k = 0; k < 4; ++k) {
        annulus.edges.emplace_back(static_cast<int>(t.edges.size()), 1);
        t.edges.push_back(geom3parttesting::lineEdge(t, first + k, first + (k + 1) % 4));
    }
    for (int e : ring)
        annulus.edges.emplace_back(e, -1);
    t.faces.push_back(annulus);
}

// The cutting square's map onto the part: corners, edges and the face pieces given.
std::shared_ptr<vngeom::GeomAssoc> geom3partsectionCutterMap(const PartTables& t, int firstCorner, int firstEdge,
                                                             const std::vector<int>& pieces,
                                                             const Geom3partsectionTriplets& extraEdges = {})
{
    std::vector<Geom3partsectionTriplets> blocks(4);
    for (int k = 0; k < 4; ++k) {
        blocks[0].push_back({k, firstCorner + k, 1});
        blocks[1].push_back({k, firstEdge + k, 1});
    }
    blocks[1].insert(blocks[1].end(), extraEdges.begin(), extraEdges.end());
    for (int f : pieces)
        blocks[2].push_back({0, f, 1});
    const int nV = static_cast<int>(t.vertices.size()), nE = static_cast<int>(t.edges.size());
    return geom3partsectionMap(blocks, {4, 4, 1, 0}, {nV, nE, static_cast<int>(t.faces.size()), t.numDomains});
}

// The unit block [0, 1]^3 with the cutting square in its bottom plane: faces 0 .. 5 and domain 1
// of the block, the annulus face 6, corners 8 .. 11, cutter edges 12 .. 15; its history maps
// the cutter (parent 0) and the block (parent 1, identities, the domain only when withDomain).
std::shared_ptr<Tolvex3Part> geom3partsectionCoplanarCut(bool withDomain,
                                                         const Geom3partsectionTriplets& extraCutterEdges = {})
{
    PartTables t = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    geom3partsectionAddAnnulus(t, 0, {0, 1, 2, 3});
    std::vector<Geom3partsectionTriplets> solid(4);
    const int counts[] = {8, 12, 6};
    for (int d = 0; d < 3; ++d)
        for (int k = 0; k < counts[d]; ++k)
            solid[d].push_back({k, k, 1});
    if (withDomain)
        solid[3].push_back({1, 1, 1});
    const auto part = Tolvex3Part::fromTables(t);
    part->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
        geom3partsectionCutterMap(t, 8, 12, {0, 6}, extraCutterEdges),
        geom3partsectionMap(solid, {8, 12, 6, 1}, {12, 16, 7, 1})}));
    return part;
}

// The block [0, 1]^2 x [0, 2] cut at z = 1 by the square [-1, 2]^2: the stacked blocks (the cut's
// inside is face 1 between domains 1 and 2) with the annulus face 11, corners 12 .. 15 and cutter
// edges 20 .. 23; the block's pieces map from it (no exterior entry).
std::shared_ptr<Tolvex3Part> geom3partsectionMidHeightCut()
{
    PartTables t = geom3parttesting::stackedBlocks();
    geom3partsectionAddAnnulus(t, 1, {4, 5, 6, 7});
    std::vector<Geom3partsectionTriplets> solid(4);
    for (int k = 0; k < 4; ++k) {
        solid[0].insert(solid[0].end(), {{k, k, 1}, {4 + k, 8 + k, 1}});
        solid[1].insert(solid[1].end(), {{k, k, 1}, {4 + k, 12 + k, 1}, {8 + k, 8 + k, 1}, {8 + k, 16 + k, 1}});
        solid[2].insert(solid[2].end(), {{2 + k, 2 + k, 1}, {2 + k, 7 + k, 1}});
    }
    solid[2].insert(solid[2].end(), {{0, 0, 1}, {1, 6, 1}});
    solid[3] = {{1, 1, 1}, {1, 2, 1}};
    const auto part = Tolvex3Part::fromTables(t);
    part->setAssocHistory(std::make_shared<AssocHistory>(std::vector<std::shared_ptr<vngeom::GeomAssoc>>{
        geom3partsectionCutterMap(t, 12, 20, {1, 11}), geom3partsectionMap(solid, {8, 12, 6, 1}, {16, 24, 12, 2})}));
    return part;
}

std::shared_ptr<Array<double, 2>> geom3partsectionWorkPlane(const DVec3& p0, const DVec3& p1, const DVec3& p2)
{
    auto plane = std::make_shared<Array<double, 2>>(3, 3);
    const DVec3 points[] = {p0, p1, p2};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            (*plane)(r, c) = points[c][r];
    return plane;
}

std::vector<int> geom3partsectionCounts(const Geom& g)
{
    std::vector<int> n;
    g.getNEnt(n);
    return n;
}

// The end points of the section's edges, and whether each edge has domain 1 on one side and the
// exterior on the other.
std::set<std::pair<double, double>> geom3partsectionEdgeEnds(const Geom& section, bool& boundsTheDomain)
{
    const auto& t = dynamic_cast<const Tolvex2Part&>(section).getTables();
    std::set<std::pair<double, double>> ends;
    boundsTheDomain = true;
    for (const auto& e : t.edges) {
        for (int v : {e.start, e.end})
            ends.emplace(t.vertices[v].coord.x(), t.vertices[v].coord.y());
        boundsTheDomain = boundsTheDomain && e.up + e.down == 1 && e.up * e.down == 0;
    }
    return ends;
}

// Per section entity of dimension d, the (old entity, sign) pairs of parent map k.
std::vector<Pairs> geom3partsectionAncestry(const Geom& section, int k, int d)
{
    const Sparse& m = section.getAssocHistory()->getParentMap(k)->maps[d][d];
    std::vector<Pairs> out(m.getM());
    Pairs signedEntries;
    m.getSignedEntries(signedEntries);
    for (const auto& [col, row] : signedEntries)
        out[vngeom::GeomAssoc::decode(row)].emplace_back(col, row < 0 ? -1 : 1);
    return out;
}

class Geom3PartSectionTest : public StandInKernelTest {};

TEST_F(Geom3PartSectionTest, MidHeightCutGivesTheUnitSquare)
{
    const auto cut = geom3partsectionMidHeightCut();
    vnbase::Prop options;
    options.setArray2DDouble("wrkpln", geom3partsectionWorkPlane(DVec3(0, 0, 1), DVec3(1, 0, 1), DVec3(0, 1, 1)));
    const std::shared_ptr<Geom> section = cut->extractCrossSection(options);

    EXPECT_EQ(section->getSDim(), 2);
    EXPECT_EQ(section->getNumDom(), 1);
    EXPECT_EQ(section->getNumEnt(1), 4);
    bool boundsTheDomain = false;
    EXPECT_EQ(geom3partsectionEdgeEnds(*section, boundsTheDomain),
              (std::set<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}))
        << "the unit square in the work plane, none of the cutter's own boundary";
    EXPECT_TRUE(boundsTheDomain);

    const auto history = section->getAssocHistory();
    ASSERT_EQ(history->getNParents(), 2);
    const std::uint64_t columns[2][3] = {{8, 12, 6}, {12, 6, 2}};
    for (int k = 0; k < 2; ++k)
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(history->getParentMap(k)->maps[d][d].getN(), columns[k][d]) << "parent " << k << " dim " << d;
    EXPECT_TRUE(geom3partsectionAncestry(*section, 1, 2).at(1).empty()) << "the domains above and below cancel";
    const std::vector<int> reduced = geom3partsectionCounts(*cut);
    EXPECT_EQ(std::vector<int>(reduced.begin(), reduced.begin() + 3), (std::vector<int>{8, 8, 2}))
        << "the cut part reduced to the cutting faces";
    EXPECT_EQ(tqstub::calls().front(), "ITolvexGeomUtil::createGeom2Part()");
}

// The section vertex at each point, found by its coordinates.
std::vector<int> geom3partsectionVerticesAt(const Geom& section, const std::vector<std::pair<double, double>>& points)
{
    const auto& t = dynamic_cast<const Tolvex2Part&>(section).getTables();
    std::vector<int> out;
    for (const auto& [x, y] : points)
        for (std::size_t v = 0; v < t.vertices.size(); ++v)
            if (t.vertices[v].coord.x() == x && t.vertices[v].coord.y() == y)
                out.push_back(static_cast<int>(v));
    return out;
}

TEST_F(Geom3PartSectionTest, CutInTheBottomPlaneRelatesTheSolidsEntities)
{
    for (const bool withDomain : {true, false}) {
        const auto cut = geom3partsectionCoplanarCut(withDomain);
        vnbase::Prop options;
        const std::shared_ptr<Geom> section = cut->extractCrossSection(options);
        EXPECT_EQ(section->getNumDom(), 1);
        ASSERT_EQ(section->getNumEnt(1), 4);
        bool boundsTheDomain = false;
        EXPECT_EQ(geom3partsectionEdgeEnds(*section, boundsTheDomain),
                  (std::set<std::pair<double, double>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
        EXPECT_TRUE(boundsTheDomain);

        // Bottom vertex k of the block lies at corner k; its edges are 0 .. 3, its verticals 8 .. 11,
        // the side face at bottom edge k is face 2 + k.
        const std::vector<int> corner = geom3partsectionVerticesAt(*section, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        ASSERT_EQ(corner.size(), 4u);
        const auto sameVertices = geom3partsectionAncestry(*section, 0, 0);
        const auto throughEdges = geom3partsectionAncestry(*section, 1, 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(sameVertices[corner[k]], (Pairs{{k, 1}})) << "corner " << k;
            EXPECT_EQ(throughEdges[corner[k]], (Pairs{{8 + k, 1}})) << "corner " << k;
        }
        const auto& t = dynamic_cast<const Tolvex2Part&>(*section).getTables();
        const auto sameEdges = geom3partsectionAncestry(*section, 0, 1);
        const auto throughFaces = geom3partsectionAncestry(*section, 1, 1);
        for (std::size_t e = 0; e < t.edges.size(); ++e) {
            ASSERT_EQ(sameEdges[e].size(), 1u);
            const int k = sameEdges[e][0].first;
            EXPECT_EQ(std::set<int>({t.edges[e].start, t.edges[e].end}), std::set<int>({corner[k], corner[(k + 1) % 4]}));
            EXPECT_EQ(throughFaces[e], (Pairs{{2 + k, sameEdges[e][0].second}})) << "edge " << e;
        }
        EXPECT_EQ(geom3partsectionAncestry(*section, 0, 2), (std::vector<Pairs>{{}, {{0, 1}}}))
            << "the bottom face onto the domain";
        EXPECT_EQ(geom3partsectionAncestry(*section, 1, 2),
                  (std::vector<Pairs>{{}, withDomain ? Pairs{{1, -1}} : Pairs{}}))
            << "the block's domain below the section";
    }
}

TEST_F(Geom3PartSectionTest, SwappedWorkPlaneAxesReachTheBuilder)
{
    const auto cut = geom3partsectionCoplanarCut(true);
    vnbase::Prop options;
    options.setArray2DDouble("wrkpln", geom3partsectionWorkPlane(DVec3(0.5, 0, 0), DVec3(0.5, 1, 0), DVec3(1.5, 0, 0)));
    const std::shared_ptr<Geom> section = cut->extractCrossSection(options);
    bool boundsTheDomain = false;
    EXPECT_EQ(geom3partsectionEdgeEnds(*section, boundsTheDomain),
              (std::set<std::pair<double, double>>{{0, -0.5}, {1, -0.5}, {1, 0.5}, {0, 0.5}}));
    EXPECT_TRUE(boundsTheDomain);
}

TEST_F(Geom3PartSectionTest, Failures)
{
    // One parent only: refused before anything changes.
    const auto single = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    single->setIdentityAssocHistory(false);
    vnbase::Prop options;
    EXPECT_EQ(thrownBy([&] { single->extractCrossSection(options); }).getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(geom3partsectionCounts(*single), (std::vector<int>{8, 12, 6, 1}));

    // A cutter edge on no cutting face (the block's top edge 4) is gone after the reduction.
    const auto stray = geom3partsectionCoplanarCut(true, {{0, 4, 1}});
    const vnbase::Exception e = thrownBy([&] { stray->extractCrossSection(options); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "geom3part");
    EXPECT_EQ(geom3partsectionCounts(*stray), (std::vector<int>{8, 8, 2, 1})) << "the part stays reduced";

    const auto cut = geom3partsectionCoplanarCut(true);
    tqstub::failOn("ITolvexGeomUtil::createGeom2Part", "vnbase");
    EXPECT_EQ(thrownBy([&] { cut->extractCrossSection(options); }).getMessage(0), "Stub_failure");
}

TEST_F(Geom3PartSectionTest, DeletingTheFaceBetweenStackedDomainsJoinsThem)
{
    const auto stacked = Tolvex3Part::fromTables(geom3parttesting::stackedBlocks());
    vnbase::Prop opts, out;
    opts.setVectorInt("face", {1});
    stacked->del(opts, out);
    EXPECT_EQ(geom3partsectionCounts(*stacked), (std::vector<int>{12, 20, 10, 1}));
    EXPECT_EQ(entries(onlyParent(*stacked), 3), (Pairs{{0, 0}, {1, 1}, {2, 1}}));
}

}  // namespace
