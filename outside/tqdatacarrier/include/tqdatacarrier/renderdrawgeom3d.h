#pragma once

#include "tqdatacarrier/adjacent.h"
#include "tqdatacarrier/curve3d.h"
#include "tqdatacarrier/export.h"
#include "tqdatacarrier/renderdrawgeom.h"
#include "tqdatacarrier/rendervalues.h"
#include "tqdatacarrier/sheet3d.h"
#include "tqutil/vnvec.h"

#include <array>
#include <string>
#include <vector>

namespace vndatacarrier {

// The base of the 3D render carriers, whose kind codes are 3 to 6. Made only as one of them.
// Holds solids (boxes only), sheets, curves and points, the global vertex numbering of points,
// curve vertices and sheet vertices, and the adjacency tables between the four kinds. Entity
// indices outside the arrays are refused with "TOLVEX_assertion_failure".
class TQDATACARRIER_API RenderDrawGeom3D : public RenderDrawGeom {
public:
    ~RenderDrawGeom3D() override;

    // 3.
    int getSDim() const override;

    // Sizes the four entity arrays anew with empty entities; clears the numbering, the boxes
    // and the adjacency tables. Negative counts are refused.
    void allocate(int solids, int sheets, int curves, int points);
    int getNumSolids() const { return static_cast<int>(solidBoxes_.size()); }
    int getNumSheets() const { return static_cast<int>(sheets_.size()); }
    int getNumCurves() const { return static_cast<int>(curves_.size()); }
    int getNumPoints() const { return static_cast<int>(points_.size()); }
    Point3D& point(int i);
    const Point3D& point(int i) const;
    Curve3D& curve(int i);
    const Curve3D& curve(int i) const;
    Sheet3D& sheet(int i);
    const Sheet3D& sheet(int i) const;

    using RenderDrawGeom::getBoundingBox;
    const BoundingBox3D& getBoundingBox() const { return box_; }
    void setBoundingBox(const BoundingBox3D& box) { box_ = box; }
    const BoundingBox3D& getSolidBoundingBox(int solid) const;
    void setSolidBoundingBox(int solid, const BoundingBox3D& box);

    // The vertex numbering: one number per point, one list per curve and per sheet with one
    // number per vertex; sized and written by the filler.
    std::vector<int>& pointVertexIds() { return pointVertexIds_; }
    const std::vector<int>& pointVertexIds() const { return pointVertexIds_; }
    std::vector<std::vector<int>>& curveVertexIds() { return curveVertexIds_; }
    const std::vector<std::vector<int>>& curveVertexIds() const { return curveVertexIds_; }
    std::vector<std::vector<int>>& sheetVertexIds() { return sheetVertexIds_; }
    const std::vector<std::vector<int>>& sheetVertexIds() const { return sheetVertexIds_; }
    // The coordinates by vertex number (size: the largest number plus one); where several
    // entities carry a number the first of points, curves, sheets gives it; numbers no entity
    // carries are at the origin. Negative numbers are left out.
    std::vector<vnvec::DVec3> getAllVertices() const;

    // Makes target the wireframe of this carrier: its kind, id, label, box, points and curves
    // with their numbering and point-curve tables, and no sheets or solids.
    void getWireframe(RenderDrawGeom3D& target) const;
    // The sheets, or the curves, that hold no render data, in increasing order; out is replaced.
    void getUnmeshedFaces(std::vector<int>& out) const;
    void getUnmeshedEdges(std::vector<int>& out) const;

    void setPointToCurveAdjacent(const Adjacent::Lists& lists) { table(Point, Curve) = Adjacent(lists); }
    void setPointToSheetAdjacent(const Adjacent::Lists& lists) { table(Point, Sheet) = Adjacent(lists); }
    void setPointToSolidAdjacent(const Adjacent::Lists& lists) { table(Point, Solid) = Adjacent(lists); }
    void setCurveToPointAdjacent(const Adjacent::Lists& lists) { table(Curve, Point) = Adjacent(lists); }
    void setCurveToSheetAdjacent(const Adjacent::Lists& lists) { table(Curve, Sheet) = Adjacent(lists); }
    void setCurveToSolidAdjacent(const Adjacent::Lists& lists) { table(Curve, Solid) = Adjacent(lists); }
    void setSheetToPointAdjacent(const Adjacent::Lists& lists) { table(Sheet, Point) = Adjacent(lists); }
    void setSheetToCurveAdjacent(const Adjacent::Lists& lists) { table(Sheet, Curve) = Adjacent(lists); }
    void setSheetToSolidAdjacent(const Adjacent::Lists& lists) { table(Sheet, Solid) = Adjacent(lists); }
    void setSolidToPointAdjacent(const Adjacent::Lists& lists) { table(Solid, Point) = Adjacent(lists); }
    void setSolidToCurveAdjacent(const Adjacent::Lists& lists) { table(Solid, Curve) = Adjacent(lists); }
    void setSolidToSheetAdjacent(const Adjacent::Lists& lists) { table(Solid, Sheet) = Adjacent(lists); }
    const Adjacent& getPointToCurveAdjacent() const { return table(Point, Curve); }
    const Adjacent& getPointToSheetAdjacent() const { return table(Point, Sheet); }
    const Adjacent& getPointToSolidAdjacent() const { return table(Point, Solid); }
    const Adjacent& getCurveToPointAdjacent() const { return table(Curve, Point); }
    const Adjacent& getCurveToSheetAdjacent() const { return table(Curve, Sheet); }
    const Adjacent& getCurveToSolidAdjacent() const { return table(Curve, Solid); }
    const Adjacent& getSheetToPointAdjacent() const { return table(Sheet, Point); }
    const Adjacent& getSheetToCurveAdjacent() const { return table(Sheet, Curve); }
    const Adjacent& getSheetToSolidAdjacent() const { return table(Sheet, Solid); }
    const Adjacent& getSolidToPointAdjacent() const { return table(Solid, Point); }
    const Adjacent& getSolidToCurveAdjacent() const { return table(Solid, Curve); }
    const Adjacent& getSolidToSheetAdjacent() const { return table(Solid, Sheet); }

protected:
    RenderDrawGeom3D() = default;
    RenderDrawGeom3D(int kind, int id, std::string label = {});
    RenderDrawGeom3D(const RenderDrawGeom3D&) = default;
    RenderDrawGeom3D& operator=(const RenderDrawGeom3D&) = default;

private:
    enum Kind { Point = 0, Curve = 1, Sheet = 2, Solid = 3 };
    Adjacent& table(Kind from, Kind to) { return tables_[4 * from + to]; }
    const Adjacent& table(Kind from, Kind to) const { return tables_[4 * from + to]; }

    std::vector<BoundingBox3D> solidBoxes_;
    std::vector<Sheet3D> sheets_;
    std::vector<Curve3D> curves_;
    std::vector<Point3D> points_;
    BoundingBox3D box_;
    std::vector<int> pointVertexIds_;
    std::vector<std::vector<int>> curveVertexIds_;
    std::vector<std::vector<int>> sheetVertexIds_;
    // Slot 4 from + to; the diagonal stays unused.
    std::array<Adjacent, 16> tables_;
};

}  // namespace vndatacarrier
