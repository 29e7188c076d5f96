#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <utility>

// A rotated ellipse, or an elliptic sector when sweepAngle is below 2 pi (feature type 8),
// drawn with exact rational quadratic edges. Full: vertices 0 to 3 at the axis ends -x, -y, +x,
// +y of its own frame, auxiliary centre vertex 4, quarter arcs 0 (1 to 0) to 3 (0 to 3).
// Sector: vertices 0 start, 1 end, 2 centre; edge 0 the arc, 1 centre to end, 2 centre to
// start. The render object keeps the shape createObjects gave it until the next rebuild.
class TQDRAWEDIT_API FreeDEEllipse : public FreeDrawEditFeature {
public:
    enum FullEllipseVtx { MinusX = 0, MinusY = 1, PlusX = 2, PlusY = 3 };

    FreeDEEllipse(FreeDrawEditManager& manager, int featureId);
    FreeDEEllipse(FreeDEEllipse&& other) noexcept;
    FreeDEEllipse& operator=(FreeDEEllipse&& other) noexcept;

    // centre x, y, semiAxisX, semiAxisY, sweepAngle, rotation: 48 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    void createObjects(const std::vector<int>& objectIds) override;
    // "Q not found" for a sector whose arc has no middle control point, before anything is drawn.
    void updateObjects() override;
    void updateFeatureProps() override;
    // Chooses the axis that edge and sector end drags scale.
    void preDragEntity(const vnvec::DVec2& startPosition) override;
    // A step that would divide by a zero start distance or semi-axis changes nothing.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool keepRatio) override;
    // Always whole.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // The centre always; the rest when rotation (and a sector's sweep) are multiples of pi/2.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;
    bool allowsVertexXYSnapping() const override;

    // p turned by rotation about the centre.
    vnvec::DVec2 rotatePoint(const vnvec::DVec2& p) const;
    vnvec::DVec2 vertexDirFromCenter(int vertex) const;
    // The bounding-rectangle corner between vertex k and the end of the quarter starting at k.
    vnvec::DVec2 calcFullEllipseInnerControlPoint(int vertex) const;
    // The middle control point and weight of the arc from p0 to p1 (unrotated frame).
    std::pair<vnvec::DVec2, double> calcSectorArcInnerCtrlPoint(const vnvec::DVec2& p0, const vnvec::DVec2& p1,
                                                                const vnvec::DVec2& t0, const vnvec::DVec2& t1,
                                                                double a, double b, double u0, double u1) const;
    // The middle weight that makes the segment p0, x, p1 pass through m at parameter u.
    double calcInnerCtrlPointWeight(double u, const vnvec::DVec2& p0, const vnvec::DVec2& x, const vnvec::DVec2& p1,
                                    const vnvec::DVec2& m) const;
    // The x-axis and y-axis ends of the quadrant holding p.
    std::pair<FullEllipseVtx, FullEllipseVtx> findClosestExtremePoints(const vnvec::DVec2& p) const;
    // The x-axis and y-axis ends, before the drag, of the quadrant of p about origCenter counted
    // from angle 0, each turned by rotatePoint.
    std::pair<vnvec::DVec2, vnvec::DVec2> findClosestExtremePointValues(const vnvec::DVec2& p) const;
    void modifyClosestAxisLength(const vnvec::DVec2& p);
    bool isFullEllipse() const;

    vnvec::DVec2 center{0.0, 0.0};
    double semiAxisX = 0.0;
    double semiAxisY = 0.0;
    double sweepAngle = 0.0;
    double rotation = 0.0;
    vnvec::DVec2 origCenter{0.0, 0.0};
    double origSemiAxisX = 0.0;
    double origSemiAxisY = 0.0;
    double origSweepAngle = 0.0;
    double origRotation = 0.0;
    const int splineDegree = 2;
    const std::vector<std::pair<int, int>> quarterEdgeVertices{{1, 0}, {2, 1}, {3, 2}, {0, 3}};
    const std::vector<double> knots{0, 0, 0, 1, 1, 1};
    const std::vector<double> quarterWeights{1, 0.7071067811865475, 1};
    bool closestIsAxisX = false;
    vnvec::DVec2 dragAxisDirection{0.0, 0.0};

private:
    bool drawnAsFullEllipse() const;
    void updateFull(FreeDERenderObject& object);
    void updateSector(FreeDERenderObject& object);
    // False when the step changed nothing.
    bool dragSector(const DEEntity& part, const vnvec::DVec2& position, const vnvec::DVec2& startPosition);
    bool dragFull(const FreeDERenderObject& object, const DEEntity& part, const vnvec::DVec2& position,
                  const vnvec::DVec2& startPosition, bool keepRatio);
    // The chosen axis scaled by the pointer's distance along it; false when undefined.
    bool scaleChosenAxis(const vnvec::DVec2& position, const vnvec::DVec2& startPosition, bool clampAtZero,
                         bool keepRatio);
};
