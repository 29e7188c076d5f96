/*
 * Samples an edge at even arc length steps and derives from the samples a first guess for its
 * centre and radius of curvature. The tangent that turns most against the first one gives the axis
 * of the turn, and with it the directions towards the centre. Nearly parallel directions mean a
 * straight entity with infinite radius; otherwise the centre is placed where the two normal lines
 * come closest. Sampling accepts dimension 1 in two or three space dimensions and throws for
 * anything else.
 */
#include "tqgeom/geom.h"

#include "tqarray/array.h"
#include "tqgeom/edgepolygon.h"
#include "tqutil/exception.h"
#include "tqutil/vnvec.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

using vnvec::DVec3;

constexpr int guessSamples = 16;
// Below this sine two directions count as parallel.
constexpr double parallelSine = 1e-4;
constexpr double geomsamplingInf = std::numeric_limits<double>::infinity();

DVec3 geomsamplingColumn(const Array<double, 2>& a, std::size_t j)
{
    DVec3 v;
    // With planar input the loop sets two components and leaves the third as DVec3 constructs it.
    for (std::size_t k = 0; k < std::min<std::size_t>(a.dim(0), 3); ++k)
        v[static_cast<int>(k)] = a(k, j);
    return v;
}

// Divides by the norm, so v must not be the zero vector.
DVec3 unit(const DVec3& v) { return v / v.norm(); }

// Two sample points and the directions along which the centre is sought from each, with the
// axis of the turn between the first and the most turned tangent (or normal).
struct GuessFrame {
    DVec3 p0, p1, d0, d1, axis;
};

GuessFrame frameOf(const Array<double, 2>& points, const Array<double, 2>& tangents, std::size_t m, bool edge)
{
    GuessFrame f;
    f.p0 = geomsamplingColumn(points, 0);
    const DVec3 t0 = unit(geomsamplingColumn(tangents, 0));
    DVec3 t1;
    double best = 0;
    for (std::size_t j = 1; j < m; ++j) {
        const DVec3 tj = unit(geomsamplingColumn(tangents, j));
        const DVec3 c = cross(t0, tj);
        const double turn = c.norm();
        // The case j == 1 fills p1 and t1 even if all tangents are parallel. As both vectors have
        // unit length, turn is the sine of the angle, so a half turn counts as zero.
        if (j == 1 || turn > best) {
            f.p1 = geomsamplingColumn(points, j);
            t1 = tj;
            f.axis = turn > 0 ? c / turn : c;
            best = turn;
        }
    }
    const bool inPlane = edge && best > parallelSine;
    // Crossing the axis with a tangent gives the in-plane normal. Example: tangents (1, 0, 0) and
    // (0, 1, 0) give the axis (0, 0, 1) and the directions (0, 1, 0) and (-1, 0, 0).
    f.d0 = inPlane ? cross(f.axis, t0) : t0;
    f.d1 = inPlane ? cross(f.axis, t1) : t1;
    return f;
}

// Centre and radius where the lines from p0 along d0 and from p1 along d1 come closest, over
// the four sign pairs; with the axis in 3D the offset along it does not count.
void intersectNormals(const GuessFrame& f, int sdim, bool withAxis, Array<double, 1>& guess)
{
    const std::size_t length = guess.dim(0);
    double bestDistance = geomsamplingInf;
    for (double s0 : {-1.0, 1.0})
        for (double s1 : {-1.0, 1.0}) {
            const DVec3 w = s0 * f.d0 - s1 * f.d1;
            // The same t serves both lines because both points lie at the same radius; this value
            // minimizes the distance between q0 and q1. Example: p0 = (0, -1), d0 = (0, 1), p1 =
            // (1, 0), d1 = (-1, 0) and both signs +1 give w = (1, 1) and t = 1, with the centre at
            // the origin.
            const double t = -dot(f.p0 - f.p1, w) / dot(w, w);
            // Written as a negation so that a NaN from a zero w is skipped too.
            if (!(t > 0))
                continue;
            const DVec3 q0 = f.p0 + s0 * t * f.d0, q1 = f.p1 + s1 * t * f.d1;
            const double distance = withAxis && sdim == 3 ? cross(f.axis, q0 - q1).norm() : (q0 - q1).norm();
            if (distance < bestDistance) {
                const DVec3 centre = (q0 + q1) / 2;
                for (int k = 0; k < sdim; ++k)
                    guess(k) = centre[k];
                guess(length - 2) = t;
                bestDistance = distance;
            }
        }
}

