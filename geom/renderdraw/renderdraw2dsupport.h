#pragma once

#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cmath>

// What the 2D render-draw algorithms share: their failure source and the segment-box test.
namespace vngeom::renderdraw2d {

inline constexpr const char* source = "renderdrawgeom2dalgo";

[[noreturn]] inline void fail2D(int line, const char* key) { throw vnbase::Exception(source, line, key); }

// Whether the segment p q meets the closed box [x0, x1] x [y0, y1]: a separating-axis test
// with touching counted as meeting.
inline bool segmentTouchesBounds(double x0, double x1, double y0, double y1, const vnvec::DVec2& p,
                                 const vnvec::DVec2& q)
{
    const vnvec::DVec2 c((x0 + x1) / 2, (y0 + y1) / 2);
    const double hx = (x1 - x0) / 2;
    const double hy = (y1 - y0) / 2;
    if (std::min(p.x(), q.x()) - c.x() > hx || std::max(p.x(), q.x()) - c.x() < -hx) return false;
    if (std::min(p.y(), q.y()) - c.y() > hy || std::max(p.y(), q.y()) - c.y() < -hy) return false;
    const vnvec::DVec2 n(p.y() - q.y(), q.x() - p.x());
    const double reach = std::max(std::abs(hx * n.x() - hy * n.y()), std::abs(hx * n.x() + hy * n.y()));
    return !(std::abs(dot(n, p - c)) > reach);
}

}  // namespace vngeom::renderdraw2d
