/*
 * Turns a cursor position into a snapped one and records why it snapped. snapPos clears results,
 * starts snappedPos at the cursor and hands over to the routine for the current mode; point and
 * segment modes gather constraints in snapPointInternal and then solve them. constraintCount says
 * how far the point is fixed (0 free, 1 on a line or curve, 2 fixed), constraintDirection which
 * way it can still move. The second entry in results is met against the first and dropped if that
 * would carry the point too far. Previous point, distances and dragged part have to be set
 * beforehand.
 */
#include "tqdrawedit/snapmanager.h"

#include "tqdrawedit/deedge.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desketchaccess.h"
#include "tqdrawedit/devertex.h"
#include "tqutil/exception.h"
#include "tqutil/nanutil.h"

#include <cmath>

namespace {

constexpr const char* SNAPMANAGER_SOURCE = "snapmanager";
constexpr int LINE_NEGATIVE_DIRECTION_INDEX = 62;
constexpr int LINE_DRAGGED_VERTEX = 84;
constexpr int LINE_DRAGGED_EDGE = 93;
constexpr int LINE_TOO_MANY_RESULTS = 1091;

// An alignment with a vertex wins over an edge at the same distance.
constexpr double ALIGNMENT_WEIGHT = 0.999;

[[noreturn]] void snapmanagerFail(int line) { throw vnbase::Exception(SNAPMANAGER_SOURCE, line, "TOLVEX_assertion_failure"); }

// A vertex alignment carries its full squared distance to the vertex, not the small offset across
// the alignment. With 3 in x and 12 in y that is 153, weighing about 152.85.
double weightOf(const SnapCandidate& c) { return c.source == SnapSource::Edge ? c.distance : c.distance * ALIGNMENT_WEIGHT; }

// For unit vectors this is the sine of the angle between them, 0 when they are parallel in either
// sense.
double crossAbs(const vnvec::DVec2& a, const vnvec::DVec2& b) { return std::abs(a.x() * b.y() - a.y() * b.x()); }

// The coordinate an alignment or grid result fixes: 0 x, 1 y, -1 none.
int fixedAxisOf(SnapSource source)
{
    switch (source) {
    case SnapSource::VertexX:
    case SnapSource::GridX:
        return 0;
    case SnapSource::VertexY:
    case SnapSource::GridY:
        return 1;
    default:
        return -1;
    }
}

}  // namespace

const std::vector<DEVertex*>& SnapManager::canvasVertices() const
{
    // The function returns a reference, so without a manager it needs an empty list that outlives
    // the call.
    static const std::vector<DEVertex*> none;
    return manager ? DESketchAccess::of(*manager).getCanvasVertices() : none;
}

const std::vector<DEEdge*>& SnapManager::canvasEdges() const
{
    static const std::vector<DEEdge*> none;
    return manager ? DESketchAccess::of(*manager).getCanvasEdges() : none;
}

void SnapManager::setSnapDistance(double distance)
{
    snapDistance = distance;
    snapDistanceSquared = distance * distance;
}

void SnapManager::setStartPoint(const vnvec::DVec2& point)
{
    startPoint = point;
    hasStartPoint = true;
}

void SnapManager::setPreviousPoint(const vnvec::DVec2& point)
{
    previousPoint = point;
    // Directions belong to the point they were taken at; keeping them would offer tangents of the
    // old point to the next segment.
    previousDirections.clear();
}

void SnapManager::setPreviousVertex(const DEVertex& vertex)
{
    if (manager) DESketchAccess::of(*manager).setPreviousVertex(vertex, previousPoint, previousDirections);
}

void SnapManager::setPreviousNewVertex(const vnvec::DVec2& position, const vnvec::DVec2& direction, int featureId,
                                       int index)
{
    previousPoint = position;
    previousDirections.clear();
    if (index < 0) snapmanagerFail(LINE_NEGATIVE_DIRECTION_INDEX);
    previousDirections.push_back({direction, SnapSource::NewVertexDirection, featureId, index, nullptr});
}

const DERenderObject& SnapManager::draggable(int objectId) const
{
    if (!manager) snapmanagerFail(LINE_DRAGGED_VERTEX);
    return DESketchAccess::of(*manager).getObject(objectId);
}

void SnapManager::setDraggedVertex(int objectId, int vertexIndex)
{
    const DERenderObject& object = draggable(objectId);
    if (vertexIndex < 0 || static_cast<std::size_t>(vertexIndex) >= object.vertices.size()) snapmanagerFail(LINE_DRAGGED_VERTEX);
    draggedObject = &object;
    draggedVertex = &object.vertices[vertexIndex];
}

