/*
 * Fetches a work plane as three points, the columns of a 3 x 3 matrix, and turns it into a frame
 * and an origin. getWorkPlane takes the matrix from the options or falls back on a default;
 * interpretWorkPlane refuses points that do not span a plane and builds orthonormal axes from the
 * others.
 */
#include "tqgeom/geom3part.h"

#include "tqarray/array.h"
#include "tqarray/numerics.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void geom3partRefuseWorkPlane(int line, const char* key)
{
    throw vnbase::Exception("geom3part", line, key);
}

vnvec::DVec3 geom3partPlanePoint(const Array<double, 2>& workPlane, int column)
{
    return {workPlane(0, column), workPlane(1, column), workPlane(2, column)};
}

// The largest absolute entry of the two in-plane vectors, and whether a singular value of the
// 3 x 2 matrix they form lies below relTol times it (a NaN singular value never does).
bool geom3partSingularPlane(const vnvec::DVec3& a, const vnvec::DVec3& b, double relTol, double& scale)
{
    Array<double, 2> inPlane(3, 2);
    scale = 0;
    for (int r = 0; r < 3; ++r) {
        inPlane(r, 0) = a[r];
        inPlane(r, 1) = b[r];
        scale = std::max({scale, std::abs(a[r]), std::abs(b[r])});
    }
    Array<double, 1> singular;
    vnarray::svd(inPlane, singular, 0);
    // Both sides of the test grow with the length unit, so the outcome does not depend on it. The
    // vectors (1,0,0) and (1,1e-12,0) have a smaller singular value near 7e-13, which is singular
    // for relTol 1e-10.
    for (std::size_t k = 0; k < singular.numel(); ++k)
        if (relTol * scale > std::abs(singular(k)))
            return true;
    return false;
}

}  // namespace

void Geom3Part::getWorkPlane(vnbase::Prop& options, Array<double, 2>& workPlane)
{
    if (options.got("wrkpln")) {
        const std::shared_ptr<Array<double, 2>> given = options.getArray2DDouble("wrkpln");
        if (!given)
            geom3partRefuseWorkPlane(__LINE__, "Work_plane_must_be_3x3");
        workPlane = *given;
        if (workPlane.dim(0) != 3 || workPlane.dim(1) != 3)
            geom3partRefuseWorkPlane(__LINE__, "Work_plane_must_be_3x3");
        return;
    }
    // The default points are (0,0,0), (1,0,0) and (0,1,0), which span the xy-plane.
    workPlane.resize(3, 3);
    workPlane.fill(0.0);
    workPlane(0, 1) = 1.0;
    workPlane(1, 2) = 1.0;
}

void Geom3Part::interpretWorkPlane(const Array<double, 2>& workPlane, Array<double, 2>& frame, vnvec::DVec3& origin,
                                   double relTol)
{
    const vnvec::DVec3 p0 = geom3partPlanePoint(workPlane, 0);
    const vnvec::DVec3 first = geom3partPlanePoint(workPlane, 1) - p0;
    const vnvec::DVec3 second = geom3partPlanePoint(workPlane, 2) - p0;
    // Filled by the singularity test, which therefore has to run before scale is compared with 0.
    double scale = 0;
    // Three coincident points (scale 0) are singular too: the relative test cannot see them.
    if (geom3partSingularPlane(first, second, relTol, scale) || scale == 0)
        geom3partRefuseWorkPlane(__LINE__, "Work_plane_is_singular");
    // Gram-Schmidt: first = (2,0,0) and second = (1,1,0) give e1 = (1,0,0), the remainder
    // (0,0.707,0), e2 = (0,1,0) and n = (0,0,1), a right-handed frame. The outputs are written
    // after the test has passed, so a refusal leaves them alone.
    const vnvec::DVec3 e1 = first / first.norm();
    const vnvec::DVec3 unitSecond = second / second.norm();
    const vnvec::DVec3 inPlane = unitSecond - e1 * dot(e1, unitSecond);
    const vnvec::DVec3 e2 = inPlane / inPlane.norm();
    const vnvec::DVec3 n = vnvec::cross(e1, e2);
    Array<double, 2> axes(3, 3);
    for (int r = 0; r < 3; ++r) {
        axes(r, 0) = e1[r];
        axes(r, 1) = e2[r];
        axes(r, 2) = n[r];
    }
    frame = std::move(axes);
    origin = p0;
}
