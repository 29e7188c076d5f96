/*
 * Holds the behaviour common to free draw features: a list of owned render objects whose slots may
 * be null, with access by slot index. The manager builds a feature, maps object ids to its slots
 * and later drags or moves it through those indices. The list can shrink or gain null slots, so
 * callers check both range and null.
 */
#include "tqdrawedit/freedraweditfeature.h"

#include "tqdrawedit/freederenderobject.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* FREEDRAWEDITFEATURE_SOURCE = "freedraweditfeature";
constexpr int LINE_OBJECT_INDEX = 74;

}  // namespace

FreeDrawEditFeature::FreeDrawEditFeature(FreeDrawEditManager& manager, int featureId)
    : manager(manager), featureId(featureId)
{
}

FreeDrawEditFeature::FreeDrawEditFeature(FreeDrawEditFeature&& other) noexcept
    : manager(other.manager), featureId(other.featureId), renderObjects(other.renderObjects.size())
{
    // The vector was sized in the initializer list, so pointers are moved slot by slot; other
    // keeps its slot count, with null in the slots.
    for (std::size_t i = 0; i < renderObjects.size(); ++i) renderObjects[i] = std::move(other.renderObjects[i]);
}

FreeDrawEditFeature& FreeDrawEditFeature::operator=(FreeDrawEditFeature&& other) noexcept
{
    if (this == &other) return *this;
    featureId = other.featureId;
    for (std::unique_ptr<FreeDERenderObject>& object : other.renderObjects) renderObjects.push_back(std::move(object));
    other.renderObjects.clear();
    return *this;
}

FreeDrawEditFeature::~FreeDrawEditFeature() = default;

void FreeDrawEditFeature::updateBoundingBox()
{
    for (int i = 0; i < getNumObjects(); ++i)
        if (FreeDERenderObject* object = getObjectByIndex(i)) object->computeBoundingBox();
}

void FreeDrawEditFeature::preDragEntity(const vnvec::DVec2&) {}

int FreeDrawEditFeature::getFeatureId() const { return featureId; }

int FreeDrawEditFeature::getNumObjects() const { return static_cast<int>(renderObjects.size()); }

std::vector<int> FreeDrawEditFeature::getObjectIds() const
{
    std::vector<int> ids;
    // Null slots are left out, so a position in the result need not be a slot index.
    for (const std::unique_ptr<FreeDERenderObject>& object : renderObjects)
        if (object) ids.push_back(object->id);
    return ids;
}

FreeDERenderObject* FreeDrawEditFeature::getObjectByIndex(int index) const
{
    // An index equal to the size throws, while a null slot within range comes back as nullptr.
    if (index < 0 || index >= static_cast<int>(renderObjects.size()))
        throw vnbase::Exception(FREEDRAWEDITFEATURE_SOURCE, LINE_OBJECT_INDEX, "TOLVEX_assertion_failure");
    return renderObjects[index].get();
}

bool FreeDrawEditFeature::allowsVertexXYSnapping() const { return true; }

EntitiesToMove& FreeDrawEditFeature::entitiesToMove(MoveState& moveState) { return moveState.entitiesToMove[this]; }

void FreeDrawEditFeature::moveWhole(MoveState& moveState)
{
    EntitiesToMove& entry = entitiesToMove(moveState);
    entry.objectIndices.push_back(0);
    // With no vertices listed, moveUpdate shifts object 0 as a whole and does not drag its
    // vertices as well.
    entry.vertexIndices.clear();
}

bool FreeDrawEditFeature::keepSingleSlotWithout(const std::vector<int>& objectIds)
{
    // An empty list or {0, 7} gives one slot and true; {5} gives false and leaves the slots alone.
    if (!objectIds.empty() && objectIds[0] != 0) return false;
    renderObjects.resize(1);
    return true;
}

FreeDERenderObject* FreeDrawEditFeature::firstObject() const
{
    return renderObjects.empty() ? nullptr : renderObjects[0].get();
}

bool FreeDECurveComponent::requiresEndpointPreservingDrag() const { return false; }

// Defined here, where the render object's feature is complete.
bool FreeDERenderObject::allowsVertexXYSnapping() const { return feature.allowsVertexXYSnapping(); }
