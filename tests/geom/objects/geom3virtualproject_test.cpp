/*
 * Tests projection of points onto virtual faces, above all onto a composite face made of several
 * real faces, where the answer must also name the real face that was hit. The fixture builds
 * separate unit squares in one plane, so expected parameters can be read off the coordinates, and
 * keeps the real part beside the virtual geometry as a reference. Single points, prepared face
 * data, points along an edge and graphs of nodes are covered in turn, together with the errors for
 * unusable input.
 */
#include "tqgeom/geom3virtual.h"

#include "geom3virtualtesting.h"
#include "thrown.h"
#include "tqgeom/box.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using geom3virtualtesting::compositeBlock;
using geom3virtualtesting::DVec3;
using geom3virtualtesting::lineEdge;
using geom3virtualtesting::openPlaneFace;
using geom3virtualtesting::PartTables;
using geom3virtualtesting::setEntities;
using geom3virtualtesting::virtualOver;
using vnvec::DVec2;
using vngeom::Param2d;
using Graph = std::vector<vnvec::SmallSet<int, 8>>;

// Unit squares in z = 0, real face k at origins[k], presented as one composite face.
struct G3vpSquares {
    // Kept beside the virtual geometry so that tests can project onto one real face directly and
    // compare. Its faces are numbered by origin, while the virtual geometry has them as its single
    // face 0.
    std::shared_ptr<Tolvex3Part> real;
    std::shared_ptr<Geom3Virtual> geom;

    // The composite string gives the number of real faces and then an entry with the index of
    // each; its order is the order in which the faces are listed.
    G3vpSquares(const std::vector<DVec3>& origins, const std::string& composite)
    {
        PartTables t;
        t.sdim = 3;
        const DVec3 ex(1, 0, 0), ey(0, 1, 0);
        for (std::size_t f = 0; f < origins.size(); ++f) {
            // Squares share no vertices or edges, so face f owns the indices 4f to 4f + 3. For f =
            // 1 the edges are 4 to 7, and the modulo closes the loop with edge 7 from vertex 7
            // back to 4.
            const int first = static_cast<int>(4 * f);
            // The four corners go in before the edges, which refer to them by index.
            for (const DVec3& p : {origins[f], origins[f] + ex, origins[f] + ex + ey, origins[f] + ey})
                t.vertices.push_back({p});
            for (int k = 0; k < 4; ++k)
                t.edges.push_back(lineEdge(t, first + k, first + (k + 1) % 4));
            t.faces.push_back(openPlaneFace(origins[f], ex, ey, {{first, 1}, {first + 1, 1}, {first + 2, 1}, {first + 3, 1}}));
        }
        real = Tolvex3Part::fromTables(std::move(t));
        geom = virtualOver(real);
        setEntities(*geom->virtualTopo(), 2, {composite});
    }

    // Real face 0 at the origin and real face 1 ten units along x, listed in that order or,
    // with secondFirst, the other way round.
    explicit G3vpSquares(bool secondFirst = false)
        : G3vpSquares({DVec3(0, 0, 0), DVec3(10, 0, 0)},
                      secondFirst ? "Comp 2 Real 1 1 Real 0 1 " : "Comp 2 Real 0 1 Real 1 1 ")
    {
    }
};

Graph g3vpGraph(const std::vector<std::vector<int>>& lists)
{
    // One entry per node, holding the indices of its neighbours; an empty list makes an isolated
    // node.
    Graph graph(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i)
        for (const int k : lists[i])
            graph[i].push_back(k);
    return graph;
}

// Stands for "no starting point": the parameters are not numbers and the face index is -1.
Param2d g3vpNoStart() { return {std::nan(""), std::nan(""), -1}; }

void g3vpExpectParam(const Param2d& p, int face, double u, double v)
{
    // The face is the index of a real face, not of the composite, and u and v are measured from
    // that square's own corner.
    EXPECT_EQ(p.face, face);
    EXPECT_NEAR(p.u, u, 1e-9);
    EXPECT_NEAR(p.v, v, 1e-9);
}

void g3vpExpectNear(const DVec3& a, const DVec3& b)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(a[c], b[c], 1e-9) << c;
}

