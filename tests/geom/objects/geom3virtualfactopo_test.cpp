/*
 * Checks the per-face topology records that Geom3Virtual derives for virtual faces, from plain
 * block faces up to composites with ignored, merged and collapsed parts. Tests start from a real
 * part, put a virtual presentation over it, and then read either the raw records filled by
 * getVirtFacTopoAux or the finished ones that setupVirtFacTopo stores in the geometry. Comparing
 * the two stages shows what the finishing step changes: outer vertices dissolved, collapsed pieces
 * dropped from the faces, pieces beside a collapsed sliver tied together. Records use their own
 * local numbers for vertices, pieces and faces, so helpers translate between these and real
 * numbers. The last tests cover refusals and what remains stored or filled after a failure.
 */
#include "geom3virtualtesting.h"

#include "tqgeom/edgepolygon.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/virtualfactopo.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::PartTables;
using geom3virtualtesting::setEntities;
using vnvec::DVec3;
using G3vftPolygons = std::vector<std::shared_ptr<EdgePolygon>>;
using G3vftRecords = std::vector<std::shared_ptr<const VirtualFacTopo>>;

// The position in the list is the virtual edge number, and setupVirtFacTopo demands one entry per
// virtual edge. The list has to be built again after the virtual edges change.
G3vftPolygons g3vftPolygons(const Geom3Virtual& g)
{
    G3vftPolygons out;
    for (int e = 0; e < g.getNumEdg(); ++e)
        out.push_back(g.getEdgePolygon(e, false));
    return out;
}

// Gives the records before the finishing step, without storing them in g. The output list is not
// grown by the call, so it must already have one slot per virtual face; the slots start as null
// pointers and are filled in face order.
G3vftRecords g3vftRaw(const Geom3Virtual& g)
{
    G3vftRecords out(static_cast<std::size_t>(g.getNumFac()));
    g.getVirtFacTopoAux(g3vftPolygons(g), out);
    return out;
}

// The result refers to a record held by g, so g has to outlive it. A second call on the same
// geometry with the same face count leaves the stored records as they are.
const VirtualFacTopo& g3vftSetUp(const Geom3Virtual& g, int face)
{
    g.setupVirtFacTopo(g3vftPolygons(g));
    return *g.getVirtFacTopo().at(static_cast<std::size_t>(face));
}

// The pieces of the record on virtual edge e, in record order.
std::vector<const VirtualEdgFac*> g3vftPieces(const VirtualFacTopo& record, int e)
{
    // With e = -1 this selects the pieces lying inside a composite face, which belong to no
    // virtual edge. The pointers lead into record.edges and are good only as long as the record
    // lives.
    std::vector<const VirtualEdgFac*> out;
    for (const VirtualEdgFac& piece : record.edges)
        if (piece.virtualEdg == e)
            out.push_back(&piece);
    return out;
}

// Pieces and faces refer to vertices by their index in record.vertices, while the tests know real
// vertex numbers. The result is -1 if the record has no such vertex, so callers that index with it
// assert local >= 0 first.
int g3vftLocalOf(const VirtualFacTopo& record, int realVtx)
{
    for (std::size_t v = 0; v < record.vertices.size(); ++v)
        if (record.vertices[v].realVtx == realVtx)
            return static_cast<int>(v);
    return -1;
}

// Takes a local vertex index, not a real number, so callers pass the result of g3vftLocalOf.
bool g3vftListed(const VirtualFacFac& face, int local)
{
    return std::find(face.vertices.begin(), face.vertices.end(), local) != face.vertices.end();
}

// The piece must point into this record's own edges, since its index comes from pointer
// subtraction. Only the first member of an edge use counts: a piece named merely as the paired
// partner in use.second is reported as not used.
bool g3vftUsed(const VirtualFacTopo& record, const VirtualEdgFac* piece)
{
    const int k = static_cast<int>(piece - record.edges.data());
    return std::any_of(record.faces.begin(), record.faces.end(), [k](const VirtualFacFac& face) {
        return std::any_of(face.edgeUses.begin(), face.edgeUses.end(), [k](const auto& use) { return use.first == k; });
    });
}

class Geom3VirtualFacTopo : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests themselves can build parts and
    // geometry straight away.
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

