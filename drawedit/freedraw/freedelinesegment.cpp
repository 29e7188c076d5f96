/*
 * Keeps an editable straight segment as two end points and mirrors it into one render object with
 * two vertices and one edge. The end points are the master data: drags and moves write them first,
 * and updateObjects then copies them into the render object. Moves of the whole segment are
 * measured from origStart and origEnd, so setPropertiesPreTransformation has to run before one
 * begins.
 */
#include "tqdrawedit/freedelinesegment.h"

#include "tqdrawedit/deentity.h"
#include "tqdrawedit/freederenderobject.h"

FreeDELineSegment::FreeDELineSegment(FreeDrawEditManager& manager, int featureId)
    : FreeDrawEditFeature(manager, featureId)
{
}

// Passing other to the base moves only the base part, so the fields read afterwards still hold
// their values. The origStart and origEnd snapshot is not carried over.
FreeDELineSegment::FreeDELineSegment(FreeDELineSegment&& other) noexcept
    : FreeDrawEditFeature(std::move(other)),
      startEditable(other.startEditable),
      endEditable(other.endEditable),
      start(other.start),
      end(other.end)
{
}

FreeDELineSegment& FreeDELineSegment::operator=(FreeDELineSegment&& other) noexcept
{
    FreeDrawEditFeature::operator=(std::move(other));
    startEditable = other.startEditable;
    endEditable = other.endEditable;
    start = other.start;
    end = other.end;
    return *this;
}

void FreeDELineSegment::getProperties(OSerialBinaryByteStream& out)
{
    // setProperties reads in this same order; changing one side alone would shift the values that
    // follow.
    out << startEditable << start.x() << start.y() << endEditable << end.x() << end.y();
}

std::uint64_t FreeDELineSegment::getPropertiesStreamSize() const { return 40; }

void FreeDELineSegment::setProperties(ISerialBinaryByteStream& in)
{
    in >> startEditable >> start.x() >> start.y() >> endEditable >> end.x() >> end.y();
}

void FreeDELineSegment::setPropertiesPreTransformation()
{
    origStart = start;
    origEnd = end;
}

void FreeDELineSegment::restorePropertiesPreTransformation()
{
    start = origStart;
    end = origEnd;
}

void FreeDELineSegment::createObjects(const std::vector<int>& objectIds)
{
    // A missing or zero id leaves one null slot, which updateObjects tests for before it touches
    // slot 0.
    const int objectId = objectIds.empty() ? 0 : objectIds[0];
    if (objectId == 0) {
        renderObjects.resize(1);
        renderObjects[0].reset();
        return;
    }
    auto object = std::make_unique<FreeDERenderObject>(*this, objectId, true);
    // The edge can be dragged only if both ends are editable, because dragging it moves both. It
    // stays selectable either way.
    FreeDERenderObject::createDrawEdge(*object, 0, false, startEditable != 0 && endEditable != 0, true);
    FreeDERenderObject::createDrawVertex(*object, 0, false, startEditable != 0, startEditable != 0);
    FreeDERenderObject::createDrawVertex(*object, 1, false, endEditable != 0, endEditable != 0);
    renderObjects.push_back(std::move(object));
}

void FreeDELineSegment::updateObjects()
{
    if (renderObjects.empty() || !renderObjects[0]) return;
    FreeDERenderObject& object = *renderObjects[0];
    object.setVertexData(0, start);
    object.setVertexData(1, end);
    object.setDataForStraightEdge(0, 0, 1);
}

void FreeDELineSegment::updateFeatureProps() {}

void FreeDELineSegment::dragEntity(int, const DEEntity* part, const vnvec::DVec2& position,
                                   const vnvec::DVec2& startPosition, bool, bool)
{
    if (!part) return;
    if (part->type == DEEntityType::VertexPart) {
        if (part->id == 0) start = position;
        if (part->id == 1) end = position;
        updateObjects();
    } else if (part->type == DEEntityType::EdgePart) {
        // The total travel since the drag began is applied to the saved ends, so repeated calls do
        // not add up.
        moveObject(0, position - startPosition);
        updateObjects();
    }
}

void FreeDELineSegment::addEntitiesToMove(int, const std::vector<int>& edgeIds, const std::vector<int>& vertexIds,
                                          MoveState& moveState)
{
    EntitiesToMove& entry = entitiesToMove(moveState);
    if (!entry.objectIndices.empty()) return;
    // An edge, or both vertices, stands for the whole segment: ids 0 and 1 together become object
    // 0 and the vertex list is emptied, while vertex 1 alone stays in the list.
    if (edgeIds.empty()) {
        entry.vertexIndices.insert(vertexIds.begin(), vertexIds.end());
        if (entry.vertexIndices.size() < 2) return;
    }
    entry.objectIndices.push_back(0);
    entry.vertexIndices.clear();
}

void FreeDELineSegment::moveObject(int, const vnvec::DVec2& delta)
{
    start = origStart + delta;
    end = origEnd + delta;
}

bool FreeDELineSegment::allowSnapping(const DEEntity* part, bool, bool)
{
    return part && part->type == DEEntityType::VertexPart;
}
