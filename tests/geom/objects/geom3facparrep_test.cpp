/*
 * Builds small solids from tables (blocks, a sphere octant, a lune and a quarter cone) and checks
 * the parameter data of one face that getFacParRep collects in a FacParRep. That record is filled
 * first, from the part's own adjacency, and is then handed together with 3D points to
 * edgProjectFac or chainProjectEdgFac, which return the points in the face's parameters. Singular
 * points, the poles and the apex, get most of the attention, because one of the two parameters is
 * undetermined there. The closing tests cover refused calls and fillParRepData, which writes the
 * same kind of data into a VirtualFacFac.
 */
#include "geom3realtesting.h"

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/facparrep.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/virtualfactopo.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using geom3realtesting::PartTables;
using geom3realtesting::quarter;
using vnvec::DVec2;
using vnvec::DVec3;

constexpr double g3fpR = 2.0;

// count unit blocks side by side along x, each its own domain, numbered as blockTables numbers one.
PartTables g3fpBlocks(int count)
{
    PartTables t;
    t.sdim = 3;
    for (int k = 0; k < count; ++k) {
        // Block k fills x from 2k to 2k + 1, so a gap of one unit separates neighbours and they
        // share no vertex, edge or face.
        PartTables b = tqtolvexgeom::blockTables(DVec3(2.0 * k, 0, 0), DVec3(2.0 * k + 1, 1, 1));
        // Both offsets have to be read before anything of this block is appended. With 8 vertices
        // and 12 edges a block, the third one gets v0 = 16 and e0 = 24.
        const int v0 = static_cast<int>(t.vertices.size()), e0 = static_cast<int>(t.edges.size());
        t.vertices.insert(t.vertices.end(), b.vertices.begin(), b.vertices.end());
        for (auto& e : b.edges) {
            e.start += v0;
            e.end += v0;
            t.edges.push_back(e);
        }
        for (auto& f : b.faces) {
            // An edge use is an edge number with its direction; the number alone moves with the
            // offset.
            for (auto& use : f.edges)
                use.first += e0;
            // Domains count from 1, so the inside of block k is domain k + 1, and numDomains has
            // to end up equal to count.
            f.down = k + 1;
            t.faces.push_back(f);
        }
    }
    t.numDomains = count;
    return t;
}

// The part of the octant of the sphere of radius g3fpR: vertex 2 is the pole.
std::shared_ptr<Tolvex3Part> g3fpOctant()
{
    return Tolvex3Part::fromTables(geom3realtesting::sphereOctantTables(g3fpR));
}

// The lune of the sphere of radius g3fpR between longitudes 0 and pi/2, from pole to pole:
// vertex 0 the south pole, 1 the north pole; edge 0 the meridian at longitude 0 from south to
// north, edge 1 the one at pi/2 back down.
std::shared_ptr<Tolvex3Part> g3fpLune()
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{0, 0, -g3fpR}}, {{0, 0, g3fpR}}};
    const DVec3 o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Both arcs begin at angle -quarter, the south pole, and sweep pi up to the north pole. Edge 1
    // has to come back down, so it takes its arc with the end parameter first and 0 last.
    const auto first = std::make_shared<TolvexArc3>(o, x, z, g3fpR, -quarter, std::numbers::pi);
    const auto second = std::make_shared<TolvexArc3>(o, y, z, g3fpR, -quarter, std::numbers::pi);
    t.edges = {geom3realtesting::edge3(0, 1, first, 0, first->getParMax(0)),
               geom3realtesting::edge3(1, 0, second, second->getParMax(0), 0)};
    PartTables::Face face = geom3realtesting::face3(
        std::make_shared<TolvexSphere>(o, z, x, g3fpR, 0.0, quarter, -quarter, quarter), quarter, quarter,
        {{0, 1}, {1, 1}});
    // The two bounds handed to face3 are the upper ones. The lune reaches below the equator, so
    // the lower latitude bound is set afterwards.
    face.vmin = -quarter;
    t.faces = {face};
    return Tolvex3Part::fromTables(std::move(t));
}

// Radians between the z axis and a generator. The points of g3fpOnCone and the TolvexCone both use
// it, which keeps the points on the surface.
constexpr double g3fpHalfAngle = 0.5;

