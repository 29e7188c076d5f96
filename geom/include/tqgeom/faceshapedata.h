#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <vector>

// The shape asked for or found: FaceShapeAny asks for a plane first and then the curved shapes,
// and is the shape of a face of no recognised kind.
enum FaceShape : int {
    FaceShapePlane = 0,
    FaceShapeCylinder = 1,
    FaceShapeSphere = 2,
    FaceShapeAny = 3,
};

// The analytic form of a face; the plain record stands for a face of no recognised kind. Records
// are plain values without a virtual destructor, so that getShape and checkPoints are the first
// virtual operations: shared pointers destroy them as their concrete type, made by
// std::make_shared of a final record or by makePlainFaceShapeData.
struct TQGEOM_API FaceShapeData {
    FaceShapeData() = default;

    virtual FaceShape getShape() const;
    // Every point lies on the shape: the squared distance from the axis or centre differs from
    // the squared radius by at most tol^2. True for an empty list, for the plain record and for
    // a plane, whatever the points.
    virtual bool checkPoints(const std::vector<vnvec::DVec3>& pts, double tol) const;
};

// A new plain record.
TQGEOM_API std::shared_ptr<FaceShapeData> makePlainFaceShapeData();

struct TQGEOM_API PlaneData final : FaceShapeData {
    PlaneData(const vnvec::DVec3& point, const vnvec::DVec3& normal);

    FaceShape getShape() const override;

    vnvec::DVec3 point;
    // Unit, oriented as the face.
    vnvec::DVec3 normal;
};

struct TQGEOM_API CylinderData final : FaceShapeData {
    CylinderData(const vnvec::DVec3& axisPoint, double radius, const vnvec::DVec3& axis);

    FaceShape getShape() const override;
    bool checkPoints(const std::vector<vnvec::DVec3>& pts, double tol) const override;

    vnvec::DVec3 axisPoint;
    double radius;
    // Unit.
    vnvec::DVec3 axis;
};

struct TQGEOM_API SphereData final : FaceShapeData {
    SphereData(const vnvec::DVec3& center, double radius);

    FaceShape getShape() const override;
    bool checkPoints(const std::vector<vnvec::DVec3>& pts, double tol) const override;

    vnvec::DVec3 center;
    double radius;
};
