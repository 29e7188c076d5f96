/*
 * Edits an open or closed chain of straight edges held as a list of points and drawn as a single
 * render object whose vertex i shows points[i]. Drags change points, taking edge directions and
 * distances from the origPoints snapshot, and then refresh the vertices and edges. A closed
 * polygon may repeat its first point at the end of the list; that repeat gets no vertex of its own
 * and follows the first point through applyClosingPointRule. The snapshot must therefore be taken
 * before a drag or move.
 */
#include "tqdrawedit/freedepolygon.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cmath>

using vnvec::DVec2;

namespace {

constexpr const char* FREEDEPOLYGON_SOURCE = "freedepolygon";
constexpr int FREEDEPOLYGON_LINE_NEGATIVE_COUNT = 88;
constexpr double FREEDEPOLYGON_CLOSING_TOLERANCE = 1e-10;
constexpr double FREEDEPOLYGON_PARALLEL_TOLERANCE = 1e-12;

// The sign is tested before the cast, since a negative int would turn into a huge std::size_t.
bool freedepolygonIsIndexOf(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

}  // namespace

FreeDEPolygon::FreeDEPolygon(FreeDrawEditManager& manager, int featureId) : FreeDECurveComponent(manager, featureId) {}

FreeDEPolygon::FreeDEPolygon(FreeDEPolygon&& other) noexcept
    : FreeDECurveComponent(std::move(other)), points(std::move(other.points))
{
}

FreeDEPolygon& FreeDEPolygon::operator=(FreeDEPolygon&& other) noexcept
{
    FreeDECurveComponent::operator=(std::move(other));
    points = std::move(other.points);
    return *this;
}

void FreeDEPolygon::getProperties(OSerialBinaryByteStream& out)
{
    out << static_cast<int>(points.size());
    for (const DVec2& p : points) out << p.x() << p.y();
}

std::uint64_t FreeDEPolygon::getPropertiesStreamSize() const { return 16 * points.size() + 4; }

void FreeDEPolygon::setProperties(ISerialBinaryByteStream& in)
{
    int count = 0;
    in >> closed >> count;
    if (count < 0) throw vnbase::Exception(FREEDEPOLYGON_SOURCE, FREEDEPOLYGON_LINE_NEGATIVE_COUNT, "TOLVEX_assertion_failure");
    in.requireRemaining(16 * static_cast<std::uint64_t>(count));
    points.resize(count);
    for (DVec2& p : points) in >> p.x() >> p.y();
}

void FreeDEPolygon::setPropertiesPreTransformation() { origPoints = points; }

void FreeDEPolygon::restorePropertiesPreTransformation() { points = origPoints; }

// The tolerance is 1e-10 as it stands, but with exactly one render object and a valid box it
// scales with the longer side of the box: 200 by 50 gives 2e-8. Both coordinates must differ by
// less than that. An empty list never coincides.
bool FreeDEPolygon::endPointsCoincide(const std::vector<DVec2>& list) const
{
    if (list.empty()) return false;
    double tol = FREEDEPOLYGON_CLOSING_TOLERANCE;
    if (renderObjects.size() == 1 && renderObjects[0]) {
        const DEBoundingBox box = renderObjects[0]->getBoundingBox();
        if (box.isValid())
            tol = FREEDEPOLYGON_CLOSING_TOLERANCE * std::max(box.getMaxX() - box.getMinX(), box.getMaxY() - box.getMinY());
    }
    const DVec2& first = list.front();
    const DVec2& last = list.back();
    return std::abs(last.x() - first.x()) < tol && std::abs(last.y() - first.y()) < tol;
}

void FreeDEPolygon::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    auto object = std::make_unique<FreeDERenderObject>(*this, objectIds[0], true);
    int vertexCount = static_cast<int>(points.size());
    // Closed points A, B, C, D, A yield 4 vertices, because the repeated A is shown by vertex 0.
    if (closed && vertexCount >= 2 && endPointsCoincide(points)) --vertexCount;
    int edges = 0;
    // An open chain has one edge fewer than it has vertices and a closed one has as many, so 4
    // vertices give 3 or 4 edges. Two vertices give a single edge even when closed, as a second
    // one would lie on top of the first.
    if (vertexCount >= 2) edges = !closed ? vertexCount - 1 : vertexCount == 2 ? 1 : vertexCount;
    for (int i = 0; i < vertexCount; ++i) FreeDERenderObject::createDrawVertex(*object, i, false, true, true);
    for (int i = 0; i < edges; ++i) FreeDERenderObject::createDrawEdge(*object, i, false, true, true);
    renderObjects.push_back(std::move(object));
}

int FreeDEPolygon::edgeCount() const
{
    const FreeDERenderObject* object = firstObject();
    return object ? static_cast<int>(object->edges.size()) : 0;
}

