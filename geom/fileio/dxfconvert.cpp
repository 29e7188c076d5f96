/*
 * Turns the records read from a DXF drawing into 2D geometry objects, collected in one list per
 * selected layer. A convert method appends its objects to the list it is given, mirrors them where
 * the extrusion calls for it, and ends by reporting progress, which is also where cancelling is
 * noticed. Inserts recurse instead: they expand their block into temporary lists, then place
 * copies in the target lists. The reader holds the blocks, tolerances and chain of open blocks
 * that this recursion shares. checkExpansion walks the same structure but only counts, so it can
 * refuse an oversized drawing without building any geometry.
 */
#include "tqgeom/dxfreader.h"
#include "tqutil/exception.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomcurve2.h"
#include "tqgeom/geomutil.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"
#include "tqgeom/tolvexcurve2.h"
#include "tqgeom/transform.h"
#include "tqgeom/box.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <tuple>

namespace vngeom {

namespace {
namespace dxfconvert {

constexpr const char* source = "dxfreader";
constexpr double pi = std::numbers::pi;
// The deepest nesting of blocks expanded at inserts.
constexpr std::size_t maxBlockDepth = 64;

using Geoms = std::vector<std::shared_ptr<Geom>>;
using ControlPoint = std::array<double, 3>;

[[noreturn]] void fail(int line, const char* key) { throw vnbase::Exception(source, line, key); }

// Works on the half-open range [first, last) and changes the objects in place, so callers pass
// just the ones they have newly appended.
void transformEach(const Transform& t, Geoms& geoms, std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i) {
        vnbase::Prop opts, out;
        geoms[i]->transform(t, opts, out);
    }
}

// The angle is in radians. To turn about another point, move that point to the origin first, as
// rotateLast does.
Transform rotation(double angle)
{
    Transform t(2);
    return t.addRotation(angle, Array<double, 2>(1, 1));
}

Transform scaling(double sx, double sy)
{
    Array<double, 2> s(2, 1);
    s(0, 0) = sx;
    s(1, 0) = sy;
    Transform t(2);
    return t.addScale(s);
}

// Takes Cartesian control points with their weights beside them, degree + 1 of each. Degrees up to
// 3 stay as built, while a higher one is replaced by a spline approximation whose last argument
// scales with the size of the curve's box.
void makeBezierCurve(std::shared_ptr<TolvexCurve2>& out, int degree, const double* x, const double* y, const double* w)
{
    out = tolvexGeomUtil()->createBezierCurve2(degree, x, y, w);
    if (degree <= 3)
        return;
    const double length = out->getFullCoordBox()->getMaxLength();
    // The cast gives null if the result is not a TolvexCurve2, and null must not reach the part
    // builder.
    out = std::dynamic_pointer_cast<TolvexCurve2>(out->approxSplineCurveKeep(0.0, 1.0, 5, length * 1e-6));
    if (!out)
        fail(__LINE__, "Internal_geometry_error");
}

// A part of kind 1 or 2 on a chain of edges from vertex k to k + 1 (the last back to 0 when
// closed), each on its own curve over [0, 1], with the domains left and right.
std::shared_ptr<Geom> chainPart(int kind, const std::vector<double>& x, const std::vector<double>& y, bool closed,
                                const std::vector<std::shared_ptr<TolvexCurve2>>& curves, int left, double gtol)
{
    const int nVtx = static_cast<int>(x.size());
    const int nEdg = static_cast<int>(curves.size());
    std::vector<int> vtxKind(x.size(), -1), start, end, curveIx, lefts(curves.size(), left), rights(curves.size(), 0);
    std::vector<double> t0(curves.size(), 0.0), t1(curves.size(), 1.0);
    for (int e = 0; e < nEdg; ++e) {
        start.push_back(e);
        // With 4 vertices and closed set, edge 3 runs from vertex 3 back to 0. An open chain needs
        // one vertex more than it has curves.
        end.push_back(closed ? (e + 1) % nVtx : e + 1);
        curveIx.push_back(e);
    }
    return tolvexGeomUtil()->createPart2(kind, true, x.data(), y.data(), nVtx, vtxKind.data(), nVtx, start.data(),
                                         end.data(), nEdg, t0.data(), t1.data(), nEdg, curveIx.data(), nEdg,
                                         lefts.data(), rights.data(), nEdg, curves, gtol);
}

void addPoint(Geoms& geoms, double x, double y, double gtol)
{
    const int kind = 0;
    // A part of one vertex and no edges; the addresses of the parameters serve as arrays of length
    // one.
    geoms.push_back(tolvexGeomUtil()->createPart2(0, true, &x, &y, 1, &kind, 1, nullptr, nullptr, 0, nullptr, nullptr,
                                                  0, nullptr, 0, nullptr, nullptr, 0, {}, gtol));
}

// Needs at least two control points, given as x, y and weight. The degree is their number less
// one, and the first and last become the end vertices, since a Bezier curve passes through both.
void addBezierCurveObject(const std::vector<ControlPoint>& ctrl, Geoms& geoms, double gtol)
{
    std::vector<double> x, y, w;
    for (const ControlPoint& p : ctrl) {
        x.push_back(p[0]);
        y.push_back(p[1]);
        w.push_back(p[2]);
    }
    std::shared_ptr<TolvexCurve2> curve;
    makeBezierCurve(curve, static_cast<int>(ctrl.size()) - 1, x.data(), y.data(), w.data());
    geoms.push_back(chainPart(1, {x.front(), x.back()}, {y.front(), y.back()}, false, {curve}, 0, gtol));
}

void addLine(const std::array<double, 2>& xs, const std::array<double, 2>& ys, Geoms& geoms, double gtol)
{
    // The tolerance grows with the coordinates: from (100, 50) to (100, 50.0001) with gtol 1e-6 it
    // is about 1.5e-4, so the line counts as having no length. Nothing is appended then, and
    // callers cannot rely on a new object.
    const double e = (std::max(std::abs(xs[0]), std::abs(xs[1])) + std::max(std::abs(ys[0]), std::abs(ys[1]))) * gtol;
    if (std::abs(xs[0] - xs[1]) <= e && std::abs(ys[0] - ys[1]) <= e)
        return;
    addBezierCurveObject({ControlPoint{xs[0], ys[0], 1.0}, ControlPoint{xs[1], ys[1], 1.0}}, geoms, gtol);
}

// Turns just the object appended last about (cx, cy), so it has to be called directly after that
// object is added.
void rotateLast(Geoms& geoms, double cx, double cy, double angle, double gtol)
{
    if (std::abs(angle) <= gtol)
        return;
    Transform t(2);
    // The order matters: the centre goes to the origin, the turn is made there, and the centre is
    // moved back.
    t.addTranslation(vnvec::DVec2(-cx, -cy));
    t.leftMultiplication(rotation(angle));
    t.addTranslation(vnvec::DVec2(cx, cy));
    transformEach(t, geoms, geoms.size() - 1, geoms.size());
}

// Draws the arc from t0 up to t1, in radians and with t1 not below t0, as an open chain of
// rational quadratic pieces. The angles refer to the ellipse's own axes; the finished chain is
// then turned by angle.
void addEllipticArc(Geoms& geoms, double cx, double cy, double a, double b, double t0, double t1, double angle,
                    double gtol)
{
    const double span = t1 - t0;
    int n = 1;
    // Finds the fewest pieces of at most a quarter turn: a span of 3.5 exceeds 2 * pi / 2 = 3.14
    // but not 3 * pi / 2 = 4.71, so n is 3. Half a piece is then at most pi / 4, which keeps the
    // divisor c at about 0.707 or more.
    if (span > pi / 2)
        for (n = 2; span > n * (pi / 2); ++n) {
        }
    const double h = span / n;
    const double c = std::cos(h / 2);
    std::vector<double> x, y;
    for (int k = 0; k <= n; ++k) {
        x.push_back(cx + a * std::cos(t0 + k * h));
        y.push_back(cy + b * std::sin(t0 + k * h));
    }
    std::vector<std::shared_ptr<TolvexCurve2>> curves(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double m = t0 + (k + 0.5) * h;
        // The middle control point is where the end tangents meet, and its weight c makes the
        // piece an exact conic. For a unit circle from 0 to pi / 2, m is pi / 4 and the point is
        // (0.707 / 0.707, 0.707 / 0.707) = (1, 1).
        const double px[] = {x[k], cx + a * std::cos(m) / c, x[k + 1]};
        const double py[] = {y[k], cy + b * std::sin(m) / c, y[k + 1]};
        const double pw[] = {1.0, c, 1.0};
        makeBezierCurve(curves[k], 2, px, py, pw);
    }
    geoms.push_back(chainPart(1, x, y, false, curves, 0, gtol));
    rotateLast(geoms, cx, cy, angle, gtol);
}

void addEllipse(Geoms& geoms, double cx, double cy, double a, double b, double angle, double gtol)
{
    // For positive a and b the four axis points run counterclockwise, so the interior lies to the
    // left of the edges, where chainPart is given domain 1.
    const std::vector<double> x{cx + a, cx, cx - a, cx}, y{cy, cy + b, cy, cy - b};
    std::vector<std::shared_ptr<TolvexCurve2>> curves(4);
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        // The sum of two neighbouring axis points less the centre is the corner of the bounding
        // box between them: (cx + a, cy + b) for k = 0. The weight below is cos(pi / 4), as for a
        // quarter turn in addEllipticArc.
        const double px[] = {x[k], x[k] + x[next] - cx, x[next]};
        const double py[] = {y[k], y[k] + y[next] - cy, y[next]};
        const double pw[] = {1.0, 0.7071067811865475, 1.0};
        makeBezierCurve(curves[k], 2, px, py, pw);
    }
    geoms.push_back(chainPart(2, x, y, true, curves, 1, gtol));
    rotateLast(geoms, cx, cy, angle, gtol);
}

// The angle range (s, e) normalised into [0, 2 pi) with e beyond s.
std::array<double, 2> normalisedRange(double t0, double t1, double gtol)
{
    // fmod keeps the sign, so -pi / 2 stays as it is. What the arc builder needs is that e is not
    // below s.
    double s = std::fmod(t0, 2 * pi);
    double e = std::fmod(t1, 2 * pi);
    // An angle that rounding left just under a full turn is taken as 0, like the full turn itself.
    if (std::abs(s - 2 * pi) < gtol)
        s = 0;
    if (std::abs(e - 2 * pi) < gtol)
        e = 0;
    // From 350 to 10 degrees, s is 6.109 and e is 0.175; adding a turn makes e 6.458, a span of 20
    // degrees. Equal values stay equal, which DxfArc reads as a full circle.
    if (s > e)
        e += 2 * pi;
    return {s, e};
}

// Draws one polyline segment from p to q. In DXF the bulge is the tangent of a quarter of the
// arc's angle, positive for a counterclockwise arc from p to q.
void addBulgeSegment(Geoms& geoms, double px, double py, double qx, double qy, double b, double gtol)
{
    // An almost flat arc would need a huge radius, so it is drawn as a line.
    if (std::abs(b) < gtol) {
        addLine({px, qx}, {py, qy}, geoms, gtol);
        return;
    }
    // Take p = (0, 0), q = (2, 0) and b = 1: theta is pi, the chord 2 and r 1, phi and psi are 0,
    // so the centre is (1, 0). The arc starts at alpha = pi and runs through (1, -1) to q.
    const double theta = std::fmod(4 * std::atan2(std::abs(b), 1.0), 2 * pi);
    const double chord = std::hypot(px - qx, py - qy);
    const double r = 0.5 * chord / std::abs(std::sin(0.5 * theta));
    const double phi = std::fmod(std::atan2(qy - py, qx - px), 2 * pi);
    const double psi = phi + 0.5 * (pi - theta) * (b > 0 ? 1.0 : -1.0);
    const double kx = px + r * std::cos(psi), ky = py + r * std::sin(psi);
    // addEllipticArc draws counterclockwise, so for a negative bulge the arc starts at q and ends
    // at p. It covers the same points, in the opposite direction.
    const double alpha = b < 0 ? std::atan2(qy - ky, qx - kx) : std::atan2(py - ky, px - kx);
    addEllipticArc(geoms, kx, ky, r, r, alpha, alpha + theta, 0.0, gtol);
}

void addBulgePolyline(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& bulge,
                      bool closed, int coercion, Geoms& geoms, double gtol, double repairtol)
{
    const std::size_t n = x.size();
    Geoms local;
    // A closed polyline gets one more segment, from the last vertex to the first. Writing i + 1 <
    // n rather than i < n - 1 avoids unsigned wraparound when there are no vertices.
    for (std::size_t i = 0; i + 1 < n || (closed && i < n); ++i) {
        const std::size_t j = (i + 1) % n;
        addBulgeSegment(local, x[i], y[i], x[j], y[j], i < bulge.size() ? bulge[i] : 0.0, gtol);
    }
    // The pieces are composed into one object only under this setting and when there are at least
    // two; otherwise they are appended separately.
    if (coercion == 2 && local.size() > 1) {
        vnbase::Prop opts, out;
        opts.setDouble("repairtol", repairtol);
        vnutil::RunInfo run;
        geoms.push_back(Geom::comp(local, 2, opts, out, run));
        return;
    }
    geoms.insert(geoms.end(), local.begin(), local.end());
}

// The copies that the expansion of the inserts of the chosen layers makes, nesting multiplied
// through and saturated just above the limit, each block counted once by name.
class ExpansionCount {
public:
    static constexpr std::uint64_t limit = 1000000;

