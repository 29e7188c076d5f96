/*
 * Measures arc length along a curve, inverts that measure, and rebuilds a piece of a curve so that
 * its parameter is arc length. Length is the adaptive Gauss integral of the speed, and the inverse
 * is a Newton iteration kept inside a bracket. arcLengthPiece first tries exactPiece, which
 * handles lines, arcs and polylines in closed form, and otherwise falls back on splinePiece, which
 * doubles the number of cubic segments until the spline is close enough. A piece may run
 * backwards, with t1 below t0, and the result then follows that direction.
 */
#include "tqtolvexgeom/arclengthapprox.h"

#include "tqtolvexgeom/tolvexcurves.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tqtolvexgeom {

namespace {

constexpr const char* ARCLENGTHAPPROX_SOURCE = "arclengthapprox";
// Bounds both the starting segment count and the doubling in splinePiece.
constexpr int MAX_SEGMENTS = 4096;
// Each level halves the interval, so the finest halves measured are 2^-17 of the range given to
// integrate.
constexpr int MAX_QUADRATURE_DEPTH = 16;

// The line is an argument so that the exception reports the place of the check and not this
// helper.
[[noreturn]] void arclengthapproxRefuse(int line, const std::string& detail)
{
    throw vnbase::Exception(ARCLENGTHAPPROX_SOURCE, line, "Internal_geometry_error", detail);
}

// Five-point Gauss-Legendre rule over [a, b].
template <typename F>
double gauss5(const F& f, double a, double b)
{
    // Nodes and weights on [-1, 1]. The rule is symmetric, so only the centre and the positive
    // nodes are stored. The full weights add up to 2, so f = 1 gives 2 h, which is b - a.
    static constexpr double x[3] = {0.0, 0.5384693101056831, 0.9061798459386640};
    static constexpr double w[3] = {0.5688888888888889, 0.4786286704993665, 0.2369268850561891};
    const double c = (a + b) / 2, h = (b - a) / 2;
    double sum = w[0] * f(c);
    for (int i = 1; i < 3; ++i) sum += w[i] * (f(c - h * x[i]) + f(c + h * x[i]));
    return sum * h;
}

// whole is the estimate the caller already has for [a, b]; it is compared with the sum over the
// two halves to judge the error. Passing left and right down as the next whole saves computing
// them again.
template <typename F>
double adaptive(const F& f, double a, double b, double whole, double eps, int depth)
{
    const double m = (a + b) / 2;
    const double left = gauss5(f, a, m), right = gauss5(f, m, b);
    // A value that is not finite stays so however fine the split.
    if (depth == 0 || !std::isfinite(left + right) || std::fabs(left + right - whole) <= eps) return left + right;
    // Each half gets half of eps, so the tolerances of all the accepted intervals add up to no
    // more than the original one.
    return adaptive(f, a, m, left, eps / 2, depth - 1) + adaptive(f, m, b, right, eps / 2, depth - 1);
}

// The integral of f over [a, b], a <= b.
template <typename F>
double integrate(const F& f, double a, double b, double eps)
{
    return adaptive(f, a, b, gauss5(f, a, b), eps, MAX_QUADRATURE_DEPTH);
}

// Position and first derivative with respect to the curve's own parameter, which need not have
// unit speed.
template <int D>
struct Sample {
    Point<D> x;
    Point<D> dx;
};

template <int D>
Sample<D> sampleAt(const Curve<D>& curve, double t)
{
    double x[D], dx[D];
    // Order 1 asks for the position and the first derivative; the slots for higher derivatives
    // stay null.
    curve.evalDeriv(1, x, dx, nullptr, nullptr, t);
    Sample<D> s;
    for (int i = 0; i < D; ++i) s.x[i] = x[i], s.dx[i] = dx[i];
    return s;
}

template <int D>
double speedAt(const Curve<D>& curve, double t)
{
    return sampleAt<D>(curve, t).dx.norm();
}

// Arc length and its inverse along one piece of a curve.
template <int D>
class ArcLength {
public:
    // dir_ is -1 when the piece runs backwards, which lets beyond use one set of formulas for both
    // directions. The curve is held by reference and must outlive this object.
    ArcLength(const Curve<D>& curve, double t0, double t1, double eps)
        : curve_(curve), t1_(t1), dir_(t1 >= t0 ? 1 : -1), eps_(eps)
    {
    }

    // The length between a and b, either order.
    double between(double a, double b) const
    {
        // Ordering the limits keeps the result a positive length even when the piece runs
        // backwards.
        return integrate([this](double t) { return speedAt<D>(curve_, t); }, std::min(a, b), std::max(a, b), eps_);
    }

