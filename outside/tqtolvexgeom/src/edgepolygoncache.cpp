#include "tqtolvexgeom/edgepolygoncache.h"

#include "tqutil/exception.h"

namespace tqtolvexgeom {

namespace {

// Initial segments of a spline piece; they are doubled until the tolerance holds.
constexpr int SPLINE_SEGMENTS = 4;

}  // namespace

template <int D>
std::shared_ptr<EdgePolygon> arcLengthPolygon(const Curve<D>& curve, double t0, double t1, double resTol,
                                              double scale, double absTol)
{
    try {
        const std::shared_ptr<Curve<D>> piece = arcLengthPiece<D>(curve, t0, t1, SPLINE_SEGMENTS, resTol * scale);
        return std::make_shared<EdgePolygon>(piece, resTol, absTol);
    } catch (const vnbase::Exception& failure) {
        return std::make_shared<EdgePolygon>(failure);
    }
}

template std::shared_ptr<EdgePolygon> arcLengthPolygon<2>(const GeomCurve2&, double, double, double, double, double);
template std::shared_ptr<EdgePolygon> arcLengthPolygon<3>(const GeomCurve3&, double, double, double, double, double);

}  // namespace tqtolvexgeom