// The vector scaled by d has length 1, so d is the distance from the apex and equals the second
// surface parameter. For phi = 0 and d = 1 the point is about (0.479, 0, 0.878).
DVec3 g3fpOnCone(double phi, double d)
{
    return d * DVec3(std::sin(g3fpHalfAngle) * std::cos(phi), std::sin(g3fpHalfAngle) * std::sin(phi),
                     std::cos(g3fpHalfAngle));
}

// A quarter of a cone with its apex at the origin (vertex 0), generators of length 1: edge 0
// the generator at angle 0 from the apex out to vertex 1, edge 1 the arc to vertex 2, edge 2
// the generator back to the apex.
std::shared_ptr<Tolvex3Part> g3fpCone()
{
    PartTables t;
    t.sdim = 3;
    const DVec3 apex(0, 0, 0), b = g3fpOnCone(0, 1), c = g3fpOnCone(quarter, 1);
    t.vertices = {{apex}, {b}, {c}};
    // The circle at distance 1 from the apex has radius sin(0.5), about 0.479, and lies at height
    // cos(0.5), about 0.878; the arc must use both values to meet vertices 1 and 2.
    const double rim = std::sin(g3fpHalfAngle);
    const auto arc = std::make_shared<TolvexArc3>(DVec3(0, 0, std::cos(g3fpHalfAngle)), DVec3(1, 0, 0),
                                                  DVec3(0, 1, 0), rim, 0.0, quarter);
    // The last line is built from c to the apex, so it already runs in the direction of its edge
    // and keeps the range 0 to 1, unlike the reversed arc of the lune.
    t.edges = {geom3realtesting::edge3(0, 1, std::make_shared<TolvexLine3>(apex, b), 0, 1),
               geom3realtesting::edge3(1, 2, arc, 0, arc->getParMax(0)),
               geom3realtesting::edge3(2, 0, std::make_shared<TolvexLine3>(c, apex), 0, 1)};
    t.faces = {geom3realtesting::face3(
        std::make_shared<TolvexCone>(apex, DVec3(0, 0, 1), DVec3(1, 0, 0), g3fpHalfAngle, 0.0, quarter, 0.0, 1.0),
        quarter, 1.0, {{0, 1}, {1, 1}, {2, 1}})};
    return Tolvex3Part::fromTables(std::move(t));
}

vngeom::FacParRep g3fpRep(const Geom3& g, int fac)
{
    vngeom::FacParRep rep;
    g.getFacParRep(fac, *g.getDomAdj(), rep);
    return rep;
}

// The tables of a representation are indexed by a vertex's position in vtxInd, not by its number
// in the part. This finds that position, or -1 if the face lacks the vertex, so the tests need not
// assume an order.
int g3fpLocal(const vngeom::FacParRep& rep, int vtx)
{
    for (std::size_t i = 0; i < rep.vtxInd.size(); ++i)
        if (rep.vtxInd[i] == vtx)
            return static_cast<int>(i);
    return -1;
}

// Compares for exact equality, not closeness. A failed ASSERT leaves this helper but not the
// calling test; the sizes come first so that the loops stay within both arrays.
void g3fpExpectSameBox(const Array<double, 2>& actual, const Array<double, 2>& expected)
{
    ASSERT_EQ(actual.dim(0), expected.dim(0));
    ASSERT_EQ(actual.dim(1), expected.dim(1));
    for (std::size_t i = 0; i < expected.dim(0); ++i)
        for (std::size_t j = 0; j < expected.dim(1); ++j)
            EXPECT_EQ(actual(i, j), expected(i, j)) << i << ", " << j;
}

// The size check keeps the loop inside actual; a failed one ends the helper, while the calling
// test goes on.
void g3fpExpectParams(const std::vector<DVec2>& actual, const std::vector<DVec2>& expected, const std::string& label)
{
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR(actual[i][c], expected[i][c], 1e-7) << label << " point " << i << " component " << c;
}