void SnapManager::setDraggedEdge(int objectId, int edgeIndex)
{
    const DERenderObject& object = draggable(objectId);
    if (edgeIndex < 0 || static_cast<std::size_t>(edgeIndex) >= object.edges.size()) snapmanagerFail(LINE_DRAGGED_EDGE);
    draggedObject = &object;
    draggedEdge = object.edges[edgeIndex].get();
}

// Ends a gesture: the mode returns to PointMode and the drag and start state is cleared, while
// distances, the switches for objects and grid, the previous point and the last results stay.
void SnapManager::reset()
{
    snapMode = PointMode;
    hasStartPoint = false;
    snapToStartPoint = false;
    draggedObject = nullptr;
    draggedVertex = nullptr;
    draggedEdge = nullptr;
}

bool SnapManager::snapPos(const vnvec::DVec2& p)
{
    snappedPos = p;
    results.clear();
    switch (snapMode) {
    case PointMode:
    case DirectedPointMode:
        snapPoint(p);
        break;
    case LineSegmentMode:
    case LineSegmentPointsOnlyMode:
        snapLineSegment(p);
        break;
    case CornerRectangleMode:
        snapCornerRectangle(p);
        break;
    case CenterRectangleMode:
        snapCenterRectangle(p);
        break;
    case CornerSquareMode:
        snapCornerSquare(p);
        break;
    case CenterSquareMode:
        snapCenterSquare(p);
        break;
    case CenterCircleMode:
        snapCenterCircle(p);
        break;
    case DraggedEdgeMode:
        snapDraggedEdge(p);
        break;
    default:
        break;
    }
    // This runs last because solving can still move the point; the other constraint kinds keep
    // whatever position they were given.
    for (SnapResult& result : results)
        if (result.constraint == SnapConstraint::Coincident) result.position = snappedPos;
    return !results.empty();
}

void SnapManager::snapPoint(const vnvec::DVec2& p)
{
    snapPointInternal(p);
    solvePoint();
}

bool SnapManager::isOwn(const DEVertex& vertex) const
{
    return draggedVertex && vertex.getObject() == draggedObject;
}

bool SnapManager::isOwn(const DEEdge& edge) const { return draggedVertex && edge.getObject() == draggedObject; }

void SnapManager::snapPointInternal(const vnvec::DVec2& p)
{
    if (hasStartPoint && snapToStartPoint && (p - startPoint).norm2() < snapDistanceSquared) {
        constraintCount = 2;
        snappedPos = startPoint;
        results.emplace_back(SnapConstraint::Coincident, SnapSource::StartPoint);
        return;
    }
    constraintCount = 0;
    // A false return means that a vertex or the point snapper has fixed the point completely.
    if (snapToObjects && !snapToSketchObjects(p)) return;
    if (snapToGrid && constraintCount < 2) snapPointToGrid(p);
}

bool SnapManager::snapToSketchObjects(const vnvec::DVec2& p)
{
    // Dragging the free end of an open chain may close it: with at least four vertices, the own
    // object's vertices with a single edge become targets, while its inner ones stay excluded.
    const bool closing = draggedVertex && draggedVertex->adjacentEdges.size() == 1 && draggedObject &&
                         draggedObject->vertices.size() >= 4;
    const DEVertex* nearest = nullptr;
    // Starting at the squared limit with a strict comparison means a vertex exactly at
    // snapDistance does not snap, and the first of two equally near ones is kept.
    double best = snapDistanceSquared;
    for (const DEVertex* v : canvasVertices()) {
        if (v->changed) continue;
        if (isOwn(*v) && !(closing && v->adjacentEdges.size() == 1)) continue;
        const double d2 = (p - v->pos).norm2();
        if (d2 < best) {
            best = d2;
            nearest = v;
        }
    }
    if (nearest) {
        constraintCount = 2;
        snappedPos = nearest->pos;
        results.emplace_back(SnapConstraint::Coincident, SnapSource::Vertex, nearest);
        return false;
    }
    vnvec::DVec2 q = p;
    if (pointSnapper && pointSnapper->snap(q, snapDistance)) {
        constraintCount = 2;
        snappedPos = q;
        results.emplace_back(SnapConstraint::Coincident, SnapSource::PointSnapper);
        return false;
    }
    // No lines or alignments in this mode, but true still lets the grid have its turn.
    if (snapMode == LineSegmentPointsOnlyMode) return true;
    std::vector<SnapCandidate> candidates;
    gatherCandidates(p, candidates);
    chooseConstraints(candidates);
    return true;
}