    // The parameter at arc length ds beyond from, towards the end of the piece.
    double beyond(double from, double ds) const
    {
        // The solution is bracketed between from and the end of the piece, lo being the near side
        // in the direction of travel, so lo may be the larger number.
        double lo = from, hi = t1_;
        const double speed = speedAt<D>(curve_, from);
        // First guess as if the speed stayed constant: from 0 at speed 2, a ds of 3 starts at 1.5.
        // Where the curve stands still there is no speed to divide by, so the middle of the
        // bracket is used.
        double t = speed > 0 ? from + dir_ * ds / speed : (lo + hi) / 2;
        for (int iteration = 0; iteration < 60; ++iteration) {
            // A Newton step that leaves the bracket is replaced by bisection, so an uneven speed
            // cannot throw the iteration off the piece.
            if ((t - lo) * dir_ <= 0 || (t - hi) * dir_ >= 0) t = (lo + hi) / 2;
            // g is the length reached minus the length wanted. Negative means t is too near and
            // becomes lo, otherwise it becomes hi.
            const double g = between(from, t) - ds;
            if (std::fabs(g) <= eps_) break;
            (g < 0 ? lo : hi) = t;
            const double s = speedAt<D>(curve_, t);
            // The derivative of g with respect to t is dir_ times the speed, hence the sign on the
            // step.
            t = s > 0 ? t - dir_ * g / s : (lo + hi) / 2;
        }
        return t;
    }

private:
    const Curve<D>& curve_;
    double t1_;
    double dir_;
    double eps_;
};

// The unit tangent along the piece; the chord between the neighbouring samples where the curve stops.
template <int D>
Point<D> unitTangent(const Point<D>& dx, double dir, const Point<D>& before, const Point<D>& after)
{
    const double speed = dx.norm();
    // dir turns the derivative into the direction of travel. The chord below needs no such factor,
    // because before and after are already in travel order.
    if (speed > 0) return dx * (dir / speed);
    const Point<D> chord = after - before;
    const double len = chord.norm();
    // If the neighbours coincide too, the zero vector is returned and no division by zero takes
    // place.
    return len > 0 ? chord / len : chord;
}

// The cubic Bezier segments of a C1 spline through m + 1 samples at equal arc-length steps h.
template <int D>
class HermiteSegments {
public:
    // Expects as many unit tangents as points, with at least two of each, and neighbouring points
    // h apart in arc length.
    HermiteSegments(std::vector<Point<D>> points, std::vector<Point<D>> tangents, double h)
        : points_(std::move(points)), tangents_(std::move(tangents)), h_(h)
    {
    }

