#include "tqgeom/geomutil.h"

#include "tqgeom/geom.h"
#include "tqutil/commongeomutil.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>

namespace {

constexpr const char* GEOMUTIL_SOURCE = "geomutil";

std::atomic<unsigned> randSeed{1};

constexpr int binomTable[6][6] = {
    {1, 0, 0, 0, 0, 0},  {1, 1, 0, 0, 0, 0},   {1, 2, 1, 0, 0, 0},
    {1, 3, 3, 1, 0, 0},  {1, 4, 6, 4, 1, 0},   {1, 5, 10, 10, 5, 1},
};

[[noreturn]] void geomutilInternalError(int line, const std::string& detail)
{
    throw vnbase::Exception(GEOMUTIL_SOURCE, line, "Internal_geometry_error", detail);
}

}  // namespace

double geomRandFrom(unsigned& seed)
{
    seed = static_cast<std::uint32_t>(seed * 1103515245u + 12345u);
    return static_cast<double>((seed >> 16) & 32767u) / 32767.0;
}

double geomRand()
{
    unsigned seed = randSeed.load(std::memory_order_relaxed);
    const double r = geomRandFrom(seed);
    randSeed.store(seed, std::memory_order_relaxed);
    return r;
}

void geomSRand(unsigned seed) { randSeed.store(seed, std::memory_order_relaxed); }

unsigned geomGetRandSeed() { return randSeed.load(std::memory_order_relaxed); }

