/*
 * Tests the solid geometry base through parts built from tables: casts and counts, type checks,
 * adjacency graphs, face continuity, orientation and the debug dump. The g3 helpers build two
 * squares with a common edge, a unit block, or loose edges and faces, and read the results back as
 * plain vectors that can be compared whole. Orientation tests first attach an identity history,
 * then orient or swap, and read from its maps which entities were reversed. Adjacency is cached in
 * the part, so the order of partial, full and reset requests matters where object identity is
 * compared.
 */
#include "../assoc/assoctesting.h"

#include "geom3parttesting.h"
#include "tqarray/array.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom3.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqtolvexgeom/tolvexsurfaces.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <latch>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;
using G3Entries = std::vector<std::array<int, 3>>;
using G3Rows = std::vector<std::vector<int>>;

// Asks for a single pair of dimensions, so the result is graph 0. The entries are returned in the
// order they were built, and the check on sorted records that this order is not a sorted one by
// promise.
G3Entries g3GraphOf(const Geom& g, int d1, int d2, bool ext = false)
{
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    g.adj({{d1}, {d2}}, graphs, ext);
    EXPECT_FALSE(graphs.at(0)->sorted);
    return graphs.at(0)->entries;
}

// Swaps the two indices but keeps the value and the order of the list. A comparison with the
// result therefore also demands that both directions list their pairs in the same order.
G3Entries g3Transposed(G3Entries e)
{
    for (auto& x : e)
        std::swap(x[0], x[1]);
    return e;
}

bool g3Contains(const G3Entries& entries, std::array<int, 3> entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// Reads one row across the columns. In the tables used here row 0 holds the up domains or start
// vertices and row 1 the down domains or end vertices.
std::vector<int> g3Row(const Array<int, 2>& t, int r)
{
    std::vector<int> out;
    for (std::size_t c = 0; c < t.dim(1); ++c)
        out.push_back(t(r, c));
    return out;
}

// Vertices a and b must already be in the table. The end parameter is their distance, so the line
// is parameterised by length.
void g3AddEdge(PartTables& t, int a, int b)
{
    PartTables::Edge e;
    e.start = a;
    e.end = b;
    e.curve3 = std::make_shared<TolvexLine3>(t.vertices[a].coord, t.vertices[b].coord);
    e.t1 = (t.vertices[b].coord - t.vertices[a].coord).norm();
    t.edges.push_back(e);
}

// The vectors u and v span the plane's unit parameter square. Each boundary pair is an edge number
// and a code: 1 along the edge, -1 against it.
void g3AddFace(PartTables& t, const DVec3& origin, const DVec3& u, const DVec3& v,
             std::vector<std::pair<int, int>> edges, int up, int down)
{
    PartTables::Face f;
    f.surface = std::make_shared<TolvexPlane>(origin, u, v, 0.0, 1.0, 0.0, 1.0);
    f.umax = f.vmax = 1;
    f.edges = std::move(edges);
    f.up = up;
    f.down = down;
    t.faces.push_back(f);
}

// Two unit squares sharing edge 1 (vertex 1 to 2): face 0 = [0, 1]^2 in z = 0, its boundary
// 0, 1, 2, 3 along its normal +z; face 1 from x = 1 on, folded up by fold radians, its boundary
// 4, 5, 6 along it and 1 against it unless sharedCode says otherwise. Face 0 between the exterior
// (up) and domain 1, face 1 between domain 2 and domain 1 unless free.
PartTables g3TwoSquares(double fold = 0, int sharedCode = -1, bool free = false)
{
    PartTables t;
    t.sdim = 3;
    // The folded direction keeps length 1, so face 1 stays a unit square: fold 0 gives (1, 0, 0),
    // and a fold of pi / 3 gives about (0.5, 0, 0.866).
    const DVec3 u(std::cos(fold), 0, std::sin(fold)), ey(0, 1, 0);
    for (const DVec3& p : {DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(1, 1, 0), DVec3(0, 1, 0), DVec3(1, 0, 0) + u,
                           DVec3(1, 1, 0) + u})
        t.vertices.push_back({p});
    // The position in this list is the edge number that the face boundaries below refer to, so the
    // order must not change.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}, {4, 5}, {5, 2}})
        g3AddEdge(t, a, b);
    g3AddFace(t, DVec3(0, 0, 0), DVec3(1, 0, 0), ey, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, 0, free ? 0 : 1);
    g3AddFace(t, DVec3(1, 0, 0), u, ey, {{4, 1}, {5, 1}, {6, 1}, {1, sharedCode}}, free ? 0 : 2, free ? 0 : 1);
    t.numDomains = free ? 0 : 2;
    return t;
}

PartTables g3UnitBlock() { return tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)); }

