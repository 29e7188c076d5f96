#include "tqdrawedit/freedecirculararc.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/freederenderobject.h"

#include <cmath>

using vnvec::DVec2;

namespace {

constexpr int FREEDECIRCULARARC_CENTER_VERTEX = 2;
constexpr double NEGATIVE_PI = -3.141592653589793;

DVec2 freedecirculararcOnCircle(const DVec2& centre, double r, double angle) { return centre + r * DVec2(std::cos(angle), std::sin(angle)); }

}  // namespace

FreeDECircularArc::FreeDECircularArc(FreeDrawEditManager& manager, int featureId)
    : FreeDECurveComponent(manager, featureId)
{
}

FreeDECircularArc::FreeDECircularArc(FreeDECircularArc&& other) noexcept
    : FreeDECurveComponent(std::move(other)),
      center(other.center),
      radius(other.radius),
      startAngle(other.startAngle),
      endAngle(other.endAngle),
      clockwise(other.clockwise)
{
}

FreeDECircularArc& FreeDECircularArc::operator=(FreeDECircularArc&& other) noexcept
{
    FreeDECurveComponent::operator=(std::move(other));
    center = other.center;
    radius = other.radius;
    startAngle = other.startAngle;
    endAngle = other.endAngle;
    clockwise = other.clockwise;
    return *this;
}

void FreeDECircularArc::getProperties(OSerialBinaryByteStream& out)
{
    out << center.x() << center.y() << radius << startAngle << endAngle << clockwise;
}

std::uint64_t FreeDECircularArc::getPropertiesStreamSize() const { return 44; }

void FreeDECircularArc::setProperties(ISerialBinaryByteStream& in)
{
    in >> center.x() >> center.y() >> radius >> startAngle >> endAngle >> clockwise;
}

void FreeDECircularArc::setPropertiesPreTransformation()
{
    origCenter = center;
    origRadius = radius;
    origStartAngle = startAngle;
    origEndAngle = endAngle;
    origClockwise = clockwise;
}

void FreeDECircularArc::restorePropertiesPreTransformation()
{
    center = origCenter;
    radius = origRadius;
    startAngle = origStartAngle;
    endAngle = origEndAngle;
    clockwise = origClockwise;
}

void FreeDECircularArc::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    auto object = std::make_unique<FreeDERenderObject>(*this, objectIds[0], true);
    FreeDERenderObject::createDrawVertex(*object, 0, false, true, true);
    FreeDERenderObject::createDrawVertex(*object, 1, false, true, true);
    FreeDERenderObject::createDrawVertex(*object, FREEDECIRCULARARC_CENTER_VERTEX, true, true, true);
    FreeDERenderObject::createDrawEdge(*object, 0, false, true, true);
    FreeDERenderObject::createDrawEdge(*object, 1, true, true, true);
    FreeDERenderObject::createDrawEdge(*object, 2, true, true, true);
    renderObjects.push_back(std::move(object));
}

void FreeDECircularArc::bindEdges(FreeDERenderObject& object)
{
    object.setDataForStraightEdge(1, FREEDECIRCULARARC_CENTER_VERTEX, 0);
    object.setDataForStraightEdge(2, FREEDECIRCULARARC_CENTER_VERTEX, 1);
    object.setDataForCircularEdge(0, 0, 1, center, radius, clockwise == 0);
}

void FreeDECircularArc::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    object->setVertexData(FREEDECIRCULARARC_CENTER_VERTEX, center);
    object->setVertexData(0, freedecirculararcOnCircle(center, radius, startAngle));
    object->setVertexData(1, freedecirculararcOnCircle(center, radius, endAngle));
    bindEdges(*object);
}

void FreeDECircularArc::updateFeatureProps() {}

double FreeDECircularArc::angleOf(const DVec2& v) const { return DEUtil::angleInPeriod(v.x(), v.y(), anglePeriodStart); }

void FreeDECircularArc::updateClockwise(const DVec2& position)
{
    double end = endAngle;
    DEUtil::moveToCircleInterval(startAngle, startAngle + DEUtil::TWO_PI, end);
    const DVec2 r = position - center;
    const double a = DEUtil::angleInPeriod(r.x(), r.y(), startAngle);
    clockwise = a > end ? 1 : 0;
}

void FreeDECircularArc::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2&, bool fixedEnds,
                                   bool)
{
    FreeDERenderObject* object = firstObject();
    if (!part || !object || part->id < 0 || part->id > 2) return;
    if (part->type != DEEntityType::VertexPart && part->type != DEEntityType::EdgePart) return;
    if (fixedEnds) {
        if (dragFixedEnds(*object, *part, position)) bindEdges(*object);
        return;
    }
    dragFree(*part, position, object->vertices[FREEDECIRCULARARC_CENTER_VERTEX].pos);
    updateObjects();
}

