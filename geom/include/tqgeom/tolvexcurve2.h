#pragma once

#include "tqgeom/geomcurve2.h"
#include "tqutil/serializable.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class DxfWriter;
class TolvexCurve3;

namespace vngeom {
class Box;
class Transform;
}  // namespace vngeom

// A plane curve of the native kernel, persistent. The kernel's curves are never periodic or
// unbounded, their parameter box is their domain, and their parameter flag is clear. The
// operations named kernelOperationN, kernelQueryN and kernelHookN belong to the outside kernel
// and keep their places in the slot order; nothing in the system calls them.
class TQGEOM_API TolvexCurve2 : public GeomCurve2, public vnbase::Serializable {
public:
    ~TolvexCurve2() override;

    bool isPeriodic(int dir) const override;
    bool getParFlag() const override;
    double getPeriod(int dir) const override;
    bool isUnbounded(int dir) const override;
    bool isParBoxDomain() const override;

    // The same point set as a B-spline curve; empty when the curve has none.
    virtual std::shared_ptr<TolvexCurve2> toBSplineCurve() const = 0;
    // Empty: no curve of another degree.
    virtual std::shared_ptr<TolvexCurve2> changeDegree(int degree) const;
    // "Internal_error_geometry_decomposition".
    virtual void subDivide(const Array<double, 2>& params, std::vector<std::shared_ptr<TolvexCurve2>>& pieces) const;
    virtual void kernelHook4() const;
    // Receives the relative tolerance of an approximation; the answer is not read.
    virtual double setApproxRelTol(double relTol) = 0;
    virtual void kernelOperation6() const = 0;
    // "Cannot_embed_this_geometry_representation".
    virtual std::shared_ptr<TolvexCurve3> embed(const vngeom::Transform& t) const;
    virtual void kernelOperation8() const = 0;
    // "Unsupported_operation_on_this_type_of_manifold".
    virtual void exportDxf2D(double start, double end, std::ostream& out, DxfWriter& writer, int& handle,
                             const std::string& layer) const;
    virtual int kernelQuery10() const;
    virtual void kernelOperation11() const = 0;
    virtual void kernelOperation12() const = 0;
    virtual void kernelOperation13() const = 0;
    virtual void kernelOperation14() const = 0;
    virtual void kernelOperation15() const = 0;
    virtual void kernelOperation16() const = 0;
    virtual int kernelQuery17() const;
    virtual int kernelQuery18() const;
    virtual int kernelQuery19() const;
    virtual int kernelQuery20() const;
    // The box of max(11, getMeshResPoints(0) / 2) samples over the interval of a 1-dimensional
    // parameter box (over one period from 0 when the period fits in it); an empty box for a
    // 0-dimensional one, "Internal_geometry_error" for any other.
    virtual std::shared_ptr<vngeom::Box> getEvaluatedBox(const vngeom::Box& parBox) const;
    virtual int kernelQuery22() const;
    virtual void kernelHook23() const;
    // In place.
    virtual void transform(const vngeom::Transform& t) = 0;
    virtual void kernelHook25() const;
    virtual void kernelHook26() const;

    // Every coordinate divided by s.
    void scale(double s);
};