    ExpansionCount(const DxfReader& reader, const DxfLayerGeomsMap& layers) : reader_(reader), layers_(layers) {}

    // The copies of the records' inserts, refusing a total above the limit or a block inserting
    // itself; a plain record inside a block counts as the one conversion the expansion makes.
    std::uint64_t ofRecords(const std::vector<std::shared_ptr<DxfEntity>>& records, bool inBlock)
    {
        std::uint64_t total = 0;
        for (const auto& record : records) {
            // Matches the expansion, where an insert on a layer outside the selection is not
            // expanded.
            if (!layers_.count(record->layer))
                continue;
            const auto* insert = dynamic_cast<const DxfInsert*>(record.get());
            if (!insert) {
                total = add(total, inBlock ? 1 : 0);
                continue;
            }
            // The block is expanded once even when the array makes no copies of it.
            const std::uint64_t copies = multiply(static_cast<std::uint64_t>(std::max(insert->columns, 0)),
                                                  static_cast<std::uint64_t>(std::max(insert->rows, 0)));
            // A 100 by 1 array of a block with 1000 lines counts 100000. If a second block holds
            // that array and is itself inserted 10 by 2, the count would be 2000000, which
            // saturates at 1000001 and is refused.
            total = add(total, multiply(std::max<std::uint64_t>(copies, 1), ofBlock(insert->blockName)));
            if (!inBlock && total > limit)
                refuse(__LINE__, insert->blockName);
        }
        return total;
    }

private:
    // Both operands are at most limit + 1, so the sum cannot overflow before it is cut.
    static std::uint64_t add(std::uint64_t a, std::uint64_t b) { return std::min(a + b, limit + 1); }
    static std::uint64_t multiply(std::uint64_t a, std::uint64_t b)
    {
        // Dividing first tells whether the product would pass the limit without computing it, so
        // large arrays cannot wrap around to a small count.
        return a != 0 && b > (limit + 1) / a ? limit + 1 : std::min(a * b, limit + 1);
    }
    [[noreturn]] static void refuse(int line, const std::string& block)
    {
        throw vnbase::Exception(source, line, "Error_parsing_file", block);
    }

