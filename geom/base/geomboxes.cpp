#include "tqgeom/geom.h"

#include "tqarray/array.h"
#include "tqgeom/box.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The bound of the axis, 0 on an axis the box lacks (an empty box lacks them all).
double boundOf(const Array<double, 2>& bounds, int axis)
{
    return axis >= 0 && static_cast<std::size_t>(axis) < bounds.numel() ? bounds[static_cast<std::size_t>(axis)]
                                                                        : 0.0;
}

}  // namespace

double Geom::getMinCoord(int axis, BoxType type) const { return boundOf(getCoordBox(type)->getMinCoord(), axis); }

double Geom::getMaxCoord(int axis, BoxType type) const { return boundOf(getCoordBox(type)->getMaxCoord(), axis); }

double Geom::getMaxDist(BoxType type) const
{
    const std::shared_ptr<vngeom::Box> box = getCoordBox(type);
    double extent = 0;
    for (int k = 0; k < getSDim(); ++k)
        extent = std::max(extent, boundOf(box->getMaxCoord(), k) - boundOf(box->getMinCoord(), k));
    return extent > 0 ? extent : 1.0;
}

void Geom::getBounds(double* out, bool second) const
{
    const std::shared_ptr<vngeom::Box> box = getCoordBox(second ? SecondBox : FirstBox);
    for (int k = 0; k < getSDim(); ++k) {
        out[2 * k] = boundOf(box->getMinCoord(), k);
        out[2 * k + 1] = boundOf(box->getMaxCoord(), k);
    }
}

void Geom::getDomBoundingBox(const std::vector<std::shared_ptr<Geom>>& geoms,
                             const std::vector<std::vector<int>>& doms, Array<double, 2>& box, double factor)
{
    const int sdim = geoms.empty() ? 0 : geoms.front()->getSDim();
    std::vector<double> lower(static_cast<std::size_t>(sdim), std::numeric_limits<double>::infinity());
    std::vector<double> upper(static_cast<std::size_t>(sdim), -std::numeric_limits<double>::infinity());
    bool selected = false;
    Array<double, 2> lo, hi;
    for (std::size_t i = 0; i < std::min(geoms.size(), doms.size()); ++i)
        for (int d : doms[i]) {
            geoms[i]->getSubMinMaxCoord(d, lo, hi, FirstBox);
            // A domain without coordinates widens nothing.
            if (lo.numel() < lower.size() || hi.numel() < upper.size())
                continue;
            selected = true;
            for (int k = 0; k < sdim; ++k) {
                lower[k] = std::min(lower[k], lo[k]);
                upper[k] = std::max(upper[k], hi[k]);
            }
        }
    if (!selected)
        throw vnbase::Exception("geom", __LINE__, "Internal_geometry_error", "No domain selected.");

    box.resize(sdim, 2);
    for (int k = 0; k < sdim; ++k) {
        const double extent = upper[k] - lower[k];
        box(k, 0) = lower[k] - extent * (factor - 1) / 2;
        box(k, 1) = extent * factor;
    }
}

void Geom::getVtxCoordMesh(Array<double, 2>& coords) const
{
    std::shared_ptr<const Geom> holder;
    getMeshGeometry({}, holder).getVtxCoord(coords);
}
