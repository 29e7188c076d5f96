/*
 * Records each geometry utility call and then carries it out with the classes of this library.
 * Recording comes before the argument checks, so a call that ends in an exception is recorded as
 * well. Arc length approximation goes on to arcLengthPiece, B-spline creation copies the raw
 * arrays into vectors and builds a curve from them, and toManifold copies an object by writing and
 * rereading it.
 */
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "tqtolvexgeom/arclengthapprox.h"
#include "tqtolvexgeom/tolvexcurves.h"

#include "stubkit/recorder.h"
#include "tqgeom/geommfd.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"
#include "tqutil/serializable.h"
#include "tqutil/serialstream.h"

#include <string>
#include <vector>

namespace tqtolvexgeom {

namespace {

// Makes a raw array fit for recording even when the caller's arguments are bad: a null pointer or
// a count of 0 or less gives an empty vector. Otherwise values must really hold count doubles.
std::vector<double> valuesOf(const double* values, long long count)
{
    if (!values || count <= 0) return {};
    return std::vector<double>(values, values + count);
}

// The number of coordinates follows from the knots: k = 4, degree = 1 and dim = 3 give 2 control
// points and 6 values. Inconsistent sizes do not throw here; that is left to bsplineOf.
void recordSpline(const char* op, int degree, int k, const double* knots, const double* ctrl, bool flag, int dim)
{
    tqstub::record(op, degree, k, valuesOf(knots, k), valuesOf(ctrl, static_cast<long long>(k - degree - 1) * dim),
                   flag);
}

// The k knots and k - degree - 1 control points of dim coordinates as a new stand-in B-spline.
template <int D>
std::shared_ptr<NativeCurve<D>> bsplineOf(int degree, int k, const double* knots, const double* ctrl)
{
    // Widened before multiplying by D. A result of 0 or less means k <= degree + 1, too few knots
    // for a single control point.
    const long long coords = static_cast<long long>(k - degree - 1) * D;
    if (!knots || !ctrl || degree < 0 || coords <= 0)
        throw vnbase::Exception("tolvexgeomutil", __LINE__, "Internal_geometry_error",
                                "ITolvexGeomUtil::createBSplineCurve: inconsistent sizes");
    // The empty weight list asks for a curve without weights. Both arrays are copied, so the
    // caller keeps ownership of them.
    return newBSplineCurve<D>(degree, valuesOf(knots, k), valuesOf(ctrl, coords), {});
}

}  // namespace

// The flag is recorded but has no influence on the curve returned; the 3D overload treats it the
// same way.
std::shared_ptr<TolvexCurve2> TolvexGeomUtil::approxArcLengthSplineCurve(const GeomCurve2& curve, double t0,
                                                                         double t1, int n, double tol,
                                                                         bool flag) const
{
    tqstub::record("ITolvexGeomUtil::approxArcLengthSplineCurve", &curve, t0, t1, n, tol, flag);
    return arcLengthPiece<2>(curve, t0, t1, n, tol);
}

std::shared_ptr<TolvexCurve3> TolvexGeomUtil::approxArcLengthSplineCurve(const GeomCurve3& curve, double t0,
                                                                         double t1, int n, double tol,
                                                                         bool flag) const
{
    tqstub::record("ITolvexGeomUtil::approxArcLengthSplineCurve", &curve, t0, t1, n, tol, flag);
    return arcLengthPiece<3>(curve, t0, t1, n, tol);
}

// As above, flag reaches the record and not the curve. The array sizes are implied by degree and
// k, so ctrl must hold 2 * (k - degree - 1) values.
std::shared_ptr<GeomCurve2> TolvexGeomUtil::createBSplineCurve2(int degree, int k, const double* knots,
                                                                const double* ctrl, bool flag) const
{
    recordSpline("ITolvexGeomUtil::createBSplineCurve2", degree, k, knots, ctrl, flag, 2);
    return bsplineOf<2>(degree, k, knots, ctrl);
}

std::shared_ptr<GeomCurve3> TolvexGeomUtil::createBSplineCurve3(int degree, int k, const double* knots,
                                                                const double* ctrl, bool flag) const
{
    recordSpline("ITolvexGeomUtil::createBSplineCurve3", degree, k, knots, ctrl, flag, 3);
    return bsplineOf<3>(degree, k, knots, ctrl);
}

// Returns a new object rebuilt from the serialized bytes instead of another pointer to source.
// This works only for manifolds that are also Serializable and whose class can be read back
// polymorphically; a null source throws.
std::shared_ptr<GeomMfd> TolvexGeomUtil::toManifold(const std::shared_ptr<GeomMfd>& source) const
{
    tqstub::record("ITolvexGeomUtil::toManifold", source);
    if (!source) throw vnbase::Exception("tolvexgeomutil", __LINE__, "Internal_geometry_error", "Empty manifold");
    // A cast between two bases of the same object, found at run time. The raw pointer stays valid
    // because the caller's source keeps the object alive.
    const auto* persistent = dynamic_cast<const vnbase::Serializable*>(source.get());
    if (!persistent)
        throw vnbase::Exception("tolvexgeomutil", __LINE__, "Unsupported_operation_on_this_type_of_object");
    std::vector<char> bytes;
    OSerialBinaryMemoryStream out(bytes);
    vnbase::Prop options;
    persistent->serialize(out, options);
    ISerialBinaryMemoryStream in(bytes);
    std::shared_ptr<GeomMfd> copy = std::dynamic_pointer_cast<GeomMfd>(vnbase::Serializable::deserializePolymorphic(in));
    // Empty if nothing was read or if the object read is not a manifold.
    if (!copy) throw vnbase::Exception("tolvexgeomutil", __LINE__, "Internal_geometry_error");
    return copy;
}

TolvexGeomUtil::~TolvexGeomUtil() = default;

CadGeomUtil::~CadGeomUtil() = default;

}  // namespace tqtolvexgeom