    std::uint64_t ofBlock(const std::string& name)
    {
        const auto known = sizes_.find(name);
        if (known != sizes_.end())
            return known->second;
        // The chain holds the blocks being counted at this moment. Meeting one of them again means
        // endless nesting, and without this test the recursion would not end by itself. A block
        // used twice side by side is no longer on the chain and passes.
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end())
            refuse(__LINE__, name);
        const auto block = std::find_if(reader_.blocks.begin(), reader_.blocks.end(),
                                        [&](const DxfReader::DxfBlock& b) { return b.name == name; });
        // Unknown blocks and those nested too deep are not expanded.
        if (block == reader_.blocks.end() || chain_.size() >= maxBlockDepth)
            return 0;
        chain_.push_back(name);
        const std::uint64_t size = ofRecords(block->entities, true);
        chain_.pop_back();
        if (size > limit)
            refuse(__LINE__, name);
        // Stored only after a complete count, so a block still being counted is caught by the
        // chain test instead.
        sizes_.emplace(name, size);
        return size;
    }

    // Held by reference, so the reader and the layer map must outlive the counter.
    const DxfReader& reader_;
    const DxfLayerGeomsMap& layers_;
    std::map<std::string, std::uint64_t> sizes_;
    std::vector<std::string> chain_;
};

