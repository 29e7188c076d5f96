// The DXF export of the stand-in's straight and circular 2D curves.
#include "tqtolvexgeom/tolvexcurves.h"

#include "dxfwriter.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numbers>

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
    double from = std::fmod(std::min(a, b), 360.0);
    if (from < 0)
        from += 360.0;
    curvedxfGroup(out, 0, "ARC");
    curvedxfGroup(out, 5, handle++);
    curvedxfGroup(out, 100, "AcDbEntity");
    curvedxfGroup(out, 8, layer);
    curvedxfGroup(out, 100, "AcDbCircle");
    curvedxfGroup(out, 10, r[0]);
    curvedxfGroup(out, 20, r[1]);
    curvedxfGroup(out, 30, 0);
    curvedxfGroup(out, 40, r[2]);
    curvedxfGroup(out, 100, "AcDbArc");
    curvedxfGroup(out, 50, from);
    curvedxfGroup(out, 51, from + std::fabs(b - a));
}
