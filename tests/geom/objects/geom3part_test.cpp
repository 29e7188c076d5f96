/*
 * Checks the part-wide queries of a 3D part against small tables whose answers can be read off:
 * isolated and free entities, domains on both sides of faces, edge ends and CAD attributes.
 * Results go into containers that often hold old entries beforehand, to show that a query replaces
 * them. Some answers can come from the plain records or from a cached adjacency, and both ways
 * must agree. The last two tests compare a cast and some evaluation shorthands with the object or
 * the longer call behind them.
 */
#include "geom3parttesting.h"

#include "tqarray/array.h"
#include "tqgeom/geom3part.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqutil/prop.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using geom3parttesting::CountingPart;
using geom3parttesting::PartTables;
using vnvec::DVec3;

// Copies one row into a vector so that a whole row can be compared at once. In up/down tables row
// 0 is the up side and row 1 the down side.
std::vector<int> geom3partRow(const Array<int, 2>& a, int row)
{
    std::vector<int> out;
    for (std::size_t c = 0; c < a.dim(1); ++c)
        out.push_back(a(row, static_cast<int>(c)));
    return out;
}

// The stacked blocks with a vertex isolated in domain 2 and one outside, an edge isolated in
// domain 1 and one outside (edges 20 and 21).
PartTables stackedWithIsolated()
{
    PartTables t = geom3parttesting::stackedBlocks();
    // The number after the coordinates is the domain that holds an isolated vertex, 0 for the
    // outside.
    t.vertices.push_back({{0.5, 0.5, 1.5}, 2});
    t.vertices.push_back({{5, 5, 5}, 0});
    // The order of these two calls gives the edges their numbers 20 and 21, which the test relies
    // on.
    geom3parttesting::addFreeEdge(t, DVec3(0.25, 0.5, 0.5), DVec3(0.75, 0.5, 0.5), 1);
    geom3parttesting::addFreeEdge(t, DVec3(3, 0, 0), DVec3(4, 0, 0), 0);
    return t;
}

TEST(Geom3Part, FreeIsolatedEntitiesFromTheRecords)
{
    const auto stacked = Tolvex3Part::fromTables(stackedWithIsolated());
    // There are two isolated vertices and two isolated edges, yet one of each counts, since the
    // others lie inside a domain. Dimension 3 gives the two domains, and dimensions outside 0 to 3
    // give 0 instead of an error.
    const struct {
        int dim, count;
    } counts[] = {{0, 1}, {1, 1}, {2, 0}, {3, 2}, {4, 0}, {-1, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(stacked->getNumFreeIsolEnt(c.dim), c.count) << "dim " << c.dim;
    std::vector<std::pair<bool, int>> isolation;
    stacked->getEdgIsolDomExt(isolation);
    ASSERT_EQ(isolation.size(), 22u);
    // The flag has to be read before the domain: an edge that is not isolated gives 0 as well,
    // just like edge 21, which is isolated in the exterior.
    for (int e = 0; e < 20; ++e)
        EXPECT_EQ(isolation[e], std::pair(false, 0)) << "edge " << e;
    EXPECT_EQ(isolation[20], std::pair(true, 1));
    EXPECT_EQ(isolation[21], std::pair(true, 0));

    // A box around domain 1 and one between the exterior (up) and a finite void (down).
    PartTables boxes = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
    // Finite voids have negative numbers. The six faces of this block have 0 above and -1 below,
    // so they touch no domain and are the ones counted as free; the other six have domain 1 below.
    geom3parttesting::appendBlock(boxes, DVec3(3, 0, 0), DVec3(4, 1, 1), 0, -1);
    boxes.numVoids = 1;
    const auto two = Tolvex3Part::fromTables(boxes);
    EXPECT_EQ(two->getNumFreeIsolEnt(2), 6);
    Array<int, 2> upDown;
    two->getUpDownExt(upDown);
    EXPECT_EQ(geom3partRow(upDown, 0), std::vector<int>(12, 0));
    EXPECT_EQ(geom3partRow(upDown, 1), (std::vector<int>{1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1}));
}

TEST(Geom3Part, EdgeVertexTableAfterOnePreparation)
{
    const PartTables tables = geom3parttesting::stackedBlocks();
    const auto stacked = std::make_shared<CountingPart>(tables);
    Array<int, 2> edgVtx;
    stacked->getEdgVtx(edgVtx);
    // One preparation serves all edges of a call. Nothing is kept for the next call, which
    // prepares again and brings the count to 2.
    EXPECT_EQ(stacked->prepared.load(), 1);
    ASSERT_EQ(edgVtx.dim(0), 2u);
    ASSERT_EQ(edgVtx.dim(1), tables.edges.size());
    for (std::size_t e = 0; e < tables.edges.size(); ++e) {
        EXPECT_EQ(edgVtx(0, static_cast<int>(e)), tables.edges[e].start) << "edge " << e;
        EXPECT_EQ(edgVtx(1, static_cast<int>(e)), tables.edges[e].end) << "edge " << e;
    }
    stacked->getEdgVtx(edgVtx);
    EXPECT_EQ(stacked->prepared.load(), 2) << "once per call";

    // The torus has no edges: the table keeps its two rows but has no columns.
    const auto torus = std::make_shared<CountingPart>(geom3parttesting::solidTorus());
    torus->getEdgVtx(edgVtx);
    EXPECT_EQ(torus->prepared.load(), 1);
    EXPECT_EQ(edgVtx.dim(0), 2u);
    EXPECT_EQ(edgVtx.dim(1), 0u);
    // Starts with an old entry, so an empty result shows that the call cleared it.
    std::vector<std::pair<bool, int>> isolation{{true, 3}};
    torus->getEdgIsolDomExt(isolation);
    EXPECT_TRUE(isolation.empty());
    EXPECT_EQ(torus->getNumFreeIsolEnt(2), 0);
    EXPECT_EQ(torus->getNumFreeIsolEnt(3), 1);
}

TEST(Geom3Part, IsolatedVertexFacesWithAndWithoutTheAdjacency)
{
    const auto square = Tolvex3Part::fromTables(geom3parttesting::squareWithVertex());
    // The four corners belong to edges and get empty lists; vertex 4 is isolated in face 0.
    const std::vector<std::vector<int>> expected{{}, {}, {}, {}, {0}};
    std::vector<std::vector<int>> faces{{7}, {8}};
    square->getIsolVtxFac(faces);
    EXPECT_EQ(faces, expected) << "from the records";
    // Called for its side effect: it caches the adjacency, so the same query is now answered from
    // there. The old entries are put back first to make the second check as strict as the first.
    square->getDomAdj();
    faces = {{7}, {8}};
    square->getIsolVtxFac(faces);
    EXPECT_EQ(faces, expected) << "from the cached adjacency";

    // The orientation hooks change nothing.
    Array<int, 2> before, after;
    square->getUpDownExt(before);
    square->preSwapOrient();
    square->postSwapOrient(true);
    square->postSwapOrient(false);
    square->getUpDownExt(after);
    EXPECT_EQ(geom3partRow(after, 0), geom3partRow(before, 0));
    EXPECT_EQ(geom3partRow(after, 1), geom3partRow(before, 1));
    square->getEdgVtx(before);
    EXPECT_EQ(geom3partRow(before, 0), (std::vector<int>{0, 1, 2, 3}));
}

TEST(Geom3Part, CadAttributeDefaults)
{
    for (const bool cad : {false, true}) {
        PartTables tables = tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1));
        tables.cad = cad;
        const auto part = Tolvex3Part::fromTables(tables);
        EXPECT_EQ(part->hasCadRep(), cad);
        EXPECT_EQ(part->getNameAttribute(), "");
        std::vector<std::vector<std::string>> names;
        std::vector<std::vector<int>> ids;
        std::string data;
        vnbase::Prop selection;
        // These queries are refused with and without a CAD representation, with one message level
        // and no parameters.
        std::vector<std::function<void()>> refused = {
            [&] { part->getNameAttributes(names); },
            [&] { part->getScaleFactorVal(); },
            [&] { part->getEntityIDs(ids); },
            [&] { part->getCadSelectionData(data, selection); },
            [&] { part->removeCadGroups(); },
        };
        // A CAD part of the stand-in answers its body ID.
        if (!cad)
            refused.push_back([&] { part->getBodyID(); });
        for (std::size_t k = 0; k < std::size(refused); ++k) {
            const vnbase::Exception e = thrownBy(refused[k]);
            ASSERT_EQ(e.getDepth(), 1) << "query " << k << " cad " << cad;
            EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object") << "query " << k;
            EXPECT_EQ(e.getFile(0), "geom3part") << "query " << k;
            EXPECT_EQ(e.nParams(0), 0) << "query " << k;
        }
    }
}

