#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/box.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geom3virtualrendercache.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int plainThreads = 8;
// Enough rounds of fresh geometries for the first queries of several threads to meet.
constexpr int rounds = 100;

// task(i) on plainThreads std::threads released together (no OpenMP region around them).
void onPlainThreads(const std::function<void(int)>& task)
{
    std::latch start(plainThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < plainThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            task(i);
        });
    for (auto& t : threads)
        t.join();
}

// A real part and three virtual geometries over it that share it, as duplicateVirt makes them.
template <typename Virtual, typename Real>
std::vector<std::shared_ptr<const Geom>> realAndVirtualCopies(const std::shared_ptr<Real>& real)
{
    auto first = std::make_shared<Virtual>();
    first->initVirtual(real);
    return {real, first, first->duplicateVirt(), first->duplicateVirt()};
}

std::vector<std::shared_ptr<const Geom>> freshBlock()
{
    return realAndVirtualCopies<Geom3Virtual>(Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {2, 3, 4})));
}

std::vector<std::shared_ptr<const Geom>> freshRectangle()
{
    return realAndVirtualCopies<Geom2Virtual>(Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 5, 1)));
}

struct Answers {
    double scale = 0;
    double secondScale = 0;
    double absTol = 0;
    const vngeom::Box* box = nullptr;
};

Answers answersOf(const Geom& g)
{
    return {g.getGScale(GeomMesh::FirstBox), g.getGScale(GeomMesh::SecondBox), g.getAbsTol(),
            g.getCoordBox(GeomMesh::FirstBox).get()};
}

// Every thread asks every geometry of a fresh set, each starting at another one; the answers are
// those of one thread alone, and each real box is built once: the virtual copies hand out the
// real part's own box.
void expectScaleAndToleranceFromPlainThreads(const std::function<std::vector<std::shared_ptr<const Geom>>()>& fresh)
{
    const Answers alone = answersOf(*fresh().front());
    for (int round = 0; round < rounds; ++round) {
        const auto geoms = fresh();
        const int n = static_cast<int>(geoms.size());
        std::vector<std::vector<Answers>> seen(plainThreads, std::vector<Answers>(geoms.size()));
        onPlainThreads([&](int i) {
            for (int k = 0; k < n; ++k) {
                const int g = (i + k) % n;
                seen[i][g] = answersOf(*geoms[g]);
            }
        });
        const vngeom::Box* realBox = geoms.front()->getCoordBox(GeomMesh::FirstBox).get();
        for (int i = 0; i < plainThreads; ++i)
            for (int g = 0; g < n; ++g) {
                const Answers& a = seen[i][g];
                ASSERT_EQ(a.scale, alone.scale) << round << " " << i << " " << g;
                ASSERT_EQ(a.secondScale, alone.secondScale) << round << " " << i << " " << g;
                ASSERT_EQ(a.absTol, alone.absTol) << round << " " << i << " " << g;
                ASSERT_EQ(a.box, realBox) << round << " " << i << " " << g;
            }
    }
}

TEST(GeomThreadedQueries, ScaleAndToleranceOfFreshBlocksFromPlainThreads)
{
    expectScaleAndToleranceFromPlainThreads(freshBlock);
}

TEST(GeomThreadedQueries, ScaleAndToleranceOfFreshRectanglesFromPlainThreads)
{
    expectScaleAndToleranceFromPlainThreads(freshRectangle);
}

// The three virtual geometries over one real part build their edge polygons at once, while as
// many threads read each one's polygons and two read the real polygons and the tolerances: every
// polygon is built once, none is replaced, and each virtual straight edge is the real one.
void expectPolygonsOfVirtualCopiesAtOnce(const std::function<std::vector<std::shared_ptr<const Geom>>()>& fresh)
{
    std::vector<double> lengths;
    {
        const auto alone = fresh().front();
        for (int e = 0; e < alone->getNumEdg(); ++e)
            lengths.push_back(alone->getEdgePolygon(e, false)->getArcLength());
    }
    for (int round = 0; round < rounds / 4; ++round) {
        const auto geoms = fresh();
        const Geom& real = *geoms[0];
        const int edges = real.getNumEdg();
        std::vector<std::vector<const EdgePolygon*>> read(plainThreads);
        onPlainThreads([&](int i) {
            const int g = i % 4;
            if (i < 4 && g > 0) {
                geoms[g]->computeEdgePolygons();
                return;
            }
            geoms[g]->getAbsTol();
            for (int e = 0; e < edges; ++e)
                read[i].push_back(geoms[g]->getEdgePolygon((e + i) % edges, g > 0).get());
        });
        for (int e = 0; e < edges; ++e) {
            const EdgePolygon* polygon = real.getEdgePolygon(e, false).get();
            ASSERT_EQ(polygon->getArcLength(), lengths[e]) << round << " " << e;
            for (int g = 1; g < 4; ++g)
                ASSERT_EQ(geoms[g]->getEdgePolygon(e, false).get(), polygon) << round << " " << g << " " << e;
            for (int i = 0; i < plainThreads; ++i) {
                if (read[i].empty()) continue;
                ASSERT_EQ(read[i][(e - i % edges + edges) % edges], polygon) << round << " " << i << " " << e;
            }
        }
    }
}

