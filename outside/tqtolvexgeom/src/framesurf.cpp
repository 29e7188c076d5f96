#include "tqtolvexgeom/framesurf.h"

#include "records.h"

#include "tqgeom/box.h"
#include "tqgeom/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tqtolvexgeom {

namespace {

}  // namespace

Interval cosOver(double a, double b)
{
    if (b - a >= 2 * std::numbers::pi) return {-1, 1};
    Interval r{std::min(std::cos(a), std::cos(b)), std::max(std::cos(a), std::cos(b))};
    // cos is 1 at even and -1 at odd multiples of pi.
    for (double k = std::ceil(a / std::numbers::pi); k * std::numbers::pi <= b; ++k) {
        if (std::fmod(std::fabs(k), 2.0) == 0)
            r.hi = 1;
        else
            r.lo = -1;
    }
    return r;
}

Interval sinOver(double a, double b) { return cosOver(a - std::numbers::pi / 2, b - std::numbers::pi / 2); }

Interval operator*(const Interval& a, const Interval& b)
{
    const double p[4] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    return {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
}

Interval operator*(double s, const Interval& a) { return Interval{s, s} * a; }

Interval operator+(double s, const Interval& a) { return {s + a.lo, s + a.hi}; }

void FrameSurf::evalDeriv(int order, vnvec::DVec3* x, vnvec::DVec3* xu, vnvec::DVec3* xv, vnvec::DVec3* xuu,
                          vnvec::DVec3* xuv, vnvec::DVec3* xvv, double u, double v) const
{
    Jet jet;
    local(order, u, v, jet);
    auto toWorld = [&](const vnvec::DVec3& l) { return frame_[1] * l[0] + frame_[2] * l[1] + frame_[3] * l[2]; };
    *x = frame_[0] + toWorld(jet[0]);
    if (order >= 1) *xu = toWorld(jet[1]), *xv = toWorld(jet[2]);
    if (order >= 2) *xuu = toWorld(jet[3]), *xuv = toWorld(jet[4]), *xvv = toWorld(jet[5]);
}

bool FrameSurf::fitsLayout(const std::vector<double>& record) const
{
    std::size_t n = 0;
    for (Field f : layout()) n += f == Field::Point || f == Field::Vector ? 3 : 1;
    return record.size() == n;
}

bool FrameSurf::axisFrame(const std::vector<double>& record, std::array<vnvec::DVec3, 4>& frame)
{
    const double hand = record[9];
    double z[3], x[3];
    if (!(hand == 1 || hand == -1) || !records::orthonormalFrame(&record[3], &record[6], z, x)) return false;
    frame[0] = vnvec::DVec3(record[0], record[1], record[2]);
    frame[3] = vnvec::DVec3(z[0], z[1], z[2]);
    frame[1] = vnvec::DVec3(x[0], x[1], x[2]);
    frame[2] = cross(frame[3], frame[1]) * hand;
    return true;
}

std::vector<double> FrameSurf::mappedRecord(const vngeom::Transform& t) const
{
    const double s = records::conformalScale(t, getClassID());
    std::vector<double> r = getRecord();
    std::size_t k = 0;
    for (Field f : layout()) {
        if (f == Field::Point || f == Field::Vector) {
            vnvec::DVec3 p(r[k], r[k + 1], r[k + 2]);
            if (f == Field::Point)
                t.transformPoint(p);
            else
                t.transformVector(p);
            for (int i = 0; i < 3; ++i) r[k++] = p[i];
            continue;
        }
        if (f == Field::Hand && !t.isOrientationPreserving()) r[k] = -r[k];
        if (f == Field::Length) r[k] *= s;
        ++k;
    }
    return r;
}

std::shared_ptr<vngeom::Box> FrameSurf::boxOver(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const
{
    const std::array<Interval, 3> l = localBox(lo, hi);
    vnvec::DVec3 boxLo = frame_[0], boxHi = frame_[0];
    for (int k = 0; k < 3; ++k) {
        const vnvec::DVec3& e = frame_[k + 1];
        for (int i = 0; i < 3; ++i) {
            const Interval c = e[i] * l[k];
            boxLo[i] += c.lo;
            boxHi[i] += c.hi;
        }
    }
    return std::make_shared<vngeom::Box>(boxLo, boxHi);
}

}  // namespace tqtolvexgeom