void SnapManager::gatherCandidates(const vnvec::DVec2& p, std::vector<SnapCandidate>& candidates) const
{
    for (const DEEdge* e : canvasEdges()) {
        if (e->changed || isOwn(*e)) continue;
        vnvec::DVec2 direction;
        double distance = 0.0;
        if (e->snapPoint(p, snapDistance, direction, distance))
            candidates.emplace_back(SnapSource::Edge, e, distance, direction);
    }
    bool alignX = true;
    bool alignY = true;
    if (snapMode == DirectedPointMode) {
        // A directed move is judged by its larger component: 10 in x and 3 in y leaves alignX on
        // and alignY off, so x alone can be aligned. Equal components favour x.
        const vnvec::DVec2 d = p - previousPoint;
        alignX = std::abs(d.y()) <= std::abs(d.x());
        alignY = std::abs(d.x()) < std::abs(d.y());
    }
    const bool ownTakePart = !draggedVertex || (draggedObject && draggedObject->allowsVertexXYSnapping());
    for (const DEVertex* v : canvasVertices()) {
        if (v->changed || (isOwn(*v) && !ownTakePart)) continue;
        const double dx = p.x() - v->pos.x();
        const double dy = p.y() - v->pos.y();
        const double d2 = dx * dx + dy * dy;
        // The vertex must be near in one coordinate and well away in the other. With a snap
        // distance of 5, offsets of 3 and 12 align x, whereas 3 and 8 do not. The direction is the
        // one left free, here along y.
        if (alignX && std::abs(dx) < snapDistance && std::abs(dy) > 2 * snapDistance)
            candidates.emplace_back(SnapSource::VertexX, v, d2, vnvec::DVec2(0.0, 1.0));
        if (alignY && std::abs(dy) < snapDistance && std::abs(dx) > 2 * snapDistance)
            candidates.emplace_back(SnapSource::VertexY, v, d2, vnvec::DVec2(1.0, 0.0));
    }
}

void SnapManager::chooseConstraints(const std::vector<SnapCandidate>& candidates)
{
    if (candidates.empty()) return;
    std::size_t first = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (weightOf(candidates[i]) < weightOf(candidates[first])) first = i;
    constraintDirection = candidates[first].direction;

    const SnapCandidate* second = nullptr;
    // Among candidates within reach, the one crossing the first at the widest angle wins, since
    // that gives the best defined intersection. Vertex alignments lie over two snap distances away
    // and so enter through the fallback below.
    double largestCross = directionTolerance;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double cross = crossAbs(candidates[i].direction, constraintDirection);
        if (i == first || weightOf(candidates[i]) >= snapDistanceSquared || cross <= largestCross) continue;
        largestCross = cross;
        second = &candidates[i];
    }
    if (!second) {
        double smallest = vnGetInf();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const double weight = weightOf(candidates[i]);
            if (i == first || weight < snapDistanceSquared || weight >= smallest ||
                crossAbs(candidates[i].direction, constraintDirection) <= directionTolerance)
                continue;
            smallest = weight;
            second = &candidates[i];
        }
    }
    for (const SnapCandidate* c : {&candidates[first], second}) {
        if (!c) continue;
        results.emplace_back(SnapConstraint::Coincident, c->source, -1, -1, c->vertex, c->edge);
    }
    constraintCount = second ? 2 : 1;
}

void SnapManager::snapPointToGrid(const vnvec::DVec2& p)
{
    if (!axisSnapper) return;
    double gx = p.x();
    double gy = p.y();
    // A grid line in x can help just when the first constraint lets x vary: on a vertical
    // alignment the direction is (0, 1), so x is not tried.
    const bool tryX = constraintCount == 0 || std::abs(constraintDirection.x()) > directionTolerance;
    const bool tryY = constraintCount == 0 || std::abs(constraintDirection.y()) > directionTolerance;
    bool useX = tryX && axisSnapper->snapX(gx, snapDistance);
    bool useY = tryY && axisSnapper->snapY(gy, snapDistance);
    if (constraintCount == 0) {
        if (useX)
            constraintDirection = {0.0, 1.0};
        else if (useY)
            constraintDirection = {1.0, 0.0};
    } else if (useX && useY) {
        // One free coordinate has room for one grid line, so the one crossed more squarely stays:
        // along (0.8, 0.6) that is the x line. A tie goes to y.
        useX = std::abs(constraintDirection.x()) > std::abs(constraintDirection.y());
        useY = !useX;
    }
    if (useX) {
        snappedPos.x() = gx;
        results.emplace_back(SnapConstraint::Coincident, SnapSource::GridX);
        ++constraintCount;
    }
    if (useY) {
        snappedPos.y() = gy;
        results.emplace_back(SnapConstraint::Coincident, SnapSource::GridY);
        ++constraintCount;
    }
}

