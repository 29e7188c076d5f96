/*
 * Reads back the edge, vertex and face records of a part and compares them with the tables the
 * part was built from. Tests alter a block's tables, pass them through g3eBlock and query the part
 * by index, an entry's position in its table being its index. Further tests cover the edge
 * checksum, an edge given by a polyline instead of a curve, and the reset of the cached edge
 * polygon.
 */
#include "geom3realtesting.h"

#include "tqgeom/box.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3edg.h"
#include "tqgeom/geom3fac.h"
#include "tqgeom/geom3vtx.h"
#include "tqgeom/geomcurve3.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqutil/exception.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using geom3realtesting::PartTables;
using vnvec::DVec3;

// The tables come by value, so a test can keep its own copy to compare with the part; without an
// argument the part is the unit cube.
std::shared_ptr<Tolvex3Part> g3eBlock(PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}))
{
    return Tolvex3Part::fromTables(std::move(t));
}

void g3eExpectUnsupported(const std::function<void()>& call)
{
    const vnbase::Exception e = thrownBy(call);
    EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(e.getFile(0), "geom3edg");
}

}  // namespace

TEST(Geom3Edg, RecordsOfTheTables)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    t.vertices[2].relTol = 1e-3;
    t.vertices[2].absTol = 0.25;
    // Edge 1 keeps its curve but swaps its ends: it starts at vertex 2 with parameter 1 and ends
    // at vertex 1 with parameter 0, which must come back as curve sense -1.
    t.edges[1] = geom3realtesting::edge3(2, 1, t.edges[1].curve3, 1, 0);
    t.faces[3].sense = -1;
    // The block uses vertices 0 to 7 and edges 0 to 11, so the additions become vertex 8 and edge
    // 12. The end parameter is the distance from (0.5, 0.5, 0.5) to (1, 1, 1).
    t.vertices.push_back({{0.5, 0.5, 0.5}, 1});
    t.edges.push_back(geom3realtesting::edge3(8, 6, std::make_shared<TolvexLine3>(DVec3(0.5, 0.5, 0.5),
                                                                                   DVec3(1, 1, 1)),
                                              0, std::sqrt(0.75)));
    t.edges.back().region = 1;
    const auto block = g3eBlock(t);

    const Geom3Vtx* v = block->getVtx(2);
    EXPECT_EQ(v->getCoord(0), 1);
    EXPECT_EQ(v->getCoord(1), 1);
    EXPECT_EQ(v->getRelTol(), 1e-3);
    EXPECT_EQ(v->getAbsTol(), 0.25);
    // A vertex without tolerances of its own reports NaN, which an equality check could not match,
    // and the part's value as absolute tolerance.
    EXPECT_TRUE(std::isnan(block->getVtx(0)->getRelTol()));
    EXPECT_EQ(block->getVtx(0)->getAbsTol(), block->getAbsTol());
    EXPECT_FALSE(v->isIsolated());
    // The vertex on only the isolated edge lies on an edge.
    EXPECT_FALSE(block->getVtx(8)->isIsolated());

    const Geom3Edg* reversed = block->getEdg(1);
    EXPECT_EQ(reversed->getStartVtxIndex(), 2);
    EXPECT_EQ(reversed->getEndVtxIndex(), 1);
    EXPECT_EQ(reversed->getVtx1(), block->getVtx(2));
    EXPECT_EQ(reversed->getVtx2(), block->getVtx(1));
    // Copying the tables copies shared pointers, so the record must return the very same curve
    // object, not an equal one.
    EXPECT_EQ(reversed->getCurve(), t.edges[1].curve3);
    EXPECT_EQ(reversed->getRawCurve(), reversed->getCurve().get());
    EXPECT_EQ(reversed->getStartParam(), 1);
    EXPECT_EQ(reversed->getEndParam(), 0);
    EXPECT_EQ(reversed->getCurveSense(), -1);
    EXPECT_EQ(block->getEdg(0)->getCrvSense(), 1);
    EXPECT_FALSE(reversed->isIsolated());
    EXPECT_TRUE(block->getEdg(12)->isIsolInDom());
    EXPECT_EQ(block->getEdg(12)->getIsolDom(), 1);
    EXPECT_EQ(reversed->getNumMeshResPoints(), reversed->getCurve()->getMeshResPoints(0));

    const Geom3Fac* f = block->getFac(3);
    EXPECT_EQ(f->getSense(), -1);
    EXPECT_EQ(f->getUpDom(), 0);
    EXPECT_EQ(f->getDownDom(), 1);
    EXPECT_EQ(f->getSurf(), t.faces[3].surface);
    EXPECT_EQ(f->getRawSurface(), t.faces[3].surface.get());
    const auto box = f->getParBox();
    ASSERT_EQ(box->getDim(), 2);
    EXPECT_EQ(box->getMinCoord().data()[0], t.faces[3].umin);
    EXPECT_EQ(box->getMaxCoord().data()[1], t.faces[3].vmax);

    // An index out of range yields a null pointer, not an exception; 13 and 6 are the first
    // indices past the edges and faces.
    EXPECT_EQ(block->getVtx(-1), nullptr);
    EXPECT_EQ(block->getEdg(13), nullptr);
    EXPECT_EQ(block->getFac(6), nullptr);

    g3eExpectUnsupported([&] { reversed->getRelTol(); });
    std::vector<std::shared_ptr<Geom2Edg>> edges2;
    g3eExpectUnsupported([&] { reversed->getGeom2Edges(edges2); });
}

