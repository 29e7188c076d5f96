/*
 * Checks how a part builds the polygons of all its edges in one call: in index order on the
 * calling thread below fifty edges, in parallel chunks from fifty on, with the edges reported
 * serial coming last. chainTables supplies parts made of unit segments, and RecordingPart wraps
 * the build of a single edge to log its order, thread and success around the real build. A test
 * runs computeEdgePolygons once per part and reads the logs afterwards, when no build is running
 * any more.
 */
#include "thrown.h"
#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexcurves.h"
#include "tqutil/exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// n unit segments in a row along the x axis, edge k from (k, 0) to (k + 1, 0).
tqtolvexgeom::PartTables chainTables(int n)
{
    tqtolvexgeom::PartTables t;
    for (int k = 0; k <= n; ++k)
        t.vertices.push_back({{double(k), 0.0, 0.0}});
    for (int k = 0; k < n; ++k)
        t.edges.push_back(tqtolvexgeom::edge2(k, k + 1, std::make_shared<TolvexLine2>(vnvec::DVec2(k, 0), vnvec::DVec2(k + 1, 0)),
                                              0.0, 1.0, 0, 0));
    return t;
}

enum class Failure { None, System, BadAlloc, Standard, Other };

// A chain part that records every polygon build (with the thread and the order), reports the
// listed edges serial and fails on one edge as asked.
class RecordingPart : public Tolvex2Part {
public:
    // The default failing edge -1 matches no edge index, so a part made without the last two
    // arguments never throws from fail().
    RecordingPart(int n, std::set<int> serial, int failing = -1, Failure failure = Failure::None)
        : Tolvex2Part(chainTables(n)),
          serial_(std::move(serial)),
          failing_(failing),
          failure_(failure),
          builds_(std::make_unique<std::atomic<int>[]>(n)),
          onCaller_(std::make_unique<std::atomic<bool>[]>(n))
    {
    }

    bool isEdgePolygonSerial(int edge) const override
    {
        ++serialQueries;
        return serial_.count(edge) != 0;
    }

    void computeEdgePolygon(int edge) const override
    {
        {
            // The lock covers only the push into the shared list; holding it during the build as
            // well would serialize the very work that is meant to run in parallel.
            std::lock_guard<std::mutex> hold(orderMutex_);
            order_.push_back(edge);
        }
        onCaller_[edge] = std::this_thread::get_id() == caller_;
        // The failing edge throws after it was logged but before the real build and the count, so
        // it appears in order() while builds() stays 0 for it.
        if (edge == failing_)
            fail();
        Tolvex2Part::computeEdgePolygon(edge);
        ++builds_[edge];
    }

    int builds(int edge) const { return builds_[edge]; }
    bool onCaller(int edge) const { return onCaller_[edge]; }
    std::vector<int> order() const { return order_; }

    mutable std::atomic<int> serialQueries{0};

private:
    void fail() const
    {
        switch (failure_) {
            case Failure::System: throw vnbase::Exception("tester", 7, "Some_geometry_key", "its detail");
            case Failure::BadAlloc: throw std::bad_alloc();
            case Failure::Standard: throw std::runtime_error("broken edge");
            case Failure::Other: throw 42;
            case Failure::None: break;
        }
    }

    std::set<int> serial_;
    int failing_;
    Failure failure_;
    // Taken when the part is constructed, so onCaller() is meaningful only if the same thread
    // constructs the part and calls computeEdgePolygons.
    std::thread::id caller_ = std::this_thread::get_id();
    // One atomic slot per edge lets the threads write without the mutex. The const methods can
    // change the slots without mutable, because a const unique_ptr still gives access to non-const
    // elements.
    std::unique_ptr<std::atomic<int>[]> builds_;
    std::unique_ptr<std::atomic<bool>[]> onCaller_;
    mutable std::mutex orderMutex_;
    mutable std::vector<int> order_;
};

TEST(GeomEdgePolygons, BelowFiftyEdgesAllInOrderOnTheCallingThread)
{
    const RecordingPart part(49, {3, 48});
    part.computeEdgePolygons();
    std::vector<int> all(49);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(part.order(), all);
    // Edges 3 and 48 are listed as serial but have no effect here: a part this small is not
    // expected to ask at all.
    EXPECT_EQ(part.serialQueries, 0);
    for (int e = 0; e < 49; ++e)
        EXPECT_TRUE(part.onCaller(e)) << e;
}

TEST(GeomEdgePolygons, FromFiftyEdgesInParallelChunksThenTheSerialOnes)
{
    for (int n : {50, 237}) {
        const RecordingPart part(n, {3, n - 1});
        part.computeEdgePolygons();
        for (int e = 0; e < n; ++e) {
            ASSERT_EQ(part.builds(e), 1) << n << " edge " << e;
            EXPECT_DOUBLE_EQ(part.getEdgePolygon(e, false)->getArcLength(), 1.0);
        }
        const std::vector<int> order = part.order();
        ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
        // The order inside the parallel region is open, so only the tail is checked: for n = 50,
        // position 48 holds edge 3 and position 49 holds edge 49.
        EXPECT_EQ(order[n - 2], 3) << n;
        EXPECT_EQ(order[n - 1], n - 1) << n;
        EXPECT_TRUE(part.onCaller(3) && part.onCaller(n - 1)) << n;
    }
}

// Edge 60 fails: the rest of its chunk (61 .. 99) stays without polygon, the other chunks finish,
// no serial edge is built and the failure reaches the caller converted.
TEST(GeomEdgePolygons, AFailureEndsItsChunkAndIsRethrownAfterTheRegion)
{
    // A vnbase::Exception keeps its own key, file and detail. The others get a key of the geometry
    // module, and only the runtime_error passes on its what() text as detail; bad_alloc and the
    // thrown int leave it empty.
    const struct {
        Failure failure;
        const char* key;
        const char* file;
        const char* detail;
    } cases[] = {
        {Failure::System, "Some_geometry_key", "tester", "its detail"},
        {Failure::BadAlloc, "Out_of_memory_geometry_processing", "geom", ""},
        {Failure::Standard, "Internal_error_geometry_processing", "geom", "broken edge"},
        {Failure::Other, "Internal_error_geometry_processing", "geom", ""},
    };
    for (const auto& c : cases) {
        const RecordingPart part(150, {10, 120}, 60, c.failure);
        const vnbase::Exception e = thrownBy([&] { part.computeEdgePolygons(); });
        ASSERT_EQ(e.getDepth(), 1) << c.key;
        EXPECT_EQ(e.getMessage(0), c.key);
        EXPECT_EQ(e.getFile(0), c.file) << c.key;
        EXPECT_EQ(e.getDetail(0), c.detail) << c.key;
        for (int edge = 0; edge < 150; ++edge) {
            // Edge 59 is built and 60 to 99 are not, 100 is built again, and the serial edges 10
            // and 120 are missing although 10 precedes the failure, because their turn comes only
            // after the region.
            const bool built = edge != 10 && edge != 120 && (edge < 60 || edge >= 100);
            ASSERT_EQ(part.builds(edge), built ? 1 : 0) << c.key << " edge " << edge;
        }
    }
}

}  // namespace
