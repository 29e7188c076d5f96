// EdgePolygon projection onto a chain of lines and arcs (a rounded rectangle) and along one arc
// against the closed-form projection onto the same lines and arcs, written here. Both sides find
// the same chain parameters and distances.
#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

namespace {

using vnvec::DVec2;
constexpr double PI = 3.14159265358979323846;
constexpr double TOL = 1e-9;
constexpr int COUNT = 10000;

// A line from a to b or an arc about c of radius r from angle a0 over the sweep, by arc length.
struct Piece {
    bool arc;
    DVec2 a, b;
    DVec2 c;
    double r = 0, a0 = 0, sweep = 0;
    double length() const { return arc ? r * std::abs(sweep) : (b - a).norm(); }
    // The arc-length parameter of the nearest point and the distance.
    std::pair<double, double> project(const DVec2& p) const
    {
        if (!arc) {
            const DVec2 d = b - a;
            const double len = d.norm();
            const double t = std::clamp(dot(p - a, d) / len, 0.0, len);
            return {t, (a + d * (t / len) - p).norm()};
        }
        // The angle from the start along the sweep's sense, in [0, 2 pi).
        double phi = std::atan2(p[1] - c[1], p[0] - c[0]) - a0;
        if (sweep < 0)
            phi = -phi;
        phi = std::fmod(phi, 2 * PI);
        if (phi < 0)
            phi += 2 * PI;
        const double span = std::abs(sweep);
        if (phi <= span)
            return {r * phi, std::abs((p - c).norm() - r)};
        const auto at = [&](double angle) { return c + DVec2(std::cos(a0 + angle), std::sin(a0 + angle)) * r; };
        const double toStart = (p - at(0)).norm(), toEnd = (p - at(sweep)).norm();
        return toStart <= toEnd ? std::make_pair(0.0, toStart) : std::make_pair(r * span, toEnd);
    }
    std::shared_ptr<GeomCurve2> curve() const
    {
        if (arc)
            return std::make_shared<TolvexArc2>(c, r, a0, sweep);
        return std::make_shared<TolvexLine2>(a, b);
    }
};

// A 4 x 2 rectangle with corners rounded at radius 0.5, counter-clockwise.
std::vector<Piece> roundedRectangle()
{
    const double w = 2, h = 1, r = 0.5;
    std::vector<Piece> pieces;
    const auto line = [&](DVec2 a, DVec2 b) { pieces.push_back({false, a, b, {}, 0, 0, 0}); };
    const auto corner = [&](DVec2 c, double a0) { pieces.push_back({true, {}, {}, c, r, a0, PI / 2}); };
    line({-w + r, -h}, {w - r, -h});
    corner({w - r, -h + r}, -PI / 2);
    line({w, -h + r}, {w, h - r});
    corner({w - r, h - r}, 0);
    line({w - r, h}, {-w + r, h});
    corner({-w + r, h - r}, PI / 2);
    line({-w, h - r}, {-w, -h + r});
    corner({-w + r, -h + r}, PI);
    return pieces;
}

std::unique_ptr<EdgePolygon> polygonOf(const std::vector<Piece>& pieces)
{
    EdgePolygon::Curves2 curves;
    EdgePolygon::Directions directions;
    for (const Piece& p : pieces) {
        curves.push_back(p.curve());
        directions.push_back(vngeom::DirAlong);
    }
    return std::make_unique<EdgePolygon>(curves, directions, 1e-10, 1e-10);
}

// Points about the chain, off it by up to a quarter of its height.
std::vector<DVec2> pointsNear(const std::vector<Piece>& pieces)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0, 1), offset(-0.25, 0.25);
    double total = 0;
    for (const Piece& p : pieces)
        total += p.length();
    std::vector<DVec2> points;
    const auto chainPoint = [&](double s) {
        for (const Piece& p : pieces) {
            if (s <= p.length()) {
                if (!p.arc)
                    return p.a + (p.b - p.a) * (s / p.length());
                const double phi = p.a0 + s / p.r;
                return p.c + DVec2(std::cos(phi), std::sin(phi)) * p.r;
            }
            s -= p.length();
        }
        return pieces.back().b;
    };
    for (int k = 0; k < COUNT; ++k)
        points.push_back(chainPoint(unit(rng) * total) + DVec2(offset(rng), offset(rng)));
    return points;
}