TEST(Geom3Part, ConstantCastSharesTheObject)
{
    const std::shared_ptr<const Geom> block = Tolvex3Part::fromTables(
        tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 1, 1)));
    const std::shared_ptr<const Geom3Real> real = geom3real_const_ptr_cast(block);
    EXPECT_EQ(static_cast<const Geom*>(real.get()), block.get());
    // The count of 2 shows that the cast result owns the same object together with block.
    EXPECT_EQ(block.use_count(), 2);

    const std::shared_ptr<const Geom> square = Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 1, 1));
    // A 2D part and an empty pointer are refused with the same error.
    for (const auto& refused : {square, std::shared_ptr<const Geom>()}) {
        const vnbase::Exception e = thrownBy([&] { geom3real_const_ptr_cast(refused); });
        ASSERT_EQ(e.getDepth(), 1);
        EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
        EXPECT_EQ(e.getDetail(0), "Geom3Real object expected");
        EXPECT_EQ(e.getFile(0), "geom3real");
    }
}

TEST(Geom3Part, EvaluationShorthandsForwardTheirCall)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(1, 2, 3)));
    DVec3 x, xu, xv, y, yu, yv;
    block->faceEvalDeriv1(3, 0.3, 0.7, x, xu, xv);
    // Order 1 asks for the point and first derivatives, so the second derivative pointers may be
    // null. The results must be equal to the last bit, as the shorthand makes the same call.
    block->faceEval(3, 0.3, 0.7, 1, &y, &yu, &yv, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, y);
    EXPECT_EQ(xu, yu);
    EXPECT_EQ(xv, yv);
    block->faceEvalPoint(1, 0.2, 0.4, x);
    block->faceEval(1, 0.2, 0.4, 0, &y, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, y);
    block->edgeEvalPoint(9, 1.5, x);
    block->edgeEvalArcLenPar(9, 1.5, 0, &y, nullptr, nullptr, nullptr);
    EXPECT_EQ(x, y);

    const auto surface = block->getFacMfd(2);
    const DVec3 p(0.4, -1, 1.2);
    vnvec::DVec2 one, many;
    double oneDist = 0, manyDist = 0;
    surface->surfProjectOne(p, one, oneDist, 1e-10, 100, true, false);
    surface->surfProjectMany(1, &p, &many, &manyDist, 1e-10, 100, true, false);
    EXPECT_EQ(one, many);
    EXPECT_EQ(oneDist, manyDist);
    // The point has y = -1 and the surface is the plane y = 0, hence the distance 1.
    EXPECT_NEAR(oneDist, 1, 1e-9);
}

}  // namespace