TEST(GeomThreadedQueries, EdgePolygonsOfVirtualCopiesOfABlockAtOnce)
{
    expectPolygonsOfVirtualCopiesAtOnce(freshBlock);
}

TEST(GeomThreadedQueries, EdgePolygonsOfVirtualCopiesOfARectangleAtOnce)
{
    expectPolygonsOfVirtualCopiesAtOnce(freshRectangle);
}

// What a carrier filled from a render cache holds.
struct RenderAnswer {
    int points = -1;
    int curves = -1;
    int sheets = -1;
    std::vector<vnvec::DVec3> vertices;
    std::size_t missing = 0;

    bool operator==(const RenderAnswer&) const = default;
};

RenderAnswer renderAnswerOf(const vndatacarrier::RenderDrawGeom3D& carrier, std::size_t missing = 0)
{
    return {carrier.getNumPoints(), carrier.getNumCurves(), carrier.getNumSheets(), carrier.getAllVertices(), missing};
}

// A fresh part of unit faces whose rendering mesh of slot (1, false) is filled.
std::shared_ptr<Tolvex3Part> freshRenderedPart()
{
    auto part = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {2, 3, 4}));
    part->updateRenderingMeshCache(1, false, *tqtolvexgeom::tessellate(*part), {});
    return part;
}

// Render data from the filled cache of a fresh real part and of virtual copies over it at once:
// half the threads read the real part's cache (a carrier re-emitted from its mesh, and the
// carrier handed out), the others each build the render cache of a copy of their own from the
// real part's meshes and fill a carrier from it. Every answer is that of one thread alone.
TEST(GeomThreadedQueries, RenderDataOfAFreshPartAndItsVirtualCopiesAtOnce)
{
    RenderAnswer alone;
    {
        const auto part = freshRenderedPart();
        vndatacarrier::RenderGeom3D carrier;
        part->getRenderDrawGeomFromRenderingMeshCache(&carrier, 1, false);
        alone = renderAnswerOf(carrier);
        ASSERT_GT(alone.sheets, 0);
    }
    for (int round = 0; round < rounds / 4; ++round) {
        const auto part = freshRenderedPart();
        const auto geoms = realAndVirtualCopies<Geom3Virtual>(part);
        std::vector<std::shared_ptr<Geom3Virtual>> copies;
        for (int i = 0; i < plainThreads; ++i)
            copies.push_back(geom3virtual_cast(geoms[1]->duplicateVirt()));
        std::vector<RenderAnswer> emitted(plainThreads), handedOut(plainThreads);
        onPlainThreads([&](int i) {
            vndatacarrier::RenderGeom3D carrier;
            if (i % 2 == 0) {
                part->getRenderDrawGeomFromRenderingMeshCache(&carrier, 1, false);
                emitted[i] = renderAnswerOf(carrier);
                std::shared_ptr<vndatacarrier::RenderDrawGeom3D> out;
                std::vector<std::vector<int>> lists;
                part->getCachedRendering(out, lists, 1, false);
                std::size_t missing = 0;
                for (const auto& list : lists) missing += list.size();
                handedOut[i] = out ? renderAnswerOf(*out, missing) : RenderAnswer{};
                return;
            }
            copies[i]->setRenderCache(std::make_shared<vngeom::Geom3VirtualRenderCache>(*part));
            if (copies[i]->getRenderDrawGeomFromRenderingMeshCache(&carrier, 1, false))
                emitted[i] = renderAnswerOf(carrier);
            handedOut[i] = alone;
        });
        for (int i = 0; i < plainThreads; ++i) {
            ASSERT_TRUE(emitted[i] == alone) << round << " " << i;
            ASSERT_TRUE(handedOut[i] == alone) << round << " " << i;
        }
    }
}

}  // namespace