void FreeDEPolygon::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    for (std::size_t i = 0; i < object->vertices.size() && i < points.size(); ++i) object->setVertexData(i, points[i]);
    const int edges = edgeCount();
    // A single edge runs from vertex 0 to vertex 1 even if closed is set; the wrapping rule below
    // would make it end at its own start.
    if (edges == 1) {
        object->setDataForStraightEdge(0, 0, 1);
        return;
    }
    for (int i = 0; i + 1 < edges; ++i) object->setDataForStraightEdge(i, i, i + 1);
    // Only the last edge can wrap: with 4 edges it runs from 3 to 0 when closed, and from 3 to 4
    // when open.
    if (edges >= 2) object->setDataForStraightEdge(edges - 1, edges - 1, closed ? 0 : edges);
}

void FreeDEPolygon::updateFeatureProps() {}

int FreeDEPolygon::getStartVertexIdForEdge(int edge) const { return edge; }

int FreeDEPolygon::getEndVertexIdForEdge(int edge) const
{
    return closed && edge == edgeCount() - 1 ? 0 : edge + 1;
}

// Writes a point and its vertex together. The vertex has a range check of its own because a
// repeated closing point is in points but has no vertex.
void FreeDEPolygon::placeVertex(int k, const DVec2& position)
{
    if (!freedepolygonIsIndexOf(k, points.size())) return;
    points[k] = position;
    FreeDERenderObject* object = firstObject();
    if (object && freedepolygonIsIndexOf(k, object->vertices.size())) object->setVertexData(k, position);
}

void FreeDEPolygon::applyClosingPointRule()
{
    // The test looks at origPoints because the drag may already have pulled the first point away
    // from its repeat in points.
    if (closed && !points.empty() && endPointsCoincide(origPoints)) points.back() = points.front();
}

// Gives the unit vector from the saved start to the saved end of an edge. It returns false for ids
// outside origPoints and for an edge without usable length; direction may then hold an unscaled
// difference, so callers test the result before using it.
bool FreeDEPolygon::savedDirection(int edge, DVec2& direction) const
{
    const int s = getStartVertexIdForEdge(edge);
    const int e = getEndVertexIdForEdge(edge);
    if (!freedepolygonIsIndexOf(s, origPoints.size()) || !freedepolygonIsIndexOf(e, origPoints.size())) return false;
    direction = origPoints[e] - origPoints[s];
    const double length = direction.norm();
    // The negated comparison refuses NaN as well as zero.
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    direction /= length;
    return true;
}

// Shifts vertex k at right angles to the saved edge by the pointer's signed distance from that
// edge's line. For an edge from (0,0) to (4,0) and a pointer at (1,3), d is 3 and the end (4,0)
// goes to (4,3). Done at both ends, this keeps the edge's length.
void FreeDEPolygon::fixedLengthDragEdge(int edge, int k, const DVec2& position)
{
    DVec2 u;
    if (!savedDirection(edge, u) || !freedepolygonIsIndexOf(k, origPoints.size())) return;
    const DVec2 n(-u.y(), u.x());
    const double d = dot(position - origPoints[getStartVertexIdForEdge(edge)], n);
    placeVertex(k, origPoints[k] + d * n);
}

// Puts vertex k where the line through the pointer, parallel to the saved edge, meets the
// neighbour's line, so both edges keep their direction. With an edge from (0,0) to (4,0), a
// neighbour from (4,0) to (6,4) and a pointer at (1,2), the vertex goes to (5,2). If no crossing
// is found, the perpendicular shift is used instead.
void FreeDEPolygon::fixedAngleDragEdge(int edge, int k, int neighbour, const DVec2& position)
{
    DVec2 u;
    const int s = getStartVertexIdForEdge(neighbour);
    const int e = getEndVertexIdForEdge(neighbour);
    if (!savedDirection(edge, u) || !freedepolygonIsIndexOf(s, points.size()) || !freedepolygonIsIndexOf(e, points.size())) return;
    DVec2 result = position + u;
    double t = 0.0;
    if (result.lineIntersect(position, position + u, points[s], points[e], t))
        placeVertex(k, result);
    else
        fixedLengthDragEdge(edge, k, position);
}

