#include "tqdatacarrier/renderdrawgeom2d.h"

#include "checkedindex.h"

#include <utility>

namespace vndatacarrier {

namespace {

constexpr const char* renderdrawgeom2dSource = "renderdrawgeom2d";

}  // namespace

RenderDrawGeom2D::RenderDrawGeom2D(int kind, int id, std::string label) : RenderDrawGeom(kind, id, std::move(label)) {}

RenderDrawGeom2D::~RenderDrawGeom2D() = default;

int RenderDrawGeom2D::getSDim() const { return 2; }

void RenderDrawGeom2D::allocate(int faces, int curves, int points)
{
    const std::size_t nf = detail::checkedCount(faces, renderdrawgeom2dSource, __LINE__);
    const std::size_t ne = detail::checkedCount(curves, renderdrawgeom2dSource, __LINE__);
    const std::size_t nv = detail::checkedCount(points, renderdrawgeom2dSource, __LINE__);
    faces_.assign(nf, {});
    curves_.assign(ne, {});
    points_.assign(nv, {});
    box_ = {};
    faceCurves_ = {};
    curvePoints_ = {};
    facePoints_ = {};
}

Point2D& RenderDrawGeom2D::point(int i) { return detail::checkedAt(points_, i, renderdrawgeom2dSource, __LINE__); }
const Point2D& RenderDrawGeom2D::point(int i) const { return detail::checkedAt(points_, i, renderdrawgeom2dSource, __LINE__); }
Curve2D& RenderDrawGeom2D::curve(int i) { return detail::checkedAt(curves_, i, renderdrawgeom2dSource, __LINE__); }
const Curve2D& RenderDrawGeom2D::curve(int i) const { return detail::checkedAt(curves_, i, renderdrawgeom2dSource, __LINE__); }
Face2D& RenderDrawGeom2D::face(int i) { return detail::checkedAt(faces_, i, renderdrawgeom2dSource, __LINE__); }
const Face2D& RenderDrawGeom2D::face(int i) const { return detail::checkedAt(faces_, i, renderdrawgeom2dSource, __LINE__); }

}  // namespace vndatacarrier
