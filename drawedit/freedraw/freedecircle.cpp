#include "tqdrawedit/freedecircle.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/deutil.h"
#include "tqdrawedit/freederenderobject.h"

#include <cmath>

using vnvec::DVec2;

namespace {

constexpr int FREEDECIRCLE_SECTOR_VERTICES = 3;
constexpr int FREEDECIRCLE_CENTER_OF_SECTOR = 2;
constexpr int CENTER_OF_CIRCLE = 4;

DVec2 freedecircleOnCircle(const DVec2& centre, double r, double angle) { return centre + r * DVec2(std::cos(angle), std::sin(angle)); }

}  // namespace

FreeDECircle::FreeDECircle(FreeDrawEditManager& manager, int featureId) : FreeDrawEditFeature(manager, featureId) {}

FreeDECircle::FreeDECircle(FreeDECircle&& other) noexcept
    : FreeDrawEditFeature(std::move(other)),
      center(other.center),
      radius(other.radius),
      sweepAngle(other.sweepAngle),
      startAngle(other.startAngle)
{
}

FreeDECircle& FreeDECircle::operator=(FreeDECircle&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    center = other.center;
    radius = other.radius;
    sweepAngle = other.sweepAngle;
    startAngle = other.startAngle;
    return *this;
}

void FreeDECircle::getProperties(OSerialBinaryByteStream& out)
{
    out << center.x() << center.y() << radius << sweepAngle << startAngle;
}

std::uint64_t FreeDECircle::getPropertiesStreamSize() const { return 40; }

void FreeDECircle::setProperties(ISerialBinaryByteStream& in)
{
    in >> center.x() >> center.y() >> radius >> sweepAngle >> startAngle;
}

void FreeDECircle::setPropertiesPreTransformation()
{
    origCenter = center;
    origRadius = radius;
    origSweepAngle = sweepAngle;
    origStartAngle = startAngle;
}

void FreeDECircle::restorePropertiesPreTransformation()
{
    center = origCenter;
    radius = origRadius;
    sweepAngle = origSweepAngle;
    startAngle = origStartAngle;
}

bool FreeDECircle::isFullCircle() const { return sweepAngle >= DEUtil::TWO_PI; }

bool FreeDECircle::drawnAsFullCircle() const
{
    const FreeDERenderObject* object = firstObject();
    return object ? object->vertices.size() != FREEDECIRCLE_SECTOR_VERTICES : isFullCircle();
}

DVec2 FreeDECircle::vertexDirFromCenter(int vertex) const
{
    const double c = std::cos(startAngle);
    const double s = std::sin(startAngle);
    switch (vertex) {
    case Left:
        return {-c, -s};
    case Bottom:
        return {s, -c};
    case Right:
        return {c, s};
    case Top:
        return {-s, c};
    default:
        return {0.0, 0.0};
    }
}

void FreeDECircle::createObjects(const std::vector<int>& objectIds)
{
    if (keepSingleSlotWithout(objectIds)) return;
    auto object = std::make_unique<FreeDERenderObject>(*this, objectIds[0], true);
    const int parts = isFullCircle() ? 4 : 3;
    for (int i = 0; i < parts; ++i) FreeDERenderObject::createDrawVertex(*object, i, false, true, true);
    for (int i = 0; i < parts; ++i) FreeDERenderObject::createDrawEdge(*object, i, false, true, true);
    if (parts == 4) FreeDERenderObject::createDrawVertex(*object, CENTER_OF_CIRCLE, true, true, true);
    renderObjects.push_back(std::move(object));
}