TEST(Geom3VirtualProjection, PointsFindTheRealFaceThatHoldsThem)
{
    const G3vpSquares squares;
    Param2d out;
    // The start lies on the first square but the point on the second, so the search has to leave
    // the starting face. The point x = 10.25 becomes u = 0.25 because the second square begins at
    // 10.
    EXPECT_NEAR(squares.geom->pointProjectFac(0, {0.5, 0.5, 0}, DVec3(10.25, 0.75, 0), out), 0.0, 1e-9);
    g3vpExpectParam(out, 1, 0.25, 0.75);
    EXPECT_NEAR(squares.geom->pointProjectFac(0, g3vpNoStart(), DVec3(0.25, 0.5, 2), out), 2.0, 1e-9);
    g3vpExpectParam(out, 0, 0.25, 0.5);
    // Off both squares, beyond the second one.
    Param2d expected;
    // The reference comes from the real face itself, so the test need not assume which parameters
    // a point beyond the border gets.
    const double dist = squares.real->pointProjectFac(1, g3vpNoStart(), DVec3(11.5, 0.5, 1), expected);
    EXPECT_NEAR(squares.geom->pointProjectFac(0, {0.5, 0.5, 0}, DVec3(11.5, 0.5, 1), out), dist, 1e-9);
    g3vpExpectParam(out, 1, expected.u, expected.v);
}

TEST(Geom3VirtualProjection, EquallyDistantFacesAreTriedInListOrder)
{
    for (const bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst);
        const G3vpSquares squares(secondFirst);
        Param2d out;
        // The squares end at x = 1 and begin at x = 10, so x = 5.5 is exactly 4.5 from both. The
        // tie goes to the face listed first, which is real face 1 when the order is swapped.
        squares.geom->pointProjectFac(0, g3vpNoStart(), DVec3(5.5, 0.5, 0), out);
        EXPECT_EQ(out.face, secondFirst ? 1 : 0);
    }
}

TEST(Geom3VirtualProjection, NearestFirstAgreesWithTryingEveryFace)
{
    // A 4 x 4 grid of squares with gaps, and points around it at heights up to 2, each started
    // from the previous answer.
    std::vector<DVec3> origins;
    std::string composite = "Comp 16 ";
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The index is taken before the origin is appended, so it matches the position the
            // square is about to get.
            composite += "Real " + std::to_string(origins.size()) + " 1 ";
            // A pitch of 1.5 leaves gaps of 0.5 between the unit squares, and the grid covers 0 to
            // 5.5 in both directions.
            origins.emplace_back(1.5 * i, 1.5 * j, 0);
        }
    const G3vpSquares grid(origins, composite);
    std::uint32_t state = 12345;
    const auto next = [&state](double scale) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The upper 24 bits
        // divided by 2^24 give a value from 0 up to but not including 1, so x and y below run from
        // -1 to just under 6.5, past the grid on both sides.
        state = state * 1664525u + 1013904223u;
        return scale * static_cast<double>(state >> 8) / 16777216.0;
    };
    Param2d start = g3vpNoStart(), out;
    for (int n = 0; n < 600; ++n) {
        const DVec3 p(next(7.5) - 1, next(7.5) - 1, next(2));
        // Trying the 16 faces one by one gives the true minimum, and infinity lets the first face
        // replace it.
        double nearest = std::numeric_limits<double>::infinity();
        for (int f = 0; f < static_cast<int>(origins.size()); ++f) {
            Param2d q;
            nearest = std::min(nearest, grid.real->pointProjectFac(f, g3vpNoStart(), p, q));
        }
        const double dist = grid.geom->pointProjectFac(0, start, p, out);
        // The next point may lie at the other end of the grid, so a start that is far off must not
        // spoil the result.
        start = out;
        ASSERT_NEAR(dist, nearest, 1e-9) << n;
        DVec3 foot;
        // The distance alone could be right while the parameters belong to another face, so the
        // foot point is evaluated from them and measured again.
        grid.real->evalCoordFac(out, foot);
        ASSERT_NEAR((foot - p).norm(), dist, 1e-9) << n;
    }
}

