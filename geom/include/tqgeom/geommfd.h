#pragma once

#include "tqarray/array.h"
#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace vnbase {
class OmpLock;
}

namespace vngeom {
class Box;
}

// A parametric manifold: a parameter box of dimension 1 (curves) or 2 (surfaces) mapped into
// coordinate space of dimension 2 or 3. Concrete manifolds supply evaluation, bounds and
// coordinate boxes; the base adds tolerances, domain tests, sampling, the linearity test and
// normals. Sample and parameter arrays hold one point per column; a parameter box array has
// the lower bounds in row 0, the upper in row 1, one column per direction.
//
// The parameter tolerance factor and the linearity limit are computed once and kept until
// resetCaches; several threads may ask at once (the manifold's own lock serialises the first
// computation inside a parallel region).
class TQGEOM_API GeomMfd {
public:
    GeomMfd();
    // A copy has a lock of its own and computes its cached values afresh.
    GeomMfd(const GeomMfd& other);
    GeomMfd& operator=(const GeomMfd& other);
    virtual ~GeomMfd() = 0;

    virtual int getParDim() const = 0;
    virtual int getSDim() const = 0;
    // Bounds of direction dir, possibly infinite.
    virtual double getParMin(int dir) const = 0;
    virtual double getParMax(int dir) const = 0;
    virtual bool isPeriodic(int dir) const = 0;
    // When set, the chain projection of an edge polygon imposes no parameter direction.
    virtual bool getParFlag() const = 0;
    virtual double getPeriod(int dir) const = 0;
    virtual bool isUnbounded(int dir) const = 0;
    // Every point of the parameter box belongs to the manifold's domain.
    virtual bool isParBoxDomain() const = 0;
    // Inside the parameter box widened by tol, bounds included.
    virtual bool singlePointInside(const vnvec::DVec2& par, double tol) const;
    // The same per column (every row of par tested); inside gets one 0 or 1 per column.
    virtual void pointInside(const Array<double, 2>& par, std::vector<int>& inside, double tol) const;
    virtual int getMeshResPoints(int dir) const;
    // A 64-bit checksum of the manifold, folded into the checksums of geometry objects.
    virtual std::uint64_t getCheckSum() const = 0;
    virtual int getSizeInMemory() const;
    virtual void emptyHook() const;
    // A box in coordinate space that holds the manifold over parBox; may be empty.
    virtual std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box& parBox) const = 0;
    // The linearity limit is at most tol.
    virtual bool isLinear(double tol) const;
    virtual bool isLinearlyParametrized() const;
    // Sample coordinates for the linearity and spanned-dimension tests.
    virtual void getCoordForSpannedDim(Array<double, 2>& coord) const = 0;
    // ceil(n^(1/d)) strictly interior samples per direction of parBox, u fastest. Throws
    // "Unsupported_operation_on_this_type_of_object" unless 1 <= d < space dimension <= 3 and
    // the parameter box is the domain.
    virtual void sampleParameterSpace(int n, const Array<double, 2>& parBox, Array<double, 2>& par) const;
    // The projection grid points summed over the directions, three times that when extended.
    virtual int getMaxNumberOfStartGuesses(bool extended) const;
    virtual int getMaxMeshAdaptionLevels() const;
    virtual int getResPoints(int dir) const;
    // Parameter span over the greatest side of the full coordinate box, times 10.
    virtual double calcGTolToParTolFactor() const;
    virtual void resetCaches();

    double getParTol(double gtol) const;
    // The ratio of the singular values of the centred samples that is 0 for a straight (flat)
    // manifold; NaN when the samples coincide.
    double getLinearTolLimit() const;
    std::shared_ptr<vngeom::Box> getParBox() const;
    std::shared_ptr<vngeom::Box> getFullCoordBox() const;
    // deriv(i, j, s): coordinate i of point j of the position (s = 0) and first derivatives
    // (s = 1, 2). The unnormalised normals: the tangent turned by +90 degrees in 2D, the cross
    // product of the two derivatives in 3D. Throws "Internal_error_geometry_decomposition" when
    // deriv is too small for the space dimension.
    void evalNormal(const Array<double, 3>& deriv, Array<double, 2>& normal) const;
    // The numerical rank at tol of the columns of coord less its first column (coord is changed).
    static int getSpannedDimensionFromPoints(Array<double, 2>& coord, double tol);

private:
    template <typename Compute>
    double cached(std::atomic<double>& value, std::atomic<bool>& valid, Compute compute) const;
    double computeLinearTolLimit() const;

    mutable std::atomic<double> gtolToParTolFactor_{0.0};
    mutable std::atomic<double> linearTolLimit_{0.0};
    mutable std::atomic<bool> factorCached_{false};
    mutable std::atomic<bool> linearTolLimitCached_{false};
    std::shared_ptr<vnbase::OmpLock> lock_;
};
