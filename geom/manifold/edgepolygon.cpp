/*
 * Joins plane or space curves end to end into one chain with a single arc-length parameter. A
 * table of running lengths, built on construction, converts between chain and curve parameters,
 * and each curve's direction decides whether it is run forwards or backwards. Evaluation finds the
 * curve for each value and flips the odd derivatives of reversed curves; projection tries every
 * curve and keeps the nearest result. End tangents and closed forms of plane curves are computed
 * on first use and kept. A chain built from a failure throws it when it is evaluated, projected
 * onto or sampled.
 */
#include "tqgeom/edgepolygon.h"

#include "closedformcurve.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// Names the source in the exceptions thrown here.
constexpr const char* EDGEPOLYGON_SOURCE = "edgepolygon";
constexpr double INF = std::numeric_limits<double>::infinity();

// The (x, y) of 3D points for the curves of a 2D chain.
std::vector<vnvec::DVec2> planar(int count, const vnvec::DVec3* points)
{
    // A negative count gives an empty result, since reserve would take it as a huge unsigned size.
    std::vector<vnvec::DVec2> out;
    out.reserve(std::max(count, 0));
    for (int k = 0; k < count; ++k) out.emplace_back(points[k].x(), points[k].y());
    return out;
}

}  // namespace

// Construction.

EdgePolygon::EdgePolygon() = default;

// A single curve is a chain of one, run in its own direction.
EdgePolygon::EdgePolygon(const std::shared_ptr<GeomCurve2>& curve, double resTol, double absTol)
    : sdim_(2), resTol_(resTol), absTol_(absTol)
{
    curves2_.push_back(curve);
    directions_.push_back(vngeom::DirAlong);
    init();
}

EdgePolygon::EdgePolygon(const std::shared_ptr<GeomCurve3>& curve, double resTol, double absTol)
    : sdim_(3), resTol_(resTol), absTol_(absTol)
{
    curves3_.push_back(curve);
    directions_.push_back(vngeom::DirAlong);
    init();
}

// Both lists go by the same index, so directions needs an entry for each curve.
EdgePolygon::EdgePolygon(const Curves2& curves, const Directions& directions, double resTol, double absTol)
    : sdim_(2), curves2_(curves), directions_(directions), resTol_(resTol), absTol_(absTol)
{
    init();
}

EdgePolygon::EdgePolygon(const Curves3& curves, const Directions& directions, double resTol, double absTol)
    : sdim_(3), curves3_(curves), directions_(directions), resTol_(resTol), absTol_(absTol)
{
    init();
}

EdgePolygon::~EdgePolygon() = default;

// Keeps the failure instead of throwing it; checkError reports it at use. The length table stays
// empty because init is not run.
EdgePolygon::EdgePolygon(const vnbase::Exception& failure)
    : resTol_(-1), absTol_(-1), error_(std::make_shared<vnbase::Exception>(failure))
{
}

void EdgePolygon::init()
{
    // Lengths 2 and 3 give the table {0, 2, 5}: curve i covers the chain from entry i to entry i +
    // 1. The upper parameter bound is taken as the length, so each curve must be parametrised by
    // arc length from 0.
    const int n = getNEdgPol();
    arcLen_.clear();
    arcLen_.reserve(n + 1);
    arcLen_.push_back(0);
    for (int i = 0; i < n; ++i)
        arcLen_.push_back(arcLen_.back() + (sdim_ == 2 ? curves2_[i]->getParMax(0) : curves3_[i]->getParMax(0)));
}

void EdgePolygon::checkError() const
{
    if (!error_) return;
    // Context is added to a copy, so repeated calls do not pile it up on the stored failure.
    vnbase::Exception failure = error_->copy();
    failure.add(EDGEPOLYGON_SOURCE, __LINE__, "Failed_to_generate_edge_polygon");
    throw failure;
}

int EdgePolygon::getNEdgPol() const { return sdim_ == 2 ? curves2_.size() : curves3_.size(); }

void EdgePolygon::requireSDim(int sdim, int line) const
{
    if (sdim_ != sdim) throw vnbase::Exception(EDGEPOLYGON_SOURCE, line, "TOLVEX_assertion_failure");
}

