#pragma once

#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"

// One circular arc by centre, radius, end angles and direction (feature type 5): vertices 0
// start, 1 end, auxiliary 2 centre; edge 0 the arc, auxiliary radii 1 (to the start) and 2 (to
// the end). flag1 drags keep the ends and re-fit the arc through them. Angles that drags set
// lie in [-pi, pi).
class TQDRAWEDIT_API FreeDECircularArc : public FreeDECurveComponent {
public:
    FreeDECircularArc(FreeDrawEditManager& manager, int featureId);
    FreeDECircularArc(FreeDECircularArc&& other) noexcept;
    FreeDECircularArc& operator=(FreeDECircularArc&& other) noexcept;

    // centre x, y, radius, startAngle, endAngle as doubles, clockwise as int: 44 bytes.
    void getProperties(OSerialBinaryByteStream& out) override;
    std::uint64_t getPropertiesStreamSize() const override;
    void setProperties(ISerialBinaryByteStream& in) override;
    void setPropertiesPreTransformation() override;
    void restorePropertiesPreTransformation() override;
    void createObjects(const std::vector<int>& objectIds) override;
    void updateObjects() override;
    void updateFeatureProps() override;
    // A fixed-ends step in a degenerate position (the pointer square to the chord or the kept
    // radius, or on the line through both ends) leaves the arc as it was.
    void dragEntity(int objectIndex, const DEEntity* part, const vnvec::DVec2& position,
                    const vnvec::DVec2& startPosition, bool fixedEnds, bool flag2) override;
    // Whole for an edge, both ends or the centre; a single end stays a vertex move.
    void addEntitiesToMove(int objectIndex, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                           MoveState& moveState) override;
    void moveObject(int objectIndex, const vnvec::DVec2& delta) override;
    // Vertices only; the centre not with fixedEnds.
    bool allowSnapping(const DEEntity* part, bool fixedEnds, bool flag2) override;

    const DEVertex* getStartVertex() const override;
    const DEVertex* getEndVertex() const override;
    vnvec::DVec2 getOrigStartVertexCoord() const override;
    vnvec::DVec2 getOrigEndVertexCoord() const override;
    // True: dragging one end keeps the other with its tangent.
    bool requiresEndpointPreservingDrag() const override;

    // Makes the arc run through the side of the circle the pointer is on.
    void updateClockwise(const vnvec::DVec2& position);

    vnvec::DVec2 center{0.0, 0.0};
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    int clockwise = 0;
    vnvec::DVec2 origCenter{0.0, 0.0};
    double origRadius = 0.0;
    double origStartAngle = 0.0;
    double origEndAngle = 0.0;
    int origClockwise = 0;
    double anglePeriodStart = -3.141592653589793;

private:
    double angleOf(const vnvec::DVec2& v) const;
    void dragFree(const DEEntity& part, const vnvec::DVec2& position, const vnvec::DVec2& centre);
    // False for a degenerate position, nothing changed.
    bool dragFixedEnds(FreeDERenderObject& object, const DEEntity& part, const vnvec::DVec2& position);
    // The radii and the arc bound to the vertices.
    void bindEdges(FreeDERenderObject& object);
};