TEST(Geom3FacParRep, BlockFacesWithDenseAndHashedVertexNumbers)
{
    // One block (8 vertices, a dense table) and twelve (96 vertices against 4 a face, a hash map).
    for (int count : {1, 12}) {
        const PartTables tables = g3fpBlocks(count);
        const auto part = Tolvex3Part::fromTables(tables);
        const auto adj = part->getDomAdj();
        // Only the six faces of the last block are read. With twelve blocks these are faces 66 to
        // 71 on vertices 88 to 95, so part-wide numbers lie far from the local positions 0 to 3
        // and a mix-up would show.
        for (int f = 6 * (count - 1); f < 6 * count; ++f) {
            const std::string label = std::to_string(count) + " blocks, face " + std::to_string(f);
            vngeom::FacParRep rep;
            part->getFacParRep(f, *adj, rep);
            // The face to vertex adjacency gives the expected order as well as the set: vtxInd has
            // to follow it entry by entry.
            const auto& faceVertices = adj->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[f];
            ASSERT_EQ(rep.vtxInd.size(), 4u) << label;
            ASSERT_EQ(rep.vtxPar.dim(1), 4u) << label;
            ASSERT_EQ(rep.vtxSingular.size(), 4u) << label;
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(rep.vtxInd[i], faceVertices[i].first) << label;
                DVec2 p;
                part->getVtxParFac(f, rep.vtxInd[i], p);
                // Each column of vtxPar belongs to one local vertex, with the first parameter in
                // row 0 and the second in row 1.
                EXPECT_EQ(DVec2(rep.vtxPar(0, i), rep.vtxPar(1, i)), p) << label << " vertex " << i;
                EXPECT_EQ(rep.vtxSingular[i], vngeom::SingularNone) << label;
            }
            ASSERT_EQ(rep.edgInd.size(), 4u) << label;
            // The value is the expected down count: 1 for the bottom (up 0, down 1) and 0 for the
            // top (up 1, down 0). The four sides get -1, and their directions are not compared.
            const int upDown = f % 6 == 0 ? 1 : f % 6 == 1 ? 0 : -1;
            for (std::size_t j = 0; j < 4; ++j) {
                const PartTables::Edge& e = tables.edges[rep.edgInd[j]];
                // edgVtx holds local positions, so they pass through vtxInd before they can be
                // compared with the part-wide numbers in the tables.
                EXPECT_EQ(rep.vtxInd[rep.edgVtx[j].first], e.start) << label << " edge " << j;
                EXPECT_EQ(rep.vtxInd[rep.edgVtx[j].second], e.end) << label << " edge " << j;
                if (upDown >= 0) {
                    EXPECT_EQ(rep.edgUpDown[j].up, 1 - upDown) << label << " edge " << j;
                    EXPECT_EQ(rep.edgUpDown[j].down, upDown) << label << " edge " << j;
                }
            }
            Array<double, 2> box;
            part->getFacParBox(box, f);
            g3fpExpectSameBox(rep.parBox, box);
        }
    }
}

TEST(Geom3FacParRep, PoleOfTheOctantIsSingular)
{
    const auto octant = g3fpOctant();
    const vngeom::FacParRep rep = g3fpRep(*octant, 0);
    ASSERT_EQ(rep.vtxInd.size(), 3u);
    for (int v = 0; v < 3; ++v) {
        const int i = g3fpLocal(rep, v);
        ASSERT_GE(i, 0) << v;
        // Compares two truth values: vertex 2 must be singular and the other two must not. Which
        // kind of singularity is reported for the pole stays open.
        EXPECT_EQ(rep.vtxSingular[i] != vngeom::SingularNone, v == 2) << v;
    }
}

TEST(Geom3FacParRep, ClosedAndInnerEdges)
{
    const auto part = Tolvex3Part::fromTables(geom3realtesting::blockWithClosedAndInnerEdgeTables());
    const vngeom::FacParRep bottom = g3fpRep(*part, 0);
    ASSERT_EQ(bottom.edgInd.size(), 5u);
    for (std::size_t j = 0; j < 5; ++j)
        if (bottom.edgInd[j] == 12) {
            // Edge 12 is closed and both its ends are vertex 8, so the same local position has to
            // appear twice.
            const int k = g3fpLocal(bottom, 8);
            EXPECT_EQ(bottom.edgVtx[j], std::make_pair(k, k));
        }
    const vngeom::FacParRep top = g3fpRep(*part, 1);
    ASSERT_EQ(top.edgInd.size(), 5u);
    for (std::size_t j = 0; j < 5; ++j)
        if (top.edgInd[j] == 13) {
            // Edge 13 lies inside the top face, which therefore uses it once in each direction,
            // while a boundary edge of that face has one use.
            EXPECT_EQ(top.edgUpDown[j].up, 1);
            EXPECT_EQ(top.edgUpDown[j].down, 1);
            EXPECT_EQ(top.edgVtx[j], std::make_pair(g3fpLocal(top, 9), g3fpLocal(top, 10)));
        }
}