TEST(Geom3, CastsAndCounts)
{
    // A planar part serves as the wrong kind of object for the cast.
    const std::shared_ptr<const Geom> square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    const vnbase::Exception e = thrownBy([&] { geom3_const_ptr_cast(square); });
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(e.getDetail(0), "Geom3 object expected");
    EXPECT_EQ(e.getFile(0), "geom3");

    const std::shared_ptr<const Geom> block = Tolvex3Part::fromTables(g3UnitBlock());
    // The cast must share ownership with the original pointer, so exactly one more reference is
    // expected and no copy of the geometry.
    const long before = block.use_count();
    const auto block3 = geom3_const_ptr_cast(block);
    EXPECT_EQ(static_cast<const Geom*>(block3.get()), block.get());
    EXPECT_EQ(block.use_count(), before + 1);
    EXPECT_EQ(block3->getSDim(), 3);
    // The exterior is not counted as a domain, and dimensions outside 0 to 3 give 0 instead of an
    // error.
    for (const auto& [dim, count] : std::vector<std::pair<int, int>>{{0, 8}, {1, 12}, {2, 6}, {3, 1}, {4, 0}, {-1, 0}})
        EXPECT_EQ(block3->getNumEnt(dim), count) << dim;

    // Two disjoint blocks.
    PartTables two = g3UnitBlock();
    // The second block starts at x = 3 while the first ends at x = 1; nothing is shared, which
    // makes two connected components.
    geom3parttesting::appendBlock(two, DVec3(3, 0, 0), DVec3(4, 1, 1), 0, 2);
    two.numDomains = 2;
    EXPECT_EQ(Tolvex3Part::fromTables(two)->getNumConComp(), 2);

    // Refusals of the part's base.
    const auto part = Tolvex3Part::fromTables(g3UnitBlock());
    // The qualified name calls the base version directly and bypasses any override in the part.
    EXPECT_EQ(thrownBy([&] { part->Geom3::getNumParts(); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(thrownBy([&] { part->setupVirtFacTopo({}); }).getMessage(0), "Internal_geometry_error");
}

TEST(Geom3, TypeCheckNamesTheFirstOffendingEntity)
{
    // The block with a free face (6, the bottom of a second block: vertices 8 .. 11, edges 12 .. 15)
    // and a free vertex 12.
    PartTables t = g3UnitBlock();
    const PartTables other = tqtolvexgeom::blockTables(DVec3(3, 0, 0), DVec3(4, 1, 1));
    t.vertices.insert(t.vertices.end(), other.vertices.begin(), other.vertices.begin() + 4);
    for (int k = 0; k < 4; ++k) {
        // Vertices 8 to 11 were just appended, so the copied edge moves its ends by 8 and itself
        // becomes edge 12 + k.
        auto edge = other.edges[k];
        edge.start += 8;
        edge.end += 8;
        t.edges.push_back(edge);
    }
    auto face = other.faces[0];
    for (auto& [edge, code] : face.edges)
        edge += 12;
    // With the exterior below as well as above, the face bounds no domain and counts as isolated.
    face.down = 0;
    t.faces.push_back(face);
    t.vertices.push_back({{9, 9, 9}});
    const auto part = Tolvex3Part::fromTables(t);
    // For type 3 the loose edges and vertex 12 offend too, but the face is reported first. Type 2
    // already fails at face 0, which bounds the block's domain. An unknown type is reported with
    // its own number.
    const struct {
        int type;
        std::string name;
        int value;
    } cases[] = {
        {3, "Solid objects must not contain isolated faces: Face", 6},
        {2, "Surface objects must not contain domains: Face", 0},
        {5, "Invalid geometry object type", 5},
    };
    for (const auto& c : cases) {
        const vnbase::Exception e = thrownBy([&] { part->checkType(c.type); });
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << c.type;
        EXPECT_EQ(e.getFile(0), "geom3");
        ASSERT_EQ(e.nParams(0), 1) << c.type;
        EXPECT_EQ(e.getParamFirst(0, 0), c.name);
        EXPECT_EQ(e.getParamSecond(0, 0), std::to_string(c.value));
    }
    // Type -1 accepts this mixture of a solid, a loose face and a loose vertex.
    EXPECT_NO_THROW(part->checkType(-1));
    // Without the face its edges come first, then without them its vertices.
    t.faces.pop_back();
    // Edges 12 to 15 no longer bound a face, so the first of them is named.
    const vnbase::Exception edges = thrownBy([&] { Tolvex3Part::fromTables(t)->checkType(3); });
    EXPECT_EQ(edges.getParamFirst(0, 0), "Solid objects must not contain isolated edges: Edge");
    EXPECT_EQ(edges.getParamSecond(0, 0), "12");
    // Now vertices 8 to 12 have no edge, and 8 is the lowest.
    t.edges.resize(12);
    const vnbase::Exception vertices = thrownBy([&] { Tolvex3Part::fromTables(t)->checkType(3); });
    EXPECT_EQ(vertices.getParamFirst(0, 0), "Solid objects must not contain isolated vertices: Vertex");
    EXPECT_EQ(vertices.getParamSecond(0, 0), "8");
}

TEST(Geom3Adjacency, GraphsOfTwoSquares)
{
    const auto part = Tolvex3Part::fromTables(g3TwoSquares());
    // An entry is (index in d1, index in d2, value). Between vertex and edge the value is 1 at the
    // start and -1 at the end: edge 0 gives (0, 0, 1) and (1, 0, -1). Between edge and face it is
    // the boundary code, and between face and domain 1 for up and -1 for down. The remaining pairs
    // just carry 1.
    const struct {
        int d1, d2;
        G3Entries entries;
    } cases[] = {
        {0, 0, {{0, 1, 1}, {0, 3, 1}, {1, 0, 1}, {1, 2, 1}, {1, 4, 1}, {2, 1, 1}, {2, 3, 1},
                {2, 5, 1}, {3, 0, 1}, {3, 2, 1}, {4, 1, 1}, {4, 5, 1}, {5, 2, 1}, {5, 4, 1}}},
        {0, 1, {{0, 0, 1},  {1, 1, 1},  {1, 4, 1},  {2, 2, 1},  {3, 3, 1},  {4, 5, 1},  {5, 6, 1},
                {0, 3, -1}, {1, 0, -1}, {2, 1, -1}, {2, 6, -1}, {3, 2, -1}, {4, 4, -1}, {5, 5, -1}}},
        {1, 1, {{0, 1, 1}, {0, 3, 1}, {0, 4, 1}, {1, 0, 1}, {1, 2, 1}, {1, 4, 1}, {1, 6, 1}, {2, 1, 1},
                {2, 3, 1}, {2, 6, 1}, {3, 0, 1}, {3, 2, 1}, {4, 0, 1}, {4, 1, 1}, {4, 5, 1}, {5, 4, 1},
                {5, 6, 1}, {6, 1, 1}, {6, 2, 1}, {6, 5, 1}}},
        {1, 2, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 1}, {1, 1, -1}}},
        {2, 2, {{0, 1, 1}, {1, 0, 1}}},
        {2, 3, {{0, 0, 1}, {1, 2, 1}, {0, 1, -1}, {1, 1, -1}}},
        {0, 2, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}, {2, 1, 1}, {3, 0, 1}, {4, 1, 1}, {5, 1, 1}}},
        {1, 3, {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1}, {2, 0, 1}, {2, 1, 1}, {3, 0, 1},
                {3, 1, 1}, {4, 1, 1}, {4, 2, 1}, {5, 1, 1}, {5, 2, 1}, {6, 1, 1}, {6, 2, 1}}},
        {3, 3, {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}, {2, 1, 1}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g3GraphOf(*part, c.d1, c.d2), c.entries) << c.d1 << ", " << c.d2;
        // Graphs within one dimension already hold both (i, j) and (j, i); swapping the indices
        // would merely change the order of the list.
        if (c.d1 != c.d2) {
            EXPECT_EQ(g3GraphOf(*part, c.d2, c.d1), g3Transposed(c.entries)) << c.d2 << ", " << c.d1;
        }
    }
    // Vertices 0, 3, 4 and 5 touch one face and so two domains; vertices 1 and 2 touch both faces
    // and three domains: 4 * 2 + 2 * 3 = 14.
    EXPECT_EQ(g3GraphOf(*part, 0, 3).size(), 14u);
    EXPECT_TRUE(g3Contains(g3GraphOf(*part, 0, 3), {1, 2, 1}));

    // A closed edge: one vertex, value 2, no (0, 0) pair; a face with the exterior on both sides.
    PartTables t = g3TwoSquares(0, -1, true);
    t.vertices.push_back({{5, 5, 5}});
    t.edges.push_back(t.edges[0]);
    // The edge copied from edge 0 becomes edge 7 and gets vertex 6 at both ends. Its circle of
    // radius 1 about (4, 5, 5) starts and ends at that vertex, (5, 5, 5).
    t.edges.back().start = t.edges.back().end = 6;
    t.edges.back().curve3 = std::make_shared<TolvexArc3>(DVec3(4, 5, 5), DVec3(1, 0, 0), DVec3(0, 1, 0), 1.0, 0.0,
                                                         2 * M_PI);
    t.edges.back().t1 = 2 * M_PI;
    const auto free = Tolvex3Part::fromTables(t);
    EXPECT_TRUE(g3Contains(g3GraphOf(*free, 0, 1), {6, 7, 2}));
    // The count equals that of the two squares without the closed edge, so the loop adds no pair
    // of a vertex with itself.
    EXPECT_EQ(g3GraphOf(*free, 0, 0).size(), 14u);
    // Up and down both name domain 0 and merge into one entry of value 2. As the face separates no
    // two domains, the domain graph stays empty.
    EXPECT_TRUE(g3Contains(g3GraphOf(*free, 2, 3), {0, 0, 2}));
    EXPECT_TRUE(g3GraphOf(*free, 3, 3).empty());
}