TEST_F(Geom3VirtualFacTopo, PlainBlockFacesAreTheirRealFaces)
{
    // Without any presentation set, virtual and real numbers agree, which lets the loop compare
    // record entries directly with the tables.
    const PartTables tables = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const auto g = geom3virtualtesting::virtualOver(tables);
    const G3vftPolygons polygons = g3vftPolygons(*g);
    g->setupVirtFacTopo(polygons);
    const G3vftRecords& list = g->getVirtFacTopo();
    // Stops here on a wrong size, because the loop below indexes the list without a range check.
    ASSERT_EQ(list.size(), 6u);
    const auto adj = g->getDomAdj();
    for (int f = 0; f < 6; ++f) {
        const VirtualFacTopo& record = *list[static_cast<std::size_t>(f)];
        const std::string label = "face " + std::to_string(f);
        EXPECT_EQ(record.face, f) << label;
        EXPECT_FALSE(record.meshControl) << label;
        ASSERT_EQ(record.faces.size(), 1u) << label;
        const VirtualFacFac& real = record.faces[0];
        EXPECT_EQ(real.realFac, f) << label;
        EXPECT_EQ(real.direction, 1) << label;
        ASSERT_EQ(record.vertices.size(), 4u) << label;
        EXPECT_EQ(real.vertices, (std::vector<int>{0, 1, 2, 3})) << label;
        // Maps a local vertex index to its virtual number. It is needed twice: to translate the
        // piece ends, which are stored as local indices, and as input to fillParRepData.
        std::vector<int> vertexNumbers;
        for (const VirtualVtxFac& v : record.vertices) {
            EXPECT_EQ(v.virtualVtx, v.realVtx) << label;
            EXPECT_EQ(v.coord, tables.vertices[static_cast<std::size_t>(v.realVtx)].coord) << label;
            vertexNumbers.push_back(v.virtualVtx);
        }
        // The record is expected to keep the edge order of the face-to-edge adjacency, so piece j
        // is compared with the j-th edge there.
        const auto& faceEdges = adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[static_cast<std::size_t>(f)];
        ASSERT_EQ(record.edges.size(), 4u) << label;
        ASSERT_EQ(real.edgeUses.size(), 4u) << label;
        for (std::size_t j = 0; j < 4; ++j) {
            const VirtualEdgFac& piece = record.edges[j];
            const int e = faceEdges[static_cast<int>(j)].first;
            EXPECT_EQ(piece.virtualEdg, e) << label;
            EXPECT_EQ(piece.realEdges, std::vector<int>{e}) << label;
            EXPECT_EQ(piece.directions, std::vector<int>{1}) << label;
            EXPECT_EQ(piece.polygon, polygons[static_cast<std::size_t>(e)]) << label;
            EXPECT_EQ(piece.startArcLen, 0.0) << label;
            // The block has unit edges, so a piece covering a whole edge runs over arc length 0 to
            // 1 of that edge's polygon.
            EXPECT_NEAR(piece.endArcLen, 1.0, 1e-12) << label;
            EXPECT_EQ(vertexNumbers[static_cast<std::size_t>(piece.startVtx)], tables.edges[e].start) << label;
            EXPECT_EQ(vertexNumbers[static_cast<std::size_t>(piece.endVtx)], tables.edges[e].end) << label;
            // sideFac holds local face indices: 0 is the record's single real face and -1 the
            // outside. Which slot holds the face differs between edges, so both orders are
            // accepted.
            EXPECT_TRUE(piece.sideFac == (std::array<int, 2>{0, -1}) || piece.sideFac == (std::array<int, 2>{-1, 0}))
                << label << " edge " << e;
            EXPECT_FALSE(piece.paired) << label;
            // An edge use names the local piece first and then the partner of a tied pair; -1
            // means there is no partner.
            EXPECT_EQ(real.edgeUses[j].first, static_cast<int>(j)) << label;
            EXPECT_EQ(real.edgeUses[j].second.first, -1) << label;
        }
        // The parametric data is recomputed from the real face number and its vertices alone, then
        // compared exactly. Equality without tolerance works because both results come from the
        // same calculation.
        VirtualFacFac expected;
        expected.realFac = f;
        expected.vertices = real.vertices;
        g->fillParRepData(expected, vertexNumbers);
        EXPECT_EQ(real.vertexParams, expected.vertexParams) << label;
        EXPECT_EQ(real.singular, expected.singular) << label;
    }

    // The stored records stay while the face count is unchanged.
    const G3vftRecords first = list;
    // A rebuild would have to use these empty polygons and would create new record objects. The
    // lists compare shared pointers, so equality shows that the very same records are still
    // stored.
    g->setupVirtFacTopo(G3vftPolygons(polygons.size(), std::make_shared<EdgePolygon>()));
    EXPECT_EQ(g->getVirtFacTopo(), first);
}

TEST_F(Geom3VirtualFacTopo, CompositeFrontSplitsIntoItsRealFaces)
{
    const auto g = geom3virtualtesting::compositeBlock();
    const G3vftRecords raw = g3vftRaw(*g);
    const VirtualFacTopo& front = *raw.at(2);
    // Virtual face 2 is composed of the real faces 2 and 6, which get the local numbers 0 and 1
    // used by sideFac below.
    ASSERT_EQ(front.faces.size(), 2u);
    EXPECT_EQ(front.faces[0].realFac, 2);
    EXPECT_EQ(front.faces[1].realFac, 6);

    // The cut path, joined over the ignored middle vertex: no virtual edge, its own polygon.
    const std::vector<const VirtualEdgFac*> path = g3vftPieces(front, -1);
    // Real edges 14 and 15 form one piece because only these two meet at the ignored vertex 10.
    // The set comparison leaves their order open.
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(std::set<int>(path[0]->realEdges.begin(), path[0]->realEdges.end()), (std::set<int>{14, 15}));
    ASSERT_NE(path[0]->polygon, nullptr);
    EXPECT_NEAR(path[0]->polygon->getArcLength(), 1.0, 1e-12);
    EXPECT_EQ(path[0]->startArcLen, 0.0);
    EXPECT_NEAR(path[0]->endArcLen, 1.0, 1e-12);
    // Both sides are real faces of this record, so -1 does not occur on an inner piece.
    EXPECT_EQ(std::set<int>(path[0]->sideFac.begin(), path[0]->sideFac.end()), (std::set<int>{0, 1}));
    EXPECT_EQ(g3vftLocalOf(front, 10), -1) << "the middle vertex is ignored in the auxiliary geometry";

    // The composite bottom (0) and top (4) edges: one piece per real face on the composite's polygon.
    const G3vftPolygons polygons = g3vftPolygons(*g);
    // Each row holds the virtual edge and its two real edges in order. Both have length 1, so on
    // edge 0 the real edge 0 covers arc length 0 to 1 and the real edge 12 covers 1 to 2. The
    // polygon comparison is by pointer, so it also relies on getEdgePolygon returning the same
    // object on repeated calls.
    for (const auto& [e, first, second] : {std::array{0, 0, 12}, std::array{4, 4, 13}}) {
        const std::vector<const VirtualEdgFac*> pieces = g3vftPieces(front, e);
        ASSERT_EQ(pieces.size(), 2u) << e;
        for (const VirtualEdgFac* piece : pieces) {
            EXPECT_EQ(piece->polygon, polygons[static_cast<std::size_t>(e)]) << e;
            ASSERT_EQ(piece->realEdges.size(), 1u) << e;
            const double start = piece->realEdges[0] == first ? 0.0 : 1.0;
            EXPECT_TRUE(piece->realEdges[0] == first || piece->realEdges[0] == second) << e;
            EXPECT_NEAR(piece->startArcLen, start, 1e-12) << e;
            EXPECT_NEAR(piece->endArcLen, start + 1, 1e-12) << e;
        }
    }
    // The cut vertices on three edges stay local vertices, without virtual vertex.
    for (int r : {8, 9}) {
        // Vertices 8 and 9 are where the cut path meets the outline. Three pieces meet there, so
        // they must remain as local vertices although virtualVtx is -1.
        const int local = g3vftLocalOf(front, r);
        ASSERT_GE(local, 0) << r;
        EXPECT_EQ(front.vertices[static_cast<std::size_t>(local)].virtualVtx, -1) << r;
    }
}

