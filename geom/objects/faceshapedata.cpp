/*
 * Records the surface shape of a face and tests whether points fit it. The base record accepts
 * every set of points, while the cylinder and the sphere each supply a squared distance to one
 * shared test against their radius.
 */
#include "tqgeom/faceshapedata.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Every point's squared distance from the shape's axis or centre (squaredDistance) lies within
// tol^2 of radius^2.
template <typename SquaredDistance>
bool faceShapeAllWithin(const std::vector<vnvec::DVec3>& pts, double radius, double tol,
                        SquaredDistance squaredDistance)
{
    // Comparing squares avoids a root, but the tolerance then applies to squared distances: with
    // radius 1 and tol 0.1, values from 0.99 to 1.01 pass, so a point at distance 1.01 (squared
    // 1.0201) fails. An empty list passes.
    return std::all_of(pts.begin(), pts.end(), [&](const vnvec::DVec3& p) {
        return !(tol * tol < std::abs(squaredDistance(p) - radius * radius));
    });
}

// std::allocator's storage with destruction by a qualified call, which the plain record needs
// without a virtual destructor: nothing derived from it is made through this allocator.
template <typename T>
struct QualifiedDestroy : std::allocator<T> {
    QualifiedDestroy() = default;
    // Allocators must be convertible between element types, as allocate_shared may rebind them.
    template <typename U>
    QualifiedDestroy(const QualifiedDestroy<U>&) {}
    template <typename U>
    void destroy(U* p) { p->U::~U(); }
};

}  // namespace

std::shared_ptr<FaceShapeData> makePlainFaceShapeData()
{
    return std::allocate_shared<FaceShapeData>(QualifiedDestroy<FaceShapeData>());
}

FaceShape FaceShapeData::getShape() const { return FaceShapeAny; }

bool FaceShapeData::checkPoints(const std::vector<vnvec::DVec3>&, double) const { return true; }

PlaneData::PlaneData(const vnvec::DVec3& point, const vnvec::DVec3& normal) : point(point), normal(normal) {}

FaceShape PlaneData::getShape() const { return FaceShapePlane; }

CylinderData::CylinderData(const vnvec::DVec3& axisPoint, double radius, const vnvec::DVec3& axis)
    : axisPoint(axisPoint), radius(radius), axis(axis)
{
}

FaceShape CylinderData::getShape() const { return FaceShapeCylinder; }

bool CylinderData::checkPoints(const std::vector<vnvec::DVec3>& pts, double tol) const
{
    return faceShapeAllWithin(pts, radius, tol, [&](const vnvec::DVec3& p) {
        const vnvec::DVec3 w = p - axisPoint;
        // Taking off the part along the axis leaves the perpendicular offset, which holds only for
        // an axis of unit length. With the axis (0,0,1) through the origin, (3,4,7) gives q =
        // (3,4,0) and 25, which fits radius 5.
        const vnvec::DVec3 q = w - dot(axis, w) * axis;
        return dot(q, q);
    });
}

SphereData::SphereData(const vnvec::DVec3& center, double radius) : center(center), radius(radius) {}

FaceShape SphereData::getShape() const { return FaceShapeSphere; }

bool SphereData::checkPoints(const std::vector<vnvec::DVec3>& pts, double tol) const
{
    return faceShapeAllWithin(pts, radius, tol, [&](const vnvec::DVec3& p) {
        const vnvec::DVec3 d = p - center;
        return dot(d, d);
    });
}