TEST(Geom3Adjacency, ConcurrentFirstUseGivesOneAdjacency)
{
    for (int round = 0; round < 4; ++round) {
        // A fresh part is needed in each round, because the race exists only until the adjacency
        // has been built and cached.
        const auto part = Tolvex3Part::fromTables(g3UnitBlock());
        constexpr int n = 16;
        std::vector<std::shared_ptr<vngeom::DomAdj>> seen(n);
        std::latch start(n);
        std::vector<std::thread> threads;
        for (int i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                // The latch holds the threads until all 16 have arrived, so their first requests
                // overlap as far as possible. Each thread writes its own slot of seen, which needs
                // no lock.
                start.arrive_and_wait();
                seen[i] = part->getDomAdj();
            });
        for (auto& t : threads)
            t.join();
        for (const auto& s : seen)
            EXPECT_EQ(s, seen[0]) << round;
    }
    const auto part = Tolvex3Part::fromTables(g3UnitBlock());
    // The partial requests must come before the full one: once the full adjacency is cached, it is
    // what a partial request returns, as checked below.
    const auto partial = part->getDomAdjPartial({{0}, {1}});
    EXPECT_NE(partial, part->getDomAdjPartial({{0}, {1}})) << "partial adjacencies are not cached";
    const auto full = part->getDomAdj();
    EXPECT_EQ(part->getDomAdjPartial({{0}, {1}}), full);
    part->resetAdjCache();
    // The local pointer keeps the old adjacency alive, so its address cannot be reused and the
    // comparison is meaningful.
    EXPECT_NE(part->getDomAdj(), full);
    EXPECT_EQ(full->getNumConComp(), 1);
}