    int size() const { return static_cast<int>(points_.size()) - 1; }
    // A cubic Bezier segment starts with derivative 3 (P1 - P0), so an offset of h / 3 along a
    // unit tangent gives speed h over u in [0, 1], which is unit speed per arc length. Both sides
    // of a joint therefore agree in their first derivative.
    Point<D> inner(int i, int k) const
    {
        return k == 1 ? points_[i] + tangents_[i] * (h_ / 3) : points_[i + 1] - tangents_[i + 1] * (h_ / 3);
    }
    // The Bernstein weights at u = 1/2 are 1/8, 3/8, 3/8 and 1/8.
    Point<D> midpoint(int i) const { return (points_[i] + points_[i + 1]) / 8 + (inner(i, 1) + inner(i, 2)) * (3.0 / 8); }
    double length(int i, double eps) const
    {
        // The differences of successive control points; three times their quadratic Bernstein sum
        // is the derivative whose norm is integrated.
        const Point<D> a = inner(i, 1) - points_[i], b = inner(i, 2) - inner(i, 1), c = points_[i + 1] - inner(i, 2);
        return integrate([&](double u) { return (a * ((1 - u) * (1 - u)) + b * (2 * (1 - u) * u) + c * (u * u)).norm() * 3; },
                         0.0, 1.0, eps);
    }
    // Knots 0 four times, every inner sample twice, the length four times; 2 m + 2 control points.
    std::shared_ptr<NativeCurve<D>> curve() const
    {
        // With m = 2 and h = 5 the knots are 0 0 0 0 5 5 10 10 10 10 and there are 6 control
        // points, as degree 3 requires: 10 - 3 - 1.
        const int m = size();
        std::vector<double> knots(4, 0.0);
        for (int i = 1; i < m; ++i) knots.insert(knots.end(), 2, i * h_);
        knots.insert(knots.end(), 4, m * h_);
        std::vector<double> ctrl;
        auto add = [&](const Point<D>& p) {
            for (int c = 0; c < D; ++c) ctrl.push_back(p[c]);
        };
        add(points_.front());
        // The joints are not control points. Each is the mean of the inner points on either side,
        // offset by h / 3 in opposite directions, so the double knot reproduces it.
        for (int i = 0; i < m; ++i) add(inner(i, 1)), add(inner(i, 2));
        add(points_.back());
        return newBSplineCurve<D>(3, knots, ctrl, {});
    }

private:
    std::vector<Point<D>> points_;
    std::vector<Point<D>> tangents_;
    double h_;
};

template <int D>
std::shared_ptr<NativeCurve<D>> splinePiece(const Curve<D>& curve, double t0, double t1, int n, double tol)
{
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(tol > 0) || !std::isfinite(tol))
        arclengthapproxRefuse(__LINE__, "Arc-length approximation needs a positive finite tolerance");
    if (!std::isfinite(t0) || !std::isfinite(t1))
        arclengthapproxRefuse(__LINE__, "Arc-length approximation of a piece with no finite end");
    // Lengths are computed far more finely than tol, so quadrature error hardly weighs in the
    // closeness tests below.
    const double eps = 1e-4 * tol;
    const double dir = t1 >= t0 ? 1 : -1;
    const ArcLength<D> arc(curve, t0, t1, eps);
    const double length = arc.between(t0, t1);
    if (!(length > 0)) arclengthapproxRefuse(__LINE__, "Arc-length approximation of a piece of length 0");
    if (!std::isfinite(length)) arclengthapproxRefuse(__LINE__, "Arc-length approximation of a piece of no finite length");
    // With n = 1 the counts tried are 1, 2, 4 and so on up to 4096; an n outside the limits is
    // clamped first.
    for (int m = std::clamp(n, 1, MAX_SEGMENTS);; m *= 2) {
        const double h = length / m;
        std::vector<double> params(m + 1, t0);
        // Each parameter is found from the previous one, so the integral covers one step and not
        // the whole way from t0.
        for (int i = 1; i < m; ++i) params[i] = arc.beyond(params[i - 1], h);
        // The last parameter is set to t1 itself, so errors from the steps before cannot move the
        // end of the piece.
        params[m] = t1;
        std::vector<Sample<D>> samples;
        for (double t : params) samples.push_back(sampleAt<D>(curve, t));
        std::vector<Point<D>> points, tangents;
        for (int i = 0; i <= m; ++i) {
            points.push_back(samples[i].x);
            // At the two ends the missing neighbour is replaced by the end sample itself, which
            // makes the fallback chord one-sided there.
            tangents.push_back(unitTangent<D>(samples[i].dx, dir, samples[std::max(i - 1, 0)].x,
                                              samples[std::min(i + 1, m)].x));
        }
        const HermiteSegments<D> spline(std::move(points), std::move(tangents), h);
        bool close = true;
        double splineLength = 0;
        for (int i = 0; i < m && close; ++i) {
            // The spline's midpoint is compared with the curve at half the arc length, so a
            // segment with the right shape but the wrong pace fails too.
            const Point<D> onCurve = sampleAt<D>(curve, arc.beyond(params[i], h / 2)).x;
            close = (spline.midpoint(i) - onCurve).norm() < tol;
            splineLength += spline.length(i, eps / m);
        }
        // splineLength is complete only when no segment failed, which is why close is tested
        // first.
        if (close && std::fabs(splineLength - length) < tol) return spline.curve();
        // Another doubling would pass the limit: a start at 3000 gets a single attempt, since 6000
        // is above 4096.
        if (m > MAX_SEGMENTS / 2) arclengthapproxRefuse(__LINE__, "No arc-length spline within the tolerance");
    }
}

template <int D>
Point<D> arclengthapproxPointAt(const Curve<D>& curve, double t)
{
    return sampleAt<D>(curve, t).x;
}

// The polyline piece: the ends and the joints strictly between them.
template <int D, typename Polyline>
std::vector<Point<D>> polylinePiece(const Polyline& polyline, double t0, double t1)
{
    const std::vector<double>& joints = polyline.getPointParams();
    // A joint this near to an end counts as the end, so the piece gets no extra segment of almost
    // no length.
    const double margin = 1e-12 * joints.back();
    std::vector<Point<D>> points{arclengthapproxPointAt<D>(polyline, t0)};
    auto inside = [&](double s) { return s > std::min(t0, t1) + margin && s < std::max(t0, t1) - margin; };
    if (t0 <= t1) {
        for (std::size_t k = 0; k < joints.size(); ++k)
            if (inside(joints[k])) points.push_back(arclengthapproxPointAt<D>(polyline, joints[k]));
    } else {
        // Backwards pieces visit the joints in falling order: with joints 0, 2, 5, 9 and a piece
        // from 6 to 1, the points lie at 6, 5, 2 and 1. The decrement inside the condition keeps
        // the unsigned index from wrapping below 0.
        for (std::size_t k = joints.size(); k-- > 0;)
            if (inside(joints[k])) points.push_back(arclengthapproxPointAt<D>(polyline, joints[k]));
    }
    points.push_back(arclengthapproxPointAt<D>(polyline, t1));
    return points;
}