// Clamps the start of a B-spline of degree p (homogeneous points P, knots U non-decreasing) to
// its domain start U[p]: U[p] inserted until it occurs p times, then the points and knots before
// it dropped, so that p + 1 knots U[p] begin the vector. The curve over the domain is unchanged.
void clampStart(std::vector<ControlPoint>& P, std::vector<double>& U, std::size_t p)
{
    // Copied by value, since U changes in the loop. The caller must ensure that U[p] lies below
    // the domain end; that keeps the indices used here inside both vectors.
    const double u = U[p];
    const auto lastAtU = [&] { return static_cast<std::size_t>(std::upper_bound(U.begin(), U.end(), u) - U.begin()) - 1; };
    // Each round is one knot insertion that adds a point and a knot. With p = 2 and knots 0 1 2 3
    // 4 5, u is 2 and s is 1, so one round gives 0 1 2 2 3 4 5.
    for (auto s = static_cast<std::size_t>(std::count(U.begin(), U.end(), u)); s < p; ++s) {
        const std::size_t k = lastAtU();
        std::vector<ControlPoint> Q(P.size() + 1);
        for (std::size_t i = 0; i < Q.size(); ++i) {
            if (i + p <= k) {
                Q[i] = P[i];
            } else if (i + s <= k) {
                // In this branch U[i] is below u and U[i + p] above it, so the divisor is positive
                // and a lies between 0 and 1. In the example i = 1 gives a = (2 - 1) / (3 - 1) =
                // 0.5, the midpoint of P[0] and P[1].
                const double a = (u - U[i]) / (U[i + p] - U[i]);
                for (int c = 0; c < 3; ++c)
                    Q[i][c] = a * P[i][c] + (1 - a) * P[i - 1][c];
            } else {
                Q[i] = P[i - 1];
            }
        }
        U.insert(U.begin() + static_cast<std::ptrdiff_t>(k) + 1, u);
        P = std::move(Q);
    }
    // Continuing the example, the last 2 is at index 3, so drop is 1 and the knots become 1 2 2 3
    // 4 5. The assignment to U[0] then makes them 2 2 2 3 4 5; the outermost knot has no influence
    // on the curve over the domain.
    const auto drop = static_cast<std::ptrdiff_t>(lastAtU() - p);
    P.erase(P.begin(), P.begin() + drop);
    U.erase(U.begin(), U.begin() + drop);
    U[0] = u;
}

