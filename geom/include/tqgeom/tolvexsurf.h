#pragma once

#include "tqgeom/geomsurf.h"
#include "tqutil/serializable.h"

#include <memory>

class TolvexCurve3;

namespace vngeom {
class Box;
class Transform;
}  // namespace vngeom

// A surface of the native kernel, persistent; see TolvexCurve2 for the fixed answers and the
// operations that nothing in the system calls.
class TQGEOM_API TolvexSurf : public GeomSurf, public vnbase::Serializable {
public:
    ~TolvexSurf() override;

    bool isPeriodic(int dir) const override;
    bool getParFlag() const override;
    double getPeriod(int dir) const override;
    bool isUnbounded(int dir) const override;
    bool isParBoxDomain() const override;

    virtual void kernelOperation1() const = 0;
    virtual void kernelOperation2() const = 0;
    virtual void kernelOperation3() const = 0;
    virtual void kernelOperation4() const = 0;
    virtual void kernelOperation5() const = 0;
    virtual void kernelOperation6() const = 0;
    virtual void kernelOperation7() const = 0;
    virtual void kernelOperation8() const = 0;
    virtual void kernelOperation9() const = 0;
    virtual int kernelQuery10() const;
    virtual int kernelQuery11() const;
    virtual int kernelQuery12() const;
    // "Internal_geometry_error".
    virtual void setSplitParam(int dir, double value);
    // The box of a grid of max(6, getMeshResPoints(j) / 3) samples per direction j of a
    // 2-dimensional parameter box, both ends included; an empty box for a 0-dimensional one,
    // "Internal_geometry_error" for any other.
    virtual std::shared_ptr<vngeom::Box> getEvaluatedBox(const vngeom::Box& parBox) const;
    // "Internal_error_geometry_decomposition".
    virtual void getIsoCurve(int dir, double value, std::shared_ptr<TolvexCurve3>& curve, double tol) const;
    virtual void kernelHook16() const;
    virtual void transform(const vngeom::Transform& t) = 0;
    virtual void kernelHook18() const;
    virtual void kernelHook19() const;

    // Every coordinate divided by s.
    void scale(double s);
    // The unnormalised cross product of the first derivatives near the middle of the parameter
    // box, for planar surfaces; "Internal_error_geometry" when five points give none.
    vnvec::DVec3 getNormal() const;
};