TEST_F(Geom3VirtualFacTopo, VertexBetweenTwoOuterPiecesIsDissolved)
{
    const auto g = geom3virtualtesting::compositeBlock();
    const G3vftRecords raw = g3vftRaw(*g);
    // The raw record still lists vertex 8 as a corner of the bottom face. Checking this first
    // proves that its absence later is the work of setupVirtFacTopo.
    const int rawBottom8 = g3vftLocalOf(*raw[0], 8);
    ASSERT_GE(rawBottom8, 0);
    EXPECT_TRUE(g3vftListed(raw[0]->faces.at(0), rawBottom8));

    const VirtualFacTopo& bottom = g3vftSetUp(*g, 0);
    const std::vector<const VirtualEdgFac*> pieces = g3vftPieces(bottom, 0);
    ASSERT_EQ(pieces.size(), 2u);
    // Which of the two pieces survives is left open, so it is recognised by being used by the
    // face. The other one stays in record.edges, which means that walking the edges alone also
    // meets pieces without a face.
    const VirtualEdgFac* kept = g3vftUsed(bottom, pieces[0]) ? pieces[0] : pieces[1];
    const VirtualEdgFac* dropped = kept == pieces[0] ? pieces[1] : pieces[0];
    EXPECT_FALSE(g3vftUsed(bottom, dropped));
    // The surviving piece takes over the range of both: 0 to 1 and 1 to 2 become 0 to 2, and its
    // ends are the real vertices 0 and 1.
    EXPECT_EQ(kept->startArcLen, 0.0);
    EXPECT_NEAR(kept->endArcLen, 2.0, 1e-12);
    EXPECT_EQ(std::set<int>({bottom.vertices.at(static_cast<std::size_t>(kept->startVtx)).realVtx,
                             bottom.vertices.at(static_cast<std::size_t>(kept->endVtx)).realVtx}),
              (std::set<int>{0, 1}));
    const int bottom8 = g3vftLocalOf(bottom, 8);
    EXPECT_FALSE(g3vftListed(bottom.faces.at(0), bottom8));
    // vertices, vertexParams and singular are parallel lists, so dissolving a corner has to erase
    // the same position in all three.
    EXPECT_EQ(bottom.faces[0].vertices.size(), bottom.faces[0].vertexParams.size());
    EXPECT_EQ(bottom.faces[0].vertices.size(), bottom.faces[0].singular.size());

    // The composite front keeps the vertex: it touches the inner piece of the cut path.
    const VirtualFacTopo& front = *g->getVirtFacTopo().at(2);
    // Vertex 8 has another local number in this record, so it is looked up again. The same real
    // vertex can be dissolved in one face and kept in its neighbour, and edge 0 is then one used
    // piece below but two in front.
    const int front8 = g3vftLocalOf(front, 8);
    EXPECT_TRUE(g3vftListed(front.faces.at(0), front8));
    EXPECT_TRUE(g3vftListed(front.faces.at(1), front8));
    EXPECT_EQ(g3vftPieces(front, 0).size(), 2u);
}

TEST_F(Geom3VirtualFacTopo, CollapsedEdgeInsideAFaceJoinsItsEnds)
{
    // The cut path's upper edge 15 collapsed, its ends 10 and 9 one merged vertex kept at 9.
    const auto g = geom3virtualtesting::compositeBlock();
    // The presentation is edited in place through the topology object owned by g, which has to be
    // complete before any records are requested.
    vngeom::VirtualTopo& topo = *g->virtualTopo();
    std::vector<std::string> vertices = geom3virtualtesting::plainEntities(8);
    vertices.push_back("MerV 2 Real 9 1 Real 10 1 ");
    vertices.push_back("Igno Real 8 ");
    // The last argument counts the leading entities that are not ignored: eight plain vertices and
    // the merged one give 9. Ignored entities therefore have to come at the end of the list.
    setEntities(topo, 0, vertices, 9);
    std::vector<std::string> edges = geom3virtualtesting::plainEntities(12);
    edges[0] = "Comp 2 Real 0 1 Real 12 1 ";
    edges[4] = "Comp 2 Real 4 1 Real 13 1 ";
    edges.push_back("Igno Real 14 ");
    edges.push_back("Igno Coll 1 Real 15 1 ");
    setEntities(topo, 1, edges, 12);
    // collapsed[0] holds real edge numbers. The entry is needed besides the entity text set above.
    topo.collapsed[0].insert(15);

    const G3vftRecords records = g3vftRaw(*g);
    const VirtualFacTopo& raw = *records.at(2);
    const int raw10 = g3vftLocalOf(raw, 10);
    ASSERT_GE(raw10, 0);
    const std::vector<const VirtualEdgFac*> rawPath = g3vftPieces(raw, -1);
    // Vertex 10 belongs to the merged vertex here and is not an ignored one, so edges 14 and 15
    // stay two pieces instead of being joined as in the plain composite block.
    ASSERT_EQ(rawPath.size(), 2u);
    // A collapsed piece is recognised by its empty list of real edges, since the order of the two
    // pieces is not fixed.
    const VirtualEdgFac* rawCollapsed = rawPath[0]->realEdges.empty() ? rawPath[0] : rawPath[1];
    EXPECT_TRUE(rawCollapsed->realEdges.empty());
    EXPECT_TRUE(rawCollapsed->paired);
    EXPECT_TRUE(g3vftUsed(raw, rawCollapsed));

    const VirtualFacTopo& front = g3vftSetUp(*g, 2);
    const std::vector<const VirtualEdgFac*> path = g3vftPieces(front, -1);
    ASSERT_EQ(path.size(), 2u);
    const VirtualEdgFac* collapsed = path[0]->realEdges.empty() ? path[0] : path[1];
    const VirtualEdgFac* lower = collapsed == path[0] ? path[1] : path[0];
    // Finishing takes the collapsed piece out of the faces' edge uses but leaves it in the record,
    // so the path still counts two pieces.
    EXPECT_FALSE(g3vftUsed(front, collapsed));
    EXPECT_EQ(lower->realEdges, std::vector<int>{14});
    const int kept = g3vftLocalOf(front, 9), gone = g3vftLocalOf(front, 10);
    // Edge 14 ran from 8 to 10. After the collapse its far end has to be the kept vertex 9,
    // otherwise the path would stop short of the outline. The set leaves the direction open.
    EXPECT_EQ(std::set<int>({lower->startVtx, lower->endVtx}), (std::set<int>{g3vftLocalOf(front, 8), kept}))
        << "the end at 10 moved to 9, the merged vertex's own real vertex";
    // The real faces on both sides of the path had 10 as a corner, so the replacement has to reach
    // both of them and not only the piece.
    for (const VirtualFacFac& face : front.faces) {
        EXPECT_TRUE(g3vftListed(face, kept)) << face.realFac;
        EXPECT_FALSE(g3vftListed(face, gone)) << face.realFac;
        EXPECT_EQ(face.vertices.size(), face.vertexParams.size()) << face.realFac;
    }
}

