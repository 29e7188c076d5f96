// The shape gestures of the snap manager: rectangles, squares, circles and dragged edges.
#include "tqdrawedit/deedge.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/devertex.h"
#include "tqdrawedit/snapmanager.h"
#include "tqutil/nanutil.h"

#include <cmath>
#include <optional>

namespace {

// A rectangle or square side snapped: the cursor-side coordinate, the touching or aligning
// source's position and which side it was.
struct SnappedSide {
    // Stated for the cursor side even if the opposite one snapped: with the centre at 10, an
    // opposite side at 4 gives 16.
    double cursorCoordinate = 0.0;
    vnvec::DVec2 position;
    RectangleEdge side = RectangleEdge::CursorVertical;
    const DEEdge* edge = nullptr;
};

constexpr int X_AXIS = 0;
constexpr int Y_AXIS = 1;

RectangleEdge sideOf(int axis, bool opposite)
{
    if (axis == X_AXIS) return opposite ? RectangleEdge::OppositeVertical : RectangleEdge::CursorVertical;
    return opposite ? RectangleEdge::OppositeHorizontal : RectangleEdge::CursorHorizontal;
}

int axisOf(RectangleEdge side)
{
    return side == RectangleEdge::CursorVertical || side == RectangleEdge::OppositeVertical ? X_AXIS : Y_AXIS;
}

// The side through across (x of a vertical side, y of a horizontal one), spanning along0 to
// along1, touching a circular edge: the tangent line's coordinate and the touching point.
bool touches(const DEEdge& edge, int axis, double along0, double along1, double& across, vnvec::DVec2& touch,
             double tolerance)
{
    // across goes in as the side's proposed coordinate and comes back as the tangent's; touch is
    // written on success alone, so a failed test leaves the caller's point as it was.
    double along = 0.0;
    const bool touching = axis == X_AXIS ? edge.snapTangentVerticalSegment(along0, along1, across, along, tolerance)
                                         : edge.snapTangentHorizontalSegment(along0, along1, across, along, tolerance);
    if (touching) touch = axis == X_AXIS ? vnvec::DVec2(across, along) : vnvec::DVec2(along, across);
    return touching;
}

// 0 to 3 counter-clockwise from the lower left, a point on a dividing line counted low.
int quadrant(const vnvec::DVec2& q, const vnvec::DVec2& m)
{
    if (q.y() <= m.y()) return q.x() <= m.x() ? 0 : 1;
    return q.x() > m.x() ? 2 : 3;
}

// 0 inside [min(a, b), max(a, b)], else the distance to it.
double gapFromRange(double value, double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    return value < low ? low - value : value > high ? value - high : 0.0;
}

// Mirroring twice returns the value, so this maps between cursor and opposite side both ways:
// centre 10 takes 4 to 16 and 16 to 4.
double mirrored(double centre, double value) { return 2 * centre - value; }

// Zero reaches this as not positive, so a gesture with no offset on an axis extends to the
// negative side.
double signOf(bool positive) { return positive ? 1.0 : -1.0; }

}  // namespace

void SnapManager::snapCornerRectangle(const vnvec::DVec2& p) { snapRectangle(p, false); }

void SnapManager::snapCenterRectangle(const vnvec::DVec2& p) { snapRectangle(p, true); }