TEST(Geom3Adjacency, FaceSensesAndNormalContinuity)
{
    const auto part = Tolvex3Part::fromTables(g3TwoSquares());
    // Face 0 passes edge 1 with code 1 and face 1 with -1. Opposite passes mean that the two
    // normals agree, hence 1; equal codes give -1.
    EXPECT_EQ(part->getFacAdjFacSense(0, 1, 1), 1);
    EXPECT_EQ(part->getFacAdjFacSense(0, 1, 0), -1) << "face 1 is not at edge 0";
    EXPECT_EQ(Tolvex3Part::fromTables(g3TwoSquares(0, 1))->getFacAdjFacSense(0, 1, 1), -1);

    const std::set<int> both{0, 1};
    const auto folded = Tolvex3Part::fromTables(g3TwoSquares(M_PI / 3));
    const auto adjacency = folded->getDomAdj();
    std::vector<double> angle;
    folded->edgeMaxFaceAngle({1}, {0}, {1}, angle, true);
    // The angle is measured between the face normals: flat squares would give 0, and the fold
    // gives pi / 3, about 1.047.
    EXPECT_NEAR(angle.at(0), M_PI / 3, 1e-9);
    std::map<int, int> comp;
    // The last argument is the largest angle that still links two faces. 1.2 lies above 1.047 and
    // joins them, while 0.5 below separates them. Components are numbered from 1.
    EXPECT_EQ(folded->getContinuousNormalFaceCC(both, *adjacency, comp, 1.2), 1);
    EXPECT_EQ(comp, (std::map<int, int>{{0, 1}, {1, 1}}));
    comp.clear();
    EXPECT_EQ(folded->getContinuousNormalFaceCC(both, *adjacency, comp, 0.5), 2);
    EXPECT_EQ(comp, (std::map<int, int>{{0, 1}, {1, 2}}));

    // The limit 3.5 exceeds pi, so no angle could keep the two flat faces apart; the separation
    // comes from the edge code alone.
    const auto seam = Tolvex3Part::fromTables(g3TwoSquares(0, 2));
    comp.clear();
    EXPECT_EQ(seam->getContinuousNormalFaceCC(both, *seam->getDomAdj(), comp, 3.5), 2) << "a code-2 edge never links";
}