TEST(Geom3FacParRep, MeridianFromPoleToPoleNeedsFourPoints)
{
    const auto lune = g3fpLune();
    const vngeom::FacParRep rep = g3fpRep(*lune, 0);
    for (int v = 0; v < 2; ++v)
        EXPECT_NE(rep.vtxSingular[g3fpLocal(rep, v)], vngeom::SingularNone) << v;
    const EdgePolygon unread;
    std::vector<DVec3> pts;
    std::vector<DVec2> expected;
    // Three points put the latitudes at -pi/2, 0 and pi/2. Both ends are poles, which leaves a
    // single regular point between them, too few for the projection.
    for (int i = 0; i < 3; ++i) {
        const double lat = -quarter + i * quarter;
        pts.emplace_back(g3fpR * std::cos(lat), 0, g3fpR * std::sin(lat));
    }
    std::vector<DVec2> par;
    const vnbase::Exception e = thrownBy([&] { lune->chainProjectEdgFac(0, 0, unread, rep, pts, par); });
    EXPECT_EQ(e.getMessage(0), "Edge_adjacent_to_singularity_in_both_ends_must_be_resolved_by_at_least_4_points");
    EXPECT_EQ(e.getFile(0), "geom3");
    EXPECT_EQ(e.getParamFirst(0, 0), "Edge");
    // This message counts edges from 1, so edge 0 is reported as 1.
    EXPECT_EQ(e.getParamSecond(0, 0), "1");

    pts.clear();
    // Five points step the latitude by pi/4, which leaves three regular points between the poles,
    // and the projection succeeds.
    for (int i = 0; i < 5; ++i) {
        const double lat = -quarter + i * quarter / 2;
        pts.emplace_back(g3fpR * std::cos(lat), 0, g3fpR * std::sin(lat));
        expected.emplace_back(0.0, lat);
    }
    lune->chainProjectEdgFac(0, 0, unread, rep, pts, par);
    ASSERT_EQ(par.size(), 5u);
    // The longitude of a pole is free: only the latitude of the end points is fixed.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(par[i][1], expected[i][1], 1e-7) << i;
        if (i > 0 && i < 4) {
            EXPECT_NEAR(par[i][0], expected[i][0], 1e-7) << i;
        }
    }
}

TEST(Geom3FacParRep, ConeEdgeFromTheApexIsProjectedFromItsRegularEnd)
{
    const auto cone = g3fpCone();
    const vngeom::FacParRep rep = g3fpRep(*cone, 0);
    EXPECT_NE(rep.vtxSingular[g3fpLocal(rep, 0)], vngeom::SingularNone);
    EXPECT_EQ(rep.vtxSingular[g3fpLocal(rep, 1)], vngeom::SingularNone);
    std::vector<DVec3> pts;
    std::vector<DVec2> expected;
    // The points move out from the apex in steps of 0.25. On the generator at angle 0 the expected
    // parameters are (0, distance), for example (0, 0.5) for the third point.
    for (int i = 0; i <= 4; ++i) {
        pts.push_back(g3fpOnCone(0, 0.25 * i));
        expected.emplace_back(0.0, 0.25 * i);
    }
    std::vector<DVec2> par;
    cone->chainProjectEdgFac(0, 0, EdgePolygon(), rep, pts, par);
    ASSERT_EQ(par.size(), pts.size());
    // At the apex every angle gives the same point, so just the distance is compared there. The
    // remaining points are compared in full, and their labels count from the second point.
    EXPECT_NEAR(par[0][1], 0.0, 1e-7) << "the apex point on the apex side";
    g3fpExpectParams(std::vector<DVec2>(par.begin() + 1, par.end()),
                     std::vector<DVec2>(expected.begin() + 1, expected.end()), "cone generator");
}

