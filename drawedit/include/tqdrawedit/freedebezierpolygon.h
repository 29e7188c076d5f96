#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <memory>

class FreeDECompositeCurve;

// A chain of Bezier segments of degree 1 to 3, open or closed, kept as degrees, one point
// list (each junction stored twice) and weights; drawn, dragged and snapped through an owned
// composite curve of one Bezier child per segment, plus a straight closing child when a closed
// chain does not end where it starts. It takes no part in moves.
class TQDRAWEDIT_API FreeDEBezierPolygon : public FreeDrawEditFeature {
public:
    FreeDEBezierPolygon(FreeDrawEditManager& manager, int featureId);
    FreeDEBezierPolygon(FreeDEBezierPolygon&& other) noexcept;
    FreeDEBezierPolygon& operator=(FreeDEBezierPolygon&& other) noexcept;
    ~FreeDEBezierPolygon() override;

    // count, then x and y per point, each junction once.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    // closed, endPointsCoincide, the degrees, then x, y and weight per point. A point count
    // other than the degrees ask for, or a closed chain without coinciding ends and points, is
    // refused before anything is kept.
    void setProperties(ISerialBinaryByteStream& in) override;
    // Forwarded to the composite curve.
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    // A new composite curve with one child per segment.
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateBoundingBox() override;
    // The segments' control points back into the point list.
    void updateFeatureProps() override;
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool flag1, bool flag2) override;
    // Registers nothing.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    // "Internal_error".
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    bool allowSnapping(const DEEntity* part, bool flag1, bool flag2) override;
    // The composite curve's objects; none before createObjects.
    int getNumObjects() const override;
    std::vector<int> getObjectIds() const override;
    FreeDERenderObject* getObjectByIndex(int index) const override;

    std::unique_ptr<FreeDECompositeCurve> compositeCurve;
    int closed = 0;
    int endPointsCoincide = 0;
    std::vector<int> segmentDegrees;
    std::vector<vnvec::DVec2> controlPoints;
    std::vector<double> weights;

private:
    // The points written back: segment 0 whole, later segments without their first point.
    std::size_t writtenPointCount() const;
};
