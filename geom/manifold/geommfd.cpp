/*
 * Holds what curves and surfaces have in common: parameter range tests, interior sampling,
 * bounding boxes, normals from derivatives and the dimension that points span. Two derived
 * numbers, the factor from space to parameter tolerance and the limit below which the shape is not
 * linear, are computed on first use and cached. Derived classes supply ranges, dimensions and
 * sample coordinates. The caches must be reset whenever the geometry changes.
 */
#include "tqgeom/geommfd.h"

#include "tqarray/numerics.h"
#include "tqgeom/box.h"
#include "tqutil/exception.h"
#include "tqutil/omplock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* GEOMMFD_SOURCE = "geommfd";
// The spacing of doubles just above 1.
constexpr double EPS = 2.220446049250313e-16;

}  // namespace

GeomMfd::GeomMfd() : lock_(std::make_shared<vnbase::SimpleLock>()) {}

// The source is ignored on purpose of independence: the copy gets its own lock and takes over no
// cached number.
GeomMfd::GeomMfd(const GeomMfd&) : GeomMfd() {}

GeomMfd& GeomMfd::operator=(const GeomMfd& other)
{
    if (this != &other) resetCaches();
    return *this;
}

GeomMfd::~GeomMfd() = default;

bool GeomMfd::singlePointInside(const vnvec::DVec2& par, double tol) const
{
    for (int i = 0; i < getParDim(); ++i)
        if (getParMin(i) - tol > par[i] || par[i] > getParMax(i) + tol) return false;
    return true;
}

void GeomMfd::pointInside(const Array<double, 2>& par, std::vector<int>& inside, double tol) const
{
    // A point starts as inside, and one parameter outside its widened range is enough to clear its
    // flag.
    inside.assign(par.dim(1), 1);
    for (std::size_t i = 0; i < par.dim(0); ++i) {
        const double lo = getParMin(static_cast<int>(i)) - tol;
        const double hi = getParMax(static_cast<int>(i)) + tol;
        for (std::size_t j = 0; j < par.dim(1); ++j)
            if (lo > par(i, j) || par(i, j) > hi) inside[j] = 0;
    }
}

int GeomMfd::getMeshResPoints(int) const { return 20; }

int GeomMfd::getSizeInMemory() const { return 1024; }

void GeomMfd::emptyHook() const {}

// A limit of NaN, the result when there are too few samples, compares false and so means not
// linear.
bool GeomMfd::isLinear(double tol) const { return getLinearTolLimit() <= tol; }

bool GeomMfd::isLinearlyParametrized() const { return false; }

void GeomMfd::sampleParameterSpace(int n, const Array<double, 2>& parBox, Array<double, 2>& par) const
{
    const int d = getParDim();
    const int e = getSDim();
    // Accepts curves in two or three dimensions and surfaces in three.
    if (d < 1 || d >= e || e > 3)
        throw vnbase::Exception(GEOMMFD_SOURCE, 221, "Unsupported_operation_on_this_type_of_object");
    if (!isParBoxDomain()) throw vnbase::Exception(GEOMMFD_SOURCE, 226, "Unsupported_operation_on_this_type_of_object");
    if (parBox.dim(0) < 2 || parBox.dim(1) < static_cast<std::size_t>(d))
        throw vnbase::Exception(GEOMMFD_SOURCE, __LINE__, "Internal_geometry_error", "Parameter box of too few directions");
    // The count is rounded up to a full grid: n = 10 on a surface gives k = 4 and 16 points. A
    // count below 1 gives none.
    const int k = n < 1 ? 0 : static_cast<int>(std::ceil(std::pow(static_cast<double>(n), 1.0 / d)));
    par.resize(d, d == 1 ? k : k * k);
    double step[2];
    double start[2];
    for (int i = 0; i < d; ++i) {
        // Dividing by k + 1 keeps the samples off the borders: k = 3 on 0 to 1 gives 0.25, 0.5 and
        // 0.75.
        step[i] = (parBox(1, i) - parBox(0, i)) / (k + 1);
        start[i] = parBox(0, i);
    }
    if (d == 1) {
        for (int j = 0; j < k; ++j) par(0, j) = start[0] + (j + 1) * step[0];
        return;
    }
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            // The first parameter varies fastest along the columns.
            par(0, j * k + i) = start[0] + (i + 1) * step[0];
            par(1, j * k + i) = start[1] + (j + 1) * step[1];
        }
}

int GeomMfd::getMaxNumberOfStartGuesses(bool extended) const
{
    int count = 0;
    for (int i = 0; i < getParDim(); ++i) count += getResPoints(i);
    return extended ? 3 * count : count;
}

int GeomMfd::getMaxMeshAdaptionLevels() const { return 10; }

int GeomMfd::getResPoints(int) const { return 2; }

// Relates the widest parameter range to the size of the shape. A span of 2 and a box length of 4
// give 2 / 4 * 10 = 5, so a space tolerance of 0.01 becomes 0.05. An empty, zero or infinite box
// counts as length 1.
double GeomMfd::calcGTolToParTolFactor() const
{
    const std::shared_ptr<vngeom::Box> box = getFullCoordBox();
    double L = box ? box->getMaxLength() : 0.0;
    if (L == 0 || std::isinf(L)) L = 1;
    double span = 0;
    for (int i = 0; i < getParDim(); ++i)
        span = std::max(span, isPeriodic(i) ? getPeriod(i) : std::fabs(getParMax(i) - getParMin(i)));
    return span / L * 10.0;
}