TEST(Geom3FacParRep, EdgeProjectionFromARegularStart)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    const vngeom::FacParRep rep = g3fpRep(*block, 1);
    // Edge 4 runs from (0, 0, 1) to (1, 0, 1) on the top face, parameters (x, y).
    std::vector<DVec3> pts;
    std::vector<DVec2> expected;
    for (int i = 0; i <= 4; ++i) {
        pts.emplace_back(0.25 * i, 0, 1);
        expected.emplace_back(0.25 * i, 0);
    }
    std::vector<DVec2> par;
    // The two calls take their numbers in opposite order: edgProjectFac wants the face before the
    // edge, chainProjectEdgFac the edge before the face. Both must give the same parameters.
    block->edgProjectFac(1, 4, pts, rep, par);
    g3fpExpectParams(par, expected, "edgProjectFac");
    block->chainProjectEdgFac(4, 1, EdgePolygon(), rep, pts, par);
    g3fpExpectParams(par, expected, "chainProjectEdgFac");
}

TEST(Geom3FacParRep, EdgeOutsideTheRepresentationIsRefused)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    const vngeom::FacParRep rep = g3fpRep(*block, 1);
    const std::vector<DVec3> pts{DVec3(0, 0, 0), DVec3(1, 0, 0)};
    std::vector<DVec2> par;
    // Edge 0 exists in the block but does not bound face 1, so the representation does not list
    // it. Here the number is reported as passed, 0, and not counted from 1.
    const std::function<void()> calls[] = {
        [&] { block->edgProjectFac(1, 0, pts, rep, par); },
        [&] { block->chainProjectEdgFac(0, 1, EdgePolygon(), rep, pts, par); },
    };
    for (const auto& call : calls) {
        const vnbase::Exception e = thrownBy(call);
        EXPECT_EQ(e.getMessage(0), "Edge_index_not_valid");
        EXPECT_EQ(e.getFile(0), "geom3");
        EXPECT_EQ(e.getParamFirst(0, 0), "Edge");
        EXPECT_EQ(e.getParamSecond(0, 0), "0");
    }
    // The refusal comes before any output is written.
    EXPECT_TRUE(par.empty());
}

// A block whose faces claim to be virtual.
class G3fpVirtualFaces : public Tolvex3Part {
public:
    G3fpVirtualFaces() : Tolvex3Part(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1})) {}
    // Answers by dimension alone, so each face number counts as virtual while vertices, edges and
    // domains stay real.
    bool isVirtual(int dim, int) const override { return dim == 2; }
};

TEST(Geom3FacParRep, VirtualFacesAreRefused)
{
    const G3fpVirtualFaces block;
    vngeom::FacParRep rep;
    // Filled by hand, because getFacParRep refuses such a face. Edge 4 is listed, so its absence
    // cannot be the cause of a refusal.
    rep.edgInd = {4};
    rep.edgVtx = {{-1, -1}};
    const std::vector<DVec3> pts{DVec3(0, 0, 1), DVec3(1, 0, 1)};
    std::vector<DVec2> par;
    const std::function<void()> calls[] = {
        [&] { block.getFacParRep(1, *block.getDomAdj(), rep); },
        [&] { block.edgProjectFac(1, 4, pts, rep, par); },
        [&] { block.chainProjectEdgFac(4, 1, EdgePolygon(), rep, pts, par); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(thrownBy(call).getMessage(0), "Unsupported_operation_on_virtual_face");
}

TEST(Geom3FacParRep, ParameterDataOfAVirtualFaceRecord)
{
    const auto octant = g3fpOctant();
    VirtualFacFac rec;
    rec.realFac = 0;
    rec.vertices = {0, 1, 2};
    // Deliberately differs from the order in rec.vertices. The parameters have to follow this
    // list, so the pole, vertex 2, is expected at position 0.
    const std::vector<int> vtx{2, 0, 1};
    octant->fillParRepData(rec, vtx);
    ASSERT_EQ(rec.vertexParams.size(), 3u);
    ASSERT_EQ(rec.singular.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        DVec2 p;
        octant->getVtxParFac(0, vtx[i], p);
        EXPECT_EQ(rec.vertexParams[i], p) << i;
        EXPECT_EQ(rec.singular[i] != vngeom::SingularNone, vtx[i] == 2) << i;
    }
    // The same call also fills the parameter box, which has to match that of the real face
    // exactly.
    Array<double, 2> box;
    octant->getFacParBox(box, 0);
    g3fpExpectSameBox(rec.parBox, box);
}

}  // namespace
