/*
 * Keeps the curves and points of a two-dimensional drawing in memory, each with an int kind beside
 * it in a parallel array. allocate sizes the four arrays together, and the accessors then reach
 * one element by index through detail::checkedAt. On a mutable object they return references,
 * through which the caller fills the arrays; a const object gives its kinds by value.
 */
#include "tqdatacarrier/renderdrawproj2d.h"

#include "checkedindex.h"

namespace vndatacarrier {

namespace {
constexpr const char* renderdrawproj2dSource = "renderdrawproj2d";
}

RenderDrawProj2D::RenderDrawProj2D(int id) : RenderDrawGeom(0, id, {}) {}

RenderDrawProj2D::~RenderDrawProj2D() = default;

int RenderDrawProj2D::getSDim() const { return 2; }

std::string RenderDrawProj2D::getClassID() const { return "RenderDrawProj2D"; }

std::shared_ptr<RenderDrawGeom> RenderDrawProj2D::duplicate() const { return std::make_shared<RenderDrawProj2D>(*this); }

void RenderDrawProj2D::allocate(int curves, int points)
{
    // Both counts are converted before an array changes, so an exception from the second leaves
    // the old contents whole.
    const std::size_t ne = detail::checkedCount(curves, renderdrawproj2dSource, __LINE__);
    const std::size_t nv = detail::checkedCount(points, renderdrawproj2dSource, __LINE__);
    // assign replaces old elements even when the size stays the same: after allocate(2, 3) there
    // are two value-initialized curves and three such points, all of kind 0. References taken
    // earlier are no longer valid.
    curves_.assign(ne, {});
    curveKinds_.assign(ne, 0);
    points_.assign(nv, {});
    pointKinds_.assign(nv, 0);
}

Curve2D& RenderDrawProj2D::curve(int i) { return detail::checkedAt(curves_, i, renderdrawproj2dSource, __LINE__); }
const Curve2D& RenderDrawProj2D::curve(int i) const
{
    return detail::checkedAt(curves_, i, renderdrawproj2dSource, __LINE__);
}
int& RenderDrawProj2D::curveKind(int i) { return detail::checkedAt(curveKinds_, i, renderdrawproj2dSource, __LINE__); }
int RenderDrawProj2D::curveKind(int i) const
{
    return detail::checkedAt(curveKinds_, i, renderdrawproj2dSource, __LINE__);
}
Point2D& RenderDrawProj2D::point(int i) { return detail::checkedAt(points_, i, renderdrawproj2dSource, __LINE__); }
const Point2D& RenderDrawProj2D::point(int i) const
{
    return detail::checkedAt(points_, i, renderdrawproj2dSource, __LINE__);
}
int& RenderDrawProj2D::pointKind(int i) { return detail::checkedAt(pointKinds_, i, renderdrawproj2dSource, __LINE__); }
int RenderDrawProj2D::pointKind(int i) const
{
    return detail::checkedAt(pointKinds_, i, renderdrawproj2dSource, __LINE__);
}

}  // namespace vndatacarrier