void SnapManager::solvePoint()
{
    // One result: the point slides onto the edge or the aligned coordinate. Grid, vertex and start
    // point hits have already written snappedPos.
    if (results.size() == 1) {
        const SnapResult& only = results[0];
        if (only.source == SnapSource::Edge && only.edge)
            only.edge->projectPoint(snappedPos);
        else if (only.source == SnapSource::VertexX && only.vertex)
            snappedPos.x() = only.vertex->pos.x();
        else if (only.source == SnapSource::VertexY && only.vertex)
            snappedPos.y() = only.vertex->pos.y();
        return;
    }
    if (results.size() != 2) return;
    // A copy, because the solving calls below may cut results down to one entry and destroy the
    // original.
    const SnapResult second = results[1];
    switch (second.source) {
    case SnapSource::VertexX:
        if (second.vertex) solveLine(second.vertex->pos, {0.0, 1.0});
        break;
    case SnapSource::VertexY:
        if (second.vertex) solveLine(second.vertex->pos, {1.0, 0.0});
        break;
    case SnapSource::Edge:
        if (!second.edge) break;
        if (second.edge->isStraight()) {
            vnvec::DVec2 start;
            vnvec::DVec2 end;
            second.edge->getStartEnd(start, end);
            solveLine(start, (end - start) / (end - start).norm());
        } else if (second.edge->isCircular()) {
            vnvec::DVec2 centre;
            double radius = 0.0;
            second.edge->getCircleData(centre, radius);
            solveCircle(centre, radius);
        }
        break;
    case SnapSource::GridX:
        solveLine(snappedPos, {0.0, 1.0});
        break;
    case SnapSource::GridY:
        solveLine(snappedPos, {1.0, 0.0});
        break;
    default:
        break;
    }
}

// Keeps the first constraint and puts the point back on its edge, as the grid step may have
// shifted it off.
void SnapManager::dropSecondResult()
{
    results.resize(1);
    if (results[0].source == SnapSource::Edge && results[0].edge) results[0].edge->projectPoint(snappedPos);
}

// Accepts the solved coordinate if it lies close to where the point is now; otherwise the second
// constraint is given up. An infinite value fails the test and thus means no intersection.
void SnapManager::keepWithinSnapDistance(int axis, double value)
{
    if (std::abs(value - snappedPos[axis]) < snapDistance)
        snappedPos[axis] = value;
    else
        results.resize(1);
}

void SnapManager::keepEdgePoint(bool found, const vnvec::DVec2& q)
{
    if (found && (q - snappedPos).norm2() < snapDistanceSquared)
        snappedPos = q;
    else
        dropSecondResult();
}

double SnapManager::fixAlignedAxis(int axis)
{
    const SnapResult& first = results[0];
    const bool vertex = first.source == SnapSource::VertexX || first.source == SnapSource::VertexY;
    if (vertex && first.vertex) snappedPos[axis] = first.vertex->pos[axis];
    return snappedPos[axis];
}

// a comes by value because callers pass snappedPos itself, which changes during the solving. d
// must have length 1, or the projection for a lone result would be scaled.
void SnapManager::solveLine(vnvec::DVec2 a, const vnvec::DVec2& d)
{
    if (results.size() < 2) {
        snappedPos = a + dot(snappedPos - a, d) * d;
        return;
    }
    if (results.size() > 2) snapmanagerFail(LINE_TOO_MANY_RESULTS);
    const SnapResult& first = results[0];
    // The line through a is followed to the fixed coordinate: from (0, 0) along (0.6, 0.8) to x =
    // 3 takes 5 units and gives y = 4.
    if (const int axis = fixedAxisOf(first.source); axis >= 0) {
        const int other = 1 - axis;
        const double fixed = fixAlignedAxis(axis);
        // A line along the alignment never meets it.
        keepWithinSnapDistance(other, d[axis] == 0.0 ? vnGetInf() : a[other] + (fixed - a[axis]) / d[axis] * d[other]);
    } else if (first.source == SnapSource::Edge && first.edge) {
        vnvec::DVec2 q = snappedPos;
        keepEdgePoint(first.edge->intersectLine(a, d, q), q);
    }
}