namespace vngeom {

int binom(int n, int k)
{
    if (n < 6) return (n < 0 || k < 0 || k > n) ? 0 : binomTable[n][k];
    if (k <= 0) return 1;
    if (k > n) return 0;
    // Each partial product is the binomial (n over j), exact in 64 bits while the result fits.
    const int kk = std::min(k, n - k);
    std::int64_t c = 1;
    for (int j = 0; j < kk; ++j) {
        c = c * (n - j) / (j + 1);
        if (c > INT_MAX) throw vnbase::Exception(GEOMUTIL_SOURCE, __LINE__, "Internal_numerical_error", "Integer overflow");
    }
    return static_cast<int>(c);
}

double getInPeriod(double x, double period, double start)
{
    if (std::isinf(start) || !std::isfinite(x) || !std::isfinite(period) || !(period > 0)) return x;
    const double end = start + period;
    if (x >= start && x < end) return x;
    double y = x - std::floor((x - start) / period) * period;
    if (y >= end) y -= period;
    if (y < start) y += period;
    return y;
}

double getCircularEdgeRelTol() { return 0.001; }

namespace {

// Row r of a becomes the copy of row s of b.
void copyRow(Array<double, 2>& a, int r, const Array<double, 2>& b, int s)
{
    for (std::size_t c = 0; c < a.dim(1); ++c) a(r, c) = b(s, c);
}

// The finished segment with the weights divided out, appended to segments.
void appendSegment(const Array<double, 2>& q, std::vector<Array<double, 2>>& segments)
{
    Array<double, 2> seg(q);
    const std::size_t w = seg.dim(1) - 1;
    for (std::size_t r = 0; r < seg.dim(0); ++r)
        for (std::size_t c = 0; c < w; ++c) seg(r, c) /= seg(r, w);
    segments.push_back(std::move(seg));
}

}  // namespace

bool nurbsToBezier(const Array<double, 2>& ctrl, const std::vector<double>& knots, int p,
                   std::vector<Array<double, 2>>& segments)
{
    const int n = static_cast<int>(ctrl.dim(0)) - 1;
    const int m = static_cast<int>(knots.size()) - 1;
    if (p < 1 || n < p || ctrl.dim(1) < 1 || m < 0) return false;
    const std::vector<double>& U = knots;
    int a = BSplineEvaluator::findKnotSpan(p, U, U[0]);
    // Too few knots for a span of degree p.
    if (a < 0) return false;
    int b = a + 1;
    Array<double, 2> q(p + 1, ctrl.dim(1));
    Array<double, 2> next(std::max(p - 1, 1), ctrl.dim(1));
    std::vector<double> alphas(p);
    for (int k = 0; k <= p; ++k) copyRow(q, k, ctrl, k);
    while (b < m) {
        const int i = b;
        while (b < m && U[b + 1] == U[b]) ++b;
        const int mult = b - i + 1;
        if (mult < p) {
            if (a + p > m) return false;
            const double numer = U[b] - U[a];
            for (int j = p; j > mult; --j) alphas[j - mult - 1] = numer / (U[a + j] - U[a]);
            const int r = p - mult;
            for (int j = 1; j <= r; ++j) {
                const int s = mult + j;
                for (int k = p; k >= s; --k) {
                    const double alpha = alphas[k - s];
                    for (std::size_t c = 0; c < q.dim(1); ++c) q(k, c) = alpha * q(k, c) + (1 - alpha) * q(k - 1, c);
                }
                if (b < m) copyRow(next, r - j, q, p);
            }
        }
        appendSegment(q, segments);
        if (b + 1 >= m) return true;
        for (int k = 0; k < p - 1; ++k) copyRow(q, k, next, k);
        for (int k = std::max(0, p - mult); k <= p; ++k) {
            if (b - p + k > n) return false;
            copyRow(q, k, ctrl, b - p + k);
        }
        a = b;
        ++b;
    }
    return true;
}

void convertBezierRepToBsplineRep(int dim, const std::vector<double>& params, std::vector<double>& knots,
                                  const Array<double, 2>& bez, Array<double, 2>& bspl, bool closed)
{
    const int N = static_cast<int>(params.size());
    if (N < 2 || dim < 1 || bez.dim(0) != static_cast<std::size_t>(dim) ||
        bez.dim(1) != static_cast<std::size_t>(3 * N - 2) || bspl.dim(0) != static_cast<std::size_t>(N + 2) ||
        bspl.dim(1) != static_cast<std::size_t>(dim))
        geomutilInternalError(__LINE__, "Bezier and B-spline arrays do not fit the breakpoints");
    knots.assign(N + 6, 0.0);
    std::copy(params.begin(), params.end(), knots.begin() + 3);
    std::fill(knots.end() - 3, knots.end(), 1.0);
    for (int c = 0; c < dim; ++c) {
        bspl(0, c) = bez(c, 0);
        bspl(1, c) = bez(c, 1);
        bspl(N, c) = bez(c, 3 * N - 4);
        bspl(N + 1, c) = closed ? bez(c, 0) : bez(c, 3 * N - 3);
        for (int j = 1; j <= N - 2; ++j) {
            const double delta = (params[j] - params[j - 1]) / (params[j + 1] - params[j - 1]);
            bspl(j + 1, c) = bez(c, 3 * j - 1) + bez(c, 3 * j + 1) - (1 - delta) * bez(c, 3 * j - 2) -
                             delta * bez(c, 3 * j + 2);
        }
    }
}

void initAss2partIx(const std::vector<int>& offsets, int nVoid,
                    const std::vector<std::vector<std::vector<int>>>& part2ass,
                    std::vector<std::vector<std::pair<int, int>>>& ass2part)
{
    if (part2ass.empty()) geomutilInternalError(__LINE__, "No dimensions in the part index tables");
    const std::size_t D = part2ass.size() - 1;
    const std::size_t P = offsets.size();
    ass2part.assign(D + 1, {});
    for (std::size_t d = 0; d <= D; ++d) {
        if (d == D && part2ass[d].size() > P) geomutilInternalError(__LINE__, "More parts than offsets");
        std::size_t count = 0;
        for (const std::vector<int>& local : part2ass[d]) count += local.size();
        // The parts' exteriors are the one exterior of the assembly, which has it without parts too.
        if (d == D) count = count + 1 - std::min(count + 1, P);
        ass2part[d].assign(count, {0, 0});
        const int base = d == D ? nVoid : 0;
        for (std::size_t p = 0; p < part2ass[d].size(); ++p) {
            const int shift = d == D ? offsets[p] : 0;
            for (std::size_t l = 0; l < part2ass[d][p].size(); ++l) {
                const long at = static_cast<long>(base) + part2ass[d][p][l];
                if (at < 0 || at >= static_cast<long>(count)) geomutilInternalError(__LINE__, "Assembly index out of range");
                ass2part[d][at] = {static_cast<int>(p), static_cast<int>(l) - shift};
            }
        }
    }
}

namespace {

// Whether position l of part p's list at dimension d exists and holds a.
bool holds(const std::vector<std::vector<std::vector<int>>>& part2ass, std::size_t d, int p, long l, int a)
{
    if (p < 0 || static_cast<std::size_t>(p) >= part2ass[d].size())
        return false;
    const std::vector<int>& list = part2ass[d][static_cast<std::size_t>(p)];
    return l >= 0 && static_cast<std::size_t>(l) < list.size() && list[static_cast<std::size_t>(l)] == a;
}

}  // namespace

bool checkAss2partIx(const Geom& geom, const std::vector<int>& offsets, int nVoid,
                     const std::vector<std::vector<std::vector<int>>>& part2ass,
                     const std::vector<std::vector<std::pair<int, int>>>& ass2part)
{
    const int D = geom.getSDim();
    const std::size_t slots = static_cast<std::size_t>(D) + 1;
    if (D < 0 || nVoid < 0 || part2ass.size() < slots || ass2part.size() < slots)
        return false;
    for (std::size_t d = 0; d < slots; ++d) {
        const bool top = d == slots - 1;
        const long first = top ? -static_cast<long>(nVoid) : 0;
        const long last = geom.getNumEnt(static_cast<int>(d)) - (top ? 0 : 1);
        const long base = top ? nVoid : 0;
        if (last + base >= static_cast<long>(ass2part[d].size()))
            return false;
        for (long a = first; a <= last; ++a) {
            const auto& [p, l] = ass2part[d][static_cast<std::size_t>(base + a)];
            if (top && a == 0 && part2ass[d].empty())
                continue;
            long at = l;
            if (top) {
                if (p < 0 || static_cast<std::size_t>(p) >= offsets.size())
                    return false;
                at += offsets[static_cast<std::size_t>(p)];
            }
            if (!holds(part2ass, d, p, at, static_cast<int>(a)))
                return false;
        }
    }
    return true;
}

void buildAssemIndexMaps(const std::vector<const Geom*>& parts, int sdim, int d, std::vector<int>& voidsPart, int& voids,
                         std::vector<std::vector<std::vector<int>>>& part2ass,
                         std::vector<std::vector<std::pair<int, int>>>& ass2part)
{
    const std::size_t n = parts.size(), slot = static_cast<std::size_t>(d);
    voids = 0;
    if (part2ass.size() <= slot)
        part2ass.resize(slot + 1);
    if (ass2part.size() <= slot)
        ass2part.resize(slot + 1);
    auto& lists = part2ass[slot];
    lists.resize(n);
    // Every part's finite voids at the domain dimension, else none.
    std::vector<int> fv(n, 0);
    std::size_t size = 0;
    if (d < sdim) {
        int next = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const int count = parts[i]->getNumEnt(d);
            lists[i].resize(static_cast<std::size_t>(count));
            std::iota(lists[i].begin(), lists[i].end(), next);
            next += count;
            size += lists[i].size();
        }
    } else {
        voidsPart.resize(n);
        std::vector<int> nd(n);
        for (std::size_t i = 0; i < n; ++i) {
            fv[i] = voidsPart[i] = parts[i]->getNumFiniteVoids();
            nd[i] = parts[i]->getNumDom();
            voids += fv[i];
        }
        int nextVoid = -voids, nextDomain = 1;
        size = 1;
        for (std::size_t i = 0; i < n; ++i) {
            auto& list = lists[i];
            list.resize(static_cast<std::size_t>(fv[i] + 1 + nd[i]));
            std::iota(list.begin(), list.begin() + fv[i], nextVoid);
            list[static_cast<std::size_t>(fv[i])] = 0;
            std::iota(list.begin() + fv[i] + 1, list.end(), nextDomain);
            nextVoid += fv[i];
            nextDomain += nd[i];
            size += list.size() - 1;
        }
    }