// The cursor corner is first snapped as a point; if that leaves it some freedom, sides touching
// circular edges supply the rest. previousPoint is the fixed corner, or the centre when centred.
void SnapManager::snapRectangle(const vnvec::DVec2& p, bool centred)
{
    snapPointInternal(p);
    if (constraintCount == 2 || !snapToObjects) {
        solvePoint();
        return;
    }
    const bool allowed[2] = {constraintCount == 0 || std::abs(constraintDirection.x()) > directionTolerance,
                             constraintCount == 0 || std::abs(constraintDirection.y()) > directionTolerance};
    std::optional<SnappedSide> found[2];
    for (const DEEdge* e : canvasEdges()) {
        // Ends the search once neither axis can gain a side; the first touching edge is taken, not
        // the nearest.
        if ((!allowed[X_AXIS] || found[X_AXIS]) && (!allowed[Y_AXIS] || found[Y_AXIS])) break;
        if (!e->isCircular()) continue;
        for (const int axis : {X_AXIS, Y_AXIS}) {
            if (!allowed[axis] || found[axis]) continue;
            const int along = 1 - axis;
            // A centred side reaches equally far beyond the centre, so its other end is the
            // cursor's mirror image; otherwise it starts at the fixed corner.
            const double spanStart = centred ? mirrored(previousPoint[along], p[along]) : previousPoint[along];
            double across = p[axis];
            vnvec::DVec2 touch;
            if (touches(*e, axis, spanStart, p[along], across, touch, snapDistance)) {
                found[axis] = SnappedSide{across, touch, sideOf(axis, false), e};
                continue;
            }
            // The opposite side is tried after the cursor side failed. Centre 10 and cursor 16 put
            // it at 4; a tangent at 4.5 then moves the cursor to 15.5.
            across = mirrored(previousPoint[axis], p[axis]);
            if (centred && touches(*e, axis, spanStart, p[along], across, touch, snapDistance))
                found[axis] = SnappedSide{mirrored(previousPoint[axis], across), touch, sideOf(axis, true), e};
        }
    }
    // The point constraint plus one side already fix the corner, so one side has to go. The one
    // kept is crossed more squarely by the constraint's line.
    if (constraintCount == 1 && found[X_AXIS] && found[Y_AXIS]) {
        const bool keepVertical = std::abs(constraintDirection.x()) > std::abs(constraintDirection.y());
        found[keepVertical ? Y_AXIS : X_AXIS].reset();
    }
    for (const int axis : {X_AXIS, Y_AXIS}) {
        if (!found[axis]) continue;
        snappedPos[axis] = found[axis]->cursorCoordinate;
        results.emplace_back(SnapConstraint::SideTangent, found[axis]->side, SnapSource::Edge, found[axis]->edge);
        results.back().position = found[axis]->position;
    }
    // Without a point constraint the two coordinates are independent and already in place. With
    // one, the side's line is intersected with it, which solveLine can do because the side is now
    // the second result.
    if (constraintCount != 1) return;
    if (found[X_AXIS])
        solveLine(snappedPos, {0.0, 1.0});
    else if (found[Y_AXIS])
        solveLine(snappedPos, {1.0, 0.0});
    else
        solvePoint();
}

void SnapManager::snapCornerSquare(const vnvec::DVec2& p) { snapSquare(p, false); }

void SnapManager::snapCenterSquare(const vnvec::DVec2& p) { snapSquare(p, true); }

