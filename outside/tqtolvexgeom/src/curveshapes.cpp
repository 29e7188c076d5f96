#include "tqtolvexgeom/curveshapes.h"

#include "records.h"
#include "tqtolvexgeom/splineshape.h"

#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tqtolvexgeom {

namespace {

template <int D>
Point<D> pointOf(const double* c)
{
    Point<D> p;
    for (int i = 0; i < D; ++i) p[i] = c[i];
    return p;
}

template <int D>
void mapPoints(const vngeom::Transform& t, std::vector<double>& coords)
{
    for (std::size_t k = 0; k + D <= coords.size(); k += D) {
        vnvec::DVec3 p(coords[k], coords[k + 1], D == 3 ? coords[k + 2] : 0.0);
        t.transformPoint(p);
        for (int i = 0; i < D; ++i) coords[k + i] = p[i];
    }
}

template <int D>
std::shared_ptr<vngeom::Box> boxOfCorners(const double* lo, const double* hi)
{
    return std::make_shared<vngeom::Box>(pointOf<D>(lo), pointOf<D>(hi));
}

// The record of points mapped by t.
template <int D>
std::vector<double> mappedPoints(std::vector<double> record, const vngeom::Transform& t)
{
    mapPoints<D>(t, record);
    return record;
}

// lo and hi become the corners of the box of the curve points at t0 and t1.
template <typename Curve, int D>
void endPointBox(const Curve& curve, double t0, double t1, double* lo, double* hi)
{
    double a[D], b[D];
    curve.evalDeriv(0, a, nullptr, nullptr, nullptr, t0);
    curve.evalDeriv(0, b, nullptr, nullptr, nullptr, t1);
    for (int i = 0; i < D; ++i) lo[i] = std::min(a[i], b[i]), hi[i] = std::max(a[i], b[i]);
}

}  // namespace

// Line.

template <int D>
void LineShape<D>::evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const
{
    for (int i = 0; i < D; ++i) {
        x[i] = start_[i] + t * dir_[i];
        if (order >= 1) dx[i] = dir_[i];
        if (order >= 2) ddx[i] = 0;
        if (order >= 3) dddx[i] = 0;
    }
}

template <int D>
std::shared_ptr<NativeCurve<D>> LineShape<D>::toBSplineCurve() const
{
    const double len = this->getParMax(0);
    std::vector<double> ctrl = this->getRecord();
    return newBSplineCurve<D>(1, {0, 0, len, len}, ctrl, {});
}

template <int D>
void LineShape<D>::setUp(const std::vector<double>& record)
{
    if (record.size() != 2 * D || !records::finite(record)) this->refuse("start and end points expected");
    double len2 = 0;
    for (int i = 0; i < D; ++i) len2 += (record[D + i] - record[i]) * (record[D + i] - record[i]);
    const double len = std::sqrt(len2);
    if (!(len > 0)) this->refuse("zero length");
    for (int i = 0; i < D; ++i) {
        start_[i] = record[i];
        dir_[i] = (record[D + i] - record[i]) / len;
    }
    this->setRange(0, len, 20);
}

template <int D>
std::vector<double> LineShape<D>::mappedRecord(const vngeom::Transform& t) const
{
    return mappedPoints<D>(this->getRecord(), t);
}

template <int D>
std::shared_ptr<vngeom::Box> LineShape<D>::boxOver(double t0, double t1) const
{
    double lo[D], hi[D];
    endPointBox<LineShape<D>, D>(*this, t0, t1, lo, hi);
    return boxOfCorners<D>(lo, hi);
}

// Arcs.

template <int D>
void TrigShape<D>::evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const
{
    const Form& f = form_;
    const double phi = f.phi0 + f.rate * t;
    const double c = std::cos(phi), s = std::sin(phi);
    const double r2 = f.rate * f.rate;
    for (int i = 0; i < D; ++i) {
        x[i] = f.c[i] + f.p[i] * c + f.q[i] * s;
        if (order >= 1) dx[i] = f.rate * (-f.p[i] * s + f.q[i] * c);
        if (order >= 2) ddx[i] = -r2 * (f.p[i] * c + f.q[i] * s);
        if (order >= 3) dddx[i] = r2 * f.rate * (f.p[i] * s - f.q[i] * c);
    }
}

template <int D>
std::shared_ptr<NativeCurve<D>> TrigShape<D>::toBSplineCurve() const
{
    const Form& f = form_;
    const double phiA = f.phi0 + f.rate * f.tMin;
    const double turn = f.rate * (f.tMax - f.tMin);
    const int segments = records::quarterTurns(std::fabs(turn));
    const double half = turn / segments / 2;
    std::vector<double> knots{f.tMin, f.tMin, f.tMin};
    std::vector<double> ctrl, weights;
    // The point at angle phi, its offset from the centre divided by scale.
    auto addPoint = [&](double phi, double scale, double weight) {
        for (int i = 0; i < D; ++i) ctrl.push_back(f.c[i] + (f.p[i] * std::cos(phi) + f.q[i] * std::sin(phi)) / scale);
        weights.push_back(weight);
    };
    addPoint(phiA, 1, 1);
    for (int k = 0; k < segments; ++k) {
        const double phi = phiA + (2 * k + 1) * half;
        addPoint(phi, std::cos(half), std::cos(half));
        addPoint(phi + half, 1, 1);
        const double knot = k + 1 == segments ? f.tMax : f.tMin + (f.tMax - f.tMin) * (k + 1) / segments;
        knots.insert(knots.end(), k + 1 == segments ? 3 : 2, knot);
    }
    return newBSplineCurve<D>(2, knots, ctrl, weights);
}