void GeomMfd::resetCaches()
{
    vnbase::LockHandler hold(lock_);
    // Clearing the flags is enough; the old numbers are overwritten at the next request.
    factorCached_.store(false, std::memory_order_release);
    linearTolLimitCached_.store(false, std::memory_order_release);
}

// Reads without the lock once the value is valid. The second check under the lock keeps waiting
// threads from computing again, and the flag is set after the value so that whoever sees it reads
// a finished number. compute runs while the lock is held.
template <typename Compute>
double GeomMfd::cached(std::atomic<double>& value, std::atomic<bool>& valid, Compute compute) const
{
    if (!valid.load(std::memory_order_acquire)) {
        vnbase::LockHandler hold(lock_);
        if (!valid.load(std::memory_order_acquire)) {
            value.store(compute(), std::memory_order_relaxed);
            valid.store(true, std::memory_order_release);
        }
    }
    return value.load(std::memory_order_relaxed);
}

double GeomMfd::getParTol(double gtol) const
{
    return gtol * cached(gtolToParTolFactor_, factorCached_, [this] { return calcGTolToParTolFactor(); });
}

double GeomMfd::getLinearTolLimit() const
{
    return cached(linearTolLimit_, linearTolLimitCached_, [this] { return computeLinearTolLimit(); });
}

double GeomMfd::computeLinearTolLimit() const
{
    if (isLinearlyParametrized()) return 0;
    Array<double, 2> A;
    getCoordForSpannedDim(A);
    const std::size_t m = A.dim(0);
    const std::size_t k = A.dim(1);
    if (k == 0) return std::nan("");
    // Runs backwards so that column 0, which is subtracted from the others, becomes zero last.
    for (std::size_t j = k; j-- > 0;)
        for (std::size_t i = 0; i < m; ++i) A(i, j) -= A(i, 0);
    Array<double, 1> s;
    vnarray::svd(A, s, 3);
    std::sort(s.data(), s.data() + s.numel());
    const int n = static_cast<int>(s.numel());
    // After the ascending sort, this picks the largest extent beyond the parameter directions. For
    // a curve with values 0, 0.02 and 10 it is 0.02, so the limit is about 0.002 and a tolerance
    // of 0.01 counts as linear.
    const int at = n - 1 - getParDim();
    if (at < 0) return std::nan("");
    // The divisor just above 1 allows for rounding, growing with the number of entries.
    return s[at] / s[n - 1] / (1 + EPS * std::sqrt(static_cast<double>(m * k)));
}

std::shared_ptr<vngeom::Box> GeomMfd::getParBox() const
{
    const int d = getParDim();
    Array<double, 2> lo(d, 1);
    Array<double, 2> hi(d, 1);
    for (int i = 0; i < d; ++i) {
        lo[i] = getParMin(i);
        hi[i] = getParMax(i);
    }
    return std::make_shared<vngeom::Box>(std::move(lo), std::move(hi));
}

std::shared_ptr<vngeom::Box> GeomMfd::getFullCoordBox() const { return getCoordBoxForParBox(*getParBox()); }

// Slices 1 and 2 of deriv hold the first derivatives; slice 0 is not read. The normals are not
// scaled to unit length.
void GeomMfd::evalNormal(const Array<double, 3>& deriv, Array<double, 2>& normal) const
{
    const std::size_t rows = deriv.dim(0);
    const std::size_t points = deriv.dim(1);
    const std::size_t slices = deriv.dim(2);
    normal.resize(rows, points);
    switch (getSDim()) {
    case 2:
        if (rows < 2 || slices < 2) throw vnbase::Exception(GEOMMFD_SOURCE, 123, "Internal_error_geometry_decomposition");
        for (std::size_t j = 0; j < points; ++j) {
            // The tangent turned a quarter counterclockwise: (1,0) gives (0,1).
            normal(0, j) = -deriv(1, j, 1);
            normal(1, j) = deriv(0, j, 1);
        }
        break;
    case 3:
        if (rows < 3 || slices < 3) throw vnbase::Exception(GEOMMFD_SOURCE, 130, "Internal_error_geometry_decomposition");
        for (std::size_t j = 0; j < points; ++j) {
            const vnvec::DVec3 du(deriv(0, j, 1), deriv(1, j, 1), deriv(2, j, 1));
            const vnvec::DVec3 dv(deriv(0, j, 2), deriv(1, j, 2), deriv(2, j, 2));
            const vnvec::DVec3 n = cross(du, dv);
            for (int i = 0; i < 3; ++i) normal(i, j) = n[i];
        }
        break;
    default:
        break;
    }
}

// Overwrites coord with offsets from its first point, so that position does not count: (1,1),
// (2,2), (3,3) become (0,0), (1,1), (2,2), which have rank 1. No points give 0.
int GeomMfd::getSpannedDimensionFromPoints(Array<double, 2>& coord, double tol)
{
    if (coord.dim(1) == 0) return 0;
    for (std::size_t j = coord.dim(1); j-- > 0;)
        for (std::size_t i = 0; i < coord.dim(0); ++i) coord(i, j) -= coord(i, 0);
    return vnarray::rank(coord, tol);
}
