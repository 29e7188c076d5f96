/*
 * Gives analytic curves in 2D and 3D their shared behaviour around one flat record of doubles.
 * Deserialising and transforming both end in assign, which passes the new record to setUp, stores
 * it and then resets the caches; serialising and the checksum read the stored record back. The
 * parameter range and the mesh point count are kept in fields that setRange fills. The
 * kernelOperation methods of the two refusing classes do nothing but throw.
 */
#include "tqtolvexgeom/analyticcurve.h"

#include "records.h"

#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"


namespace tqtolvexgeom {

namespace {

constexpr const char* ANALYTICCURVE_SOURCE = "analyticcurve";

// Every refused operation goes through this one throw, so the exception carries the same line
// number whichever operation was called.
[[noreturn]] void analyticcurveUnsupported() { throw vnbase::Exception(ANALYTICCURVE_SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_object"); }

}  // namespace

void RefusingCurve2::kernelOperation6() const { analyticcurveUnsupported(); }
void RefusingCurve2::kernelOperation8() const { analyticcurveUnsupported(); }
void RefusingCurve2::kernelOperation11() const { analyticcurveUnsupported(); }
void RefusingCurve2::kernelOperation12() const { analyticcurveUnsupported(); }
void RefusingCurve2::kernelOperation13() const { analyticcurveUnsupported(); }
void RefusingCurve2::kernelOperation14() const { analyticcurveUnsupported(); }
void RefusingCurve2::kernelOperation15() const { analyticcurveUnsupported(); }
void RefusingCurve2::kernelOperation16() const { analyticcurveUnsupported(); }

void RefusingCurve3::kernelOperation5() const { analyticcurveUnsupported(); }
void RefusingCurve3::kernelOperation7() const { analyticcurveUnsupported(); }
void RefusingCurve3::kernelOperation10() const { analyticcurveUnsupported(); }
void RefusingCurve3::kernelOperation11() const { analyticcurveUnsupported(); }
void RefusingCurve3::kernelOperation12() const { analyticcurveUnsupported(); }
void RefusingCurve3::kernelOperation13() const { analyticcurveUnsupported(); }
void RefusingCurve3::kernelOperation14() const { analyticcurveUnsupported(); }
void RefusingCurve3::kernelOperation15() const { analyticcurveUnsupported(); }

// The int argument is ignored, since a curve has a single parameter direction.
template <int D>
double AnalyticCurve<D>::getParMin(int) const
{
    return tMin_;
}

template <int D>
double AnalyticCurve<D>::getParMax(int) const
{
    return tMax_;
}

template <int D>
int AnalyticCurve<D>::getMeshResPoints(int) const
{
    return meshPoints_;
}

// Only the class ID and the record go in, so changing the relative tolerance leaves the checksum
// alone.
template <int D>
std::uint64_t AnalyticCurve<D>::getCheckSum() const
{
    return records::checkSum(this->getClassID(), record_);
}

template <int D>
std::shared_ptr<vngeom::Box> AnalyticCurve<D>::getCoordBoxForParBox(const vngeom::Box& parBox) const
{
    if (parBox.getDim() != 1)
        throw vnbase::Exception(ANALYTICCURVE_SOURCE, __LINE__, "Internal_geometry_error", "Parameter box of a curve must be 1D");
    const double a = parBox.getMinCoord()[0];
    const double b = parBox.getMaxCoord()[0];
    // The ends are put in order first: a box running from 3 to 1 asks boxOver for 1 to 3.
    return boxOver(std::min(a, b), std::max(a, b));
}

template <int D>
double AnalyticCurve<D>::setApproxRelTol(double relTol)
{
    relTol_ = relTol;
    return relTol;
}

template <int D>
void AnalyticCurve<D>::transform(const vngeom::Transform& t)
{
    // Checked before anything changes, so a 3D transformation applied to a 2D curve leaves the
    // curve as it was.
    if (t.getDim() != D)
        throw vnbase::Exception(ANALYTICCURVE_SOURCE, __LINE__, "TOLVEX_assertion_failure", "Transformation of another dimension");
    assign(mappedRecord(t));
}

template <int D>
void AnalyticCurve<D>::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    records::write(out, record_);
}

template <int D>
void AnalyticCurve<D>::deserializeRaw(ISerialStream& in)
{
    assign(records::read(in));
}

// setUp runs first so that a record it rejects by throwing never reaches record_. The caches are
// reset last, once the new record is in place.
template <int D>
void AnalyticCurve<D>::assign(const std::vector<double>& record)
{
    setUp(record);
    record_ = record;
    this->resetCaches();
}

template <int D>
void AnalyticCurve<D>::refuse(const std::string& reason) const
{
    throw vnbase::Exception(ANALYTICCURVE_SOURCE, __LINE__, "Internal_geometry_error", this->getClassID() + ": " + reason);
}

template <int D>
void AnalyticCurve<D>::setRange(double tMin, double tMax, int meshPoints)
{
    tMin_ = tMin;
    tMax_ = tMax;
    meshPoints_ = meshPoints;
}

// The member definitions are visible only in this translation unit, so these instantiations are
// what other units link against.
template class AnalyticCurve<2>;
template class AnalyticCurve<3>;

}  // namespace tqtolvexgeom
