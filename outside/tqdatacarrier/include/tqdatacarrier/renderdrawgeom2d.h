#pragma once

#include "tqdatacarrier/adjacent.h"
#include "tqdatacarrier/curve2d.h"
#include "tqdatacarrier/export.h"
#include "tqdatacarrier/face2d.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <string>
#include <vector>

namespace vndatacarrier {

// The base of the 2D render carriers, whose kind codes are 7 to 9. Made only as one of them.
// Holds faces, curves and points, the box and the face-to-curve, curve-to-point and
// face-to-point tables. Entity indices outside the arrays are refused with
// "TOLVEX_assertion_failure".
class TQDATACARRIER_API RenderDrawGeom2D : public RenderDrawGeom {
public:
    ~RenderDrawGeom2D() override;

    // 2.
    int getSDim() const override;

    // Sizes the three entity arrays anew with empty entities; clears the box and the tables.
    // Negative counts are refused.
    void allocate(int faces, int curves, int points);
    int getNumFaces() const { return static_cast<int>(faces_.size()); }
    int getNumCurves() const { return static_cast<int>(curves_.size()); }
    int getNumPoints() const { return static_cast<int>(points_.size()); }
    Point2D& point(int i);
    const Point2D& point(int i) const;
    Curve2D& curve(int i);
    const Curve2D& curve(int i) const;
    Face2D& face(int i);
    const Face2D& face(int i) const;

    using RenderDrawGeom::getBoundingBox;
    const BoundingBox2D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox2D& box) { box_ = box; }

    void setFaceToCurveAdjacent(const Adjacent::Lists& lists) { faceCurves_ = Adjacent(lists); }
    void setCurveToPointAdjacent(const Adjacent::Lists& lists) { curvePoints_ = Adjacent(lists); }
    void setFaceToPointAdjacent(const Adjacent::Lists& lists) { facePoints_ = Adjacent(lists); }
    const Adjacent& getFaceToCurveAdjacent() const { return faceCurves_; }
    const Adjacent& getCurveToPointAdjacent() const { return curvePoints_; }
    const Adjacent& getFaceToPointAdjacent() const { return facePoints_; }

protected:
    RenderDrawGeom2D() = default;
    RenderDrawGeom2D(int kind, int id, std::string label = {});
    RenderDrawGeom2D(const RenderDrawGeom2D&) = default;
    RenderDrawGeom2D& operator=(const RenderDrawGeom2D&) = default;

private:
    std::vector<Face2D> faces_;
    std::vector<Curve2D> curves_;
    std::vector<Point2D> points_;
    BoundingBox2D box_;
    Adjacent faceCurves_;
    Adjacent curvePoints_;
    Adjacent facePoints_;
};

}  // namespace vndatacarrier