void FreeDEPolygon::dragEdge(int c, const DVec2& position, const DVec2& startPosition)
{
    const int edges = edgeCount();
    if (!freedepolygonIsIndexOf(c, static_cast<std::size_t>(edges)) || origPoints.size() < 2) return;
    DVec2 u;
    if (!savedDirection(c, u)) {
        // No direction to keep: both ends follow the pointer's travel.
        const DVec2 travel = position - startPosition;
        const int ends[2] = {getStartVertexIdForEdge(c), getEndVertexIdForEdge(c)};
        for (const int k : ends)
            if (freedepolygonIsIndexOf(k, origPoints.size())) placeVertex(k, origPoints[k] + travel);
        if (edges >= 2) applyClosingPointRule();
        return;
    }
    if (edges == 1) {
        const DVec2 s0 = origPoints[0];
        // foot is the grab point projected onto the saved line, so the line ends up under the
        // pointer even if it was grabbed slightly beside it. For (0,0) to (10,0), grabbed at (3,1)
        // and dragged to (5,4), foot is (3,0) and the shift is (2,4).
        const DVec2 foot = s0 + u * dot(startPosition - s0, u);
        points[0] = s0 + (position - foot);
        points[1] = origPoints[1] + (position - foot);
        return;
    }
    // Neighbours wrap around only when closed: for edge 0 of 4, previous is 3 if closed and -1 if
    // open, where -1 means that there is no neighbour.
    const int previous = c > 0 ? c - 1 : closed ? edges - 1 : -1;
    const int next = c < edges - 1 ? c + 1 : closed ? 0 : -1;
    // At an open end there is no line to slide along, and a parallel neighbour has no single
    // crossing with the dragged edge, so the end is shifted at right angles. Otherwise it slides
    // along the neighbour, and the dragged edge may change length.
    const auto dragEnd = [&](int k, int neighbour) {
        if (neighbour < 0 ||
            DEUtil::linesAreParallel(origPoints[getStartVertexIdForEdge(neighbour)],
                                     origPoints[getEndVertexIdForEdge(neighbour)],
                                     origPoints[getStartVertexIdForEdge(c)], origPoints[getEndVertexIdForEdge(c)],
                                     FREEDEPOLYGON_PARALLEL_TOLERANCE))
            fixedLengthDragEdge(c, k, position);
        else
            fixedAngleDragEdge(c, k, neighbour, position);
    };
    dragEnd(getStartVertexIdForEdge(c), previous);
    dragEnd(getEndVertexIdForEdge(c), next);
    applyClosingPointRule();
}

void FreeDEPolygon::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2& startPosition, bool,
                               bool)
{
    if (!part) return;
    if (part->type == DEEntityType::VertexPart) {
        placeVertex(part->id, position);
        // A repeated closing point belongs to vertex 0, so dragging another vertex leaves nothing
        // to bring into line.
        if (part->id == 0) applyClosingPointRule();
    } else if (part->type == DEEntityType::EdgePart) {
        dragEdge(part->id, position, startPosition);
    } else {
        return;
    }
    // placeVertex refreshes just the vertex; the edge data is renewed here, once the points are
    // final.
    updateObjects();
}

void FreeDEPolygon::addEntitiesToMove(int, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                                      MoveState& moveState)
{
    EntitiesToMove& entry = entitiesToMove(moveState);
    if (!entry.objectIndices.empty()) return;
    const FreeDERenderObject* object = firstObject();
    if (!object) return;
    // An edge counts through its two end vertices. On a closed four-sided polygon, edges 0 and 2
    // cover all four vertices, so the entry turns into a move of the whole object below.
    for (const int e : edgeIds) {
        if (!freedepolygonIsIndexOf(e, object->edges.size())) continue;
        const FreeDEEdge& edge = object->edge(e);
        entry.vertexIndices.insert(edge.startVertexIndex);
        entry.vertexIndices.insert(edge.endVertexIndex);
    }
    entry.vertexIndices.insert(vertexIds.begin(), vertexIds.end());
    if (entry.vertexIndices.size() < object->vertices.size()) return;
    entry.objectIndices.push_back(0);
    entry.vertexIndices.clear();
}

void FreeDEPolygon::moveObject(int, const DVec2& delta)
{
    // delta is the whole travel since the snapshot, not a step since the last call.
    for (std::size_t i = 0; i < points.size() && i < origPoints.size(); ++i) points[i] = origPoints[i] + delta;
}

bool FreeDEPolygon::allowSnapping(const DEEntity* part, bool, bool)
{
    return part && part->type == DEEntityType::VertexPart;
}

const DEVertex* FreeDEPolygon::getStartVertex() const
{
    const FreeDERenderObject* object = firstObject();
    return object && !object->vertices.empty() ? &object->vertices.front() : nullptr;
}

const DEVertex* FreeDEPolygon::getEndVertex() const
{
    const FreeDERenderObject* object = firstObject();
    return object && !object->vertices.empty() ? &object->vertices.back() : nullptr;
}

DVec2 FreeDEPolygon::getOrigStartVertexCoord() const { return origPoints.empty() ? DVec2() : origPoints.front(); }

DVec2 FreeDEPolygon::getOrigEndVertexCoord() const
{
    // A closed polygon ends where it starts, whether or not its point list repeats the first
    // point.
    if (closed) return getOrigStartVertexCoord();
    return origPoints.empty() ? DVec2() : origPoints.back();
}
