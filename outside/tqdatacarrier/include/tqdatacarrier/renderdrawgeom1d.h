#pragma once

#include "tqdatacarrier/adjacent.h"
#include "tqdatacarrier/curve1d.h"
#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/rendervalues2d.h"

#include <string>
#include <vector>

namespace vndatacarrier {

// The base of the 1D render carriers, whose kind codes are 10 and 11. Made only as one of them.
// Holds curves, points (one x each) and the curve-to-point table. Entity indices outside the
// arrays are refused with "TOLVEX_assertion_failure".
class TQDATACARRIER_API RenderDrawGeom1D : public RenderDrawGeom {
public:
    ~RenderDrawGeom1D() override;

    // 1.
    int getSDim() const override;

    // Sizes both entity arrays anew with empty entities; clears the box and the table.
    // Negative counts are refused.
    void allocate(int curves, int points);
    int getNumCurves() const { return static_cast<int>(curves_.size()); }
    int getNumPoints() const { return static_cast<int>(points_.size()); }
    // The x of point i.
    float& point(int i);
    float point(int i) const;
    Curve1D& curve(int i);
    const Curve1D& curve(int i) const;

    using RenderDrawGeom::getBoundingBox;
    const BoundingBox1D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox1D& box) { box_ = box; }

    void setCurveToPointAdjacent(const Adjacent::Lists& lists) { curvePoints_ = Adjacent(lists); }
    const Adjacent& getCurveToPointAdjacent() const { return curvePoints_; }

protected:
    RenderDrawGeom1D() = default;
    RenderDrawGeom1D(int kind, int id, std::string label = {});
    RenderDrawGeom1D(const RenderDrawGeom1D&) = default;
    RenderDrawGeom1D& operator=(const RenderDrawGeom1D&) = default;

private:
    std::vector<Curve1D> curves_;
    std::vector<float> points_;
    BoundingBox1D box_;
    Adjacent curvePoints_;
};

}  // namespace vndatacarrier