TEST(Geom3VirtualProjection, CompositeDataServesManyPoints)
{
    const G3vpSquares squares;
    // Each entry joins a real face index with that face's parameter box and its box in space.
    Geom3Virtual::ProjCompFace first{0, squares.real->getFac(0)->getParBox(), squares.real->getFacBox(0)};
    Geom3Virtual::ProjCompFace second{1, squares.real->getFac(1)->getParBox(), squares.real->getFacBox(1)};
    const std::vector<Geom3Virtual::ProjCompFace> faces{first, second};
    // The same data object serves both queries below, so the first must leave it usable for the
    // second.
    Geom3Virtual::ProjCompData data(faces, 1e-10);
    vnvec::SmallSet<Param2d, 4> starts;
    Param2d out;
    // No start: by box distance alone; two starts: their faces first.
    EXPECT_NEAR(squares.geom->pointProjectFacComp(starts, DVec3(10.5, 0.5, 0), data, out), 0.0, 1e-9);
    g3vpExpectParam(out, 1, 0.5, 0.5);
    // Both faces are offered as starts although the point is above the first square only; the
    // nearer one must win.
    starts.push_back({0.5, 0.5, 0});
    starts.push_back({0.5, 0.5, 1});
    EXPECT_NEAR(squares.geom->pointProjectFacComp(starts, DVec3(0.5, 0.25, 1), data, out), 1.0, 1e-9);
    g3vpExpectParam(out, 0, 0.5, 0.25);
    const std::vector<Geom3Virtual::ProjCompFace> none;
    // With no faces there is nothing to project onto, and the call has to throw rather than return
    // with the output unset, even though starts are given.
    Geom3Virtual::ProjCompData empty(none, 1e-10);
    const vnbase::Exception e = thrownBy([&] { squares.geom->pointProjectFacComp(starts, DVec3(0, 0, 0), empty, out); });
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.getMessage(0), "Internal_error_geometry_processing");
    EXPECT_EQ(e.getFile(0), "geom3virtual");
}

TEST(Geom3VirtualProjection, EdgePointsEachGetTheirRealFace)
{
    const G3vpSquares squares;
    const std::vector<DVec3> pts{{0.2, 0.5, 0}, {0.8, 0.5, 0.1}, {10.3, 0.5, 0}, {10.9, 0.2, 0}, {0.1, 0.1, 0}};
    // Deliberately the wrong size and filled with wrong values: the call must resize the list to
    // five and overwrite the old entry.
    std::vector<Param2d> out(1, Param2d{7, 7, 7});
    squares.geom->edgProjectFac(0, pts, out);
    ASSERT_EQ(out.size(), pts.size());
    // The real face may change from point to point: the list goes from face 0 to face 1 and back.
    // The height 0.1 of the second point does not show in its parameters.
    const std::vector<Param2d> expected{{0.2, 0.5, 0}, {0.8, 0.5, 0}, {0.3, 0.5, 1}, {0.9, 0.2, 1}, {0.1, 0.1, 0}};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        g3vpExpectParam(out[i], expected[i].face, expected[i].u, expected[i].v);
    }
    std::vector<DVec2> par;
    const vnbase::Exception e = thrownBy([&] {
        // This overload returns bare parameter pairs with no room for a real face index, and it is
        // refused on a composite face.
        squares.geom->edgProjectFac(0, pts, false, false, DVec2(0, 0), DVec2(0, 0), par);
    });
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_virtual_face");
}

TEST(Geom3VirtualProjection, PlainFacesProjectAsTheRealGeometry)
{
    const std::shared_ptr<Geom3Virtual> block = compositeBlock();
    // Face 0 and face 4 of this block are not composite, so the virtual geometry must give the
    // answers of the real one.
    const Geom3Real& real = geom3real_cast(block->geomRealConstRef().geomReal());
    const std::vector<DVec3> pts{{0.2, 0.3, -0.1}, {0.7, 0.4, 0.2}, {1.5, 0.9, 0}};
    std::vector<Param2d> out, expected;
    block->edgProjectFac(0, pts, out);
    real.edgProjectFac(0, pts, expected);
    std::vector<DVec2> par, expectedPar;
    block->edgProjectFac(0, pts, false, false, DVec2(0.2, 0.3), DVec2(0, 0), par);
    real.edgProjectFac(0, pts, false, false, DVec2(0.2, 0.3), DVec2(0, 0), expectedPar);
    ASSERT_EQ(out.size(), pts.size());
    ASSERT_EQ(par.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        g3vpExpectParam(out[i], expected[i].face, expected[i].u, expected[i].v);
        // Compared without tolerance, unlike the parameters above: even a difference in rounding
        // would fail.
        EXPECT_EQ(par[i], expectedPar[i]) << i;
    }
    Param2d p, expectedP;
    EXPECT_EQ(block->pointProjectFac(4, g3vpNoStart(), pts[1], p), real.pointProjectFac(4, g3vpNoStart(), pts[1], expectedP));
    g3vpExpectParam(p, expectedP.face, expectedP.u, expectedP.v);
}