// Three sheets of the plane z = 0: A = [0, 1] x [0, 1] (face 0), the sliver S = [0, 1] x
// [1, 1.01] (face 1) and B = [0, 1] x [1.01, 2] (face 2); S's long edges 2 (shared with A, vertex
// 2 to 3) and 5 (shared with B, vertex 4 to 5), its short edges 4 (2 to 4) and 6 (5 to 3).
PartTables g3vftSliverSheets()
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{0, 1, 0}}, {{1, 1.01, 0}}, {{0, 1.01, 0}}, {{1, 2, 0}}, {{0, 2, 0}}};
    // Reads its end points from t.vertices, so the vertices must be filled in before the first
    // edge is made. The parameter range is 0 to the edge length, for example 0 to 0.99 for edge 7.
    const auto line = [&t](int a, int b) {
        const DVec3 &pa = t.vertices[static_cast<std::size_t>(a)].coord, &pb = t.vertices[static_cast<std::size_t>(b)].coord;
        return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
    };
    t.edges = {line(0, 1), line(1, 2), line(2, 3), line(3, 0), line(2, 4), line(4, 5), line(5, 3), line(4, 6),
               line(6, 7), line(7, 5)};
    // Every sheet has a plane of its own with its origin at (0, y0, 0), so parameters start at 0
    // on each: B has y0 = 1.01 and height 0.99 and ends at y = 2.
    const auto sheet = [](double y0, double height, std::vector<std::pair<int, int>> edges) {
        PartTables::Face f;
        f.surface = std::make_shared<TolvexPlane>(DVec3(0, y0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.0, 1.0, 0.0, height);
        f.umax = 1;
        f.vmax = height;
        f.edges = std::move(edges);
        return f;
    };
    // The second number is the direction of use. Edge 2 runs from 2 to 3 along A and backwards
    // along S, whose loop is then 3, 2, 4, 5 and back to 3. B uses edge 5 backwards in the same
    // way.
    t.faces = {sheet(0, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}), sheet(1, 0.01, {{2, -1}, {4, 1}, {5, 1}, {6, 1}}),
               sheet(1.01, 0.99, {{5, -1}, {7, 1}, {8, 1}, {9, 1}})};
    return t;
}

// The sheets with S collapsed: its long edges merged (2 kept), its short edges collapsed and
// their ends merged; A and B one composite face or two faces.
std::shared_ptr<Geom3Virtual> g3vftCollapsedSliver(bool composite)
{
    const auto g = geom3virtualtesting::virtualOver(g3vftSliverSheets());
    vngeom::VirtualTopo& topo = *g->virtualTopo();
    // Vertices 2 and 4 become virtual vertex 2, and 3 and 5 become virtual vertex 3, which closes
    // the gap of 0.01 between A and B. No count is given because none of the entries is ignored.
    setEntities(topo, 0, {"Real 0 ", "Real 1 ", "MerV 2 Real 2 1 Real 4 1 ", "MerV 2 Real 3 1 Real 5 1 ", "Real 6 ", "Real 7 "});
    std::vector<std::string> edges = {"Real 0 ", "Real 1 ", "Real 3 ", "Real 7 ", "Real 8 ", "Real 9 "};
    const std::string merged = "MerE 2 Real 2 1 Real 5 1 ";
    // Between two separate faces the merged edge is a proper virtual edge. Inside one composite
    // face it is not, so it gets the ignored mark, and the count below is 6 instead of 7.
    edges.push_back(composite ? "Igno " + merged : merged);
    edges.push_back("Igno Coll 1 Real 4 1 ");
    edges.push_back("Igno Coll 1 Real 6 1 ");
    setEntities(topo, 1, edges, composite ? 6 : 7);
    if (composite)
        setEntities(topo, 2, {"Comp 2 Real 0 1 Real 2 1 ", "Igno Coll 1 Real 1 1 "}, 1);
    else
        setEntities(topo, 2, {"Real 0 ", "Real 2 ", "Igno Coll 1 Real 1 1 "}, 2);
    // collapsed[0] takes the short real edges and collapsed[1] the real face of the sliver,
    // matching the collapsed entries in the edge and face lists.
    topo.collapsed[0] = {4, 6};
    topo.collapsed[1] = {1};
    return g;
}

// Matches only a piece consisting of exactly this one real edge and returns the first one, or null
// if there is none. Two pieces can share a real edge beside a collapsed sliver, so the composite
// case collects its pieces in a loop instead.
const VirtualEdgFac* g3vftPieceOn(const VirtualFacTopo& record, int realEdge)
{
    for (const VirtualEdgFac& piece : record.edges)
        if (piece.realEdges == std::vector<int>{realEdge})
            return &piece;
    return nullptr;
}