void FreeDECircularArc::dragFree(const DEEntity& part, const DVec2& position, const DVec2& centre)
{
    const bool vertex = part.type == DEEntityType::VertexPart;
    switch (part.id) {
    case 0:
        radius = (position - centre).norm();
        if (vertex)
            startAngle = angleOf(position - center);
        else
            updateClockwise(position);
        break;
    case 1:
        if (vertex) {
            radius = (position - centre).norm();
            endAngle = angleOf(position - center);
        } else {
            startAngle = angleOf(position - center);
        }
        break;
    default:
        if (vertex)
            center = position;
        else
            endAngle = angleOf(position - center);
        break;
    }
}

bool FreeDECircularArc::dragFixedEnds(FreeDERenderObject& object, const DEEntity& part, const DVec2& position)
{
    const DVec2 p0 = object.vertices[0].pos;
    const DVec2 p1 = object.vertices[1].pos;
    const bool vertex = part.type == DEEntityType::VertexPart;
    if (vertex && part.id != FREEDECIRCULARARC_CENTER_VERTEX) {
        // One end follows the pointer; the other keeps its place and its tangent.
        const bool start = part.id == 0;
        const DVec2 kept = start ? p1 : p0;
        const double keptAngle = start ? endAngle : startAngle;
        const DVec2 e(std::cos(keptAngle), std::sin(keptAngle));
        const DVec2 h = (position - kept) / 2;
        if (h.norm2() == 0.0) {
            center = kept;
        } else {
            if (dot(e, h) == 0.0) return false;
            const double t = -h.norm2() / dot(e, h);
            center = kept - t * e;
            radius = std::abs(t);
            if (t < 0) (start ? endAngle : startAngle) = angleOf(kept - center);
            (start ? startAngle : endAngle) = angleOf(position - center);
        }
        object.setVertexData(part.id, position);
    } else if (part.id == 0) {
        // The arc through the pointer and both ends.
        const DVec2& q = position;
        const double D = 2 * ((p0.y() - p1.y()) * (p0.x() - q.x()) - (p0.y() - q.y()) * (p0.x() - p1.x()));
        if (D == 0.0) return false;
        const double s1 = p0.norm2() - p1.norm2();
        const double s2 = p0.norm2() - q.norm2();
        center = DVec2((s2 * (p0.y() - p1.y()) - s1 * (p0.y() - q.y())) / D,
                       (s1 * (p0.x() - q.x()) - s2 * (p0.x() - p1.x())) / D);
        radius = (p0 - center).norm();
        startAngle = angleOf(p0 - center);
        endAngle = angleOf(p1 - center);
        updateClockwise(position);
    } else {
        // The centre slides from one end towards the pointer onto the chord's bisector.
        const bool fromStart = part.id == FREEDECIRCULARARC_CENTER_VERTEX || part.id == 1;
        const DVec2 from = fromStart ? p0 : p1;
        const DVec2 to = fromStart ? p1 : p0;
        const DVec2 toPointer = position - from;
        const DVec2 h = (to - from) / 2;
        if (h.norm2() == 0.0) {
            center = from;
        } else {
            const double length = toPointer.norm();
            if (length == 0.0) return false;
            const DVec2 u = toPointer / length;
            if (dot(u, h) == 0.0) return false;
            const double t = h.norm2() / dot(u, h);
            center = from + t * u;
            radius = std::abs(t);
            startAngle = angleOf(p0 - center);
            endAngle = angleOf(p1 - center);
        }
    }
    object.setVertexData(FREEDECIRCULARARC_CENTER_VERTEX, center);
    return true;
}

void FreeDECircularArc::addEntitiesToMove(int, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                                          MoveState& moveState)
{
    EntitiesToMove& entry = entitiesToMove(moveState);
    if (!entry.objectIndices.empty()) return;
    if (!edgeIds.empty()) {
        moveWhole(moveState);
        return;
    }
    entry.vertexIndices.insert(vertexIds.begin(), vertexIds.end());
    if (entry.vertexIndices.size() >= 2 || (entry.vertexIndices.size() == 1 && *entry.vertexIndices.begin() == FREEDECIRCULARARC_CENTER_VERTEX))
        moveWhole(moveState);
}

void FreeDECircularArc::moveObject(int, const DVec2& delta) { center = origCenter + delta; }

bool FreeDECircularArc::allowSnapping(const DEEntity* part, bool fixedEnds, bool)
{
    if (!part || part->type != DEEntityType::VertexPart) return false;
    return !(fixedEnds && part->id == FREEDECIRCULARARC_CENTER_VERTEX);
}

const DEVertex* FreeDECircularArc::getStartVertex() const
{
    const FreeDERenderObject* object = firstObject();
    return object ? &object->vertices[0] : nullptr;
}

const DEVertex* FreeDECircularArc::getEndVertex() const
{
    const FreeDERenderObject* object = firstObject();
    return object ? &object->vertices[1] : nullptr;
}

DVec2 FreeDECircularArc::getOrigStartVertexCoord() const { return freedecirculararcOnCircle(origCenter, origRadius, origStartAngle); }

DVec2 FreeDECircularArc::getOrigEndVertexCoord() const { return freedecirculararcOnCircle(origCenter, origRadius, origEndAngle); }

bool FreeDECircularArc::requiresEndpointPreservingDrag() const { return true; }
