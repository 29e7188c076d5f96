#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// A smooth curve through points (feature type 10): open, a B-spline with optional end
// conditions; closed, a periodic cubic stored with its first point repeated last. Vertex 0 is
// the start, vertex 1 the end of an open curve (P1 of a closed one); the others are auxiliary
// and draggable unless interiorPointsFixed. Edge 0 is the spline; a closed curve's edge runs
// from vertex 0 back to vertex 0.
class TQDRAWEDIT_API FreeDEInterpolationCurve : public FreeDECurveComponent {
public:
    FreeDEInterpolationCurve(FreeDrawEditManager& manager, int featureId);
    FreeDEInterpolationCurve(FreeDEInterpolationCurve&& other) noexcept;
    FreeDEInterpolationCurve& operator=(FreeDEInterpolationCurve&& other) noexcept;

    // count, then x and y per point: 16 count + 4 bytes; the rest of the definition is read only.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    // closed, count, points, interiorPointsFixed, start condition and derivative, end condition
    // and derivative. No points, or a condition outside 0 to 2, is refused.
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    void createObjects(const std::vector<int>& objectIds) override;
    // The vertices, then the spline anew through the points without consecutive repeats; an open
    // curve needs two points, a closed one three. Repeats that leave fewer give a straight edge of
    // no length at the first point.
    void updateObjects() override;
    void updateFeatureProps() override;
    // A vertex moves its point (a closed curve's start also its repeat); the edge translates.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // Whole for the edge; chosen vertices stay vertex moves.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& offset) override;
    // Vertices only.
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;

    // Refused without a render object; a closed curve has no end vertex.
    const DEVertex* getStartVertex() const override;
    const DEVertex* getEndVertex() const override;
    vnvec::DVec2 getOrigStartVertexCoord() const override;
    // The start when closed.
    vnvec::DVec2 getOrigEndVertexCoord() const override;

    // The last point within 1e-10 of the first, relative to the drawn box when there is one.
    bool endPointsCoincide(const std::vector<vnvec::DVec2>& pts) const;
    // The point a draw vertex stands for.
    int convertVertexIndexToTableIndex(int k) const;

    int closed = 0;
    std::vector<vnvec::DVec2> points;
    std::vector<vnvec::DVec2> savedPoints;
    double interiorPointsFixed = 0.0;
    int startCondition = 0;
    std::vector<double> startDerivative{0.0, 0.0};
    int endCondition = 0;
    std::vector<double> endDerivative{0.0, 0.0};

private:
    // 1e-10, relative to the drawn box when there is one.
    double closingTolerance() const;
    // The points without those within 1e-10 of the points' extent of the point kept before them.
    std::vector<vnvec::DVec2> splinePoints() const;
    void setOpenSpline(FreeDERenderObject& object, const std::vector<vnvec::DVec2>& chain) const;
    void setClosedSpline(FreeDERenderObject& object, const std::vector<vnvec::DVec2>& chain) const;
    FreeDERenderObject& requireObject() const;
};
