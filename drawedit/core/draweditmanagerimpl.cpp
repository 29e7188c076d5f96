/*
 * Keeps the vertices and edges that lie in the current canvas rectangle, the list of changed parts
 * and the change listeners, and walks the object ids that name an object. The canvas lists hold
 * plain pointers into the objects and are refilled when the limits differ from the stored ones, so
 * clearCanvasData has to run before the same limits can trigger a new pass. The two iterator
 * families share one helper that skips unused ids.
 */
#include "tqdrawedit/draweditmanagerimpl.h"

#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/planescreenmap.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DRAWEDITMANAGERIMPL_SOURCE = "draweditmanagerimpl";
constexpr int LINE_UNKNOWN_CHANGE = 136;

}  // namespace

DrawEditManagerImpl::DrawEditManagerImpl() = default;

DrawEditManagerImpl::~DrawEditManagerImpl() = default;

void DrawEditManagerImpl::setCanvasLimits(float xMin, float xMax, float yMin, float yMax)
{
    if (xMin == canvasLimits[0] && xMax == canvasLimits[1] && yMin == canvasLimits[2] && yMax == canvasLimits[3])
        return;
    canvasLimits[0] = xMin;
    canvasLimits[1] = xMax;
    canvasLimits[2] = yMin;
    canvasLimits[3] = yMax;
    canvasVertices.clear();
    canvasEdges.clear();
    const double x0 = xMin;
    const double x1 = xMax;
    const double y0 = yMin;
    const double y1 = yMax;
    for (DERenderObject& object : getExistingObjects()) {
        for (DEVertex& vertex : object.vertices) {
            const vnvec::DVec2& p = vertex.pos;
            // The bounds are inclusive, so a vertex on the border counts. The address is that of
            // an element in object.vertices and goes stale when that container moves its elements.
            if (x0 <= p.x() && p.x() <= x1 && y0 <= p.y() && p.y() <= y1) canvasVertices.push_back(&vertex);
        }
        for (const std::shared_ptr<DEEdge>& edge : object.edges)
            if (edge->intersectsBox(x0, x1, y0, y1)) canvasEdges.push_back(edge.get());
    }
}

void DrawEditManagerImpl::clearCanvasData()
{
    // A minimum above its maximum is an empty rectangle that no ordinary limits equal, so the next
    // setCanvasLimits call gets past its early return and rebuilds the lists.
    canvasLimits[0] = 1.0f;
    canvasLimits[1] = -1.0f;
    canvasLimits[2] = 1.0f;
    canvasLimits[3] = -1.0f;
    canvasVertices.clear();
    canvasEdges.clear();
}

void DrawEditManagerImpl::addChangedEntity(DESketchPart* part) { changedEntities.push_back(part); }

void DrawEditManagerImpl::clearChangedEntities()
{
    // The flags go down first, since the list is what tells which parts carry them.
    for (DESketchPart* part : changedEntities) part->changed = false;
    changedEntities.clear();
}

void DrawEditManagerImpl::setChangeListeners(const std::vector<std::shared_ptr<IDrawEditChangeListener>>& listeners)
{
    if (&listeners != &changeListeners) changeListeners = listeners;
}

void DrawEditManagerImpl::fireChange(DEEntityChangeType type, const DEEntity* entity, const DEEntityChangeData* data)
{
    for (const std::shared_ptr<IDrawEditChangeListener>& listener : changeListeners) {
        // The entity type serves as a bit in the listener's mask; an event without an entity skips
        // the filter and reaches each listener.
        if (entity && (listener->getEntityTypeMask() & static_cast<int>(entity->type)) == 0) continue;
        switch (type) {
        case DEChangeReserved0:
            listener->onReservedChange0(entity, data);
            break;
        case DEChangeReserved1:
            listener->onReservedChange1(entity, data);
            break;
        case DEChangeGeometry:
            listener->onGeometryChanged(entity, data);
            break;
        case DEChangeMarking:
            listener->onMarkingChanged(entity, data);
            break;
        case DEChangeAll:
            listener->onAllChanged(data);
            break;
        default:
            throw vnbase::Exception(DRAWEDITMANAGERIMPL_SOURCE, LINE_UNKNOWN_CHANGE, "Unknown entity change type!");
        }
    }
}

void DrawEditManagerImpl::setupVtxToEdgAdj()
{
    for (DERenderObject& object : getExistingObjects()) object.setupVtxToEdgAdj();
}

// The iteration over the existing objects, which walks the implementation.
namespace {

// The first object id from objectId on that names an object, or the end.
template <typename Impl>
int firstExistingFrom(const Impl* impl, int objectId)
{
    impl->advanceToExistingObject(objectId);
    return objectId;
}

}  // namespace

DERenderObject& ExistingObjectsIterator::operator*() const { return impl_->getObject(objectId_); }

ExistingObjectsIterator& ExistingObjectsIterator::operator++()
{
    // Starting at the next id keeps the walk moving: with objects at 0 and 3 it goes from 0 to 3.
    objectId_ = firstExistingFrom(impl_, objectId_ + 1);
    return *this;
}

ExistingObjectsIterator ExistingObjectsCollection::begin() const { return {impl_, firstExistingFrom(impl_, 0)}; }

// The end is the size of the id table, not the number of objects, because ids may have gaps.
ExistingObjectsIterator ExistingObjectsCollection::end() const { return {impl_, impl_->getObjectIdVecSize()}; }

const DERenderObject& ExistingObjectsConstIterator::operator*() const { return impl_->getObject(objectId_); }

ExistingObjectsConstIterator& ExistingObjectsConstIterator::operator++()
{
    objectId_ = firstExistingFrom(impl_, objectId_ + 1);
    return *this;
}

ExistingObjectsConstIterator ExistingObjectsConstCollection::begin() const
{
    return {impl_, firstExistingFrom(impl_, 0)};
}

ExistingObjectsConstIterator ExistingObjectsConstCollection::end() const
{
    return {impl_, impl_->getObjectIdVecSize()};
}