// The points and knots of a spline whose knot vector does not begin and end with p + 1 equal
// knots, clamped to the domain [U[p], U[n + 1]]; a clamped vector, one that is not
// non-decreasing or an empty domain is left as it is.
void clampKnots(std::vector<ControlPoint>& P, std::vector<double>& U, int degree)
{
    const auto p = static_cast<std::size_t>(degree);
    // The order of the tests matters: the degree and size checks make the indexing that follows
    // valid.
    if (degree < 1 || U.size() != P.size() + p + 1 || !std::is_sorted(U.begin(), U.end()) || !(U[p] < U[P.size()]))
        return;
    const bool clamped = std::count(U.begin(), U.begin() + degree + 1, U.front()) == degree + 1 &&
                         std::count(U.end() - degree - 1, U.end(), U.back()) == degree + 1;
    if (clamped)
        return;
    clampStart(P, U, p);
    // The end clamps as the start of the reversed spline.
    std::reverse(P.begin(), P.end());
    // Reversing alone would leave the knots falling, so they are negated too: 0 0 1 3 becomes -3
    // -1 0 0. The same two steps afterwards restore the direction.
    std::reverse(U.begin(), U.end());
    for (double& knot : U)
        knot = -knot;
    clampStart(P, U, p);
    std::reverse(P.begin(), P.end());
    std::reverse(U.begin(), U.end());
    for (double& knot : U)
        knot = -knot;
}

// Moves b towards a: b = (1 - o) a + o b.
void moveTowards(const ControlPoint& a, ControlPoint& b, double o)
{
    for (int c = 0; c < 3; ++c)
        b[c] = (1 - o) * a[c] + o * b[c];
}

// Removes coinciding neighbours among a segment's control points, which would give a curve without
// length or without a direction at an end. The result may be empty, or a line of two points.
void repairBezierSegment(std::vector<ControlPoint>& p)
{
    const std::size_t f = p.size();
    if (f < 3)
        return;
    std::vector<bool> distinct(f, true);
    std::size_t equal = 0;
    for (std::size_t m = 0; m < f && equal < f - 1; ++m) {
        // The comparison is cyclic, so the last entry tells whether the segment ends where it
        // starts. A point must match in x, y and weight to count as equal.
        distinct[m] = p[m] != p[(m + 1) % f];
        equal += distinct[m] ? 0 : 1;
    }
    if (equal == 0)
        return;
    // All points coincide, so nothing is left to draw; the caller skips the empty result.
    if (equal >= f - 1) {
        p.clear();
        return;
    }
    // Only two different points remain, so the curve runs along a straight line and two points can
    // replace it.
    if (equal == f - 2) {
        std::vector<ControlPoint> kept;
        for (std::size_t m = 0; m < f; ++m)
            if (distinct[m])
                kept.push_back(p[m]);
        // The curve goes out and returns to its start, so the line must stop at the farthest point
        // reached. With equal weights a quadratic gets 2t(1 - t) = 0.5 of the way, a cubic 0.75
        // with both inner points out there and 4/9 with one.
        if (!distinct[f - 1])
            moveTowards(kept[0], kept[1], f == 3 ? 0.5 : distinct[1] ? 0.4444444444444444 : 0.75);
        p = kept;
        return;
    }
    if (distinct[0] && distinct[f - 2])
        return;
    // The last two points coincide here, so the inner one is pulled back along the curve. With x
    // values 0, 6, 10, 10 the third becomes 0.02 * 6 + 0.98 * 10 = 9.92 and the second 0.99 * 6 =
    // 5.94. The other branch does the same from the start.
    if (distinct[0]) {
        moveTowards(p[f - 3], p[f - 2], 0.98);
        moveTowards(p[0], p[1], 0.99);
    } else {
        moveTowards(p[2], p[1], 0.98);
        moveTowards(p[f - 1], p[f - 2], 0.99);
    }
}

}  // namespace dxfconvert
}  // namespace