TEST_F(Geom3VirtualFacTopo, PiecesBesideACollapsedSliverAreTied)
{
    const auto g = g3vftCollapsedSliver(true);
    const VirtualFacTopo& both = g3vftSetUp(*g, 0);
    ASSERT_EQ(both.faces.size(), 2u);
    // A's piece on edge 2 and B's on edge 5, which became edge 2: the second is paired.
    std::vector<const VirtualEdgFac*> long2;
    for (const VirtualEdgFac& piece : both.edges)
        if (piece.realEdges == std::vector<int>{2})
            long2.push_back(&piece);
    ASSERT_EQ(long2.size(), 2u);
    // Local indices are needed here because edge uses refer to pieces by index. The piece that is
    // not paired is taken as the one both faces share; the two checks on paired confirm that
    // exactly one of them is.
    const int own = static_cast<int>(long2[0]->paired ? long2[1] - both.edges.data() : long2[0] - both.edges.data());
    const int tied = static_cast<int>(long2[0]->paired ? long2[0] - both.edges.data() : long2[1] - both.edges.data());
    EXPECT_FALSE(both.edges[static_cast<std::size_t>(own)].paired);
    EXPECT_TRUE(both.edges[static_cast<std::size_t>(tied)].paired);
    const auto& usesOfB = both.faces[1].edgeUses;
    // In the plain block use.second.first is -1. Here it names B's former piece, so the use leads
    // to the shared piece and still keeps the way to the tied one.
    const auto use = std::find_if(usesOfB.begin(), usesOfB.end(), [&](const auto& u) { return u.first == own; });
    ASSERT_NE(use, usesOfB.end()) << "B's edge use refers to A's piece";
    EXPECT_EQ(use->second.first, tied);
    EXPECT_EQ(static_cast<int>(use->second.second), 1);
    // Both pieces of the pair report the same neighbours, A as local face 0 and B as local face 1.
    // The sliver between them appears on neither side.
    EXPECT_EQ(std::set<int>(both.edges[static_cast<std::size_t>(own)].sideFac.begin(),
                            both.edges[static_cast<std::size_t>(own)].sideFac.end()),
              (std::set<int>{0, 1}));
    EXPECT_EQ(std::set<int>(both.edges[static_cast<std::size_t>(tied)].sideFac.begin(),
                            both.edges[static_cast<std::size_t>(tied)].sideFac.end()),
              (std::set<int>{0, 1}));
    // B's corners at the sliver become A's.
    for (int merged : {4, 5})
        EXPECT_FALSE(g3vftListed(both.faces[1], g3vftLocalOf(both, merged))) << merged;
    for (int kept : {2, 3})
        EXPECT_TRUE(g3vftListed(both.faces[1], g3vftLocalOf(both, kept))) << kept;

    // Separate faces: the collapsed sliver's side becomes the outside.
    const auto apart = g3vftCollapsedSliver(false);
    apart->setupVirtFacTopo(g3vftPolygons(*apart));
    // Virtual face 1 is real face 2, whose border at the sliver was real edge 5. It is looked up
    // under edge 2 because that is the edge kept by the merge. The 0 in sideFac is the local face
    // number, so it is the same in both records.
    for (const auto& [face, realEdge] : {std::pair{0, 2}, std::pair{1, 2}}) {
        const VirtualEdgFac* piece = g3vftPieceOn(*apart->getVirtFacTopo().at(static_cast<std::size_t>(face)), realEdge);
        ASSERT_NE(piece, nullptr) << face;
        EXPECT_EQ(std::set<int>(piece->sideFac.begin(), piece->sideFac.end()), (std::set<int>{0, -1})) << face;
    }
}

// An n x n grid of unit squares in z = 0 presented as one composite face bounded by four
// composite edges, every other vertex and edge ignored. Vertex (i, j) is j (n + 1) + i, the
// edge from (i, j) to (i + 1, j) is j n + i, the one from (i, j) to (i, j + 1) n (n + 1) +
// j (n + 1) + i, square (i, j) is face j n + i.
struct G3vftGrid {
    int n;
    int vertex(int i, int j) const { return j * (n + 1) + i; }
    int along(int i, int j) const { return j * n + i; }
    // These edges are numbered after the n (n + 1) horizontal ones. With n = 2 there are six of
    // those, so up(1, 0) is 6 + 0 + 1 = 7 and the last edge, up(2, 1), is 11.
    int up(int i, int j) const { return n * (n + 1) + j * (n + 1) + i; }