// The g3Flags of the history's map of one dimension.
std::string g3Flags(const Geom& g, int dim) { return show(g.getAssocHistory()->getParentMap(0)->maps[dim][dim]); }

G3Rows g3UpDown(const Geom& g)
{
    Array<int, 2> t;
    g.getUpDownExt(t);
    return {g3Row(t, 0), g3Row(t, 1)};
}

G3Rows g3EdgVtx(const Geom& g)
{
    Array<int, 2> t;
    g.getEdgVtx(t);
    return {g3Row(t, 0), g3Row(t, 1)};
}

TEST(Geom3Orientation, FacesByDomainsAndFloods)
{
    vnbase::Prop opts;
    // Every face with the domain above it: all reversed, edges kept.
    PartTables inverted = g3UnitBlock();
    // The block's faces have their domain below, so exchanging the sides puts it above and gives
    // orientBndAux six faces to reverse.
    for (auto& f : inverted.faces)
        std::swap(f.up, f.down);
    const auto block = Tolvex3Part::fromTables(inverted);
    // g3Flags reads the history's maps, so an identity history has to be in place before the
    // orientation records its reversals there.
    block->setIdentityAssocHistory(false);
    const G3Rows edgesBefore = g3EdgVtx(*block);
    block->orientBndAux(opts);
    EXPECT_EQ(g3UpDown(*block), (G3Rows{{0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}}));
    EXPECT_EQ(g3EdgVtx(*block), edgesBefore);
    EXPECT_EQ(g3Flags(*block, 2), "6x6 (0,0)=-1 (1,1)=-1 (2,2)=-1 (3,3)=-1 (4,4)=-1 (5,5)=-1");
    EXPECT_EQ(g3Flags(*block, 1).find("=-1"), std::string::npos);

    // An open face whose boundary runs against edge 2 only.
    PartTables sheet;
    sheet.sdim = 3;
    for (const DVec3& p : {DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(1, 1, 0), DVec3(0, 1, 0)})
        sheet.vertices.push_back({p});
    for (int k = 0; k < 4; ++k)
        g3AddEdge(sheet, k, (k + 1) % 4);
    g3AddFace(sheet, DVec3(0, 0, 0), DVec3(1, 0, 0), DVec3(0, 1, 0), {{0, 1}, {1, 1}, {2, -1}, {3, 1}}, 0, 0);
    const auto open = Tolvex3Part::fromTables(sheet);
    open->setIdentityAssocHistory(false);
    open->orientBndAux(opts);
    // Edge 2 ran from vertex 2 to 3 and now runs from 3 to 2. Edges with code 1 keep their
    // direction.
    EXPECT_EQ(g3EdgVtx(*open), (G3Rows{{0, 1, 3, 3}, {1, 2, 2, 0}}));
    EXPECT_EQ(g3Flags(*open, 1), "4x4 (0,0)=1 (1,1)=1 (2,2)=-1 (3,3)=1");
    EXPECT_EQ(g3UpDown(*open), (G3Rows{{0}, {0}}));

    // Two free faces passing their common edge the same way: the flood reverses the second.
    const auto pair = Tolvex3Part::fromTables(g3TwoSquares(0, 1, true));
    pair->setIdentityAssocHistory(false);
    pair->orientBndAux(opts);
    EXPECT_EQ(g3Flags(*pair, 2), "2x2 (0,0)=1 (1,1)=-1");
    EXPECT_EQ(pair->getTables().faces[0].sense, 1);
    EXPECT_EQ(pair->getTables().faces[1].sense, -1);

    // A wire 0 -> 1 <- 2 -> 3, then 4 -> 3 and 3 -> 5 at the vertex of three edges.
    PartTables wire;
    wire.sdim = 3;
    for (int k = 0; k < 6; ++k)
        wire.vertices.push_back({DVec3(k, k % 2, 0)});
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {2, 1}, {2, 3}, {4, 3}, {3, 5}})
        g3AddEdge(wire, a, b);
    const auto chain = Tolvex3Part::fromTables(wire);
    chain->setIdentityAssocHistory(false);
    chain->orientBndAux(opts);
    // Edge 1 is turned to 1 to 2 so that it continues edge 0. At vertex 3, where three edges meet,
    // edges 2 and 3 both still arrive: no direction is carried through a branching vertex.
    EXPECT_EQ(g3EdgVtx(*chain), (G3Rows{{0, 1, 2, 4, 3}, {1, 2, 3, 3, 5}}));
    EXPECT_EQ(g3Flags(*chain, 1), "5x5 (0,0)=1 (1,1)=-1 (2,2)=1 (3,3)=1 (4,4)=1");
}

