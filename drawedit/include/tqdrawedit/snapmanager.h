#pragma once

#include "tqdrawedit/directiondata.h"
#include "tqdrawedit/snapper.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <cstdint>
#include <vector>

class DEEdge;
class DERenderObject;
class DEVertex;
class DrawEditManager;

// The relation of the snapped geometry to its source.
enum class SnapConstraint : std::int32_t {
    Coincident = 0,
    OnCurve = 1,
    Tangent = 2,
    Perpendicular = 3,
    Parallel = 4,
    SideAligned = 5,
    SideTangent = 6,
};

// A side of a drawn rectangle or square: through the cursor corner or through its mirror.
enum class RectangleEdge : std::int32_t {
    CursorVertical = 0,
    OppositeVertical = 1,
    CursorHorizontal = 2,
    OppositeHorizontal = 3,
};

// A possible constraint of point snapping; distance is squared.
struct SnapCandidate {
    SnapCandidate(SnapSource source, const DEVertex* vertex, double distance, const vnvec::DVec2& direction)
        : source(source), vertex(vertex), distance(distance), direction(direction)
    {
    }
    SnapCandidate(SnapSource source, const DEEdge* edge, double distance, const vnvec::DVec2& direction)
        : source(source), edge(edge), distance(distance), direction(direction)
    {
    }

    SnapSource source;
    const DEVertex* vertex = nullptr;
    const DEEdge* edge = nullptr;
    double distance;
    // Unit direction of the constraint line.
    vnvec::DVec2 direction;
};

// One reason for a snapped position. shapeIndex is a RectangleEdge for sides, a quadrant for
// circles, else -1.
struct SnapResult {
    SnapResult() = default;
    SnapResult(SnapConstraint constraint, SnapSource source) : constraint(constraint), source(source) {}
    SnapResult(SnapConstraint constraint, SnapSource source, const DEVertex* vertex)
        : constraint(constraint), source(source), vertex(vertex)
    {
    }
    SnapResult(SnapConstraint constraint, SnapSource source, const DEEdge* edge)
        : constraint(constraint), source(source), edge(edge)
    {
    }
    SnapResult(SnapConstraint constraint, SnapSource source, int featureId, int index, const DEVertex* vertex,
               const DEEdge* edge)
        : constraint(constraint), source(source), featureId(featureId), index(index), vertex(vertex), edge(edge)
    {
    }
    SnapResult(SnapConstraint constraint, RectangleEdge side, SnapSource source)
        : SnapResult(constraint, static_cast<int>(side), source)
    {
    }
    SnapResult(SnapConstraint constraint, RectangleEdge side, SnapSource source, const DEVertex* vertex)
        : SnapResult(constraint, static_cast<int>(side), source, vertex)
    {
    }
    SnapResult(SnapConstraint constraint, RectangleEdge side, SnapSource source, const DEEdge* edge)
        : SnapResult(constraint, static_cast<int>(side), source, edge)
    {
    }
    SnapResult(SnapConstraint constraint, int shapeIndex, SnapSource source, const DEVertex* vertex)
        : constraint(constraint), shapeIndex(shapeIndex), source(source), vertex(vertex)
    {
    }
    SnapResult(SnapConstraint constraint, int shapeIndex, SnapSource source, const DEEdge* edge)
        : constraint(constraint), shapeIndex(shapeIndex), source(source), edge(edge)
    {
    }

    SnapConstraint constraint = SnapConstraint::Coincident;
    int shapeIndex = -1;
    SnapSource source = SnapSource::GridX;
    int featureId = -1;
    int index = -1;
    const DEVertex* vertex = nullptr;
    const DEEdge* edge = nullptr;
    vnvec::DVec2 position{0.0, 0.0};

private:
    SnapResult(SnapConstraint constraint, int shapeIndex, SnapSource source)
        : constraint(constraint), shapeIndex(shapeIndex), source(source)
    {
    }
};

// Turns cursor positions of a sketch gesture into snapped positions and their reasons. The
// host owns it, fills its configuration members and reads snappedPos and results after each
// snapPos. The targets are the canvas vertices and edges of manager; a null snapper, like a
// null manager, offers nothing to snap to.
class TQDRAWEDIT_API SnapManager {
public:
    // Gestures, the values of snapMode; above 9 nothing snaps.
    static constexpr int PointMode = 0;
    static constexpr int LineSegmentMode = 1;
    static constexpr int LineSegmentPointsOnlyMode = 2;
    static constexpr int CornerRectangleMode = 3;
    static constexpr int CenterRectangleMode = 4;
    static constexpr int CornerSquareMode = 5;
    static constexpr int CenterSquareMode = 6;
    static constexpr int DirectedPointMode = 7;
    static constexpr int CenterCircleMode = 8;
    static constexpr int DraggedEdgeMode = 9;

