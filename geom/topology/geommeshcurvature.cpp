/*
 * Fits a circle, sphere or cylinder to points of an edge or face and reports its radius, centre
 * and axis. getCurvatureProperties checks the request, obtains the points and a first guess, and
 * repeats fitCurvatureStep until the change drops to the tolerance. The two share the vector x:
 * the centre, for a cylinder two axis angles, then the radius and the size of the last change.
 */
#include "tqgeom/geommesh.h"

#include "tqarray/array.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr int maxFitSteps = 100000;

[[noreturn]] void geommeshcurvatureInternalError(int line, const char* detail)
{
    throw vnbase::Exception("geommesh", line, "Internal_geometry_error", detail);
}

[[noreturn]] void fitFailed(int line, int edim, int ent)
{
    throw vnbase::Exception("geommesh", line, "Failed_evaluate_principal_curvatures", edim == 2 ? "Face" : "Edge",
                            ent + 1);
}

vnvec::DVec3 axisOf(double theta, double phi)
{
    return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
}

// The diagonal of the object's first box.
double boxDiagonal(const GeomMesh& mesh, int sdim)
{
    double bounds[6];
    mesh.getBounds(bounds, false);
    double sum = 0;
    for (int k = 0; k < sdim; ++k)
        sum += (bounds[2 * k + 1] - bounds[2 * k]) * (bounds[2 * k + 1] - bounds[2 * k]);
    return std::sqrt(sum);
}

}  // namespace

// One fixed-point step: the new radius is the mean distance from the old centre, and the new
// centre is the mean of the points, each moved back by that radius towards the old centre. The
// caller passes the coordinate sums in sum. The axis angles are not refined, and x is written only
// at the end, so a false return leaves it unchanged.
bool GeomMesh::fitCurvatureStep(int sdim, const Array<double, 2>& points, const double* sum, bool cylindrical,
                                Array<double, 1>& x)
{
    const std::size_t length = x.dim(0);
    const std::size_t m = points.dim(1);
    vnvec::DVec3 centre;
    for (int i = 0; i < sdim; ++i)
        centre[i] = x(i);
    const double radius = x(length - 2);
    const vnvec::DVec3 axis = cylindrical ? axisOf(x(sdim), x(sdim + 1)) : vnvec::DVec3();
    double distSum = 0;
    vnvec::DVec3 unitSum;
    for (std::size_t j = 0; j < m; ++j) {
        vnvec::DVec3 v;
        for (int i = 0; i < sdim; ++i)
            v[i] = points(i, j) - centre[i];
        // Removing the part along the unit axis leaves the distance to the axis instead of to the
        // centre point.
        if (cylindrical)
            v -= dot(v, axis) * axis;
        const double dist = v.norm();
        // Written as a negation so that a NaN distance fails too, and not only a point lying on
        // the centre.
        if (!(dist > 0))
            return false;
        distSum += dist;
        unitSum += v / dist;
    }
    const double newRadius = distSum / static_cast<double>(m);
    double moved = 0;
    vnvec::DVec3 newCentre;
    for (int i = 0; i < sdim; ++i) {
        newCentre[i] = (sum[i] - newRadius * unitSum[i]) / static_cast<double>(m);
        moved += (centre[i] - newCentre[i]) * (centre[i] - newCentre[i]);
    }
    const double change = std::sqrt(moved) + std::abs(radius - newRadius);
    if (!std::isfinite(change) || !std::isfinite(newRadius) || !std::isfinite(newCentre.norm()))
        return false;
    for (int i = 0; i < sdim; ++i)
        x(i) = newCentre[i];
    x(length - 2) = newRadius;
    x(length - 1) = change;
    return true;
}

void GeomMesh::getCurvatureProperties(int edim, int ent, bool cylindrical, vnbase::Prop& out) const
{
    const int sdim = getSDim();
    if ((sdim != 2 && sdim != 3) || edim < 1 || edim >= sdim)
        geommeshcurvatureInternalError(__LINE__, "Cannot compute curvature properties for entities of this dimension.");
    if (cylindrical && sdim != 3)
        geommeshcurvatureInternalError(__LINE__, "Cannot compute cylindrical curvature properties in 2D.");
    if (ent < 0 || ent >= getNumEnt(edim))
        throw vnbase::Exception("geommesh", __LINE__, "Invalid_entity_number");
    // Ties the tolerance to the size of the model: a box diagonal of 10 gives 1e-5.
    const double tol = 1e-6 * boxDiagonal(*this, sdim);

    Array<double, 2> points;
    Array<double, 1> x;
    getCurvaturePropertiesStartGuess(edim, ent, tol, cylindrical, points, x);
    const std::size_t length = x.dim(0);
    if (length != static_cast<std::size_t>(sdim + (cylindrical ? 4 : 2)) || points.dim(0) != static_cast<std::size_t>(sdim))
        geommeshcurvatureInternalError(__LINE__, "Start guess of the wrong size.");
    // An infinite starting radius skips the fit, and the result is that radius with an empty
    // centre and axis.
    const bool finite = x(length - 2) != std::numeric_limits<double>::infinity();
    if (finite) {
        double sum[3] = {0, 0, 0};
        for (std::size_t j = 0; j < points.dim(1); ++j)
            for (int i = 0; i < sdim; ++i)
                sum[i] += points(i, j);
        // The start guess also sets the last entry of x; if that is already within tol, the guess
        // is reported without a single step.
        for (int step = 0; step < maxFitSteps && x(length - 1) > tol; ++step)
            if (!fitCurvatureStep(sdim, points, sum, cylindrical, x))
                fitFailed(__LINE__, edim, ent);
        if (x(length - 1) > tol)
            fitFailed(__LINE__, edim, ent);
    }

    std::vector<double> centre, axis;
    if (finite) {
        centre.assign(x.data(), x.data() + sdim);
        if (cylindrical) {
            const vnvec::DVec3 a = axisOf(x(sdim), x(sdim + 1));
            axis = {a.x(), a.y(), a.z()};
        }
    }
    out.setDouble("curvProp.radius", x(length - 2));
    out.setVectorDouble("curvProp.center", centre);
    out.setVectorDouble("curvProp.axis", axis);
}