// Each point onto the nearest piece, the earlier one at equal distance.
void projectClosedForm(const std::vector<Piece>& pieces, const std::vector<DVec2>& points, double* s, double* dist)
{
    for (std::size_t k = 0; k < points.size(); ++k) {
        double start = 0;
        dist[k] = INFINITY;
        for (const Piece& p : pieces) {
            const auto [t, d] = p.project(points[k]);
            if (d < dist[k])
                dist[k] = d, s[k] = start + t;
            start += p.length();
        }
    }
}

struct Data {
    std::vector<Piece> pieces = roundedRectangle();
    std::unique_ptr<EdgePolygon> polygon = polygonOf(pieces);
    std::vector<DVec2> points = pointsNear(pieces);
};

const Data& data()
{
    static const Data d;
    return d;
}

void expectClose(benchmark::State& state, const std::vector<double>& a, const std::vector<double>& b)
{
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!(std::abs(a[k] - b[k]) <= 1e-6)) {
            state.SkipWithError("the two sides differ");
            return;
        }
}

// Points following one arc in order, each a little off it.
struct ArcData {
    Piece arc{true, {}, {}, {0, 0}, 2, 0.3, 1.5 * PI};
    std::unique_ptr<EdgePolygon> polygon = polygonOf({arc});
    std::vector<DVec2> points;
    ArcData()
    {
        std::mt19937 rng(4);
        std::uniform_real_distribution<double> offset(-0.2, 0.2);
        for (int k = 0; k < COUNT; ++k) {
            const double phi = arc.a0 + arc.sweep * (k + 0.5) / COUNT;
            points.push_back(DVec2(std::cos(phi), std::sin(phi)) * (arc.r + offset(rng)));
        }
    }
};

const ArcData& arcData()
{
    static const ArcData d;
    return d;
}

void projectedBy(const Data& d, double* s, double* dist)
{
    d.polygon->edgeProject(COUNT, d.points.data(), s, dist, TOL);
}

void chainProjectedBy(const ArcData& d, double* s, double* dist)
{
    d.polygon->edgeChainProject(COUNT, d.points.data(), 0.0, s, dist, TOL);
}

// Times one side and checks its parameters and distances against the other side's.
template <bool Tq, typename D, const D& (*Get)(), void (*Project)(const D&, double*, double*)>
void projection(benchmark::State& state)
{
    const D& d = Get();
    std::vector<double> s(COUNT), dist(COUNT), sOther(COUNT), distOther(COUNT);
    const auto closedForm = [&d](double* sOut, double* distOut) {
        if constexpr (std::is_same_v<D, ArcData>)
            projectClosedForm({d.arc}, d.points, sOut, distOut);
        else
            projectClosedForm(d.pieces, d.points, sOut, distOut);
    };
    for (auto _ : state) {
        if (Tq)
            Project(d, s.data(), dist.data());
        else
            closedForm(s.data(), dist.data());
        benchmark::DoNotOptimize(s.data());
    }
    if (Tq)
        closedForm(sOther.data(), distOther.data());
    else
        Project(d, sOther.data(), distOther.data());
    expectClose(state, s, sOther);
    expectClose(state, dist, distOther);
    state.SetItemsProcessed(state.iterations() * COUNT);
}

}  // namespace

BENCHMARK(projection<true, Data, data, projectedBy>)->Name("edge/project/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(projection<false, Data, data, projectedBy>)->Name("edge/project/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(projection<true, ArcData, arcData, chainProjectedBy>)->Name("edge/chain_arc/tq")->Unit(benchmark::kMillisecond);
BENCHMARK(projection<false, ArcData, arcData, chainProjectedBy>)->Name("edge/chain_arc/peer")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
