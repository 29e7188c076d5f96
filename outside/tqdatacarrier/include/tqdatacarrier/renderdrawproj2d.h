#pragma once

#include "tqdatacarrier/curve2d.h"
#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <memory>
#include <string>
#include <vector>

namespace vndatacarrier {

// The projection of 3D render data into a work plane: curves and points with a kind each, the
// box and two free coordinate arrays. Class id "RenderDrawProj2D", recording what its base
// does. Indices outside the arrays are refused with "TOLVEX_assertion_failure".
class TQDATACARRIER_API RenderDrawProj2D : public RenderDrawGeom {
public:
    RenderDrawProj2D() = default;
    explicit RenderDrawProj2D(int id);
    ~RenderDrawProj2D() override;

    // 2.
    int getSDim() const override;
    std::string getClassID() const override;
    std::shared_ptr<RenderDrawGeom> duplicate() const override;

    // Sizes the curves and points anew, kinds 0; negative counts are refused.
    void allocate(int curves, int points);
    int getNumCurves() const { return static_cast<int>(curves_.size()); }
    int getNumPoints() const { return static_cast<int>(points_.size()); }
    Curve2D& curve(int i);
    const Curve2D& curve(int i) const;
    int& curveKind(int i);
    int curveKind(int i) const;
    Point2D& point(int i);
    const Point2D& point(int i) const;
    int& pointKind(int i);
    int pointKind(int i) const;
    std::vector<double>& xCoords() { return x_; }
    const std::vector<double>& xCoords() const { return x_; }
    std::vector<double>& yCoords() { return y_; }
    const std::vector<double>& yCoords() const { return y_; }

    using RenderDrawGeom::getBoundingBox;
    const BoundingBox2D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox2D& box) { box_ = box; }

private:
    std::vector<Curve2D> curves_;
    std::vector<int> curveKinds_;
    std::vector<Point2D> points_;
    std::vector<int> pointKinds_;
    std::vector<double> x_;
    std::vector<double> y_;
    BoundingBox2D box_;
};

}  // namespace vndatacarrier
