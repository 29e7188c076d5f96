#include "tqtolvexgeom/tolvexgeomutil.h"

#include "exception.h"
#include "stubkit/recorder.h"

#include <string>
#include <vector>

namespace tqtolvexgeom {

namespace {

[[noreturn]] void unsupported(const std::string& operation)
{
    throw vnbase::Exception("tolvexgeomutil", __LINE__, "Unsupported_operation_on_this_type_of_object",
                            "ITolvexGeomUtil::" + operation);
}

std::vector<double> valuesOf(const double* values, long long count)
{
    if (!values || count <= 0) return {};
    return std::vector<double>(values, values + count);
}

void recordSpline(const char* op, int degree, int k, const double* knots, const double* ctrl, bool flag, int dim)
{
    tqstub::record(op, degree, k, valuesOf(knots, k), valuesOf(ctrl, static_cast<long long>(k - degree - 1) * dim),
                   flag);
}

}  // namespace

std::shared_ptr<TolvexCurve2> TolvexGeomUtil::approxArcLengthSplineCurve(const GeomCurve2& curve, double t0,
                                                                         double t1, int n, double tol,
                                                                         bool flag) const
{
    tqstub::record("ITolvexGeomUtil::approxArcLengthSplineCurve", &curve, t0, t1, n, tol, flag);
    unsupported("approxArcLengthSplineCurve");
}

std::shared_ptr<TolvexCurve3> TolvexGeomUtil::approxArcLengthSplineCurve(const GeomCurve3& curve, double t0,
                                                                         double t1, int n, double tol,
                                                                         bool flag) const
{
    tqstub::record("ITolvexGeomUtil::approxArcLengthSplineCurve", &curve, t0, t1, n, tol, flag);
    unsupported("approxArcLengthSplineCurve");
}

std::shared_ptr<GeomCurve2> TolvexGeomUtil::createBSplineCurve2(int degree, int k, const double* knots,
                                                                const double* ctrl, bool flag) const
{
    recordSpline("ITolvexGeomUtil::createBSplineCurve2", degree, k, knots, ctrl, flag, 2);
    unsupported("createBSplineCurve2");
}

std::shared_ptr<GeomCurve3> TolvexGeomUtil::createBSplineCurve3(int degree, int k, const double* knots,
                                                                const double* ctrl, bool flag) const
{
    recordSpline("ITolvexGeomUtil::createBSplineCurve3", degree, k, knots, ctrl, flag, 3);
    unsupported("createBSplineCurve3");
}

TolvexGeomUtil::~TolvexGeomUtil() = default;

CadGeomUtil::~CadGeomUtil() = default;

}  // namespace tqtolvexgeom
