// The DXF export of the stand-in's straight, circular and Bezier 2D curves.
#include "tqtolvexgeom/tolvexcurves.h"

#include "tqgeom/dxfwriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <numbers>
#include <vector>

namespace {

struct CurvedxfPoint {
    double x[2];
};

CurvedxfPoint curvedxfPoint(const TolvexCurve2& curve, double t)
{
    CurvedxfPoint p{};
    curve.evalDeriv(0, p.x, nullptr, nullptr, nullptr, t);
    return p;
}

void curvedxfSegment(DxfWriter& writer, const CurvedxfPoint& a, const CurvedxfPoint& b)
{
    writer.addLineSegment(a.x[0], a.x[1], b.x[0], b.x[1]);
}

template <typename Value>
void curvedxfGroup(std::ostream& out, int code, const Value& value)
{
    out << std::setw(3) << code << '\n' << value << '\n';
}

// The entity's name, the next handle, the layer and the subclass, as every entity starts.
void curvedxfEntity(std::ostream& out, const char* name, int& handle, const std::string& layer, const char* subclass)
{
    curvedxfGroup(out, 0, name);
    curvedxfGroup(out, 5, handle++);
    curvedxfGroup(out, 100, "AcDbEntity");
    curvedxfGroup(out, 8, layer);
    curvedxfGroup(out, 100, subclass);
}

// An ARC counter-clockwise from the angle from, in degrees in [0, 360), to from + sweep.
void curvedxfArc(std::ostream& out, int& handle, const std::string& layer, const double centre[2], double radius,
                 double from, double sweep)
{
    from = std::fmod(from, 360.0);
    if (from < 0)
        from += 360.0;
    curvedxfEntity(out, "ARC", handle, layer, "AcDbCircle");
    curvedxfGroup(out, 10, centre[0]);
    curvedxfGroup(out, 20, centre[1]);
    curvedxfGroup(out, 30, 0);
    curvedxfGroup(out, 40, radius);
    curvedxfGroup(out, 100, "AcDbArc");
    curvedxfGroup(out, 50, from);
    curvedxfGroup(out, 51, from + sweep);
}

// A control point of a Bezier curve: x, y and the weight.
using CurvedxfCtrl = std::array<double, 3>;

// The control points of the curve over [a, b] within [0, 1], a < b, reparametrised to [0, 1]: in
// homogeneous form the points of [0, b] by de Casteljau, of those the points of [a / b, 1]; the
// curve's own over [0, 1].
std::vector<CurvedxfCtrl> curvedxfPiece(std::vector<CurvedxfCtrl> p, double a, double b)
{
    if (a <= 0 && b >= 1)
        return p;
    const std::size_t n = p.size();
    // The points of [0, t] are the first of each level, those of [t, 1] the last.
    const auto split = [n](std::vector<CurvedxfCtrl>& q, double t, bool keepFirst) {
        std::vector<CurvedxfCtrl> kept(n);
        for (std::size_t level = 0; level < n; ++level) {
            kept[keepFirst ? level : n - 1 - level] = keepFirst ? q[0] : q[n - 1 - level];
            for (std::size_t i = 0; i + level + 1 < n; ++i)
                for (std::size_t c = 0; c < 3; ++c)
                    q[i][c] = (1 - t) * q[i][c] + t * q[i + 1][c];
        }
        q = kept;
    };
    for (CurvedxfCtrl& q : p)
        q = {q[0] * q[2], q[1] * q[2], q[2]};
    if (b < 1)
        split(p, b, true);
    if (a > 0)
        split(p, a / b, false);
    for (CurvedxfCtrl& q : p)
        q = {q[0] / q[2], q[1] / q[2], q[2]};
    return p;
}

// Centre, radius and counter-clockwise angles in degrees of a rational quadratic piece that is
// a circular arc (its control polygon isosceles, its middle weight over the mean of the outer
// ones the cosine of the half angle); false for any other piece.
bool curvedxfCircularArc(const std::vector<CurvedxfCtrl>& x, double centre[2], double& radius, double& from,
                         double& sweep)
{
    if (x.size() != 3)
        return false;
    const double t[2] = {x[1][0] - x[0][0], x[1][1] - x[0][1]};
    const double chord[2] = {x[2][0] - x[0][0], x[2][1] - x[0][1]};
    const double leg0 = std::hypot(t[0], t[1]), leg1 = std::hypot(x[2][0] - x[1][0], x[2][1] - x[1][1]);
    const double chordLength = std::hypot(chord[0], chord[1]);
    const double cross = t[0] * chord[1] - t[1] * chord[0];
    if (!(leg0 > 0 && chordLength > 0) || cross == 0)
        return false;
    const double w = x[1][2] / std::sqrt(x[0][2] * x[2][2]);
    const double cosHalf = (t[0] * chord[0] + t[1] * chord[1]) / (leg0 * chordLength);
    constexpr double tol = 1e-9;
    if (std::fabs(leg0 - leg1) > tol * leg0 || std::fabs(w - cosHalf) > tol || !(w > 0 && w < 1))
        return false;
    // The centre lies on the normal of the start tangent, on the side of the chord.
    const double side = cross > 0 ? 1.0 : -1.0;
    radius = chordLength / (2 * std::sqrt(1 - cosHalf * cosHalf));
    centre[0] = x[0][0] - side * radius * t[1] / leg0;
    centre[1] = x[0][1] + side * radius * t[0] / leg0;
    const double degrees = 180.0 / std::numbers::pi;
    const double a = std::atan2(x[0][1] - centre[1], x[0][0] - centre[0]) * degrees;
    const double b = std::atan2(x[2][1] - centre[1], x[2][0] - centre[0]) * degrees;
    from = cross > 0 ? a : b;
    sweep = std::fmod((cross > 0 ? b - a : a - b) + 720.0, 360.0);
    return true;
}

// A SPLINE of one Bezier piece: knots degree + 1 times 0 and 1, the weights when rational.
void curvedxfSpline(std::ostream& out, int& handle, const std::string& layer, const std::vector<CurvedxfCtrl>& p,
                    bool rational)
{
    const std::size_t n = p.size();
    curvedxfEntity(out, "SPLINE", handle, layer, "AcDbSpline");
    curvedxfGroup(out, 210, 0);
    curvedxfGroup(out, 220, 0);
    curvedxfGroup(out, 230, 1);
    // Planar, and rational when weighted.
    curvedxfGroup(out, 70, rational ? 12 : 8);
    curvedxfGroup(out, 71, n - 1);
    curvedxfGroup(out, 72, 2 * n);
    curvedxfGroup(out, 73, n);
    curvedxfGroup(out, 74, 0);
    for (std::size_t k = 0; k < 2 * n; ++k)
        curvedxfGroup(out, 40, k < n ? 0 : 1);
    if (rational)
        for (const CurvedxfCtrl& q : p)
            curvedxfGroup(out, 41, q[2]);
    for (const CurvedxfCtrl& q : p) {
        curvedxfGroup(out, 10, q[0]);
        curvedxfGroup(out, 20, q[1]);
        curvedxfGroup(out, 30, 0);
    }
}

}  // namespace