    PartTables tables() const
    {
        PartTables t;
        t.sdim = 3;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                t.vertices.push_back({DVec3(i, j, 0)});
        // The edges are stored at computed positions and not in loop order, so the list needs its
        // full size beforehand.
        t.edges.resize(static_cast<std::size_t>(2 * n * (n + 1)));
        const auto line = [&t](int a, int b) {
            const DVec3 &pa = t.vertices[static_cast<std::size_t>(a)].coord, &pb = t.vertices[static_cast<std::size_t>(b)].coord;
            return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, 1);
        };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                // The last column has no edge to its right and the last row none above it. Without
                // these two conditions the computed numbers would hit other edges or run past the
                // list.
                if (i < n)
                    t.edges[static_cast<std::size_t>(along(i, j))] = line(vertex(i, j), vertex(i + 1, j));
                if (j < n)
                    t.edges[static_cast<std::size_t>(up(i, j))] = line(vertex(i, j), vertex(i, j + 1));
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                PartTables::Face f;
                f.surface = std::make_shared<TolvexPlane>(DVec3(i, j, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.0, 1.0, 0.0, 1.0);
                f.umax = f.vmax = 1;
                // The loop goes counterclockwise: bottom and right edges forwards, top and left
                // ones backwards, because the edges point towards growing i and j.
                f.edges = {{along(i, j), 1}, {up(i + 1, j), 1}, {along(i, j + 1), -1}, {up(i, j), -1}};
                t.faces.push_back(f);
            }
        return t;
    }

    // The four sides as chains from the corner (0, 0) round the grid.
    std::vector<std::vector<std::pair<int, int>>> sides() const
    {
        // The order is bottom, right, top, left, and each chain is listed in walking direction.
        // For n = 2 the top is edge 5 and then 4, both with -1, since it is walked from right to
        // left.
        std::vector<std::vector<std::pair<int, int>>> out(4);
        for (int k = 0; k < n; ++k) {
            out[0].emplace_back(along(k, 0), 1);
            out[1].emplace_back(up(n, k), 1);
            out[2].emplace_back(along(n - 1 - k, n), -1);
            out[3].emplace_back(up(0, n - 1 - k), -1);
        }
        return out;
    }

    void present(vngeom::VirtualTopo& topo) const
    {
        // The set is ordered by number, so the virtual vertices follow the real numbers and not
        // the way round the grid: for n = 16 they are 0, 16, 272 and 288.
        const std::set<int> corners{vertex(0, 0), vertex(n, 0), vertex(n, n), vertex(0, n)};
        std::vector<std::string> vertices, edges;
        for (int c : corners)
            vertices.push_back("Real " + std::to_string(c) + " ");
        for (int v = 0; v < (n + 1) * (n + 1); ++v)
            if (!corners.count(v))
                vertices.push_back("Igno Real " + std::to_string(v) + " ");
        setEntities(topo, 0, vertices, 4);
        std::set<int> boundary;
        // The chains are added in the order of sides(), which makes the virtual edge number equal
        // to the side index. The grid test depends on this.
        for (const auto& side : sides()) {
            std::string text = "Comp " + std::to_string(n) + " ";
            for (const auto& [e, dir] : side) {
                text += "Real " + std::to_string(e) + " " + std::to_string(dir) + " ";
                boundary.insert(e);
            }
            edges.push_back(text);
        }
        for (int e = 0; e < 2 * n * (n + 1); ++e)
            if (!boundary.count(e))
                edges.push_back("Igno Real " + std::to_string(e) + " ");
        setEntities(topo, 1, edges, 4);
        // Listing the squares in ascending order gives each the same local and real face number,
        // so sideFac can be compared with table face numbers.
        std::string face = "Comp " + std::to_string(n * n) + " ";
        for (int f = 0; f < n * n; ++f)
            face += "Real " + std::to_string(f) + " 1 ";
        setEntities(topo, 2, {face});
    }
};

TEST_F(Geom3VirtualFacTopo, GridOfSquaresAsOneFaceAgainstItsTables)
{
    const G3vftGrid grid{16};
    const PartTables tables = grid.tables();
    const auto g = geom3virtualtesting::virtualOver(tables);
    grid.present(*g->virtualTopo());
    const VirtualFacTopo& record = g3vftSetUp(*g, 0);
    const int n = grid.n;
    ASSERT_EQ(record.faces.size(), static_cast<std::size_t>(n * n));
    // Nothing is joined or dissolved here: four pieces meet at each inner vertex and three at each
    // ignored vertex on a side, so there is one piece per real edge. For n = 16 that makes 256
    // faces, 544 edges and 289 vertices.
    ASSERT_EQ(record.edges.size(), tables.edges.size());
    ASSERT_EQ(record.vertices.size(), tables.vertices.size());

    // Per real edge its real faces and its place on a side of the grid, from the tables.
    std::vector<std::set<int>> facesOf(tables.edges.size());
    for (std::size_t f = 0; f < tables.faces.size(); ++f)
        for (const auto& [e, code] : tables.faces[f].edges)
            facesOf[static_cast<std::size_t>(e)].insert(static_cast<int>(f));
    // Edges inside the grid keep side -1, which is also the virtual edge number expected for their
    // pieces.
    std::vector<std::pair<int, int>> sideOf(tables.edges.size(), {-1, -1});
    const auto sides = grid.sides();
    for (std::size_t side = 0; side < sides.size(); ++side)
        for (std::size_t k = 0; k < sides[side].size(); ++k)
            sideOf[static_cast<std::size_t>(sides[side][k].first)] = {static_cast<int>(side), static_cast<int>(k)};

    std::set<int> seen;
    for (const VirtualEdgFac& piece : record.edges) {
        ASSERT_EQ(piece.realEdges.size(), 1u);
        const int r = piece.realEdges[0];
        // Together with the equal list sizes, the final count of seen shows that every real edge
        // occurs exactly once.
        seen.insert(r);
        const auto [side, position] = sideOf[static_cast<std::size_t>(r)];
        EXPECT_EQ(piece.virtualEdg, side) << r;
        std::set<int> sideFaces(piece.sideFac.begin(), piece.sideFac.end());
        // An inner edge has two squares in the tables. An edge on a side has one, and -1 for the
        // outside is added to it.
        std::set<int> expected = facesOf[static_cast<std::size_t>(r)];
        if (side >= 0) {
            expected.insert(-1);
            // The polygon belongs to the whole side, so the k-th unit edge covers k to k + 1 on
            // it. An inner piece has its own polygon and starts at 0.
            EXPECT_NEAR(piece.startArcLen, position, 1e-9) << r;
            EXPECT_NEAR(piece.endArcLen, position + 1, 1e-9) << r;
        } else {
            EXPECT_EQ(piece.startArcLen, 0.0) << r;
            EXPECT_NEAR(piece.endArcLen, 1.0, 1e-12) << r;
        }
        EXPECT_EQ(sideFaces, expected) << r;
        const auto& ends = tables.edges[static_cast<std::size_t>(r)];
        // A piece on a side follows the direction of the composite edge. On the top and left sides
        // this is against the table edge, so the piece starts at that edge's end vertex.
        const int direction = side >= 0 ? sides[static_cast<std::size_t>(side)][static_cast<std::size_t>(position)].second : 1;
        const int start = record.vertices.at(static_cast<std::size_t>(piece.startVtx)).realVtx;
        EXPECT_EQ(start, direction == 1 ? ends.start : ends.end) << r;
    }
    EXPECT_EQ(seen.size(), tables.edges.size());
    for (std::size_t f = 0; f < record.faces.size(); ++f) {
        const VirtualFacFac& face = record.faces[f];
        EXPECT_EQ(face.realFac, static_cast<int>(f));
        EXPECT_EQ(face.edgeUses.size(), 4u) << f;
        EXPECT_EQ(face.vertices.size(), 4u) << f << ": no vertex dissolved";
    }
}