void FreeDECircle::updateObjects()
{
    FreeDERenderObject* object = firstObject();
    if (!object) return;
    if (!drawnAsFullCircle()) {
        object->setVertexData(FREEDECIRCLE_CENTER_OF_SECTOR, center);
        object->setVertexData(0, freedecircleOnCircle(center, radius, startAngle));
        object->setVertexData(1, freedecircleOnCircle(center, radius, startAngle + sweepAngle));
        object->setDataForStraightEdge(2, FREEDECIRCLE_CENTER_OF_SECTOR, 0);
        object->setDataForStraightEdge(1, FREEDECIRCLE_CENTER_OF_SECTOR, 1);
        object->setDataForCircularEdge(0, 0, 1, center, radius, true);
        return;
    }
    for (const int k : {Bottom, Left, Top, Right}) object->setVertexData(k, center + radius * vertexDirFromCenter(k));
    object->setVertexData(CENTER_OF_CIRCLE, center);
    const int arcs[4][3] = {{0, Bottom, Left}, {3, Left, Top}, {2, Top, Right}, {1, Right, Bottom}};
    for (const auto& [edge, from, to] : arcs) object->setDataForCircularEdge(edge, from, to, center, radius, false);
}

void FreeDECircle::updateFeatureProps() {}

void FreeDECircle::dragEntity(int, const DEEntity* part, const DVec2& position, const DVec2&, bool, bool)
{
    const FreeDERenderObject* object = firstObject();
    if (!part || !object) return;
    if (part->type != DEEntityType::VertexPart && part->type != DEEntityType::EdgePart) return;
    if (drawnAsFullCircle())
        dragFullCircle(*part, position, object->vertices[CENTER_OF_CIRCLE].pos);
    else
        dragSector(*part, position, object->vertices[FREEDECIRCLE_CENTER_OF_SECTOR].pos);
}

void FreeDECircle::moveSectorStart(double pointerAngle)
{
    startAngle = pointerAngle;
    sweepAngle = DEUtil::sweepFromTo(startAngle, origStartAngle + origSweepAngle);
}

void FreeDECircle::moveSectorEnd(double pointerAngle)
{
    double start = origStartAngle;
    DEUtil::moveToCircleInterval(0.0, DEUtil::TWO_PI, start);
    sweepAngle = DEUtil::sweepFromTo(start, pointerAngle);
}

void FreeDECircle::dragSector(const DEEntity& part, const DVec2& position, const DVec2& centre)
{
    const DVec2 r = position - centre;
    const double pointerAngle = DEUtil::angleInPeriod(r.x(), r.y(), anglePeriodStart);
    const bool vertex = part.type == DEEntityType::VertexPart;
    switch (part.id) {
    case 0:
        if (vertex) {
            radius = r.norm();
            moveSectorStart(pointerAngle);
        } else {
            radius = r.norm();
        }
        break;
    case 1:
        if (vertex) radius = r.norm();
        moveSectorEnd(pointerAngle);
        break;
    case 2:
        if (vertex)
            center = position;
        else
            moveSectorStart(pointerAngle);
        break;
    default:
        return;
    }
    updateObjects();
}

void FreeDECircle::dragFullCircle(const DEEntity& part, const DVec2& position, const DVec2& centre)
{
    if (part.type == DEEntityType::EdgePart) {
        radius = (position - centre).norm();
    } else if (part.id == CENTER_OF_CIRCLE) {
        center = position;
    } else if (part.id >= 0 && part.id < 4) {
        radius = std::abs(dot(position - centre, vertexDirFromCenter(part.id)));
    } else {
        return;
    }
    updateObjects();
}

void FreeDECircle::addEntitiesToMove(int, const std::vector<int>&, const std::vector<int>&, MoveState& moveState)
{
    moveWhole(moveState);
}

void FreeDECircle::moveObject(int, const DVec2& delta) { center = origCenter + delta; }

bool FreeDECircle::allowSnapping(const DEEntity* part, bool, bool)
{
    if (!isFullCircle()) return true;
    if (part && part->type == DEEntityType::VertexPart && part->id == CENTER_OF_CIRCLE) return true;
    return DEUtil::isAxisAligned(startAngle);
}

bool FreeDECircle::allowsVertexXYSnapping() const { return !isFullCircle(); }
