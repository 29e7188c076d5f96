#include "renderdrawgeom2dalgo.h"

#include <algorithm>
#include <cmath>

namespace vngeom {

bool segmentTouchesBox(const std::vector<double>& box, const vnvec::DVec2& p, const vnvec::DVec2& q)
{
    const vnvec::DVec2 c((box[0] + box[1]) / 2, (box[2] + box[3]) / 2);
    const double hx = (box[1] - box[0]) / 2;
    const double hy = (box[3] - box[2]) / 2;
    if (std::min(p.x(), q.x()) - c.x() > hx || std::max(p.x(), q.x()) - c.x() < -hx) return false;
    if (std::min(p.y(), q.y()) - c.y() > hy || std::max(p.y(), q.y()) - c.y() < -hy) return false;
    const vnvec::DVec2 n(p.y() - q.y(), q.x() - p.x());
    const double reach = std::max(std::abs(hx * n.x() - hy * n.y()), std::abs(hx * n.x() + hy * n.y()));
    return !(std::abs(dot(n, p - c)) > reach);
}

}  // namespace vngeom