double EdgePolygon::toCurveParam(int i, double s) const
{
    // With the table {0, 2, 5}, s = 3 on curve 1 gives t = 1 along it and t = 5 - 3 = 2 against
    // it.
    return directions_[i] == vngeom::DirAgainst ? arcLen_[i + 1] - s : s - arcLen_[i];
}

double EdgePolygon::toChainParam(int i, double t) const
{
    // The inverse of toCurveParam: against curve 1, t = 2 gives 5 - 2 = 3 again. For a chain of
    // one curve the two functions are the same, since the first table entry is 0.
    return directions_[i] == vngeom::DirAgainst ? arcLen_[i + 1] - t : arcLen_[i] + t;
}

// Evaluation.

template <typename Visit>
void EdgePolygon::forEachCurveOf(int count, const double* s, Visit visit) const
{
    // All values are checked before the first visit, so a bad one leaves the outputs untouched.
    // The negated test rejects NaN as well.
    const double length = arcLen_.empty() ? 0.0 : arcLen_.back();
    for (int k = 0; k < count; ++k)
        if (!(s[k] >= -resTol_ && s[k] <= length + resTol_))
            throw vnbase::Exception(EDGEPOLYGON_SOURCE, __LINE__, "Arc-length_value_not_valid", "Arc-length", s[k]);
    const int n = getNEdgPol();
    if (n == 0) throw vnbase::Exception(EDGEPOLYGON_SOURCE, __LINE__, "Internal_geometry_error", "Accessing invalid edge polygon.");
    int window = 0;
    for (int k = 0; k < count; ++k) {
        int curve = 0;
        if (n > 1) {
            // The search resumes at the curve of the previous value. From there s may move forward
            // over several curves but back by one at most; a larger step back would pick a wrong
            // curve. A value on a joint belongs to the earlier curve: with {0, 2, 5}, s = 2 is
            // found at entry 1 and gives curve 0.
            const double* found = std::lower_bound(arcLen_.begin() + window, arcLen_.end(), s[k]);
            if (found == arcLen_.end()) {
                // A value beyond the total length, within the tolerance, is accepted in a chain of
                // several curves only as the last of the list.
                if (k + 1 < count)
                    throw vnbase::Exception(EDGEPOLYGON_SOURCE, __LINE__, "Arc-length_value_not_valid", "Arc-length", s[k]);
                curve = n - 1;
            } else if (found != arcLen_.begin()) {
                curve = static_cast<int>(found - arcLen_.begin()) - 1;
                window = curve;
            }
        }
        visit(k, curve);
    }
}

namespace {

// Derivative orders that edgeChainEval evaluates.
void requireEvalOrder(int order, int line)
{
    // The evaluation below keeps four slots, the point and three derivatives, and indexes them by
    // order.
    if (order < 0 || order > 3)
        throw vnbase::Exception(EDGEPOLYGON_SOURCE, line, "Internal_geometry_error", "Derivative order out of range.");
}

// Curve i of the chain evaluated at t into the outputs of index k up to order, D coordinates
// each; the odd derivatives negated against the curve.
template <typename Curve, typename Point>
void evalInto(const Curve& curve, double t, int order, bool against, Point& x, Point* d1, Point* d2, Point* d3)
{
    Point* out[4] = {&x, d1, d2, d3};
    // Pointers above the requested order stay null, and their outputs are never dereferenced.
    double* p[4] = {};
    for (int j = 0; j <= order; ++j) p[j] = &(*out[j])[0];
    curve.evalDeriv(order, p[0], p[1], p[2], p[3], t);
    // Against the curve t falls as s grows, so each differentiation brings a factor -1: the first
    // and third derivatives change sign, the second does not.
    if (against && order >= 1) *d1 = -*d1;
    if (against && order >= 3) *d3 = -*d3;
}

}  // namespace