void TolvexLine2::exportDxf2D(double start, double end, std::ostream&, DxfWriter& writer, int&,
                              const std::string&) const
{
    curvedxfSegment(writer, curvedxfPoint(*this, start), curvedxfPoint(*this, end));
}

void TolvexPolyline2::exportDxf2D(double start, double end, std::ostream&, DxfWriter& writer, int&,
                                  const std::string&) const
{
    const std::vector<double>& joints = getPointParams();
    const double low = std::min(start, end), high = std::max(start, end);
    std::vector<double> params{start};
    for (const double t : joints)
        if (t > low && t < high)
            params.push_back(t);
    if (start > end)
        std::reverse(params.begin() + 1, params.end());
    params.push_back(end);
    for (std::size_t k = 1; k < params.size(); ++k)
        curvedxfSegment(writer, curvedxfPoint(*this, params[k - 1]), curvedxfPoint(*this, params[k]));
}

void TolvexArc2::exportDxf2D(double start, double end, std::ostream& out, DxfWriter&, int& handle,
                             const std::string& layer) const
{
    // Record: centre, radius, start angle, sweep; the angle grows by sign(sweep) t / radius.
    const std::vector<double>& r = getRecord();
    const double rate = (r[4] > 0 ? 1.0 : -1.0) / r[2];
    const double degrees = 180.0 / std::numbers::pi;
    const double a = (r[3] + rate * start) * degrees, b = (r[3] + rate * end) * degrees;
    curvedxfArc(out, handle, layer, r.data(), r[2], std::min(a, b), std::fabs(b - a));
}

void TolvexBezier2::exportDxf2D(double start, double end, std::ostream& out, DxfWriter& writer, int& handle,
                                const std::string& layer) const
{
    if (getDegree() == 1) {
        curvedxfSegment(writer, curvedxfPoint(*this, start), curvedxfPoint(*this, end));
        return;
    }
    const bool rational = isRational();
    std::vector<CurvedxfCtrl> ctrl;
    for (int i = 0; i < getNumCtrlPoints(); ++i)
        ctrl.push_back({getCtrlPointCoord(i, 0), getCtrlPointCoord(i, 1), getWeight(i)});
    ctrl = curvedxfPiece(std::move(ctrl), std::min(start, end), std::max(start, end));
    if (start > end)
        std::reverse(ctrl.begin(), ctrl.end());
    double centre[2] = {}, radius = 0, from = 0, sweep = 0;
    if (rational && curvedxfCircularArc(ctrl, centre, radius, from, sweep))
        curvedxfArc(out, handle, layer, centre, radius, from, sweep);
    else
        curvedxfSpline(out, handle, layer, ctrl, rational);
}