    const int offset = d < sdim ? 0 : voids;
    ass2part[slot].assign(size, {0, 0});
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < lists[i].size(); ++k)
            ass2part[slot][static_cast<std::size_t>(lists[i][k] + offset)] = {static_cast<int>(i),
                                                                               static_cast<int>(k) - fv[i]};
}

void extractAss2PartIxMapping(const Geom& geom, const std::vector<std::vector<std::pair<int, int>>>& ass2part, int part,
                              std::vector<std::vector<int>>& out)
{
    const int s = geom.getSDim();
    const int voids = geom.getNumFiniteVoids();
    out.resize(static_cast<std::size_t>(s) + 1);
    for (int d = 0; d <= s; ++d) {
        const int m = geom.getNumEnt(d);
        const int offset = d < s ? 0 : voids + 1;
        out[d].assign(static_cast<std::size_t>(m), -1);
        for (int j = 0; j < m; ++j) {
            const auto& [i, k] = ass2part[d][static_cast<std::size_t>(offset + j)];
            if (i == part)
                out[d][j] = k;
        }
    }
}

namespace {

// The field of the entries of every entity of dimension d of geom, from position c (the finite
// voids) on; at the domain dimension the exterior first.
template <typename Field>
void perAssemblyEntity(const Geom& geom, const std::vector<std::vector<std::pair<int, int>>>& ass2part, int d,
                       std::vector<int>& out, Field field)
{
    const bool domains = d >= geom.getSDim();
    out.resize(static_cast<std::size_t>(geom.getNumEnt(d) + (domains ? 1 : 0)));
    const std::size_t c = domains ? static_cast<std::size_t>(geom.getNumFiniteVoids()) : 0;
    const auto& entries = ass2part[static_cast<std::size_t>(d)];
    for (std::size_t j = 0; j < out.size(); ++j)
        out[j] = field(entries[c + j]);
}

}  // namespace

void assemblyEntityPartID(const Geom& geom, const std::vector<std::vector<std::pair<int, int>>>& ass2part, int d,
                          std::vector<int>& out)
{
    perAssemblyEntity(geom, ass2part, d, out, [](const std::pair<int, int>& e) { return e.first; });
}

void assemblyEntityIndicesInPart(const Geom& geom, const std::vector<std::vector<std::pair<int, int>>>& ass2part, int d,
                                 std::vector<int>& out)
{
    perAssemblyEntity(geom, ass2part, d, out, [](const std::pair<int, int>& e) { return e.second; });
}

}  // namespace vngeom
