#pragma once

#include "tqgeom/tolvexsurf.h"
#include "tqutil/vnvec.h"

#include <string>
#include <vector>

#define TQTOLVEXGEOM_API __attribute__((visibility("default")))

namespace tqtolvexgeom {

// The native surface with the kernel operations that the stand-in cannot do refused with
// "Unsupported_operation_on_this_type_of_object".
class TQTOLVEXGEOM_API RefusingSurf : public TolvexSurf {
public:
    void kernelOperation1() const override;
    void kernelOperation2() const override;
    void kernelOperation3() const override;
    void kernelOperation4() const override;
    void kernelOperation5() const override;
    void kernelOperation6() const override;
    void kernelOperation7() const override;
    void kernelOperation8() const override;
    void kernelOperation9() const override;
};

// A stand-in surface defined by its record: a list of doubles that the concrete class checks
// and sets itself up from. The record is stored as the version 0 and the list; the checksum
// folds the class id and the list. Read-safe from many threads.
class TQTOLVEXGEOM_API AnalyticSurf : public RefusingSurf {
public:
    double getParMin(int dir) const override;
    double getParMax(int dir) const override;
    int getMeshResPoints(int dir) const override;
    // Projection grid samples: 2 in a straight direction, one more than the started quarter
    // turns in an angular one, so that a full sphere is not sampled at its poles only.
    int getResPoints(int dir) const override;
    std::uint64_t getCheckSum() const override;
    // A box holding the patch over a 2-dimensional parameter box; "Internal_geometry_error" for
    // another one.
    std::shared_ptr<vngeom::Box> getCoordBoxForParBox(const vngeom::Box& parBox) const override;
    // "TOLVEX_assertion_failure" for a transformation of another dimension; refusals of the
    // concrete class leave the surface unchanged.
    void transform(const vngeom::Transform& t) override;

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    // "Incompatible_native_file_version" for any version but 0; a record the class refuses
    // leaves the surface unchanged.
    void deserializeRaw(ISerialStream& in) override;

    const std::vector<double>& getRecord() const { return record_; }

protected:
    // Checks a record and sets the surface up from it; "Internal_geometry_error" naming the
    // class.
    void assign(const std::vector<double>& record);
    [[noreturn]] void refuse(const std::string& reason) const;
    // Direction dir spans [lo, hi]: 20 mesh points when straight, 20 per started quarter turn
    // (at most 80) when angular.
    void setRange(int dir, double lo, double hi, bool angular);
    // Direction dir spans [lo, hi] with the given mesh points and projection grid samples.
    void setRange(int dir, double lo, double hi, int meshPoints, int resPoints);
    // For the concrete classes: check the record and set up the evaluation; nothing changes
    // before the record has passed.
    virtual void setUp(const std::vector<double>& record) = 0;
    // The record of the image under t (dimension 3).
    virtual std::vector<double> mappedRecord(const vngeom::Transform& t) const = 0;
    // A box holding the points over [lo, hi] (componentwise lo <= hi).
    virtual std::shared_ptr<vngeom::Box> boxOver(const vnvec::DVec2& lo, const vnvec::DVec2& hi) const = 0;

private:
    std::vector<double> record_;
    double lo_[2] = {0, 0};
    double hi_[2] = {1, 1};
    int meshPoints_[2] = {20, 20};
    int resPoints_[2] = {2, 2};
};

}  // namespace tqtolvexgeom