void EdgePolygon::edgeChainEval(int count, const double* s, int order, vnvec::DVec2* x, vnvec::DVec2* d1,
                                vnvec::DVec2* d2, vnvec::DVec2* d3) const
{
    requireEvalOrder(order, __LINE__);
    requireSDim(2, __LINE__);
    checkError();
    forEachCurveOf(count, s, [&](int k, int i) {
        // Elements of a derivative array are addressed only if the order calls for them, so arrays
        // above the order may be null.
        evalInto(*curves2_[i], toCurveParam(i, s[k]), order, directions_[i] == vngeom::DirAgainst, x[k],
                 order >= 1 ? &d1[k] : nullptr, order >= 2 ? &d2[k] : nullptr, order >= 3 ? &d3[k] : nullptr);
    });
}

void EdgePolygon::edgeChainEval(int count, const double* s, int order, vnvec::DVec3* x, vnvec::DVec3* d1,
                                vnvec::DVec3* d2, vnvec::DVec3* d3) const
{
    requireEvalOrder(order, __LINE__);
    checkError();
    forEachCurveOf(count, s, [&](int k, int i) {
        const double t = toCurveParam(i, s[k]);
        const bool against = directions_[i] == vngeom::DirAgainst;
        if (sdim_ == 3) {
            evalInto(*curves3_[i], t, order, against, x[k], order >= 1 ? &d1[k] : nullptr,
                     order >= 2 ? &d2[k] : nullptr, order >= 3 ? &d3[k] : nullptr);
            return;
        }
        // A plane chain is evaluated in 2D and then lifted to z = 0, so 3D callers can use either
        // kind of chain.
        vnvec::DVec2 local[4];
        evalInto(*curves2_[i], t, order, against, local[0], &local[1], &local[2], &local[3]);
        vnvec::DVec3* out[4] = {x, d1, d2, d3};
        for (int j = 0; j <= order; ++j) out[j][k] = vnvec::DVec3(local[j].x(), local[j].y(), 0.0);
    });
}

void EdgePolygon::evalCurvature(const Array<double, 1>& s, Array<double, 1>& curvature) const
{
    // In arc-length parametrisation the length of the second derivative is the curvature, so a
    // circle of radius 2 gives 0.5. The direction of a curve does not matter here.
    const int count = static_cast<int>(s.numel());
    std::vector<vnvec::DVec3> x(count), d1(count), d2(count);
    edgeChainEval(count, s.data(), 2, x.data(), d1.data(), d2.data(), nullptr);
    if (static_cast<int>(curvature.numel()) != count) curvature.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) curvature[k] = d2[k].norm();
}

void EdgePolygon::getTangents(vnvec::DVec3& start, vnvec::DVec3& end) const
{
    // A component of a unit vector cannot exceed 1, so a value above 2 marks tangents that are not
    // computed yet.
    if (startTangent_[0].load(std::memory_order_acquire) > 2) {
        // An exception must not leave the critical section: it is carried out and rethrown.
        std::exception_ptr failure;
#pragma omp critical(tqgeom_edgepolygon_tangents)
        {
            // Another thread may have filled the values while this one waited, hence the second
            // look. The critical section is named and therefore shared by all polygons, not one
            // per object.
            if (startTangent_[0].load(std::memory_order_relaxed) > 2) {
                try {
                    const double s[2] = {0.0, getArcLength()};
                    vnvec::DVec3 x[2], d[2];
                    edgeChainEval(2, s, 1, x, d, nullptr, nullptr);
                    // Both tangents point out of the chain: a segment along +x gives (-1, 0, 0) at
                    // the start and (1, 0, 0) at the end.
                    const vnvec::DVec3 a = -d[0] / d[0].norm(), b = d[1] / d[1].norm();
                    for (int i = 0; i < 3; ++i) endTangent_[i].store(b[i], std::memory_order_relaxed);
                    startTangent_[1].store(a[1], std::memory_order_relaxed);
                    startTangent_[2].store(a[2], std::memory_order_relaxed);
                    // Stored last and with release order: a thread that sees this component
                    // through an acquiring load also sees the five stored before it. Moving it up
                    // would let readers pick up unset values.
                    startTangent_[0].store(a[0], std::memory_order_release);
                } catch (...) {
                    // The marker is still in place after a failure, so the next call tries again.
                    failure = std::current_exception();
                }
            }
        }
        if (failure) std::rethrow_exception(failure);
    }
    start[0] = startTangent_[0].load(std::memory_order_acquire);
    for (int i = 1; i < 3; ++i) start[i] = startTangent_[i].load(std::memory_order_relaxed);
    for (int i = 0; i < 3; ++i) end[i] = endTangent_[i].load(std::memory_order_relaxed);
}

