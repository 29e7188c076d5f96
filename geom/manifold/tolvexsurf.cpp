/*
 * Gives a surface with two parameters its default answers: no periods, a bounded box domain, and
 * an exception for split parameters and isocurves. The bounding box and the normal are instead
 * found numerically, by calling evalDeriv at chosen parameter pairs, so they rest on that call,
 * the parameter ranges and, for the box, the mesh resolution.
 */
#include "tqgeom/tolvexsurf.h"

#include "nativedefaults.h"
#include "tqgeom/tolvexcurve3.h"

#include <limits>

namespace {
constexpr const char* TOLVEXSURF_SOURCE = "tolvexsurf";
}

TolvexSurf::~TolvexSurf() = default;

bool TolvexSurf::isPeriodic(int) const { return false; }
bool TolvexSurf::getParFlag() const { return false; }
// Infinity stands for no period, so the isfinite test in getEvaluatedBox then falls back to the
// range of the box it was given.
double TolvexSurf::getPeriod(int) const { return std::numeric_limits<double>::infinity(); }
bool TolvexSurf::isUnbounded(int) const { return false; }
bool TolvexSurf::isParBoxDomain() const { return true; }

int TolvexSurf::kernelQuery10() const { return 0; }
int TolvexSurf::kernelQuery11() const { return 1; }
int TolvexSurf::kernelQuery12() const { return 1; }

void TolvexSurf::setSplitParam(int, double) { throw vnbase::Exception(TOLVEXSURF_SOURCE, __LINE__, "Internal_geometry_error"); }

std::shared_ptr<vngeom::Box> TolvexSurf::getEvaluatedBox(const vngeom::Box& parBox) const
{
    if (parBox.getDim() == 0) return std::make_shared<vngeom::Box>();
    if (parBox.getDim() != 2)
        throw vnbase::Exception(TOLVEXSURF_SOURCE, __LINE__, "Internal_geometry_error", "Parameter box of a surface must be 2D");
    int n[2];
    double start[2];
    double step[2];
    for (int j = 0; j < 2; ++j) {
        // At least six samples per direction; a mesh resolution of 30 gives 10 samples and 9
        // steps, with both ends of the range sampled.
        n[j] = std::max(6, getMeshResPoints(j) / 3);
        const double lo = parBox.getMinCoord()[j];
        const double hi = parBox.getMaxCoord()[j];
        const double period = getPeriod(j);
        // A range of one period or more is sampled once round from 0, since further turns would
        // repeat the same points.
        const bool onePeriod = std::isfinite(period) && hi - lo >= period;
        start[j] = onePeriod ? 0.0 : lo;
        step[j] = ((onePeriod ? period : hi) - start[j]) / (n[j] - 1);
    }
    vngeom::manifold_detail::BoxOfPoints<3> points;
    vnvec::DVec3 x;
    for (int i = 0; i < n[0]; ++i)
        for (int k = 0; k < n[1]; ++k) {
            evalDeriv(0, &x, nullptr, nullptr, nullptr, nullptr, nullptr, start[0] + i * step[0],
                      start[1] + k * step[1]);
            const double c[3] = {x[0], x[1], x[2]};
            points.add(c);
        }
    return points.box();
}

void TolvexSurf::getIsoCurve(int, double, std::shared_ptr<TolvexCurve3>&, double) const
{
    throw vnbase::Exception(TOLVEXSURF_SOURCE, __LINE__, "Internal_error_geometry_decomposition",
                            "Isocurves can only be obtained for tensor product surfaces");
}

void TolvexSurf::kernelHook16() const {}
void TolvexSurf::kernelHook18() const {}
void TolvexSurf::kernelHook19() const {}

void TolvexSurf::scale(double s) { vngeom::manifold_detail::scaleManifold(*this, s); }

vnvec::DVec3 TolvexSurf::getNormal() const
{
    // Tries up to five points, from 0.5 to 0.7 of each bounded range in steps of 0.05, because the
    // cross product vanishes where the surface is degenerate. The first nonzero one is returned at
    // its own length, not normalised.
    for (int k = 0; k < 5; ++k) {
        double t[2];
        for (int j = 0; j < 2; ++j) {
            const double lo = getParMin(j);
            const double hi = getParMax(j);
            // Inside the box, from its midpoint upward by k / 20 of the range.
            if (!isUnbounded(j))
                t[j] = lo + (hi - lo) * (k / 20.0 + 0.5);
            else if (lo < k && k < hi)
                t[j] = k;
            else if (k >= hi)
                t[j] = hi - 1 - k;
            else
                t[j] = lo + 1 + k;
        }
        vnvec::DVec3 x, xu, xv;
        evalDeriv(1, &x, &xu, &xv, nullptr, nullptr, nullptr, t[0], t[1]);
        const vnvec::DVec3 n = cross(xu, xv);
        if (n.norm2() > 0) return n;
    }
    throw vnbase::Exception(TOLVEXSURF_SOURCE, __LINE__, "Internal_error_geometry");
}