void DxfRunner::checkCancelled() const
{
    // Without an info object, or with an inactive one, the import cannot be cancelled here.
    if (info && info->isActive() && info->isCancelled())
        throw vnbase::CancelException(dxfconvert::source, __LINE__, "DXF_import_cancelled");
}

void DxfEntity::stepProgress(DxfRunner& runner)
{
    // A block's records are converted again for each insert of the block, but count towards
    // progress once. The cancel check below still runs every time.
    if (!progressCounted)
        ++reader->nConverted;
    progressCounted = true;
    runner.checkCancelled();
    runner.nDone = reader->nConverted;
    if (runner.info && runner.info->isActive() && runner.log)
        runner.log->setProgress(runner.nEntities != 0 ? runner.progressStart + runner.nDone * runner.progressSpan /
                                                                                  runner.nEntities
                                                      : runner.progressStart + runner.progressSpan);
}

// Returns true for an extrusion along -z and false along +z, and throws for a tilted, zero or
// non-finite one. The length is divided out first, so (0, 0, -2) also points down.
bool DxfEntity::extrusionPointsDown() const
{
    const double tol = reader->repairtol;
    const double length = std::hypot(std::hypot(extrusion[0], extrusion[1]), extrusion[2]);
    // Written as a negation so that a NaN length is refused as well.
    if (!(length > 0) || !std::isfinite(length))
        dxfconvert::fail(__LINE__, "Only_dxf_files_describing_2d_geometries_can_be_imported");
    // A unit vector is taken as it is, so that its test is the same to the last bit.
    const double scale = length == 1 ? 1.0 : 1.0 / length;
    const double ex = extrusion[0] * scale, ey = extrusion[1] * scale, ez = extrusion[2] * scale;
    if (std::abs(ex) > tol || std::abs(ey) > tol)
        dxfconvert::fail(__LINE__, "Only_dxf_files_describing_2d_geometries_can_be_imported");
    if (std::abs(ez + 1) < tol)
        return true;
    if (std::abs(ez - 1) > tol)
        dxfconvert::fail(__LINE__, "Only_dxf_files_describing_2d_geometries_can_be_imported");
    return false;
}

// In DXF a downward extrusion makes the object's x axis run against the world's, so a circle
// centred at x = 5 belongs at x = -5. Only the range [first, last) is mirrored, because the list
// may already hold other records' objects.
void DxfEntity::applyExtrusion(std::vector<std::shared_ptr<Geom>>& geoms, int first, int last) const
{
    if (!extrusionPointsDown())
        return;
    Transform mirror(2);
    mirror.addMirror(vnvec::DVec2(1.0, 0.0));
    dxfconvert::transformEach(mirror, geoms, static_cast<std::size_t>(first), static_cast<std::size_t>(last));
}

void DxfPoint::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    dxfconvert::addPoint(geoms, x, y, reader->gtol);
    stepProgress(runner);
}

// In DXF, lines and points are stored in world coordinates, so neither is mirrored by the
// extrusion.
void DxfLine::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    dxfconvert::addLine(x, y, geoms, reader->gtol);
    stepProgress(runner);
}

void DxfArc::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    const double gtol = reader->gtol;
    const double a0 = startAngle * dxfconvert::pi / 180;
    const double a1 = endAngle * dxfconvert::pi / 180;
    const int first = static_cast<int>(geoms.size());
    const auto [s, e] = dxfconvert::normalisedRange(a0, a1, gtol);
    // Angles that normalise to one value (0 and 360 degrees) make the full circle as equal ones do.
    if (a0 == a1 || s == e)
        dxfconvert::addEllipse(geoms, cx, cy, radius, radius, 0.0, gtol);
    else
        dxfconvert::addEllipticArc(geoms, cx, cy, radius, radius, s, e, 0.0, gtol);
    applyExtrusion(geoms, first, static_cast<int>(geoms.size()));
    stepProgress(runner);
}

void DxfCircle::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    const int first = static_cast<int>(geoms.size());
    dxfconvert::addEllipse(geoms, cx, cy, radius, radius, 0.0, reader->gtol);
    applyExtrusion(geoms, first, static_cast<int>(geoms.size()));
    stepProgress(runner);
}

