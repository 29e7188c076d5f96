#include "geom3realtesting.h"

#include "tqarray/array.h"
#include "tqgeom/domadj.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom3real.h"
#include "tqgeom/geomserialfactory.h"
#include "tqgeom/virtualfactopo.h"
#include "tqtolvexgeom/tolvex3part.h"
#include "tqtolvexgeom/tolvexserialfactory.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serialstream.h"

#include "onlyfactory.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using geom3realtesting::PartTables;
using vnvec::DVec2;
using vnvec::DVec3;
using Polygons = std::vector<std::shared_ptr<EdgePolygon>>;

Polygons g3vtPolygons(const Geom3& g)
{
    Polygons out;
    for (int e = 0; e < g.getNumEdg(); ++e)
        out.push_back(g.getEdgePolygon(e, false));
    return out;
}

void g3vtExpectRefused(const std::function<void()>& call, const std::string& detail)
{
    const vnbase::Exception e = thrownBy(call);
    EXPECT_EQ(e.getMessage(0), "Internal_geometry_error") << detail;
    EXPECT_EQ(e.getDetail(0), detail);
    EXPECT_EQ(e.getFile(0), "geom3") << detail;
}

// The record's edge of geometry edge e; null when the face has none.
const VirtualEdgFac* g3vtEdge(const VirtualFacTopo& topo, int e)
{
    for (const VirtualEdgFac& edge : topo.edges)
        if (edge.virtualEdg == e)
            return &edge;
    return nullptr;
}

TEST(Geom3VirtFacTopo, BlockFacesDescribedOnce)
{
    const PartTables tables = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const auto block = Tolvex3Part::fromTables(tables);
    g3vtExpectRefused([&] { block->getVirtFacTopo(); }, "Incorrect virtual face description");

    const Polygons polygons = g3vtPolygons(*block);
    block->setupVirtFacTopo(polygons);
    const auto& list = block->getVirtFacTopo();
    ASSERT_EQ(list.size(), 6u);
    const auto adj = block->getDomAdj();
    for (int f = 0; f < 6; ++f) {
        const VirtualFacTopo& topo = *list[f];
        const std::string label = "face " + std::to_string(f);
        EXPECT_EQ(topo.face, f) << label;
        EXPECT_FALSE(topo.meshControl) << label;
        const auto& faceVertices = adj->getAdjForDimPair(2, 0, vngeom::MergeVoidRegions)[f];
        ASSERT_EQ(topo.vertices.size(), 4u) << label;
        std::vector<int> vertexNumbers;
        for (std::size_t i = 0; i < 4; ++i) {
            const int v = faceVertices[i].first;
            vertexNumbers.push_back(v);
            EXPECT_EQ(topo.vertices[i].virtualVtx, v) << label;
            EXPECT_EQ(topo.vertices[i].realVtx, v) << label;
            EXPECT_EQ(topo.vertices[i].coord, tables.vertices[v].coord) << label;
        }
        const auto& faceEdges = adj->getAdjForDimPair(2, 1, vngeom::MergeVoidRegions)[f];
        ASSERT_EQ(topo.edges.size(), 4u) << label;
        for (std::size_t j = 0; j < 4; ++j) {
            const VirtualEdgFac& edge = topo.edges[j];
            const int e = faceEdges[j].first;
            EXPECT_EQ(edge.virtualEdg, e) << label;
            EXPECT_EQ(edge.realEdges, std::vector<int>{e}) << label;
            EXPECT_TRUE(edge.directions.empty()) << label;
            EXPECT_EQ(edge.polygon, polygons[e]) << label;
            EXPECT_EQ(edge.startArcLen, 0.0) << label;
            EXPECT_NEAR(edge.endArcLen, 1.0, 1e-12) << label;
            EXPECT_EQ(vertexNumbers[edge.startVtx], tables.edges[e].start) << label << " edge " << e;
            EXPECT_EQ(vertexNumbers[edge.endVtx], tables.edges[e].end) << label << " edge " << e;
            if (f <= 1) {
                const std::array<int, 2> sides = f == 0 ? std::array{-1, 0} : std::array{0, -1};
                EXPECT_EQ(edge.sideFac, sides) << label << " edge " << e;
            }
            EXPECT_FALSE(edge.paired) << label;
        }
        ASSERT_EQ(topo.faces.size(), 1u) << label;
        const VirtualFacFac& real = topo.faces[0];
        EXPECT_EQ(real.realFac, f) << label;
        EXPECT_EQ(real.direction, 1) << label;
        EXPECT_EQ(real.vertices, (std::vector<int>{0, 1, 2, 3})) << label;
        ASSERT_EQ(real.edgeUses.size(), 4u) << label;
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(real.edgeUses[j].first, j) << label;
            EXPECT_EQ(real.edgeUses[j].second.first, -1) << label;
            EXPECT_EQ(static_cast<int>(real.edgeUses[j].second.second), 0) << label;
        }
        VirtualFacFac expected;
        expected.realFac = f;
        expected.vertices = real.vertices;
        block->fillParRepData(expected, vertexNumbers);
        EXPECT_EQ(real.vertexParams, expected.vertexParams) << label;
        EXPECT_EQ(real.singular, expected.singular) << label;
        ASSERT_EQ(real.parBox.dim(1), 2u) << label;
        for (std::size_t k = 0; k < 2; ++k)
            for (std::size_t c = 0; c < 2; ++c)
                EXPECT_EQ(real.parBox(k, c), expected.parBox(k, c)) << label;
    }

    // A second set-up keeps the records.
    const std::vector<std::shared_ptr<const VirtualFacTopo>> first = list;
    block->setupVirtFacTopo(Polygons(polygons.size(), std::make_shared<EdgePolygon>()));
    EXPECT_EQ(block->getVirtFacTopo(), first);
}

