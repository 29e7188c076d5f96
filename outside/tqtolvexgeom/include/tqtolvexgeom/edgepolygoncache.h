#pragma once

#include "tqgeom/edgepolygon.h"
#include "tqtolvexgeom/arclengthapprox.h"

#include <memory>
#include <mutex>

namespace tqtolvexgeom {

// The polygon of the piece of curve from t0 to t1: the curve's arc-length piece (exact for the
// stand-in's lines, arcs and polylines, else a spline within resTol x scale), or a polygon that
// stands for the failure to build it.
template <int D>
TQTOLVEXGEOM_API std::shared_ptr<EdgePolygon> arcLengthPolygon(const Curve<D>& curve, double t0, double t1,
                                                               double resTol, double scale, double absTol);

// One polygon per edge, built on the first request only, also when many threads ask for the same
// or different edges at once. A polygon handed out stays valid as long as the cache.
class TQTOLVEXGEOM_API EdgePolygonCache {
public:
    explicit EdgePolygonCache(int numEdges) : slots_(std::make_unique<Slot[]>(numEdges)) {}

    // The polygon of the edge, from build() on the first request; the edge must exist.
    template <typename Build>
    const std::shared_ptr<EdgePolygon>& get(int edge, const Build& build) const
    {
        Slot& slot = slots_[edge];
        std::call_once(slot.built, [&] { slot.polygon = build(); });
        return slot.polygon;
    }

private:
    struct Slot {
        std::once_flag built;
        std::shared_ptr<EdgePolygon> polygon;
    };
    std::unique_ptr<Slot[]> slots_;
};

}  // namespace tqtolvexgeom