void DxfEllipse::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    const double gtol = reader->gtol;
    double angle = std::atan2(majorY, majorX);
    if (angle < 0)
        angle += 2 * dxfconvert::pi;
    const double a = std::hypot(majorX, majorY);
    const double b = ratio * a;
    double t0 = startParam, t1 = endParam;
    // An ellipse has its centre and major axis in world coordinates, so it is not mirrored. Only
    // the parameter runs the other way: 0 to pi / 2 becomes -pi / 2 to 0. The pair holds both new
    // values before either variable is overwritten.
    if (extrusionPointsDown())
        std::tie(t0, t1) = std::pair(-t1, -t0);
    // Tested before normalising, which would map 0 and 2 pi to the same value and lose the full
    // turn.
    if (2 * dxfconvert::pi - gtol > std::abs(t1 - t0)) {
        const auto [s, e] = dxfconvert::normalisedRange(t0, t1, gtol);
        dxfconvert::addEllipticArc(geoms, cx, cy, a, b, s, e, angle, gtol);
    } else {
        dxfconvert::addEllipse(geoms, cx, cy, a, b, angle, gtol);
    }
    stepProgress(runner);
}

// The vertices of a 2D polyline are object coordinates, placed by the extrusion as an arc's centre.
void DxfLWPolyLine::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    const int first = static_cast<int>(geoms.size());
    dxfconvert::addBulgePolyline(x, y, bulge, (flags & 1) != 0, reader->coercion, geoms, reader->gtol,
                                 reader->repairtol);
    applyExtrusion(geoms, first, static_cast<int>(geoms.size()));
    stepProgress(runner);
}

// A 3D polyline (bit value 8) has world coordinates and keeps them.
void DxfPolyLine::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    if (!x.empty()) {
        const int first = static_cast<int>(geoms.size());
        dxfconvert::addBulgePolyline(x, y, bulge, (flags & 1) != 0, reader->coercion, geoms, reader->gtol,
                                     reader->repairtol);
        if ((flags & 8) == 0)
            applyExtrusion(geoms, first, static_cast<int>(geoms.size()));
    }
    stepProgress(runner);
}

void DxfSolid::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    const int first = static_cast<int>(geoms.size());
    // DXF stores the third and fourth corners crosswise, so the outline visits 0, 1, 3, 2. For (0,
    // 0), (1, 0), (0, 1), (1, 1) this traces the square without crossing. If the last two corners
    // coincide, addLine drops the edge between them and a triangle remains.
    for (const auto& [from, to] : {std::pair(0, 1), std::pair(1, 3), std::pair(3, 2), std::pair(2, 0)})
        dxfconvert::addLine({x[from], x[to]}, {y[from], y[to]}, geoms, reader->gtol);
    applyExtrusion(geoms, first, static_cast<int>(geoms.size()));
    stepProgress(runner);
}

void DxfSpline::convert(DxfRunner& runner, std::vector<std::shared_ptr<Geom>>& geoms)
{
    if (x.empty()) {
        stepProgress(runner);
        return;
    }
    std::vector<dxfconvert::ControlPoint> homogeneous;
    for (std::size_t i = 0; i < x.size(); ++i)
        homogeneous.push_back({x[i] * weights[i], y[i] * weights[i], weights[i]});
    // Clamping works on a copy, because a record inside a block may be converted again and needs
    // its knots as read. The number of points can change too, so ctrl is sized afterwards.
    std::vector<double> clampedKnots = knots;
    dxfconvert::clampKnots(homogeneous, clampedKnots, degree);
    Array<double, 2> ctrl(static_cast<int>(homogeneous.size()), 3);
    for (std::size_t i = 0; i < homogeneous.size(); ++i)
        for (int c = 0; c < 3; ++c)
            ctrl(static_cast<int>(i), c) = homogeneous[i][static_cast<std::size_t>(c)];
    std::vector<Array<double, 2>> segments;
    if (!nurbsToBezier(ctrl, clampedKnots, degree, segments)) {
        // A spline that cannot be split is left out with a warning, and the import goes on.
        reader->addWarning("Failed_to_convert_NURBS_curve_to_Bezier_curve", runner);
    } else {
        for (const Array<double, 2>& segment : segments) {
            std::vector<dxfconvert::ControlPoint> points;
            for (int r = 0; r < static_cast<int>(segment.dim(0)); ++r)
                points.push_back({segment(r, 0), segment(r, 1), segment(r, 2)});
            // The segments come as Cartesian points beside their weights, as the curve builder
            // takes them.
            dxfconvert::repairBezierSegment(points);
            if (points.size() > 1)
                dxfconvert::addBezierCurveObject(points, geoms, reader->gtol);
        }
    }
    stepProgress(runner);
}

// An insert can add to several layers, which a single list cannot express, so its work is done in
// convertIfLayerSelected and this path throws.
void DxfInsert::convert(DxfRunner&, std::vector<std::shared_ptr<Geom>>&)
{
    dxfconvert::fail(__LINE__, "Internal_geometry_error");
}