TEST(Geom3VirtFacTopo, ClosedInnerAndFailedEdges)
{
    const auto part = Tolvex3Part::fromTables(geom3realtesting::blockWithClosedAndInnerEdgeTables());
    Polygons polygons = g3vtPolygons(*part);
    // Edge 4 of the top face with a polygon that failed to build.
    polygons[4] = std::make_shared<EdgePolygon>(vnbase::Exception("test", 1, "Failed_to_build"));
    part->setupVirtFacTopo(polygons);
    const auto& list = part->getVirtFacTopo();

    const VirtualFacTopo& bottom = *list[0];
    const VirtualEdgFac* circle = g3vtEdge(bottom, 12);
    ASSERT_NE(circle, nullptr);
    ASSERT_GE(circle->startVtx, 0);
    EXPECT_EQ(bottom.vertices[circle->startVtx].realVtx, 8);
    EXPECT_EQ(circle->endVtx, circle->startVtx);
    EXPECT_EQ(circle->sideFac, (std::array<int, 2>{0, -1}));

    const VirtualFacTopo& top = *list[1];
    const VirtualEdgFac* slit = g3vtEdge(top, 13);
    ASSERT_NE(slit, nullptr);
    EXPECT_EQ(slit->sideFac, (std::array<int, 2>{0, 0}));
    EXPECT_NEAR(slit->endArcLen, 0.5, 1e-12);
    const VirtualEdgFac* failed = g3vtEdge(top, 4);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->polygon, polygons[4]);
    EXPECT_EQ(failed->startArcLen, 0.0);
    EXPECT_EQ(failed->endArcLen, 0.0);
}

// A plane whose evaluation fails while failing is set.
class G3vtFailingPlane : public TolvexPlane {
public:
    G3vtFailingPlane(std::shared_ptr<std::atomic<bool>> failing)
        : TolvexPlane(DVec3(1, 0, 0), DVec3(0, 1, 0), DVec3(0, 0, 1), 0, 1, 0, 1), failing_(std::move(failing))
    {
    }

protected:
    void local(int order, double u, double v, Jet& jet) const override
    {
        if (*failing_)
            throw vnbase::Exception("testsurface", 1, "Surface_evaluation_failed");
        TolvexPlane::local(order, u, v, jet);
    }

private:
    std::shared_ptr<std::atomic<bool>> failing_;
};

TEST(Geom3VirtFacTopo, FailingFaceLeavesTheListAsItWas)
{
    PartTables t = tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1});
    const auto failing = std::make_shared<std::atomic<bool>>(false);
    t.faces[3].surface = std::make_shared<G3vtFailingPlane>(failing);  // the right face x = 1
    const auto block = Tolvex3Part::fromTables(t);
    const Polygons polygons = g3vtPolygons(*block);
    *failing = true;
    const vnbase::Exception e = thrownBy([&] { block->setupVirtFacTopo(polygons); });
    ASSERT_GE(e.getDepth(), 2);
    EXPECT_EQ(e.getMessage(0), "Failed_to_analyze_local_face_topology");
    EXPECT_EQ(e.getFile(0), "geom3");
    EXPECT_EQ(e.getParamFirst(0, 0), "Face");
    EXPECT_EQ(e.getParamSecond(0, 0), "4");
    EXPECT_EQ(e.getMessage(e.getDepth() - 1), "Surface_evaluation_failed");
    g3vtExpectRefused([&] { block->getVirtFacTopo(); }, "Incorrect virtual face description");

    *failing = false;
    block->setupVirtFacTopo(polygons);
    EXPECT_EQ(block->getVirtFacTopo().size(), 6u);
}

TEST(Geom3VirtFacTopo, ShortPolygonListsAndObjectsWithoutFaces)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    Polygons polygons = g3vtPolygons(*block);
    polygons.pop_back();
    g3vtExpectRefused([&] { block->setupVirtFacTopo(polygons); }, "One edge polygon per edge expected");
    g3vtExpectRefused([&] { block->getVirtFacTopo(); }, "Incorrect virtual face description");

    const Tolvex3Part empty;
    empty.setupVirtFacTopo({});
    EXPECT_TRUE(empty.getVirtFacTopo().empty());
}

using Geom3VirtFacTopoRecord = OnlyFactoryTest<vngeom::GeomSerialFactory, tqtolvexgeom::TolvexSerialFactory>;

TEST_F(Geom3VirtFacTopoRecord, PartReadInPlaceWithAnotherFaceCount)
{
    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
    const Polygons polygons = g3vtPolygons(*block);
    block->setupVirtFacTopo(polygons);

    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    Tolvex3Part::fromTables(geom3realtesting::quarterCylinderTables())->serializeRaw(out, options);
    ISerialBinaryMemoryStream in(bytes);
    block->deserializeRaw(in);
    ASSERT_EQ(block->getNumFac(), 2);

    g3vtExpectRefused([&] { block->setupVirtFacTopo(g3vtPolygons(*block)); }, "The geometry has been modified");
    g3vtExpectRefused([&] { block->getVirtFacTopo(); }, "Incorrect virtual face description");
}

}  // namespace
