/*
 * Declares the abstract base of persistent 3D curves, joining the general curve interface to
 * serialization. A concrete curve supplies the pure virtuals, while the other virtuals have a base
 * version it may override. Conversions hand results back through shared pointers, whereas
 * transform and scale work on the curve itself.
 */
#pragma once

#include "tqgeom/geomcurve3.h"
#include "tqutil/serializable.h"

#include <memory>
#include <vector>

// A forward declaration is enough for the shared_ptr return type below, and it keeps the two curve
// headers from including each other.
class TolvexCurve2;

namespace vngeom {
class Box;
class Transform;
}  // namespace vngeom

// A space curve of the native kernel, persistent; see TolvexCurve2 for the fixed answers and the
// operations that nothing in the system calls.
class TQGEOM_API TolvexCurve3 : public GeomCurve3, public vnbase::Serializable {
public:
    ~TolvexCurve3() override;

    bool isPeriodic(int dir) const override;
    bool getParFlag() const override;
    double getPeriod(int dir) const override;
    bool isUnbounded(int dir) const override;
    bool isParBoxDomain() const override;

    virtual std::shared_ptr<TolvexCurve3> toBSplineCurve() const = 0;
    virtual std::shared_ptr<TolvexCurve3> changeDegree(int degree) const;
    virtual void subDivide(const Array<double, 2>& params, std::vector<std::shared_ptr<TolvexCurve3>>& pieces) const;
    virtual double setApproxRelTol(double relTol) = 0;
    // The number is the position among the virtuals first declared here: toBSplineCurve is 1,
    // setApproxRelTol 4, this one 5. Inserting or reordering a virtual shifts every later slot.
    virtual void kernelOperation5() const = 0;
    // "Unsupported_operation_on_this_type_of_manifold".
    virtual std::shared_ptr<TolvexCurve2> convertTo2D() const;
    virtual void kernelOperation7() const = 0;
    virtual void kernelHook8() const;
    virtual int kernelQuery9() const;
    virtual void kernelOperation10() const = 0;
    virtual void kernelOperation11() const = 0;
    virtual void kernelOperation12() const = 0;
    virtual void kernelOperation13() const = 0;
    virtual void kernelOperation14() const = 0;
    virtual void kernelOperation15() const = 0;
    virtual int kernelQuery16() const;
    virtual int kernelQuery17() const;
    virtual int kernelQuery18() const;
    virtual std::shared_ptr<vngeom::Box> getEvaluatedBox(const vngeom::Box& parBox) const;
    virtual void kernelHook20() const;
    // Not const: every holder of a shared pointer to this curve sees the change.
    virtual void transform(const vngeom::Transform& t) = 0;
    virtual void kernelHook22() const;
    virtual void kernelHook23() const;

    // Not virtual, so a call through this class runs the same body for every concrete curve.
    void scale(double s);
};