    // Set-up and point snapping: snapmanager.cpp.
    void setSnapDistance(double distance);
    void setStartPoint(const vnvec::DVec2& point);
    // Empties previousDirections.
    void setPreviousPoint(const vnvec::DVec2& point);
    // The vertex position and the directions of its edges, from manager.
    void setPreviousVertex(const DEVertex& vertex);
    // One direction entry; a negative index throws "TOLVEX_assertion_failure" after the point
    // was set and the directions emptied.
    void setPreviousNewVertex(const vnvec::DVec2& position, const vnvec::DVec2& direction, int featureId, int index);
    // The object as manager's getObject finds it; an index outside its list throws
    // "TOLVEX_assertion_failure" and changes nothing.
    void setDraggedVertex(int objectId, int vertexIndex);
    void setDraggedEdge(int objectId, int edgeIndex);
    // Mode 0, no start point, nothing dragged; tolerances, previous point and outputs stay.
    void reset();

    // Runs the routine of snapMode; whether a result was found.
    bool snapPos(const vnvec::DVec2& p);
    void snapPoint(const vnvec::DVec2& p);
    // Up to two constraints, the point not yet placed on line constraints.
    void snapPointInternal(const vnvec::DVec2& p);
    void snapLineSegment(const vnvec::DVec2& p);
    // Places snappedPos on the constraints in results.
    void solvePoint();
    // On the line through a with unit direction d, and on the first result when there are two.
    void solveLine(vnvec::DVec2 a, const vnvec::DVec2& d);
    // On the circle and the first result; called with two results.
    void solveCircle(const vnvec::DVec2& c, double r);
    // Shapes: snapshapes.cpp.
    void snapCornerRectangle(const vnvec::DVec2& p);
    void snapCenterRectangle(const vnvec::DVec2& p);
    void snapCornerSquare(const vnvec::DVec2& p);
    void snapCenterSquare(const vnvec::DVec2& p);
    void snapCenterCircle(const vnvec::DVec2& p);
    // Results only; snappedPos stays the cursor.
    void snapDraggedEdge(const vnvec::DVec2& p);

    const DrawEditManager* manager = nullptr;
    IAxisSnapper* axisSnapper = nullptr;
    IPointSnapper* pointSnapper = nullptr;
    bool snapToObjects = false;
    bool snapToGrid = false;
    double snapDistance = 0.0;
    double snapDistanceSquared = 0.0;
    double angleTolerance = 0.0;
    double directionTolerance = 0.0;
    int snapMode = 0;
    vnvec::DVec2 startPoint{0.0, 0.0};
    bool hasStartPoint = false;
    bool snapToStartPoint = false;
    vnvec::DVec2 previousPoint{0.0, 0.0};
    std::vector<DirectionData> previousDirections;
    const DERenderObject* draggedObject = nullptr;
    const DEVertex* draggedVertex = nullptr;
    const DEEdge* draggedEdge = nullptr;
    vnvec::DVec2 snappedPos{0.0, 0.0};
    int constraintCount = 0;
    vnvec::DVec2 constraintDirection{0.0, 0.0};
    std::vector<SnapResult> results;

private:
    // Shapes: snapshapes.cpp.
    // Both rectangle routines; centred mirrors the sides through previousPoint.
    void snapRectangle(const vnvec::DVec2& p, bool centred);
    // Both square routines.
    void snapSquare(const vnvec::DVec2& p, bool centred);
    // Point snapping: snapmanager.cpp.
    // Steps 3 to 6 of point snapping; false when the point was fixed and nothing follows.
    bool snapToSketchObjects(const vnvec::DVec2& p);
    void gatherCandidates(const vnvec::DVec2& p, std::vector<SnapCandidate>& candidates) const;
    void chooseConstraints(const std::vector<SnapCandidate>& candidates);
    void snapPointToGrid(const vnvec::DVec2& p);
    // Keeps the first result only and places the point on it.
    void dropSecondResult();
    // The second result's coordinate along axis becomes value when that is within the snap
    // distance; otherwise the second result is dropped.
    void keepWithinSnapDistance(int axis, double value);
    // The point q found on the first result's edge, or the second result dropped.
    void keepEdgePoint(bool found, const vnvec::DVec2& q);
    // snappedPos on the first result's alignment or grid line; its coordinate there.
    double fixAlignedAxis(int axis);
    // A part of the dragged object while a vertex is dragged.
    bool isOwn(const DEVertex& vertex) const;
    bool isOwn(const DEEdge& edge) const;
    const DERenderObject& draggable(int objectId) const;
    // The snap targets of manager; none without one.
    const std::vector<DEVertex*>& canvasVertices() const;
    const std::vector<DEEdge*>& canvasEdges() const;
};