// The summed distance of the samples from the line (edge) or plane (face) through p0 along
// or across d.
double deviationFrom(const DVec3& p0, const DVec3& d, const Array<double, 2>& points, std::size_t m, bool edge)
{
    // d must have unit length, otherwise the sum is scaled by its norm.
    double sum = 0;
    for (std::size_t j = 0; j < m; ++j) {
        const DVec3 v = geomsamplingColumn(points, j) - p0;
        sum += edge ? cross(d, v).norm() : std::abs(dot(d, v));
    }
    return sum;
}

}  // namespace

void Geom::sampleBoundaryEntity(int dim, int entity, int n, Array<double, 2>& points, Array<double, 2>& tangents) const
{
    const int sdim = getSDim();
    if (dim != 1 || (sdim != 2 && sdim != 3))
        throw vnbase::Exception("geom", __LINE__, "Unsupported_operation_on_this_type_of_object");
    if (n < 0)
        throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error", "Negative sample count.");
    const std::shared_ptr<EdgePolygon>& polygon = getEdgePolygon(entity, false);
    // Rethrows a failure kept when the polygon was built.
    const double h = polygon->getArcLength() / (static_cast<double>(n) + 1);
    std::vector<double> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[i] = (i + 1) * h;
    std::vector<DVec3> x(s.size()), t(s.size());
    polygon->edgeChainEval(n, s.data(), 1, x.data(), t.data(), nullptr, nullptr);
    points.resize(sdim, n);
    tangents.resize(sdim, n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < sdim; ++k) {
            points(k, i) = x[i][k];
            tangents(k, i) = t[i][k];
        }
}

void Geom::getCurvaturePropertiesStartGuess(int dim, int entity, double tol, bool withAxis, Array<double, 2>& points,
                                            Array<double, 1>& guess) const
{
    const int sdim = getSDim();
    Array<double, 2> tangents;
    sampleBoundaryEntity(dim, entity, guessSamples, points, tangents);
    const std::size_t m = std::min(points.dim(1), tangents.dim(1));
    if (m < 2)
        throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error", "Too few sample points.");
    const bool edge = dim == 1;
    const GuessFrame f = frameOf(points, tangents, m, edge);

    // The guess holds the centre (sdim values), two axis angles if withAxis is set, the radius,
    // and last a deviation.
    const std::size_t length = static_cast<std::size_t>(sdim + (withAxis ? 4 : 2));
    guess.resize(length);
    std::fill(guess.data(), guess.data() + length, 0.0);
    if (cross(f.d0, f.d1).norm() < parallelSine) {
        guess(length - 2) = geomsamplingInf;
        const double deviation = deviationFrom(f.p0, unit(f.d0), points, m, edge);
        // The tolerance is compared with the distance summed over all samples, not with the
        // largest one.
        if (deviation > tol)
            throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error",
                                    "Sample points are not co-planar, although normals are parallel.");
        for (int k = 0; k < sdim; ++k)
            guess(k) = f.p0[k];
        guess(length - 1) = deviation;
        return;
    }
    if (withAxis) {
        // The clamp keeps rounding from pushing the argument outside the range of acos, which
        // would yield NaN. An axis along x gives the angles pi/2 and 0.
        guess(sdim) = std::acos(std::clamp(f.axis.z(), -1.0, 1.0));
        guess(sdim + 1) = std::atan2(f.axis.y(), f.axis.x());
    }
    // intersectNormals writes only the centre and the radius, so this entry stays infinite for a
    // curved entity. If no sign pair yields a positive t, the centre and radius remain 0.
    guess(length - 1) = geomsamplingInf;
    intersectNormals(f, sdim, withAxis, guess);
}
