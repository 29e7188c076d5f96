#include "tqdatacarrier/renderdrawgeom1d.h"

#include "checkedindex.h"

#include <utility>

namespace vndatacarrier {

namespace {

constexpr const char* renderdrawgeom1dSource = "renderdrawgeom1d";

}  // namespace

RenderDrawGeom1D::RenderDrawGeom1D(int kind, int id, std::string label) : RenderDrawGeom(kind, id, std::move(label)) {}

RenderDrawGeom1D::~RenderDrawGeom1D() = default;

int RenderDrawGeom1D::getSDim() const { return 1; }

void RenderDrawGeom1D::allocate(int curves, int points)
{
    const std::size_t ne = detail::checkedCount(curves, renderdrawgeom1dSource, __LINE__);
    const std::size_t nv = detail::checkedCount(points, renderdrawgeom1dSource, __LINE__);
    curves_.assign(ne, {});
    points_.assign(nv, 0.f);
    box_ = {};
    curvePoints_ = {};
}

float& RenderDrawGeom1D::point(int i) { return detail::checkedAt(points_, i, renderdrawgeom1dSource, __LINE__); }
float RenderDrawGeom1D::point(int i) const { return detail::checkedAt(points_, i, renderdrawgeom1dSource, __LINE__); }
Curve1D& RenderDrawGeom1D::curve(int i) { return detail::checkedAt(curves_, i, renderdrawgeom1dSource, __LINE__); }
const Curve1D& RenderDrawGeom1D::curve(int i) const { return detail::checkedAt(curves_, i, renderdrawgeom1dSource, __LINE__); }

}  // namespace vndatacarrier
