// The narrow point pairs of the 10 x 1 strip with 1000, 2000 and 4000 display segments on each
// long side (width 1.5) beside a hand-written reference that finds each inner point's nearest
// segment of the opposite side through a k-d tree (nanoflann) of that side's points. Both sides
// give the same squared distance at every inner point away from the short sides.
#include "narrowdisplay.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

using narrowtest::DVec3;

constexpr double WIDTH = 1.5;

// The strip with n even segments on edges 0 (bottom) and 2 (top), shown and presented.
struct Strip {
    std::shared_ptr<Geom3Virtual> geom;
    std::shared_ptr<narrowtest::PartDisplay> display;

    explicit Strip(int n)
    {
        const narrowtest::PlanarPart part =
            narrowtest::polygonFace({{DVec3(0, 0, 0), DVec3(10, 0, 0), DVec3(10, 1, 0), DVec3(0, 1, 0)}});
        geom = narrowtest::virtualOver(part);
        display = narrowtest::displayOf(
            part, [n](int e) { return e % 2 == 0 ? narrowtest::evenStations(n) : std::vector<double>{}; });
    }
    const std::vector<int>& side(int edge) const
    {
        return display->display->curveVertexIds()[static_cast<std::size_t>(edge)];
    }
};

const Strip& strip(int n)
{
    static std::map<int, Strip> made;
    return made.try_emplace(n, n).first->second;
}

// The display points of one side.
struct SideCloud {
    const std::vector<DVec3>& coords;
    const std::vector<int>& ids;
    std::size_t kdtree_get_point_count() const { return ids.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t axis) const
    {
        return coords[static_cast<std::size_t>(ids[i])][static_cast<int>(axis)];
    }
    template <class Box>
    bool kdtree_get_bbox(Box&) const
    {
        return false;
    }
};
using SideTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, SideCloud>, SideCloud, 3, std::uint32_t>;

double segmentDistance2(const DVec3& x, const DVec3& a, const DVec3& b)
{
    const double t = std::clamp(dot(x - a, b - a) / (b - a).norm2(), 0.0, 1.0);
    return (x - (a + t * (b - a))).norm2();
}

// By long side (edges 0 and 2) and display point: the squared distance to the nearest segment of
// the opposite side at the inner points, NaN where none is known.
using Nearest = std::array<std::vector<double>, 2>;

Nearest unknown(const Strip& s)
{
    Nearest out;
    for (const int edge : {0, 2})
        out[static_cast<std::size_t>(edge / 2)].assign(s.side(edge).size(), std::numeric_limits<double>::quiet_NaN());
    return out;
}

Nearest nearestPeer(const Strip& s)
{
    const std::vector<DVec3>& coords = s.display->coords;
    Nearest out = unknown(s);
    for (const int edge : {0, 2}) {
        const std::vector<int>& own = s.side(edge);
        const SideCloud cloud{coords, s.side(2 - edge)};
        SideTree tree(3, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
        tree.buildIndex();
        for (std::size_t i = 1; i + 1 < own.size(); ++i) {
            const DVec3& x = coords[static_cast<std::size_t>(own[i])];
            const double query[3] = {x[0], x[1], x[2]};
            std::uint32_t at = 0;
            double d2 = 0;
            tree.knnSearch(query, 1, &at, &d2);
            const auto point = [&](std::size_t k) { return coords[static_cast<std::size_t>(cloud.ids[k])]; };
            double best = d2;
            if (at > 0) best = std::min(best, segmentDistance2(x, point(at - 1), point(at)));
            if (at + 1 < cloud.ids.size()) best = std::min(best, segmentDistance2(x, point(at), point(at + 1)));
            out[static_cast<std::size_t>(edge / 2)][i] = best;
        }
    }
    return out;
}

// The finder's squared distance at the same points, read from the pairs holding them.
Nearest nearestTq(const Strip& s)
{
    const vngeom::NarrowPointPairFinder finder(*s.geom, *s.display->display, s.display->coords, 0,
                                               s.display->arcLengths, WIDTH);
    std::map<vngeom::EdgePoint, double> atPoint;
    for (const vngeom::NarrowPointPair& p : finder.pairs)
        for (const vngeom::EdgePoint& e : {p.first, p.second}) atPoint.emplace(e, p.squaredDistance);
    Nearest out = unknown(s);
    for (const int edge : {0, 2}) {
        const std::vector<double>& arcs = s.display->arcLengths[static_cast<std::size_t>(edge)];
        for (std::size_t i = 1; i + 1 < s.side(edge).size(); ++i) {
            const auto found = atPoint.find(vngeom::EdgePoint(edge, arcs[i - 1]));
            if (found != atPoint.end()) out[static_cast<std::size_t>(edge / 2)][i] = found->second;
        }
    }
    return out;
}

// Whether both give the same distance at every inner point at least 3 from the short sides.
bool agree(const Strip& s, const Nearest& tq, const Nearest& peer)
{
    for (const int edge : {0, 2}) {
        const std::vector<int>& ids = s.side(edge);
        const std::size_t side = static_cast<std::size_t>(edge / 2);
        for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
            const double x = s.display->coords[static_cast<std::size_t>(ids[i])][0];
            if (x >= 3 && x <= 7 && !(std::abs(tq[side][i] - peer[side][i]) <= 1e-9)) return false;
        }
    }
    return true;
}

template <bool own>
void pairsAtSize(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Strip& s = strip(n);
    for (auto _ : state) {
        if (own) {
            const vngeom::NarrowPointPairFinder finder(*s.geom, *s.display->display, s.display->coords, 0,
                                                       s.display->arcLengths, WIDTH);
            benchmark::DoNotOptimize(finder.pairs.data());
        } else {
            const Nearest found = nearestPeer(s);
            benchmark::DoNotOptimize(found[0].data());
        }
    }
    state.counters["n"] = n;
    if (!agree(s, nearestTq(s), nearestPeer(s))) state.SkipWithError("the nearest distances differ");
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond); }

}  // namespace

BENCHMARK(pairsAtSize<true>)->Name("narrow/strippairs/tq")->Apply(sizes);
BENCHMARK(pairsAtSize<false>)->Name("narrow/strippairs/peer")->Apply(sizes);

BENCHMARK_MAIN();
