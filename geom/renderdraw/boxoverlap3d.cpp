#include "boxoverlap3d.h"

#include "renderdraw3dpicking.h"
#include "tqgeom/renderdrawgeom3dalgo.h"

#include <algorithm>
#include <cmath>

namespace vngeom {

namespace renderdraw3d {

namespace {

// The projection radius h_i |a_i| + h_j |a_j| of the box on an axis with the components
// a_i, a_j, as the larger of two absolute values.
double boxRadius(double hi, double ai, double hj, double aj)
{
    return std::max(std::abs(hi * ai + hj * aj), std::abs(hi * ai - hj * aj));
}

// Whether the values span no common point with [-h, h].
bool apartOnAxis(double low, double high, double h) { return low > h || high < -h; }


// Whether the projections of the edge's start u and of the opposite corner w onto e_k x f lie
// wholly outside the box's projection; i, j follow k cyclically, so e_k x f has -f_j at i and
// f_i at j.
bool apartOnEdgeAxis(const vnvec::DVec3& u, const vnvec::DVec3& w, const vnvec::DVec3& f, const vnvec::DVec3& h,
                     int i, int j)
{
    const double su = u[j] * f[i] - u[i] * f[j];
    const double sw = w[j] * f[i] - w[i] * f[j];
    return apartOnAxis(std::min(su, sw), std::max(su, sw), boxRadius(h[i], f[j], h[j], f[i]));
}

}  // namespace

BoxFrame::BoxFrame(const std::vector<double>& box)
{
    if (box.size() < 6) fail(__LINE__, "Invalid_function_argument");
    for (int k = 0; k < 3; ++k) {
        centre[k] = (box[2 * k] + box[2 * k + 1]) / 2;
        half[k] = (box[2 * k + 1] - box[2 * k]) / 2;
    }
}

bool segmentMeetsBox(const BoxFrame& box, const float* p, const float* q)
{
    const vnvec::DVec3 a = widened(p) - box.centre;
    const vnvec::DVec3 b = widened(q) - box.centre;
    const vnvec::DVec3& h = box.half;
    for (int k = 0; k < 3; ++k)
        if (apartOnAxis(std::min(a[k], b[k]), std::max(a[k], b[k]), h[k])) return false;
    const vnvec::DVec3 d = b - a;
    if (std::abs(a.y() * d.z() - a.z() * d.y()) > boxRadius(h.y(), d.z(), h.z(), d.y())) return false;
    if (std::abs(a.z() * d.x() - a.x() * d.z()) > boxRadius(h.x(), d.z(), h.z(), d.x())) return false;
    return !(std::abs(a.x() * d.y() - a.y() * d.x()) > boxRadius(h.x(), d.y(), h.y(), d.x()));
}

bool triangleMeetsBox(const BoxFrame& box, const float* p0, const float* p1, const float* p2)
{
    const vnvec::DVec3 u[3] = {widened(p0) - box.centre, widened(p1) - box.centre, widened(p2) - box.centre};
    const vnvec::DVec3& h = box.half;
    for (int k = 0; k < 3; ++k)
        if (apartOnAxis(std::min({u[0][k], u[1][k], u[2][k]}), std::max({u[0][k], u[1][k], u[2][k]}), h[k]))
            return false;
    const vnvec::DVec3 n = cross(u[1] - u[0], u[2] - u[0]);
    const double reach = std::max({std::abs(h.x() * n.x() + h.y() * n.y() + h.z() * n.z()),
                                   std::abs(h.x() * n.x() + h.y() * n.y() - h.z() * n.z()),
                                   std::abs(h.x() * n.x() - h.y() * n.y() + h.z() * n.z()),
                                   std::abs(h.x() * n.x() - h.y() * n.y() - h.z() * n.z())});
    if (std::abs(dot(n, u[0])) > reach) return false;
    for (int e = 0; e < 3; ++e) {
        const vnvec::DVec3& start = u[e];
        const vnvec::DVec3 f = u[(e + 1) % 3] - start;
        const vnvec::DVec3& opposite = u[(e + 2) % 3];
        for (int k = 0; k < 3; ++k)
            if (apartOnEdgeAxis(start, opposite, f, h, (k + 1) % 3, (k + 2) % 3)) return false;
    }
    return true;
}

bool cornerBoxMeetsBox(const BoxFrame& box, const std::array<float, 6>& corners)
{
    // The differences round monotonically, so those of the least and greatest corner bound every other.
    for (int k = 0; k < 3; ++k)
        if (apartOnAxis(corners[k] - box.centre[k], corners[3 + k] - box.centre[k], box.half[k])) return false;
    return true;
}

}  // namespace renderdraw3d

bool segmentTouchesBox3D(const std::vector<double>& box, const float* p, const float* q)
{
    return renderdraw3d::segmentMeetsBox(renderdraw3d::BoxFrame(box), p, q);
}

bool triangleTouchesBox3D(const std::vector<double>& box, const float* p0, const float* p1, const float* p2)
{
    return renderdraw3d::triangleMeetsBox(renderdraw3d::BoxFrame(box), p0, p1, p2);
}

}  // namespace vngeom