template <int D>
void TrigShape<D>::setForm(const Form& form)
{
    form_ = form;
    const double turn = std::fabs(form.rate * (form.tMax - form.tMin));
    this->setRange(form.tMin, form.tMax, std::min(80, 20 * records::quarterTurns(turn)));
}

template <int D>
std::shared_ptr<vngeom::Box> TrigShape<D>::boxOver(double t0, double t1) const
{
    const Form& f = form_;
    double lo[D], hi[D];
    endPointBox<TrigShape<D>, D>(*this, t0, t1, lo, hi);
    const double phiA = std::min(f.phi0 + f.rate * t0, f.phi0 + f.rate * t1);
    const double phiB = std::max(f.phi0 + f.rate * t0, f.phi0 + f.rate * t1);
    // Coordinate i is c + A cos(phi - alpha): its extremes lie at alpha + k pi.
    for (int i = 0; i < D; ++i) {
        const double amp = std::hypot(f.p[i], f.q[i]);
        const double alpha = std::atan2(f.q[i], f.p[i]);
        if (phiB - phiA >= 2 * std::numbers::pi) {
            lo[i] = std::min(lo[i], f.c[i] - amp);
            hi[i] = std::max(hi[i], f.c[i] + amp);
            continue;
        }
        for (double k = std::ceil((phiA - alpha) / std::numbers::pi); alpha + k * std::numbers::pi <= phiB; ++k) {
            const double v = f.c[i] + (std::fmod(std::fabs(k), 2.0) == 0 ? amp : -amp);
            lo[i] = std::min(lo[i], v);
            hi[i] = std::max(hi[i], v);
        }
    }
    return boxOfCorners<D>(lo, hi);
}

template <int D>
double TrigShape<D>::conformalScale(const vngeom::Transform& t) const
{
    return records::conformalScale(t, this->getClassID());
}

// Polyline.

template <int D>
std::size_t PolylineShape<D>::segmentOf(double t) const
{
    const std::size_t segments = lengths_.size() - 1;
    const auto joints = std::upper_bound(lengths_.begin() + 1, lengths_.end() - 1, t);
    return std::min<std::size_t>(joints - (lengths_.begin() + 1), segments - 1);
}

template <int D>
void PolylineShape<D>::evalDeriv(int order, double* x, double* dx, double* ddx, double* dddx, double t) const
{
    const std::size_t k = segmentOf(t);
    const double len = lengths_[k + 1] - lengths_[k];
    for (int i = 0; i < D; ++i) {
        const double a = points_[k * D + i];
        const double dir = (points_[(k + 1) * D + i] - a) / len;
        x[i] = a + (t - lengths_[k]) * dir;
        if (order >= 1) dx[i] = dir;
        if (order >= 2) ddx[i] = 0;
        if (order >= 3) dddx[i] = 0;
    }
}

template <int D>
void PolylineShape<D>::getCoordForSpannedDim(Array<double, 2>& coord) const
{
    const std::size_t n = lengths_.size();
    coord.resize(D, n);
    for (std::size_t j = 0; j < n; ++j)
        for (int i = 0; i < D; ++i) coord(static_cast<std::size_t>(i), j) = points_[j * D + static_cast<std::size_t>(i)];
}

template <int D>
std::shared_ptr<NativeCurve<D>> PolylineShape<D>::toBSplineCurve() const
{
    std::vector<double> knots{0};
    knots.insert(knots.end(), lengths_.begin(), lengths_.end());
    knots.push_back(lengths_.back());
    return newBSplineCurve<D>(1, knots, points_, {});
}

template <int D>
void PolylineShape<D>::setUp(const std::vector<double>& record)
{
    if (record.size() % D != 0 || record.size() < 2 * D || !records::finite(record)) this->refuse("at least two points expected");
    const std::size_t n = record.size() / D;
    std::vector<double> lengths(n, 0.0);
    for (std::size_t k = 1; k < n; ++k) {
        double d2 = 0;
        for (int i = 0; i < D; ++i) d2 += std::pow(record[k * D + i] - record[(k - 1) * D + i], 2);
        if (!(d2 > 0)) this->refuse("two consecutive points are equal");
        lengths[k] = lengths[k - 1] + std::sqrt(d2);
    }
    points_ = record;
    lengths_ = std::move(lengths);
    this->setRange(0, lengths_.back(), static_cast<int>(std::min<std::size_t>(80, 20 * (n - 1))));
}

template <int D>
std::vector<double> PolylineShape<D>::mappedRecord(const vngeom::Transform& t) const
{
    return mappedPoints<D>(this->getRecord(), t);
}

template <int D>
std::shared_ptr<vngeom::Box> PolylineShape<D>::boxOver(double t0, double t1) const
{
    double lo[D], hi[D];
    endPointBox<PolylineShape<D>, D>(*this, t0, t1, lo, hi);
    for (std::size_t k = 1; k + 1 < lengths_.size(); ++k)
        if (lengths_[k] > t0 && lengths_[k] < t1)
            for (int i = 0; i < D; ++i) lo[i] = std::min(lo[i], points_[k * D + i]), hi[i] = std::max(hi[i], points_[k * D + i]);
    return boxOfCorners<D>(lo, hi);
}

template class LineShape<2>;
template class LineShape<3>;
template class TrigShape<2>;
template class TrigShape<3>;
template class PolylineShape<2>;
template class PolylineShape<3>;

}  // namespace tqtolvexgeom
