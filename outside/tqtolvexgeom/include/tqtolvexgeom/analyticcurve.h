#pragma once

#include "tqgeom/tolvexcurve2.h"
#include "tqgeom/tolvexcurve3.h"
#include "tqutil/vnvec.h"

#include <string>
#include <type_traits>
#include <vector>

#define TQTOLVEXGEOM_API __attribute__((visibility("default")))

namespace tqtolvexgeom {

// The native plane curve with the kernel operations that the stand-in cannot do refused with
// "Unsupported_operation_on_this_type_of_object".
class TQTOLVEXGEOM_API RefusingCurve2 : public TolvexCurve2 {
public:
    void kernelOperation6() const override;
    void kernelOperation8() const override;
    void kernelOperation11() const override;
    void kernelOperation12() const override;
    void kernelOperation13() const override;
    void kernelOperation14() const override;
    void kernelOperation15() const override;
    void kernelOperation16() const override;
};

class TQTOLVEXGEOM_API RefusingCurve3 : public TolvexCurve3 {
public:
    void kernelOperation5() const override;
    void kernelOperation7() const override;
    void kernelOperation10() const override;
    void kernelOperation11() const override;
    void kernelOperation12() const override;
    void kernelOperation13() const override;
    void kernelOperation14() const override;
    void kernelOperation15() const override;
};

template <int D>
using NativeCurve = std::conditional_t<D == 2, TolvexCurve2, TolvexCurve3>;
template <int D>
using RefusingCurve = std::conditional_t<D == 2, RefusingCurve2, RefusingCurve3>;
template <int D>
using Point = std::conditional_t<D == 2, vnvec::DVec2, vnvec::DVec3>;

// A stand-in curve of D coordinates defined by its record: a list of doubles that the concrete
// class checks and sets itself up from. The record is stored as the version 0 and the list;
// the checksum folds the class id and the list. Read-safe from many threads.
template <int D>
class TQTOLVEXGEOM_API AnalyticCurve : public RefusingCurve<D> {
public:
    double getParMin(int dir) const override;
    double getParMax(int dir) const override;
    int getMeshResPoints(int dir) const override;
    std::uint64_t getCheckSum() const override;
    // The piece over a 1-dimensional parameter box; "Internal_geometry_error" for another one.
    std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box& parBox) const override;

    // Stored; nothing reads it.
    double setApproxRelTol(double relTol) override;
    double getApproxRelTol() const { return relTol_; }
    // "TOLVEX_assertion_failure" for a transformation of another dimension; refusals of the
    // concrete class leave the curve unchanged.
    void transform(const vngeom::Transform& t) override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // "Incompatible_native_file_version" for any version but 0; a record the class refuses
    // leaves the curve unchanged.
    void deserializeRaw(ISerialStream& in) override;

    const std::vector<double>& getRecord() const { return record_; }

protected:
    // Checks a record and sets the curve up from it; "Internal_geometry_error" naming the class.
    void assign(const std::vector<double>& record);
    [[noreturn]] void refuse(const std::string& reason) const;
    // The parameter range and mesh points of a checked record.
    void setRange(double tMin, double tMax, int meshPoints);
    // For the concrete classes: check the record and set up the evaluation.
    virtual void setUp(const std::vector<double>& record) = 0;
    // The record of the image under t (dimension D).
    virtual std::vector<double> mappedRecord(const vngeom::Transform& t) const = 0;
    // The box of the points over [t0, t1], t0 <= t1.
    virtual std::shared_ptr<vngeom::Box> boxOver(double t0, double t1) const = 0;

private:
    std::vector<double> record_;
    double tMin_ = 0;
    double tMax_ = 1;
    int meshPoints_ = 20;
    double relTol_ = 0;
};

extern template class TQTOLVEXGEOM_API AnalyticCurve<2>;
extern template class TQTOLVEXGEOM_API AnalyticCurve<3>;

}  // namespace tqtolvexgeom