// The exact arc-length pieces of the stand-in's lines, arcs and polylines; empty for other curves.
std::shared_ptr<TolvexCurve2> exactPiece(const GeomCurve2& curve, double t0, double t1)
{
    // Two end points fix the line, so a backwards piece needs no special treatment.
    if (dynamic_cast<const TolvexLine2*>(&curve))
        return std::make_shared<TolvexLine2>(arclengthapproxPointAt<2>(curve, t0), arclengthapproxPointAt<2>(curve, t1));
    if (const auto* arc = dynamic_cast<const TolvexArc2*>(&curve)) {
        // Entries 0 and 1 are the centre, 2 the radius, 3 the start angle and 4 the signed sweep.
        // The parameter is arc length, so dividing by the radius gives an angle.
        const std::vector<double>& r = arc->getRecord();
        const double sign = r[4] > 0 ? 1 : -1;
        // With radius 2, start 0 and a positive sweep, the piece from 1 to 3 starts at 0.5 and
        // sweeps 1; from 3 to 1 it starts at 1.5 and sweeps -1.
        return std::make_shared<TolvexArc2>(vnvec::DVec2(r[0], r[1]), r[2], r[3] + sign * t0 / r[2],
                                            sign * (t1 - t0) / r[2]);
    }
    if (const auto* polyline = dynamic_cast<const TolvexPolyline2*>(&curve))
        return std::make_shared<TolvexPolyline2>(polylinePiece<2>(*polyline, t0, t1));
    return {};
}

std::shared_ptr<TolvexCurve3> exactPiece(const GeomCurve3& curve, double t0, double t1)
{
    if (dynamic_cast<const TolvexLine3*>(&curve))
        return std::make_shared<TolvexLine3>(arclengthapproxPointAt<3>(curve, t0), arclengthapproxPointAt<3>(curve, t1));
    if (const auto* arc = dynamic_cast<const TolvexArc3*>(&curve)) {
        // The 3D record has the centre in 0 to 2, two direction vectors in 3 to 8, then the
        // radius, the start angle and the signed sweep in 9 to 11.
        const std::vector<double>& r = arc->getRecord();
        const double sign = r[11] > 0 ? 1 : -1;
        return std::make_shared<TolvexArc3>(vnvec::DVec3(r[0], r[1], r[2]), vnvec::DVec3(r[3], r[4], r[5]),
                                            vnvec::DVec3(r[6], r[7], r[8]), r[9], r[10] + sign * t0 / r[9],
                                            sign * (t1 - t0) / r[9]);
    }
    if (const auto* polyline = dynamic_cast<const TolvexPolyline3*>(&curve))
        return std::make_shared<TolvexPolyline3>(polylinePiece<3>(*polyline, t0, t1));
    return {};
}

}  // namespace

// The order of t0 and t1 does not matter, and absTol is the absolute tolerance of the integral.
template <int D>
double curveLength(const Curve<D>& curve, double t0, double t1, double absTol)
{
    return ArcLength<D>(curve, t0, t1, absTol).between(t0, t1);
}

// ds counts from t0 towards t1: on a curve of unit speed with t0 = 5, t1 = 1 and ds = 1 the answer
// is 4.
template <int D>
double curveParamAtLength(const Curve<D>& curve, double t0, double t1, double ds, double absTol)
{
    return ArcLength<D>(curve, t0, t1, absTol).beyond(t0, ds);
}

template <int D>
std::shared_ptr<NativeCurve<D>> arcLengthPiece(const Curve<D>& curve, double t0, double t1, int n, double tol)
{
    // n and tol matter only for the spline; an exact piece ignores both.
    if (std::shared_ptr<NativeCurve<D>> exact = exactPiece(curve, t0, t1)) return exact;
    return splinePiece<D>(curve, t0, t1, n, tol);
}

template double curveLength<2>(const GeomCurve2&, double, double, double);
template double curveLength<3>(const GeomCurve3&, double, double, double);
template double curveParamAtLength<2>(const GeomCurve2&, double, double, double, double);
template double curveParamAtLength<3>(const GeomCurve3&, double, double, double, double);
template std::shared_ptr<NativeCurve<2>> arcLengthPiece<2>(const GeomCurve2&, double, double, int, double);
template std::shared_ptr<NativeCurve<3>> arcLengthPiece<3>(const GeomCurve3&, double, double, int, double);

}  // namespace tqtolvexgeom
