/*
 * Edits a set of separate points, each with its own slot in renderObjects at the same index as in
 * points. Loading fills points, createObjects adds the slots, and updateObjects copies positions
 * into the slots that hold an object. Moves start from the origPoints snapshot, so
 * setPropertiesPreTransformation comes first.
 */
#include "tqdrawedit/freedepoint.h"

#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

FreeDEPoint::FreeDEPoint(FreeDrawEditManager& manager, int featureId) : FreeDrawEditFeature(manager, featureId) {}

FreeDEPoint::FreeDEPoint(FreeDEPoint&& other) noexcept
    : FreeDrawEditFeature(std::move(other)), points(std::move(other.points))
{
}

FreeDEPoint& FreeDEPoint::operator=(FreeDEPoint&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    points = std::move(other.points);
    return *this;
}

void FreeDEPoint::getProperties(OSerialBinaryByteStream& out)
{
    out << static_cast<int>(points.size());
    for (const vnvec::DVec2& p : points) out << p.x() << p.y();
}

// Four bytes for the count and two 8-byte coordinates per point: 3 points take 52 bytes.
std::uint64_t FreeDEPoint::getPropertiesStreamSize() const { return 16 * points.size() + 4; }

void FreeDEPoint::setProperties(ISerialBinaryByteStream& in)
{
    int count = 0;
    in >> count;
    if (count < 0) throw vnbase::Exception("freedepoint", 32, "TOLVEX_assertion_failure");
    // The product is formed in 64 bits, as 16 times a count of 200000000 would overflow an int.
    // The check stands before resize so that memory is not claimed on the word of the count alone.
    in.requireRemaining(16 * static_cast<std::uint64_t>(count));
    points.resize(count);
    for (vnvec::DVec2& p : points) in >> p.x() >> p.y();
}

void FreeDEPoint::setPropertiesPreTransformation() { origPoints = points; }

void FreeDEPoint::restorePropertiesPreTransformation() { points = origPoints; }

void FreeDEPoint::createObjects(const std::vector<int>& objectIds)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Points without a positive id still get a null slot, which keeps slot i matched to
        // points[i]. Three points with ids {7, 0} give one object and two null slots.
        const int objectId = i < objectIds.size() ? objectIds[i] : 0;
        if (objectId <= 0) {
            renderObjects.emplace_back();
            continue;
        }
        auto object = std::make_unique<FreeDERenderObject>(*this, objectId, true);
        FreeDERenderObject::createDrawVertex(*object, vertexIndex, false, true, true);
        renderObjects.push_back(std::move(object));
    }
}

void FreeDEPoint::updateObjects()
{
    for (std::size_t i = 0; i < renderObjects.size() && i < points.size(); ++i)
        if (renderObjects[i]) renderObjects[i]->setVertexData(vertexIndex, points[i]);
}

void FreeDEPoint::updateFeatureProps() {}

void FreeDEPoint::dragEntity(int objectIndex, const DEEntity*, const vnvec::DVec2& position, const vnvec::DVec2&, bool,
                             bool)
{
    if (objectIndex < 0 || static_cast<std::size_t>(objectIndex) >= points.size()) return;
    points[objectIndex] = position;
    // Point and vertex are written together, so a drag needs no updateObjects call. A null slot
    // still has its point moved.
    if (FreeDERenderObject* object = getObjectByIndex(objectIndex)) object->setVertexData(vertexIndex, position);
}

void FreeDEPoint::addEntitiesToMove(int objectIndex, const std::vector<int>&, const std::vector<int>&,
                                    MoveState& moveState)
{
    // Each point is an object of its own, so it is listed as a whole object and the edge and
    // vertex ids are not needed.
    entitiesToMove(moveState).objectIndices.push_back(objectIndex);
}

void FreeDEPoint::moveObject(int objectIndex, const vnvec::DVec2& delta)
{
    // origPoints is checked separately because its length dates from the last snapshot and may
    // differ from that of points.
    if (objectIndex < 0 || static_cast<std::size_t>(objectIndex) >= points.size() ||
        static_cast<std::size_t>(objectIndex) >= origPoints.size())
        return;
    points[objectIndex] = origPoints[objectIndex] + delta;
}

bool FreeDEPoint::allowSnapping(const DEEntity*, bool, bool) { return true; }
