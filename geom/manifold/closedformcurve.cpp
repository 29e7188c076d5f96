#include "closedformcurve.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Fractions of the range where the model is checked: irregular, so that a curve that merely
// interpolates a line or circle at even steps is not taken for one; the end last.
constexpr double CHECK_FRACTIONS[] = {0.1183, 0.2689, 0.4142, 0.5772, 0.7071, 0.8862, 1.0};
// Agreement asked of the model, relative to the size of the curve.
constexpr double MODEL_TOLERANCE = 1e-12;
// An arc turns by more than this over the range (relative to the length), a segment by less.
constexpr double STRAIGHT_TURN = 1e-13;
constexpr double TWO_PI = 2 * std::numbers::pi;

double largestOf(const vnvec::DVec2& v) { return std::max(std::abs(v.x()), std::abs(v.y())); }

}  // namespace

ClosedFormCurve ClosedFormCurve::of(const GeomCurve2& curve)
{
    ClosedFormCurve form;
    const double length = curve.getParMax(0);
    if (!(length > 0) || !std::isfinite(length) || curve.getParMin(0) != 0) return form;
    vnvec::DVec2 x, d1, d2;
    try {
        curve.evalDeriv(2, &x[0], &d1[0], &d2[0], nullptr, 0.0);
    } catch (const vnbase::Exception&) {
        return form;
    }
    if (!(std::abs(d1.norm() - 1) <= 1e-12)) return form;
    form.length_ = length;
    form.start_ = x;
    const double curvature = d2.norm();
    if (!std::isfinite(curvature)) return form;
    if (curvature * length <= STRAIGHT_TURN) {
        form.kind_ = Kind::segment;
        form.direction_ = d1;
    } else {
        if (curvature * length > TWO_PI * (1 + 1e-12)) return form;
        form.kind_ = Kind::arc;
        form.radius_ = 1 / curvature;
        form.centre_ = x + d2 / (curvature * curvature);
        form.sense_ = cross(d1, d2) > 0 ? 1.0 : -1.0;
        const vnvec::DVec2 out = x - form.centre_;
        form.startAngle_ = std::atan2(out.y(), out.x());
    }
    form.end_ = form.at(length);
    if (!form.reproduces(curve)) form.kind_ = Kind::none;
    return form;
}

vnvec::DVec2 ClosedFormCurve::at(double t) const
{
    if (kind_ == Kind::segment) return start_ + direction_ * t;
    const double angle = startAngle_ + sense_ * t / radius_;
    return centre_ + vnvec::DVec2(std::cos(angle), std::sin(angle)) * radius_;
}

bool ClosedFormCurve::reproduces(const GeomCurve2& curve) const
{
    const double size = std::max({largestOf(start_), largestOf(centre_), length_, radius_});
    try {
        for (double fraction : CHECK_FRACTIONS) {
            const double t = fraction * length_;
            vnvec::DVec2 x;
            curve.evalDeriv(0, &x[0], nullptr, nullptr, nullptr, t);
            if (!(largestOf(x - at(t)) <= MODEL_TOLERANCE * size)) return false;
        }
    } catch (const vnbase::Exception&) {
        return false;
    }
    return true;
}

void ClosedFormCurve::projectOntoSegment(const vnvec::DVec2& p, double& t, double& dist) const
{
    t = std::clamp(dot(p - start_, direction_), 0.0, length_);
    dist = (start_ + direction_ * t - p).norm();
}

void ClosedFormCurve::projectOntoArc(const vnvec::DVec2& p, double& t, double& dist) const
{
    const vnvec::DVec2 v = p - centre_;
    // The angle from the start in the arc's sense, in [0, 2 pi).
    double angle = sense_ * (std::atan2(v.y(), v.x()) - startAngle_);
    angle = std::fmod(angle, TWO_PI);
    if (angle < 0) angle += TWO_PI;
    if (angle * radius_ <= length_) {
        t = angle * radius_;
        dist = std::abs(v.norm() - radius_);
        return;
    }
    const double toStart = (p - start_).norm();
    const double toEnd = (p - end_).norm();
    t = toStart <= toEnd ? 0.0 : length_;
    dist = std::min(toStart, toEnd);
}