void SnapManager::snapSquare(const vnvec::DVec2& p, bool centred)
{
    const vnvec::DVec2 m = previousPoint;
    const vnvec::DVec2 d = p - m;
    // A square without a finite extent has no side to snap.
    if ((d.x() == 0.0 && d.y() == 0.0) || !std::isfinite(d.x()) || !std::isfinite(d.y())) return;
    // The larger offset sets the side length, and the cursor's other coordinate is replaced: from
    // (0, 0) to (10, 4) the corner c is (10, 10).
    const bool xDominant = std::abs(d.y()) < std::abs(d.x());
    const vnvec::DVec2 c = xDominant ? vnvec::DVec2(p.x(), m.y() + signOf(d.y() > 0) * std::abs(d.x()))
                                     : vnvec::DVec2(m.x() + signOf(d.x() > 0) * std::abs(d.y()), p.y());
    // In a centred gesture this is the corner opposite c; for (10, 10) around the origin it is
    // (-10, -10).
    const vnvec::DVec2 o = m * 2.0 - c;
    // The corner across from c: the sides span from it to c.
    const vnvec::DVec2 far = centred ? o : m;
    std::optional<SnappedSide> snapped;
    // A side through the corner corner (c or o) on axis, placed at value.
    const auto snapSide = [&](int axis, bool opposite, double value, const vnvec::DVec2& position,
                              SnapConstraint constraint, SnapSource source, const DEVertex* vertex,
                              const DEEdge* edge) {
        snapped = SnappedSide{opposite ? mirrored(m[axis], value) : value, position, sideOf(axis, opposite), edge};
        if (vertex)
            results.emplace_back(constraint, snapped->side, source, vertex);
        else if (edge)
            results.emplace_back(constraint, snapped->side, source, edge);
        else
            results.emplace_back(constraint, snapped->side, source);
    };

    if (snapToObjects) {
        double bestGap = vnGetInf();
        const DEVertex* bestVertex = nullptr;
        int bestAxis = X_AXIS;
        bool bestOpposite = false;
        for (const DEVertex* v : canvasVertices()) {
            for (const int axis : {X_AXIS, Y_AXIS}) {
                // A vertex fits if it is level with one of the sides; gap then tells how far it
                // lies beyond the side's ends, 0 when beside it. The smallest gap wins, and the
                // cursor side goes first if both match.
                const bool cursorMatch = std::abs(c[axis] - v->pos[axis]) < snapDistance;
                const bool oppositeMatch = centred && std::abs(o[axis] - v->pos[axis]) < snapDistance;
                if (!cursorMatch && !oppositeMatch) continue;
                const int along = 1 - axis;
                const double gap = gapFromRange(v->pos[along], far[along], c[along]);
                if (gap < bestGap) {
                    bestGap = gap;
                    bestVertex = v;
                    bestAxis = axis;
                    bestOpposite = !cursorMatch;
                }
            }
        }
        // A vertex close to the side itself takes precedence over tangents. One merely in line
        // with it further out has to wait until no edge touches.
        if (bestGap > snapDistance) {
            for (const DEEdge* e : canvasEdges()) {
                if (!e->isCircular()) continue;
                for (const int axis : {X_AXIS, Y_AXIS}) {
                    const int along = 1 - axis;
                    for (const bool opposite : {false, true}) {
                        // The first hit ends the search, in the order x before y and cursor before
                        // opposite side; in a corner gesture the opposite side runs through the
                        // fixed corner and is left out.
                        if (snapped || (opposite && !centred)) continue;
                        double across = opposite ? o[axis] : c[axis];
                        vnvec::DVec2 touch;
                        if (touches(*e, axis, far[along], c[along], across, touch, snapDistance))
                            snapSide(axis, opposite, across, touch, SnapConstraint::SideTangent, SnapSource::Edge,
                                     nullptr, e);
                    }
                }
                if (snapped) break;
            }
        }
        if (!snapped && bestVertex)
            snapSide(bestAxis, bestOpposite, bestVertex->pos[bestAxis], bestVertex->pos, SnapConstraint::SideAligned,
                     SnapSource::Vertex, bestVertex, nullptr);
    }
    // The grid is the last resort, for when neither a vertex nor an edge has given a side.
    if (!snapped && snapToGrid && axisSnapper) {
        for (const int axis : {X_AXIS, Y_AXIS}) {
            for (const bool opposite : {false, true}) {
                if (snapped || (opposite && !centred)) continue;
                double value = opposite ? o[axis] : c[axis];
                const bool onGrid = axis == X_AXIS ? axisSnapper->snapX(value, snapDistance)
                                                   : axisSnapper->snapY(value, snapDistance);
                if (onGrid)
                    snapSide(axis, opposite, value, {}, SnapConstraint::SideAligned,
                             axis == X_AXIS ? SnapSource::GridX : SnapSource::GridY, nullptr, nullptr);
            }
        }
    }
    if (!snapped) return;
    if (snapped->edge) results.back().position = snapped->position;

    const double coordinate = snapped->cursorCoordinate;
    // snappedPos keeps the cursor's smaller offset here; the larger one, which sets the size, is
    // adjusted. From the origin to (4, 10), a vertical side caught at x = 10.5 becomes y = 10.5.
    if (axisOf(snapped->side) == X_AXIS) {
        if (xDominant)
            snappedPos.x() = coordinate;
        else
            snappedPos.y() = m.y() + signOf(d.y() > 0) * std::abs(coordinate - m.x());
    } else {
        if (xDominant)
            snappedPos.x() = m.x() + signOf(d.x() > 0) * std::abs(coordinate - m.y());
        else
            snappedPos.y() = coordinate;
    }
    // Snapping can shrink the leading offset below the other one, which would swap their roles.
    // From (10, 9.8) around the origin with x snapped to 9.5, y is therefore cut to 9.5.
    const vnvec::DVec2 s = snappedPos - m;
    if (xDominant && std::abs(s.y()) > std::abs(s.x()))
        snappedPos.y() = m.y() + signOf(d.y() / d.x() > 0) * s.x();
    else if (!xDominant && d.y() != 0.0 && std::abs(s.x()) > std::abs(s.y()))
        snappedPos.x() = m.x() + signOf(d.x() / d.y() > 0) * s.y();
}

