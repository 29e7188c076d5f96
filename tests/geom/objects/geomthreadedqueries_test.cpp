#include "tqgeom/box.h"
#include "tqgeom/edgepolygon.h"
#include "tqgeom/geom2virtual.h"
#include "tqgeom/geom3virtual.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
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

}  // namespace