// Projection.

template <typename Point, typename Curve>
void EdgePolygon::projectEach(const Curve& curve, int i, int count, const Point* points, double* s, double* dist,
                              double tol) const
{
    // With one curve its results go straight into the outputs, and what dist held before does not
    // matter.
    if (getNEdgPol() == 1) {
        curve.curveProjectMany(count, points, s, dist, tol, INF, true, false);
        for (int k = 0; k < count; ++k) s[k] = toChainParam(0, s[k]);
        return;
    }
    std::vector<double> t(count), e(count);
    curve.curveProjectMany(count, points, t.data(), e.data(), tol, INF, true, false);
    // With several curves dist must come in as the best distance so far, infinite at first. The
    // strict comparison keeps the earlier curve on a tie, as at a joint, and s is written only
    // where a curve comes closer.
    for (int k = 0; k < count; ++k)
        if (e[k] < dist[k]) dist[k] = e[k], s[k] = toChainParam(i, t[k]);
}

const std::vector<ClosedFormCurve>& EdgePolygon::closedForms() const
{
    // Concurrent first calls build the list once. It is published when complete; if building
    // throws, the next call starts afresh. It reads the 2D curves, so it is meant for plane
    // chains, and entry i belongs to curve i.
    std::call_once(closedOnce_, [this] {
        auto forms = std::make_unique<std::vector<ClosedFormCurve>>();
        for (int i = 0; i < getNEdgPol(); ++i)
            forms->push_back(ClosedFormCurve::of(*curves2_[i]));
        closed_ = std::move(forms);
    });
    return *closed_;
}

// A curve in closed form takes the points straight away; the others, and points it does not
// project, go through the curve's own projection.
void EdgePolygon::edgeProjectPlanar(int count, const vnvec::DVec2* points, double* s, double* dist, double tol) const
{
    const int n = getNEdgPol();
    // One curve overwrites dist without comparing, so the infinite start is needed only for the
    // other cases.
    if (n != 1) std::fill(dist, dist + std::max(count, 0), INF);
    const std::vector<ClosedFormCurve>& forms = closedForms();
    for (int i = 0; i < n; ++i) {
        if (!forms[i].recognised()) {
            projectEach(*curves2_[i], i, count, points, s, dist, tol);
            continue;
        }
        for (int k = 0; k < count; ++k) {
            double t, e;
            // A point with a non-finite coordinate is refused by the closed form and handed alone
            // to the curve.
            if (!forms[i].project(points[k], t, e))
                curves2_[i]->curveProjectMany(1, &points[k], &t, &e, tol, INF, true, false);
            if (n == 1 || e < dist[k]) dist[k] = e, s[k] = toChainParam(i, t);
        }
    }
}

void EdgePolygon::edgeProject(int count, const vnvec::DVec3* points, double* s, double* dist, double tol) const
{
    checkError();
    // For a plane chain z is dropped, so distances are measured in the plane: (1, 2, 5) is treated
    // as (1, 2).
    if (sdim_ == 2) {
        const std::vector<vnvec::DVec2> flat = planar(count, points);
        edgeProjectPlanar(count, flat.data(), s, dist, tol);
        return;
    }
    if (getNEdgPol() != 1) std::fill(dist, dist + std::max(count, 0), INF);
    for (int i = 0; i < getNEdgPol(); ++i) projectEach(*curves3_[i], i, count, points, s, dist, tol);
}

void EdgePolygon::edgeProject(int count, const vnvec::DVec2* points, double* s, double* dist, double tol) const
{
    requireSDim(2, __LINE__);
    checkError();
    edgeProjectPlanar(count, points, s, dist, tol);
}