TEST(Geom3Edg, ChecksumWeighsTheStartVertexAbove)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 2, 3});
    // Edge 0 again on the same curve with its ends swapped: it runs against the curve.
    t.edges.push_back(geom3realtesting::edge3(1, 0, t.edges[0].curve3, 1, 0));
    const auto block = g3eBlock(t);
    const Geom3Edg* e = block->getEdg(0);
    const auto cs = static_cast<std::uint64_t>(block->getVtx(0)->calculateChecksum());
    const auto ce = static_cast<std::uint64_t>(block->getVtx(1)->calculateChecksum());
    // 529 is 23 * 23, so the sum is curve + 23 * (23 * start + end); swapping the ends changes it
    // by 506 times the difference of the two vertex checksums.
    EXPECT_EQ(e->calculateChecksum(), e->getCurve()->getCheckSum() + 529 * cs + 23 * ce);
    EXPECT_EQ(block->getEdg(12)->calculateChecksum(), e->getCurve()->getCheckSum() + 529 * ce + 23 * cs);
    EXPECT_NE(block->getEdg(12)->calculateChecksum(), e->calculateChecksum());
}

TEST(Geom3Edg, EdgeWithoutACurve)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    // The vertical edge from (0, 0, 0) to (0, 0, 1) through a bent polyline.
    t.edges[8].curve3 = nullptr;
    // The polyline lists interior points; the two ends come from the edge's vertices.
    t.edges[8].polyline = {{0.5, 0, 0.5}};
    const auto block = g3eBlock(t);
    const Geom3Edg* e = block->getEdg(8);
    EXPECT_EQ(e->getCurve(), nullptr);
    EXPECT_EQ(e->getRawCurve(), nullptr);
    EXPECT_EQ(e->getNumMeshResPoints(), 20);
    g3eExpectUnsupported([&] { e->calculateChecksum(); });

    // The polygon runs from the start vertex through the point to the end vertex.
    const auto& polygon = block->getEdgePolygon(8, false);
    // Two legs of sqrt(0.5 * 0.5 + 0.5 * 0.5), about 0.707 each. The values in s are arc lengths
    // that hit the start, the bend and the end.
    EXPECT_NEAR(polygon->getArcLength(), 2 * std::sqrt(0.5), 1e-12);
    const double s[3] = {0, std::sqrt(0.5), 2 * std::sqrt(0.5)};
    DVec3 x[3];
    polygon->edgeChainEval(3, s, 0, x, nullptr, nullptr, nullptr);
    EXPECT_LT((x[1] - DVec3(0.5, 0, 0.5)).norm(), 1e-12);
    EXPECT_LT((x[2] - DVec3(0, 0, 1)).norm(), 1e-12);
    const auto& approx = e->getApproxCurve(1e-6, 1);
    ASSERT_NE(approx, nullptr);
    EXPECT_EQ(approx, polygon->getCurves3()[0]);

    // The box holds the polyline.
    EXPECT_GE(block->getCoordBox(GeomMesh::FirstBox)->getMaxCoord().data()[0], 1);
    // Such an edge cannot be split.
    std::vector<int> vertices, edges;
    EXPECT_EQ(thrownBy([&] { block->partitionEdgeFromParam(8, {0.5}, false, vertices, edges); }).getMessage(0),
              "Unsupported_operation_on_this_type_of_object");
}

TEST(Geom3Edg, PolygonFilledOnceAndRebuiltAfterReset)
{
    const auto block = g3eBlock();
    const Geom3Edg* e = block->getEdg(5);
    // Held by value so that the old polygon outlives the reset; a freed one could pass its address
    // on to the new polygon and defeat the pointer comparison.
    const std::shared_ptr<EdgePolygon> first = block->getEdgePolygon(5, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(block->getEdgePolygon(5, true), first);
    EXPECT_EQ(e->getApproxCurve(1e-6, 1), first->getCurves3()[0]);
    // The records are the object's; the cache may be reset through one.
    const_cast<Geom3Edg*>(e)->resetEdgePolygon();
    const std::shared_ptr<EdgePolygon> second = block->getEdgePolygon(5, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NEAR(second->getArcLength(), 1, 1e-12);
}