void DxfInsert::convertIfLayerSelected(DxfRunner& runner, DxfLayerGeomsMap& target)
{
    if (!target.count(layer)) {
        reader->addWarning("No_insert_of_block_Layer_X_not_included_in_import#" + layer, runner);
        return;
    }
    DxfLayerGeomsMap local;
    for (const auto& entry : target)
        local[entry.first];
    reader->expandBlock(blockName, runner, local);
    const double angle = rotation * dxfconvert::pi / 180;
    // Scaling comes before the turn, and the position is added last for each copy. With xScale 2
    // and 90 degrees, (1, 0) goes to (2, 0) and then (0, 2).
    Transform base = dxfconvert::scaling(xScale, yScale);
    base.leftMultiplication(dxfconvert::rotation(angle));
    // The array's offsets run along the insert's turned axes.
    const double c = std::cos(angle), s = std::sin(angle);
    const auto offset = [&](int column, int row) {
        // With a column spacing of 5 and a turn of 90 degrees, column 1 in row 0 is offset by (0,
        // 5).
        const double u = column * columnSpacing, v = row * rowSpacing;
        return rotation == 0 ? vnvec::DVec2(u, v) : vnvec::DVec2(c * u - s * v, s * u + c * v);
    };
    for (auto& [name, objects] : local) {
        auto& list = target[name];
        const int first = static_cast<int>(list.size());
        for (const auto& g : objects)
            for (int j = 0; j < columns; ++j)
                for (int i = 0; i < rows; ++i) {
                    runner.checkCancelled();
                    // Each array position needs its own duplicate, since transform changes the
                    // object itself and g is the pattern for the next position.
                    std::shared_ptr<Geom> copy = g->duplicate();
                    Transform t = base;
                    const vnvec::DVec2 shift = offset(j, i);
                    t.addTranslation(vnvec::DVec2(x + shift[0], y + shift[1]));
                    vnbase::Prop opts, out;
                    copy->transform(t, opts, out);
                    list.push_back(copy);
                }
        // Done after placing, because the insertion point is in object coordinates and has to be
        // mirrored along with the copies.
        applyExtrusion(list, first, static_cast<int>(list.size()));
    }
    stepProgress(runner);
}

void DxfReader::expandEntities(const std::vector<std::shared_ptr<DxfEntity>>& records, DxfRunner& runner,
                               DxfLayerGeomsMap& layerGeoms)
{
    // An insert among the records comes back here through expandBlock, which is how nested blocks
    // are resolved.
    for (const auto& record : records)
        record->convertIfLayerSelected(runner, layerGeoms);
}

void DxfReader::checkExpansion(const DxfLayerGeomsMap& layerGeoms) const
{
    // The count itself is not needed; the call matters for the exception it throws when the
    // expansion is refused.
    dxfconvert::ExpansionCount(*this, layerGeoms).ofRecords(entities, false);
}

void DxfReader::expandBlock(const std::string& name, DxfRunner& runner, DxfLayerGeomsMap& layerGeoms)
{
    const auto block =
        std::find_if(blocks.begin(), blocks.end(), [&](const DxfBlock& b) { return b.name == name; });
    const std::string warning = "No_inserted_entities_for_block_X#" + name;
    // The drawing refers to a block it does not define.
    if (block == blocks.end()) {
        addWarning(warning, runner);
        return;
    }
    // A block inserting itself, directly or through others, or nesting too deep is skipped.
    if (blockChain_.size() >= dxfconvert::maxBlockDepth ||
        std::find(blockChain_.begin(), blockChain_.end(), name) != blockChain_.end()) {
        addWarning(warning, runner);
        return;
    }
    // The list sizes before expansion mark where the new objects begin, so that objects already
    // there are not shifted below.
    std::map<std::string, std::size_t> before;
    for (const auto& [key, list] : layerGeoms)
        before[key] = list.size();
    blockChain_.push_back(name);
    try {
        expandEntities(block->entities, runner, layerGeoms);
    } catch (...) {
        // The chain must be restored when a conversion throws, for example on cancelling, or the
        // block would look open to a later call.
        blockChain_.pop_back();
        throw;
    }
    blockChain_.pop_back();
    Transform t(2);
    // Moves the block's base point to the origin, so that the insert scales and turns about it.
    // With the base at (10, 0), a line from (10, 0) to (12, 0) becomes (0, 0) to (2, 0).
    t.addTranslation(vnvec::DVec2(-block->x, -block->y));
    bool gained = false;
    for (auto& [key, list] : layerGeoms) {
        const std::size_t first = before.count(key) ? before[key] : 0;
        dxfconvert::transformEach(t, list, first, list.size());
        gained = gained || list.size() > first;
    }
    // Covers an empty block as well as one whose records are all on layers that are not selected.
    if (!gained)
        addWarning(warning, runner);
}

}  // namespace vngeom