TEST(Geom3Orientation, SwapBndOrientReversesAndRebuildsTheAdjacency)
{
    for (bool cad : {false, true}) {
        PartTables t = g3UnitBlock();
        t.cad = cad;
        const auto block = Tolvex3Part::fromTables(t);
        block->setIdentityAssocHistory(false);
        // Fetched before the swap so that there is a cached adjacency to be replaced.
        const auto before = block->getDomAdj();
        block->swapBndOrient();
        const G3Rows edges = g3EdgVtx(*block);
        EXPECT_EQ(edges[0][0], 1) << cad;
        EXPECT_EQ(edges[1][0], 0) << cad;
        // A CAD part has its edges reversed but its faces keep their sides; otherwise both are
        // reversed. Face 0 starts with the exterior up, so 0 means unchanged and 1 exchanged.
        EXPECT_EQ(g3UpDown(*block)[0][0], cad ? 0 : 1);
        // The text =1 does not occur inside =-1, so finding none proves that each listed edge was
        // reversed.
        EXPECT_EQ(g3Flags(*block, 1).find("=1"), std::string::npos) << cad;
        EXPECT_EQ(g3Flags(*block, 2).find(cad ? "=-1" : "=1"), std::string::npos) << cad;
        const auto after = block->getDomAdj();
        EXPECT_NE(after, before);
        EXPECT_EQ(vngeom::DomAdj::getDirection(after->getAdjForDimPair(1, 0, vngeom::MergeVoidRegions)[0], 1),
                  vngeom::DirAlong)
            << "edge 0 now starts at vertex 1";
    }
}

TEST(Geom3, DumpToFileWritesIntoTheWorkingDirectory)
{
    // The process number keeps test runs that share the temporary directory apart.
    const auto dir = std::filesystem::temp_directory_path() / ("geom3dump" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // dumpToFile takes no path and writes to the current directory, which belongs to the whole
    // process. It is therefore switched around this one call and restored before the directory is
    // removed.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    Tolvex3Part::fromTables(g3UnitBlock())->dumpToFile();
    std::filesystem::current_path(previous);
    EXPECT_GT(std::filesystem::file_size(dir / "geomdebug.vna"), 0u);
    std::filesystem::remove_all(dir);
}

}  // namespace