TEST(Geom3VirtualProjection, GivenGraphNodesKeepTheirParameters)
{
    const G3vpSquares squares;
    const std::vector<DVec3> pts{{0.5, 0.5, 0.25}, {10.5, 0.5, 0}, {3, 3, 3}};
    const Graph graph = g3vpGraph({{1}, {0, 2}, {1}});
    // As many parameters as points means that no node is left to project. The values do not fit
    // the points, and (9, 9) is even outside the unit square, so a node projected by mistake would
    // show.
    std::vector<Param2d> params{{0.1, 0.2, 0}, {0.3, 0.4, 1}, {9, 9, 1}};
    const std::vector<Param2d> given = params;
    std::vector<DVec3> coords;
    squares.geom->graphProjectFac(0, pts, graph, params, coords);
    ASSERT_EQ(coords.size(), pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        g3vpExpectParam(params[i], given[i].face, given[i].u, given[i].v);
        // Given nodes also keep their coordinates: node 0 stays at height 0.25 instead of dropping
        // into the plane.
        EXPECT_EQ(coords[i], pts[i]) << i;
    }
}

TEST(Geom3VirtualProjection, GraphNodesProjectFromTheirNeighbours)
{
    const G3vpSquares squares;
    // Node 0 given on the first square, node 1 on the second next to it, node 2 alone above the
    // first, node 3 far above its first neighbour 4, which lies near the plane.
    const std::vector<DVec3> pts{{0.5, 0.5, 0}, {10.5, 0.25, 0}, {0.3, 0.7, 0.5}, {0.5, 0.5, 1}, {0.5, 0.6, 0.9},
                                 {10.75, 0.5, 0.001}};
    // Node 0 reaches the others along 0, 1, 5, 3, 4, crossing between the squares on the way; node
    // 2 has no neighbour to start from.
    const Graph graph = g3vpGraph({{1}, {0, 5}, {}, {4, 5}, {3}, {1, 3}});
    // Only the first node is given; the list must grow to six, with the other five projected.
    std::vector<Param2d> params{{0.5, 0.5, 0}};
    std::vector<DVec3> coords;
    squares.geom->graphProjectFac(0, pts, graph, params, coords);
    ASSERT_EQ(params.size(), pts.size());
    ASSERT_EQ(coords.size(), pts.size());
    const std::vector<Param2d> expected{{0.5, 0.5, 0}, {0.5, 0.25, 1}, {0.3, 0.7, 0}, {0.5, 0.5, 0}, {0.5, 0.6, 0},
                                        {0.75, 0.5, 1}};
    for (std::size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        g3vpExpectParam(params[i], expected[i].face, expected[i].u, expected[i].v);
        // Face 1 begins at x = 10, so u = 0.75 of node 5 is x = 10.75. Projected nodes get their
        // foot point in the plane as coordinates, so its height 0.001 disappears.
        const double x0 = expected[i].face == 1 ? 10 : 0;
        g3vpExpectNear(coords[i], i == 0 ? pts[0] : DVec3(x0 + expected[i].u, expected[i].v, 0));
    }
    std::vector<Param2d> more;
    // This graph has two lists for six points and names a neighbour 7 where the last point is 5;
    // such input must end in an error.
    const vnbase::Exception e = thrownBy([&] { squares.geom->graphProjectFac(0, pts, g3vpGraph({{1}, {7}}), more, coords); });
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
}

}  // namespace