void SnapManager::snapCenterCircle(const vnvec::DVec2& p)
{
    const vnvec::DVec2 m = previousPoint;
    const double radius = (p - m).norm();
    // A circle without radius has nothing to scale.
    if (radius == 0.0) return;
    // Moves the point along the ray from centre to cursor, so the gesture keeps its direction:
    // cursor (6, 8) around the origin with r = 11 gives (6.6, 8.8).
    const auto scaleTo = [&](double r) { snappedPos = m + (p - m) * (r / radius); };
    if (snapToObjects) {
        const DEVertex* through = nullptr;
        double best = snapDistance;
        for (const DEVertex* v : canvasVertices()) {
            const double miss = std::abs((v->pos - m).norm() - radius);
            if (miss < best) {
                best = miss;
                through = v;
            }
        }
        if (through) {
            scaleTo((through->pos - m).norm());
            results.emplace_back(SnapConstraint::OnCurve, quadrant(through->pos, m), SnapSource::Vertex, through);
            results.back().position = through->pos;
            return;
        }
        for (const DEEdge* e : canvasEdges()) {
            // Each edge gets the cursor's radius afresh, as the test replaces r with the tangent
            // radius; the first one that touches wins.
            double r = radius;
            vnvec::DVec2 touch;
            if (!e->snapTangentCircle(m, r, touch, snapDistance)) continue;
            scaleTo(r);
            results.emplace_back(SnapConstraint::Tangent, quadrant(touch, m), SnapSource::Edge, e);
            results.back().position = touch;
            return;
        }
    }
    if (!snapToGrid || !axisSnapper) return;
    for (const int axis : {X_AXIS, Y_AXIS}) {
        for (const double side : {1.0, -1.0}) {
            // Tests the four outermost points, right, left, top and bottom. Centre 3 and radius 10
            // reach 13; a grid line at 12.5 gives radius 9.5.
            double g = m[axis] + side * radius;
            const bool onGrid = axis == X_AXIS ? axisSnapper->snapX(g, snapDistance) : axisSnapper->snapY(g, snapDistance);
            if (!onGrid) continue;
            scaleTo(std::abs(g - m[axis]));
            results.emplace_back(SnapConstraint::Tangent, axis == X_AXIS ? SnapSource::GridX : SnapSource::GridY);
            return;
        }
    }
}

// The cursor is not used: the dragged edge is tested where it stands, and snappedPos remains as
// snapPos set it. What comes out is the constraint.
void SnapManager::snapDraggedEdge(const vnvec::DVec2&)
{
    if (!snapToObjects || !draggedEdge) return;
    const auto excluded = [&](const DESketchPart& part) { return part.changed || part.getObject() == draggedObject; };
    const DEVertex* nearest = nullptr;
    double best = snapDistanceSquared;
    for (const DEVertex* v : canvasVertices()) {
        if (excluded(*v)) continue;
        vnvec::DVec2 direction;
        double distance = 0.0;
        if (draggedEdge->snapPoint(v->pos, snapDistance, direction, distance) && distance < best) {
            best = distance;
            nearest = v;
        }
    }
    if (nearest) {
        results.emplace_back(SnapConstraint::OnCurve, SnapSource::Vertex, nearest);
        return;
    }
    vnvec::DVec2 centre;
    double radius = 0.0;
    vnvec::DVec2 start;
    vnvec::DVec2 end;
    // Tangency needs a centre and radius or two end points, so an edge of another kind can only
    // pick up a vertex.
    const bool circular = draggedEdge->isCircular();
    if (circular)
        draggedEdge->getCircleData(centre, radius);
    else if (draggedEdge->isStraight())
        draggedEdge->getStartEnd(start, end);
    else
        return;
    for (const DEEdge* e : canvasEdges()) {
        if (excluded(*e)) continue;
        double r = radius;
        vnvec::DVec2 touch;
        const bool tangent = circular ? e->snapTangentCircle(centre, r, touch, snapDistance)
                                      : e->snapTangentLineSegment(start, end, snapDistance, touch);
        if (!tangent) continue;
        results.emplace_back(SnapConstraint::Tangent, SnapSource::Edge, e);
        return;
    }
}