// A quarter of a cone with its apex at the origin (vertex 0): edge 0 the generator out to
// vertex 1, edge 1 the rim arc to vertex 2, edge 2 the generator back to the apex.
PartTables g3vftQuarterCone()
{
    const double half = std::numbers::pi / 6, quarter = std::numbers::pi / 2;
    // Gives the rim point at angle phi. Its distance from the apex is 1, because the radius is
    // sin(half) = 0.5 and the height cos(half) is about 0.866, so both generators have length 1.
    const auto onCone = [&](double phi) {
        return DVec3(std::sin(half) * std::cos(phi), std::sin(half) * std::sin(phi), std::cos(half));
    };
    PartTables t;
    t.sdim = 3;
    const DVec3 apex(0, 0, 0), b = onCone(0), c = onCone(quarter);
    t.vertices = {{apex}, {b}, {c}};
    const auto arc = std::make_shared<TolvexArc3>(DVec3(0, 0, std::cos(half)), DVec3(1, 0, 0), DVec3(0, 1, 0),
                                                  std::sin(half), 0.0, quarter);
    t.edges = {tqtolvexgeom::edge3(0, 1, std::make_shared<TolvexLine3>(apex, b), 0, 1),
               tqtolvexgeom::edge3(1, 2, arc, 0, arc->getParMax(0)),
               tqtolvexgeom::edge3(2, 0, std::make_shared<TolvexLine3>(c, apex), 0, 1)};
    PartTables::Face face;
    face.surface = std::make_shared<TolvexCone>(apex, DVec3(0, 0, 1), DVec3(1, 0, 0), half, 0.0, quarter, 0.0, 1.0);
    face.umax = quarter;
    face.vmax = 1;
    face.edges = {{0, 1}, {1, 1}, {2, 1}};
    t.faces = {face};
    return t;
}

TEST_F(Geom3VirtualFacTopo, IgnoredConeApexStaysASingularVertex)
{
    const auto g = geom3virtualtesting::virtualOver(g3vftQuarterCone());
    vngeom::VirtualTopo& topo = *g->virtualTopo();
    setEntities(topo, 0, {"Real 1 ", "Real 2 ", "Igno Real 0 "}, 2);
    // The composite edge starts with generator 2 and continues with generator 0, so it runs from
    // vertex 2 over the apex to vertex 1. This order gives the start values 0 and 1 checked below.
    setEntities(topo, 1, {"Comp 2 Real 2 1 Real 0 1 ", "Real 1 "});
    const VirtualFacTopo& cone = g3vftSetUp(*g, 0);
    const int apex = g3vftLocalOf(cone, 0);
    ASSERT_GE(apex, 0);
    EXPECT_EQ(cone.vertices[static_cast<std::size_t>(apex)].virtualVtx, -1);
    const VirtualFacFac& real = cone.faces.at(0);
    const auto at = std::find(real.vertices.begin(), real.vertices.end(), apex);
    ASSERT_NE(at, real.vertices.end());
    // Two outer pieces of one composite edge meet at this ignored vertex, the situation in which
    // the block's bottom vertex is dissolved. The singular mark on the surface tells the cases
    // apart, and the apex stays a corner.
    EXPECT_NE(real.singular.at(static_cast<std::size_t>(at - real.vertices.begin())), vngeom::SingularNone);
    // Not dissolved: both generators stay used pieces of the composite edge.
    const std::vector<const VirtualEdgFac*> generators = g3vftPieces(cone, 0);
    ASSERT_EQ(generators.size(), 2u);
    for (const VirtualEdgFac* piece : generators) {
        EXPECT_TRUE(g3vftUsed(cone, piece));
        const double start = piece->realEdges.at(0) == 2 ? 0.0 : 1.0;
        EXPECT_NEAR(piece->startArcLen, start, 1e-12);
        EXPECT_NEAR(piece->endArcLen, start + 1, 1e-12);
    }
}

TEST_F(Geom3VirtualFacTopo, ChangedFaceCountIsRefused)
{
    const auto g = geom3virtualtesting::virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    g->setupVirtFacTopo(g3vftPolygons(*g));
    // Joining the block's faces 0 and 2 leaves five faces while the stored records still describe
    // six.
    vnbase::Prop op, out;
    op.setVectorInt("compfac", {0, 2});
    g->virtualize(op, out);
    ASSERT_EQ(g->getNumFac(), 5);
    // Both calls have to fail with the same message, and the detail tells them apart: setting up
    // again does not replace outdated records, and reading does not hand them out.
    const auto refused = [](const vnbase::Exception& e, const char* detail) {
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), detail);
    };
    // The polygons are taken anew from the changed geometry, so the refusal is due to the face
    // count and not to the length of the list.
    refused(thrownBy([&] { g->setupVirtFacTopo(g3vftPolygons(*g)); }), "The geometry has been modified");
    refused(thrownBy([&] { g->getVirtFacTopo(); }), "Incorrect virtual face description");
}

