/*
 * Gives analytic surfaces their shared behaviour around one flat record of doubles, with range,
 * mesh points and resolution points held per parameter direction. Deserialising and transforming
 * both go through assign, which checks the record, lets setUp interpret it, stores it and resets
 * the caches. Serialising and the checksum work from the stored record alone. The kernelOperation
 * methods of RefusingSurf only throw.
 */
#include "tqtolvexgeom/analyticsurf.h"

#include "records.h"

#include "tqgeom/box.h"
#include "tqgeom/transform.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

namespace tqtolvexgeom {

namespace {

constexpr const char* ANALYTICSURF_SOURCE = "analyticsurf";

[[noreturn]] void analyticsurfUnsupported() { throw vnbase::Exception(ANALYTICSURF_SOURCE, __LINE__, "Unsupported_operation_on_this_type_of_object"); }

}  // namespace

void RefusingSurf::kernelOperation1() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation2() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation3() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation4() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation5() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation6() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation7() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation8() const { analyticsurfUnsupported(); }
void RefusingSurf::kernelOperation9() const { analyticsurfUnsupported(); }

// dir indexes the stored values directly here and in the next three getters, so it must be a valid
// parameter direction.
double AnalyticSurf::getParMin(int dir) const { return lo_[dir]; }

double AnalyticSurf::getParMax(int dir) const { return hi_[dir]; }

int AnalyticSurf::getMeshResPoints(int dir) const { return meshPoints_[dir]; }

int AnalyticSurf::getResPoints(int dir) const { return resPoints_[dir]; }

std::uint64_t AnalyticSurf::getCheckSum() const { return records::checkSum(getClassID(), record_); }

std::shared_ptr<vngeom::Box> AnalyticSurf::getCoordBoxForParBox(const vngeom::Box& parBox) const
{
    if (parBox.getDim() != 2)
        throw vnbase::Exception(ANALYTICSURF_SOURCE, __LINE__, "Internal_geometry_error", "Parameter box of a surface must be 2D");
    vnvec::DVec2 lo, hi;
    // Each direction is ordered by itself: a box with u from 2 to 0 and v from 1 to 4 gives lo (0,
    // 1) and hi (2, 4).
    for (int d = 0; d < 2; ++d) {
        const double a = parBox.getMinCoord()[d];
        const double b = parBox.getMaxCoord()[d];
        lo[d] = std::min(a, b);
        hi[d] = std::max(a, b);
    }
    return boxOver(lo, hi);
}

void AnalyticSurf::transform(const vngeom::Transform& t)
{
    if (t.getDim() != 3)
        throw vnbase::Exception(ANALYTICSURF_SOURCE, __LINE__, "TOLVEX_assertion_failure", "Transformation of another dimension");
    assign(mappedRecord(t));
}

void AnalyticSurf::serializeRaw(OSerialStream& out, vnbase::Prop&) const { records::write(out, record_); }

void AnalyticSurf::deserializeRaw(ISerialStream& in) { assign(records::read(in)); }

// Infinite and NaN entries are refused before setUp sees them. record_ changes only after setUp
// has returned, so a rejected record is never stored.
void AnalyticSurf::assign(const std::vector<double>& record)
{
    if (!records::finite(record)) refuse("finite values expected");
    setUp(record);
    record_ = record;
    resetCaches();
}

void AnalyticSurf::refuse(const std::string& reason) const
{
    throw vnbase::Exception(ANALYTICSURF_SOURCE, __LINE__, "Internal_geometry_error", getClassID() + ": " + reason);
}

// Derives the point counts from the extent and passes them to the overload below. A direction that
// is not angular gets 20 mesh points and 2 resolution points whatever its length.
void AnalyticSurf::setRange(int dir, double lo, double hi, bool angular)
{
    const int quarters = records::quarterTurns(hi - lo);
    // For an angular direction with quarters equal to 3 this gives 60 mesh points and 4 resolution
    // points; with 4 it gives 80 and 5, and 80 is the cap.
    setRange(dir, lo, hi, angular ? std::min(80, 20 * quarters) : 20, angular ? quarters + 1 : 2);
}

void AnalyticSurf::setRange(int dir, double lo, double hi, int meshPoints, int resPoints)
{
    lo_[dir] = lo;
    hi_[dir] = hi;
    meshPoints_[dir] = meshPoints;
    resPoints_[dir] = resPoints;
}

}  // namespace tqtolvexgeom