void SnapManager::solveCircle(const vnvec::DVec2& c, double r)
{
    if (results.empty()) return;
    const SnapResult& first = results[0];
    if (const int axis = fixedAxisOf(first.source); axis >= 0) {
        const int other = 1 - axis;
        // The aligned line cuts the circle at plus and minus s from the centre: radius 5 and
        // offset 3 give h = 16 and s = 4. The half on which the point lies decides the sign. A
        // negative h means the line misses the circle.
        const double offset = fixAlignedAxis(axis) - c[axis];
        const double h = r * r - offset * offset;
        if (h < 0) {
            results.resize(1);
            return;
        }
        const double s = std::sqrt(h);
        keepWithinSnapDistance(other, snappedPos[other] > c[other] ? c[other] + s : c[other] - s);
    } else if (first.source == SnapSource::Edge && first.edge) {
        vnvec::DVec2 q = snappedPos;
        keepEdgePoint(first.edge->intersectCircle(c, r, q), q);
    }
}

void SnapManager::snapLineSegment(const vnvec::DVec2& p)
{
    snapPointInternal(p);
    if (constraintCount == 2) {
        solvePoint();
        return;
    }
    const vnvec::DVec2 d = p - previousPoint;
    const double length2 = d.norm2();
    // A cursor on the previous point, or without a finite offset from it, has no direction to snap.
    if (!(length2 > 0.0 && std::isfinite(length2)) || !snapToObjects) {
        solvePoint();
        return;
    }
    const vnvec::DVec2 u = d / std::sqrt(length2);
    // A constraint running along the segment already holds its direction, so a further direction
    // would not cross it and could not fix a point.
    if (constraintCount == 1 &&
        std::abs(constraintDirection.y() * u.x() - constraintDirection.x() * u.y()) <= directionTolerance) {
        solvePoint();
        return;
    }
    for (const DirectionData& e : previousDirections) {
        // Compares the cursor with the point equally far out along e.direction, so longer segments
        // allow smaller angles: at length 100 and snap distance 5 the unit directions may differ
        // by less than 0.05.
        if ((u - e.direction).norm2() * length2 < snapDistanceSquared) {
            results.emplace_back(SnapConstraint::Tangent, e.source, e.featureId, e.index, nullptr, e.edge);
            results.back().position = previousPoint;
            solveLine(previousPoint, e.direction);
            return;
        }
        // The share of the segment that runs along the earlier direction; if its length is under
        // snapDistance, the segment counts as perpendicular, to either side.
        const double along = dot(e.direction, u);
        if (along * along * length2 < snapDistanceSquared) {
            results.emplace_back(SnapConstraint::Perpendicular, e.source, e.featureId, e.index, nullptr, e.edge);
            results.back().position = previousPoint;
            solveLine(previousPoint, {-e.direction.y(), e.direction.x()});
            return;
        }
    }
    if (snapMode == LineSegmentMode) {
        for (const DEEdge* e : canvasEdges()) {
            vnvec::DVec2 t;
            // A touching point equal to the previous point is skipped, since it leaves no
            // direction to normalise.
            if (!e->snapTangentLineSegment(previousPoint, p, snapDistance, t) || t == previousPoint) continue;
            results.emplace_back(SnapConstraint::Tangent, SnapSource::Edge, e);
            results.back().position = t;
            solveLine(previousPoint, (t - previousPoint) / (t - previousPoint).norm());
            return;
        }
    }
    // Among straight edges the closest parallel wins, and edges come before the plain vertical and
    // horizontal directions.
    const DEEdge* parallel = nullptr;
    vnvec::DVec2 parallelDirection;
    double best = vnGetInf();
    for (const DEEdge* e : canvasEdges()) {
        if (!e->isStraight()) continue;
        vnvec::DVec2 direction;
        double distance = 0.0;
        if (e->snapParallelLineSegment(previousPoint, p, angleTolerance, direction, distance) && distance < best) {
            best = distance;
            parallel = e;
            parallelDirection = direction;
        }
    }
    if (parallel) {
        results.emplace_back(SnapConstraint::Parallel, SnapSource::Edge, parallel);
        solveLine(previousPoint, parallelDirection);
    } else if (std::abs(u.x()) < angleTolerance) {
        results.emplace_back(SnapConstraint::Parallel, SnapSource::Vertical);
        solveLine(previousPoint, {0.0, 1.0});
    } else if (std::abs(u.y()) < angleTolerance) {
        results.emplace_back(SnapConstraint::Parallel, SnapSource::Horizontal);
        solveLine(previousPoint, {1.0, 0.0});
    } else {
        // No direction fits, so a lone point constraint still has to be applied.
        solvePoint();
    }
}