// Two triangles of the plane z = 0 meeting only at the origin (vertex 0), presented as one
// composite face with that vertex ignored: four outer pieces meet there.
PartTables g3vftBowTie()
{
    PartTables t;
    t.sdim = 3;
    t.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}, {{-1, 0, 0}}, {{-1, -1, 0}}};
    const auto line = [&t](int a, int b) {
        const DVec3 &pa = t.vertices[static_cast<std::size_t>(a)].coord, &pb = t.vertices[static_cast<std::size_t>(b)].coord;
        return tqtolvexgeom::edge3(a, b, std::make_shared<TolvexLine3>(pa, pb), 0, (pb - pa).norm());
    };
    t.edges = {line(0, 1), line(1, 2), line(2, 0), line(0, 3), line(3, 4), line(4, 0)};
    const auto triangle = [](std::vector<std::pair<int, int>> edges) {
        PartTables::Face f;
        // Both triangles use the same plane description. Its origin (-1, -1, 0) and range of 2 by
        // 2 cover the whole figure from -1 to 1.
        f.surface = std::make_shared<TolvexPlane>(DVec3(-1, -1, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), 0.0, 2.0, 0.0, 2.0);
        f.umax = 2;
        f.vmax = 2;
        f.edges = std::move(edges);
        return f;
    };
    t.faces = {triangle({{0, 1}, {1, 1}, {2, 1}}), triangle({{3, 1}, {4, 1}, {5, 1}})};
    return t;
}

TEST_F(Geom3VirtualFacTopo, ThreeOuterPiecesAtAnIgnoredVertexAreRefused)
{
    const auto g = geom3virtualtesting::virtualOver(g3vftBowTie());
    vngeom::VirtualTopo& topo = *g->virtualTopo();
    // Edges 0, 2, 3 and 5 end at the ignored vertex 0. With more than two outer pieces there is no
    // unique pair to join, so setting up has to fail instead of picking two of them.
    setEntities(topo, 0, {"Real 1 ", "Real 2 ", "Real 3 ", "Real 4 ", "Igno Real 0 "}, 4);
    setEntities(topo, 2, {"Comp 2 Real 0 1 Real 1 1 "});
    const vnbase::Exception e = thrownBy([&] { g->setupVirtFacTopo(g3vftPolygons(*g)); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getFile(0), "geom3virtual");
    EXPECT_EQ(e.getDetail(0), "The outer edges of a face does not form a 1-manifold.");
    ASSERT_EQ(e.nParams(0), 1);
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    // The parameter counts faces from 1, so virtual face 0 is reported as "1".
    EXPECT_EQ(e.getParamSecond(0, 0), "1");
    EXPECT_EQ(thrownBy([&] { g->getVirtFacTopo(); }).getDetail(0), "Incorrect virtual face description")
        << "nothing stored";
}

// The block whose vertex parameters on one face cannot be found.
class G3vftFailingPart : public Tolvex3Part {
public:
    using Tolvex3Part::Tolvex3Part;
    // Real face number for which the parameter query fails; -1 switches the failure off, as no
    // face has that number.
    int failingFace = -1;

    void getVtxParFac(int fac, int vtx, vnvec::DVec2& par) const override
    {
        if (fac == failingFace)
            throw vnbase::Exception("failingpart", __LINE__, "Projection_failed");
        Tolvex3Part::getVtxParFac(fac, vtx, par);
    }
};

TEST_F(Geom3VirtualFacTopo, FailureForOneFaceNamesItAndKeepsEarlierRecords)
{
    // The test keeps its own pointer to the part used by g, so changing failingFace later affects
    // the existing geometry without building it again.
    const auto part = std::make_shared<G3vftFailingPart>(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    part->failingFace = 3;
    const auto g = geom3virtualtesting::virtualOver(part);
    G3vftRecords out(6);
    const vnbase::Exception e = thrownBy([&] { g->getVirtFacTopoAux(g3vftPolygons(*g), out); });
    // The exception is nested: level 0 is the outer message that names the face, and the deepest
    // level is the original error thrown by the part.
    ASSERT_GE(e.getDepth(), 2);
    EXPECT_EQ(e.getMessage(0), "Failed_to_analyze_local_face_topology");
    EXPECT_EQ(e.getFile(0), "geom3virtual");
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    EXPECT_EQ(e.getParamSecond(0, 0), "4");
    EXPECT_EQ(e.getMessage(e.getDepth() - 1), "Projection_failed");
    for (int f = 0; f < 3; ++f) {
        ASSERT_NE(out[static_cast<std::size_t>(f)], nullptr) << f;
        EXPECT_EQ(out[static_cast<std::size_t>(f)]->faces.size(), 1u) << f;
    }
    // The record of the failing face is already in the list with its number but without real
    // faces, and later faces are still null. After an exception a caller can rely only on the
    // entries before the named face.
    ASSERT_NE(out[3], nullptr);
    EXPECT_EQ(out[3]->face, 3);
    EXPECT_TRUE(out[3]->faces.empty()) << "partly filled";
    EXPECT_EQ(out[4], nullptr);

    // The stored list is different from the caller's: if one face fails, setupVirtFacTopo keeps
    // none of the records, and reading them is refused.
    EXPECT_EQ(thrownBy([&] { g->setupVirtFacTopo(g3vftPolygons(*g)); }).getMessage(0),
              "Failed_to_analyze_local_face_topology");
    EXPECT_EQ(thrownBy([&] { g->getVirtFacTopo(); }).getDetail(0), "Incorrect virtual face description");
    // A failed attempt must leave nothing behind that blocks the next one, so the same geometry
    // succeeds once the part answers again.
    part->failingFace = -1;
    g->setupVirtFacTopo(g3vftPolygons(*g));
    EXPECT_EQ(g->getVirtFacTopo().size(), 6u);
}

TEST_F(Geom3VirtualFacTopo, ShortListsAreRefused)
{
    const auto g = geom3virtualtesting::virtualOver(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    G3vftPolygons polygons = g3vftPolygons(*g);
    // The block has six faces, so five slots are one too few. The polygon list is still complete
    // at this point, which leaves the slots as the only reason for the refusal.
    G3vftRecords out(5);
    EXPECT_EQ(thrownBy([&] { g->getVirtFacTopoAux(polygons, out); }).getDetail(0), "One entry per face expected");
    // Leaves 11 polygons for the block's 12 edges.
    polygons.pop_back();
    EXPECT_EQ(thrownBy([&] { g->setupVirtFacTopo(polygons); }).getDetail(0), "One edge polygon per edge expected");
}

}  // namespace
