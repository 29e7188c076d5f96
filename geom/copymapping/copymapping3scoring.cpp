/*
 * Scores the current transformation by how well it carries source points onto destination points.
 * buildPointLists has to run before countPointMatches, which returns 0 until the lists are ready.
 * The other methods work on points passed in. All the tests read transfMatr and translVect at the
 * time of the call, so a candidate must be stored there first.
 */
#include "tqgeom/copymapping3.h"

#include "copymapping3detail.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>

namespace vngeom {

namespace {

using vnvec::DVec3;

bool copymapping3RecordBefore(const CopyMapping3::PointRec& a, const CopyMapping3::PointRec& b)
{
    return std::tie(a.v[0], a.v[1], a.v[2], a.position) < std::tie(b.v[0], b.v[1], b.v[2], b.position);
}

CopyMapping3::PointRec copymapping3Sheared(const DVec3& x, int position)
{
    // The keys can be undone (x = v[2], y = v[1] - v[2], z = v[0] - v[1]), so different points
    // keep different keys up to rounding. For example, (1, 2, 3) becomes (6, 3, 1).
    return {{x.x() + x.y() + x.z(), x.x() + x.y(), x.x()}, position};
}

}  // namespace

void CopyMapping3::buildPointLists(const std::vector<int>& srcVtx, const std::vector<int>& dstVtx)
{
    srcPointList.clear();
    dstPointList.clear();
    for (std::size_t p = 0; p < srcVtx.size(); ++p) {
        const DVec3 x = copymapping3_detail::vertexPoint(srcVtxCoord, srcVtx[p]);
        // Kept unsheared and unsorted, because the transformation must be applied before the keys
        // are formed; position is the index in srcVtx, not the vertex number.
        srcPointList.push_back({{x.x(), x.y(), x.z()}, static_cast<int>(p)});
    }
    for (std::size_t p = 0; p < dstVtx.size(); ++p)
        dstPointList.push_back(
            copymapping3Sheared(copymapping3_detail::vertexPoint(dstVtxCoord, dstVtx[p]), static_cast<int>(p)));
    std::sort(dstPointList.begin(), dstPointList.end(), copymapping3RecordBefore);
    pointListsReady = true;
}

int CopyMapping3::countPointMatches(int budget)
{
    copymapping3_detail::Affine3 f;
    if (!pointListsReady || !copymapping3_detail::readAffine3(transfMatr, translVect, f) || f.det() == 0)
        return 0;
    movedPointList.clear();
    for (const PointRec& s : srcPointList)
        movedPointList.push_back(copymapping3Sheared(f.apply({s.v[0], s.v[1], s.v[2]}), s.position));
    std::sort(movedPointList.begin(), movedPointList.end(), copymapping3RecordBefore);

    const std::vector<PointRec>& d = dstPointList;
    const double tol = absTol;
    const std::size_t nd = d.size(), ns = movedPointList.size();
    std::size_t c = 0;
    int m = 0;
    for (std::size_t k = 0; k < ns; ++k) {
        const PointRec& s = movedPointList[k];
        // m plus the ns - k points left is the highest count still possible. With m = 3, five
        // points left and a budget of 10, the test reads 9 < 10 and the count is given up.
        if (static_cast<double>(m) + static_cast<double>(ns - k) + 1 < budget)
            return 0;
        // Brings c to the start of the records whose first key is within tol of s. Once c reaches
        // nd it stays there, since later points have first keys at least as large.
        if (c < nd)
            while (c > 0 && s.v[0] - d[c].v[0] < tol)
                --c;
        while (c < nd && s.v[0] - d[c].v[0] > tol)
            ++c;
        std::size_t j = c;
        while (j < nd && d[j].v[0] - s.v[0] < tol &&
               !(std::abs(d[j].v[1] - s.v[1]) <= tol && std::abs(d[j].v[2] - s.v[2]) <= tol))
            ++j;
        // Being within tol on each key is not enough, as the differences are also summed: three of
        // 0.004 make 0.012 and fail for tol = 0.01.
        if (j < nd && std::abs(d[j].v[0] - s.v[0]) + std::abs(d[j].v[1] - s.v[1]) + std::abs(d[j].v[2] - s.v[2]) < tol)
            ++m;
    }
    return m;
}

int CopyMapping3::countGuidePointMatches(const std::vector<DVec3>& src, const std::vector<DVec3>& dst)
{
    copymapping3_detail::Affine3 f;
    if (src.empty() || dst.empty() || !copymapping3_detail::readAffine3(transfMatr, translVect, f) || f.det() == 0)
        return 0;
    std::vector<DVec3> moved;
    moved.reserve(src.size());
    for (const DVec3& p : src)
        moved.push_back(f.apply(p));
    const double tol2 = absTol * absTol;
    // Counts destination points, so one moved source point can account for several of them.
    return static_cast<int>(std::count_if(dst.begin(), dst.end(), [&](const DVec3& q) {
        return std::any_of(moved.begin(), moved.end(), [&](const DVec3& p) { return (p - q).norm2() < tol2; });
    }));
}

bool CopyMapping3::coversDestinationExtent(const std::vector<DVec3>& corners, const std::vector<DVec3>& extremes)
{
    copymapping3_detail::require3(corners.size() == 8 && extremes.size() == 6, __LINE__,
                                  "The cover test needs eight corners and six extremes");
    copymapping3_detail::Affine3 f;
    if (!copymapping3_detail::readAffine3(transfMatr, translVect, f))
        return false;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // An affine map keeps a box inside the bounds of its eight mapped corners, so the corners
    // suffice.
    DVec3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (const DVec3& corner : corners) {
        const DVec3 x = f.apply(corner);
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], x[i]);
            hi[i] = std::max(hi[i], x[i]);
        }
    }
    // Entry i is read as the lowest point on axis i and entry 3 + i as the highest. No tolerance
    // applies, but touching counts as covered.
    for (int i = 0; i < 3; ++i)
        if (lo[i] > extremes[static_cast<std::size_t>(i)][i])
            return false;
    for (int i = 0; i < 3; ++i)
        if (extremes[static_cast<std::size_t>(3 + i)][i] > hi[i])
            return false;
    return true;
}

bool CopyMapping3::sameTransformation3(const std::vector<std::vector<double>>& A, const std::vector<double>& t) const
{
    copymapping3_detail::Affine3 given, current;
    if (!copymapping3_detail::readAffine3(A, t, given) ||
        !copymapping3_detail::readAffine3(transfMatr, translVect, current))
        return false;
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            sum += std::abs(given.a[i][j] - current.a[i][j]);
        sum += std::abs(given.t[i] - current.t[i]);
    }
    // The twelve differences share one tolerance: four of absTol / 2 each already make the
    // transformations differ.
    return sum < absTol;
}

}  // namespace vngeom