void EdgePolygon::edgeChainProject(int count, const vnvec::DVec3* points, double s0, double* s, double* dist,
                                   double tol) const
{
    checkError();
    // A chain of several curves has no single parameter to follow, so its points are projected
    // independently and s0 is not used.
    if (getNEdgPol() != 1) return edgeProject(count, points, s, dist, tol);
    // Turns the chain value into a curve parameter; for a single curve both conversions agree.
    const double t0 = toChainParam(0, s0);
    if (sdim_ == 2) {
        const std::vector<vnvec::DVec2> flat = planar(count, points);
        curves2_[0]->curveChainProject(count, flat.data(), s, dist, t0, tol, INF, 0);
    } else {
        curves3_[0]->curveChainProject(count, points, s, dist, t0, tol, INF, 0);
    }
    for (int k = 0; k < count; ++k) s[k] = toChainParam(0, s[k]);
}

void EdgePolygon::edgeChainProject(int count, const vnvec::DVec2* points, double s0, double* s, double* dist,
                                   double tol) const
{
    requireSDim(2, __LINE__);
    checkError();
    if (getNEdgPol() != 1) return edgeProject(count, points, s, dist, tol);
    // The start value is converted to the curve's parameter here, and the results are converted
    // back below.
    curves2_[0]->curveChainProject(count, points, s, dist, toChainParam(0, s0), tol, INF, 0);
    for (int k = 0; k < count; ++k) s[k] = toChainParam(0, s[k]);
}

namespace {

// The sense of travel of a chain projection onto curve: 0 on a closed curve, one with the
// parameter flag, for fewer than two parameters or for s not monotonic; else that of s, times dir.
template <typename Curve>
int chainSense(const Curve& curve, int count, const double* s, vngeom::Direction dir, double absTol)
{
    if (count < 2 || curve.isClosed(absTol) || curve.getParFlag()) return 0;
    // The first two values fix the expected sense, and one step against it gives 0. Equal
    // neighbours are allowed: {1, 1, 2} counts as rising.
    const bool down = s[0] > s[1];
    for (int k = 1; k < count; ++k)
        if (down ? s[k] > s[k - 1] : s[k - 1] > s[k]) return 0;
    // Falling values reverse the sense: {3, 2, 1} gives the negative of dir.
    return (down ? -1 : 1) * static_cast<int>(dir);
}

}  // namespace

template <typename Point, typename Curve>
void EdgePolygon::projectChainOnto(int count, const double* s, const Curve& curve, vngeom::Direction dir, double t0,
                                   double* t) const
{
    // Turns the chain values into points and projects those onto the other curve, so t receives
    // parameters of that curve, not of the chain. The values in s must meet the order rules of the
    // evaluation, and the distances are dropped.
    std::vector<Point> points(std::max(count, 0));
    edgeChainEval(count, s, 0, points.data(), nullptr, nullptr, nullptr);
    std::vector<double> dist(points.size());
    curve.curveChainProject(count, points.data(), t, dist.data(), t0, absTol_, INF, chainSense(curve, count, s, dir, absTol_));
}

void EdgePolygon::edgeChainProject(int count, const double* s, const GeomCurve2& curve, vngeom::Direction dir,
                                   double t0, double* t) const
{
    // Checked up front, since the points of the chain must have the dimension of the curve.
    requireSDim(2, __LINE__);
    projectChainOnto<vnvec::DVec2>(count, s, curve, dir, t0, t);
}

void EdgePolygon::edgeChainProject(int count, const double* s, const GeomCurve3& curve, vngeom::Direction dir,
                                   double t0, double* t) const
{
    requireSDim(3, __LINE__);
    projectChainOnto<vnvec::DVec3>(count, s, curve, dir, t0, t);
}

void EdgePolygon::getSamplePoints(std::vector<vnvec::DVec3>& points) const
{
    checkError();
    // Makes room for four samples per curve; more merely lead to another allocation. Points
    // already in the list are kept.
    points.reserve(points.size() + 4 * static_cast<std::size_t>(getNEdgPol()));
    Array<double, 2> coords, params;
    for (int i = 0; i < getNEdgPol(); ++i) {
        if (sdim_ == 2)
            curves2_[i]->getSampleCoord(coords, params);
        else
            curves3_[i]->getSampleCoord(coords, params);
        // Each column of coords is one sample. The samples keep the curve's own order, also where
        // the chain runs against it.
        for (std::size_t j = 0; j < coords.dim(1); ++j)
            points.emplace_back(coords(0, j), coords(1, j), sdim_ == 3 ? coords(2, j) : 0.0);
    }
}
