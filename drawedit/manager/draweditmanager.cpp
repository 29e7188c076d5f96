/*
 * Keeps one sketch implementation, one optional interactive operation and the selection state
 * together behind a single manager. Sketch queries and drag or move calls are forwarded to impl_,
 * while input events go to operation_. An incoming record clears the sketch, changes the
 * selection, updates impl_ in place, or brings in a new implementation when the present one is
 * incompatible. The screen map and the listeners are handed to a new implementation before it
 * applies a record. Constraint geometry comes from a separately loaded library, whose name, handle
 * and factory are shared by the whole process and guarded by mutexes.
 */
#include "tqdrawedit/draweditmanager.h"

#include "tqdrawedit/deoperationcreatecgsymbol.h"
#include "tqdrawedit/deoperationfillet.h"
#include "tqdrawedit/deoperationinteractiveedit.h"
#include "tqdrawedit/deoperationselwidgetinput.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/desymbolpart.h"
#include "tqdrawedit/draweditmanagerimpl.h"
#include "tqutil/draweditmanagerupdatedata.h"
#include "tqdrawedit/drawediterrorlog.h"
#include "tqutil/errorlog.h"
#include "tqutil/exception.h"
#include "tqdrawedit/freedraweditmanager.h"
#include "tqdrawedit/idraweditmanagerfactory.h"
#include "tqdrawedit/ideoperationcallback.h"
#include "tqdrawedit/planescreenmap.h"
#include "tqutil/selectiondemupdatedata.h"
#include "tqutil/vnlib.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// The source name and the LINE_ numbers go into log entries and exceptions as the reported
// position. They are fixed constants, so moving code does not change what is reported.
constexpr const char* DRAWEDITMANAGER_SOURCE = "draweditmanager";
constexpr int LINE_MISSING_FACTORY = 127;
constexpr int LINE_UNKNOWN_ACTION = 636;
constexpr int LINE_ALREADY_ACTIVE = 642;
constexpr int LINE_UNKNOWN_OPERATION = 658;
constexpr int LINE_WRONG_MODE = 666;
constexpr int LINE_NOT_A_SELECTION_RECORD = 700;

const vnutil::ModuleErrorLogger logger(vndrawedit::ErrorLoggerId(), 0);

// Logs and returns normally, so callers must handle the bad state themselves afterwards. A
// negative module index suppresses the entry.
void logError(int line, const char* text)
{
    vnutil::ErrorLog* log = vnutil::ErrorLog::getInstance();
    if (logger.moduleIndex >= 0 && log->isReporting(vnutil::ErrorLog::error, logger))
        log->log(vnutil::ErrorLog::error, logger, DRAWEDITMANAGER_SOURCE, line, "%s", text);
}

// The process-wide tie to the handler library: its name, the opened library, its factory.
struct HandlerLibrary {
    // Held while the library is opened and initialised; initLibrary may register its factory.
    std::recursive_mutex loading;
    // Guards name, library and factory for short accesses. It is not recursive, so it must not be
    // held while initLibrary runs, because registerCGFactory locks it too.
    std::mutex lock;
    std::string name;
    // Non-null once the library has been opened, which turns later load calls into no-ops.
    vnbase::VnLib* library = nullptr;
    // Weak, so registration does not keep the factory alive: whoever registers it must hold it for
    // as long as constraint sketches may be created.
    std::weak_ptr<IDrawEditManagerFactory> factory;
};

// The function-local static is built on first use, so the state is ready even when a static
// initialiser of another source file registers something.
HandlerLibrary& handlerLibrary()
{
    static HandlerLibrary state;
    return state;
}

// Stands in for the host's map until one is set: no glyph gets a size.
class NoPlaneScreenMap : public PlaneScreenMap {
public:
    float getPixelScale(float, float) const override { return 0.0f; }
};

// The comma expression stores the loader in the hook during static initialisation and then yields
// true as the constant's value.
const bool loaderInstalled = (vnutil::DrawEditManagerUpdateData::loadCGHLibrary = &loadRegisteredCGHLibrary, true);

// Valid indices run from 0 to size - 1: with size 3, index 2 passes while 3 and -1 fail. The part
// id -1 of an object reference therefore finds no part.
bool inRange(std::size_t size, int index) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Vertices are stored by value, so the pointer leads into the vector and is invalidated when the
// vector reallocates.
DEVertex* partAt(std::vector<DEVertex>& vertices, int index)
{
    return inRange(vertices.size(), index) ? &vertices[index] : nullptr;
}

// Null comes back for an index out of range and also for an empty entry; the caller gets no
// ownership.
template <typename Part>
Part* partAt(const std::vector<std::shared_ptr<Part>>& parts, int index)
{
    return inRange(parts.size(), index) ? parts[index].get() : nullptr;
}

bool hasTypeBit(int mask, DEEntityType type) { return (mask & static_cast<int>(type)) != 0; }

// A marking mask of 0 drops the marking condition; otherwise one shared bit is enough. With mask
// 6, marking 4 qualifies and marking 1 does not.
bool qualifies(const DEEntity& entity, int typeMask, int markingMask)
{
    return hasTypeBit(typeMask, entity.type) &&
           (markingMask == 0 || (static_cast<int>(entity.marking) & markingMask) != 0);
}

}  // namespace

// Does nothing without a registered name or once the library is open. Locks are taken in the order
// loading, then lock.
void loadRegisteredCGHLibrary()
{
    // No effect at run time; it merely counts as a use of the constant.
    static_cast<void>(loaderInstalled);
    HandlerLibrary& state = handlerLibrary();
    // A second thread waits here until initLibrary has returned, so it does not look for the
    // factory too early. The mutex is recursive, so a nested call from initLibrary gets through
    // and returns at the check below.
    const std::lock_guard loading(state.loading);
    vnbase::VnLib* library = nullptr;
    {
        const std::lock_guard guard(state.lock);
        if (state.name.empty() || state.library) return;
        // Opened once and never closed: the implementations it makes live in it.
        state.library = new vnbase::VnLib(state.name, true);
        // Copied so that the library can be used after the inner lock is released.
        library = state.library;
    }
    // The symbol must have exactly the signature of DEInitLibraryFunction, since the cast checks
    // nothing.
    const auto initLibrary = reinterpret_cast<DEInitLibraryFunction>(library->getSymbolAddress("initLibrary"));
    initLibrary();
}

// The four accessors are plain upcasts: the result refers to the manager itself and is valid only
// as long as it is.
DESketchAccess& DESketchAccess::of(DrawEditManager& manager) { return manager; }

const DESketchAccess& DESketchAccess::of(const DrawEditManager& manager) { return manager; }

DEOperationHost& DEOperationHost::of(DrawEditManager& manager) { return manager; }

const DEOperationHost& DEOperationHost::of(const DrawEditManager& manager) { return manager; }

// Starting with a free sketch makes impl_ non-null from the beginning, which the forwarding
// methods rely on without checking.
DrawEditManager::DrawEditManager() : impl_(std::make_unique<FreeDrawEditManager>(*this)) {}

// The operation was created with references to the manager and its selection state, so it is
// destroyed in the body, before any member goes. Its deactivate is not called here.
DrawEditManager::~DrawEditManager()
{
    changeListeners_.clear();
    operation_.reset();
}

// Only stores the name; opening waits until the library is needed. A name set after the library
// was opened has no effect.
void DrawEditManager::registerCGHLibrary(const std::string& name)
{
    HandlerLibrary& state = handlerLibrary();
    const std::lock_guard guard(state.lock);
    state.name = name;
}

// Replaces the factory registered before, if there was one.
void DrawEditManager::registerCGFactory(const std::shared_ptr<IDrawEditManagerFactory>& factory)
{
    HandlerLibrary& state = handlerLibrary();
    const std::lock_guard guard(state.lock);
    state.factory = factory;
}

// The map is read from impl_, so this must run while the old implementation is still in place.
void DrawEditManager::handOver(DrawEditManagerImpl& next) const
{
    next.planeScreenMap = impl_->planeScreenMap;
    next.setChangeListeners(changeListeners_);
}

// Runs before anything is handed over, so an exception here leaves the current implementation and
// its sketch untouched.
std::unique_ptr<DrawEditManagerImpl> DrawEditManager::createImplementationFor(
    const vnutil::DrawEditManagerUpdateData& data)
{
    if (data.kind != vnutil::DrawEditManagerUpdateData::CGData) return std::make_unique<FreeDrawEditManager>(*this);
    // Must precede the factory lookup, because loading is what lets the library register its
    // factory.
    loadRegisteredCGHLibrary();
    std::shared_ptr<IDrawEditManagerFactory> factory;
    {
        HandlerLibrary& state = handlerLibrary();
        const std::lock_guard guard(state.lock);
        // The shared pointer keeps the factory alive through the creation call, after the mutex is
        // released. It is null when none was registered or its owner has let it go.
        factory = state.factory.lock();
    }
    if (!factory)
        throw vnbase::Exception(DRAWEDITMANAGER_SOURCE, LINE_MISSING_FACTORY, "Internal_geometry_error",
                                "missing CG factory");
    return factory->createDrawEditManagerImpl(*this);
}

// Installs next as impl_, normally in the middle of its own applyChanges: incoming_ points at the
// local owner, and clearSelectionFromServer moves the object out of it. After that, next is empty.
void DrawEditManager::applyToNewImplementation(std::unique_ptr<DrawEditManagerImpl> next,
                                               const vnutil::DrawEditManagerUpdateData& data)
{
    // Refers to the object, not to its owner, so it stays valid when ownership moves to impl_
    // during the call below.
    DrawEditManagerImpl& incoming = *next;
    // Comes before applyChanges so that listeners and screen map are in place for whatever the
    // record triggers.
    handOver(incoming);
    incoming_ = &next;
    try {
        incoming.applyChanges(data);
    } catch (...) {
        // Unless it took over already, the new implementation goes with next and the old one stays.
        incoming_ = nullptr;
        throw;
    }
    // A record that is not newer changes no sketch, but the implementation changes all the same.
    if (incoming_) clearSelectionFromServer();
}

void DrawEditManager::clearSelectionFromServer()
{
    // Must run before the swap, since the selected entities belong to the implementation that the
    // swap destroys. The exchange below also resets incoming_, so a second call for the same
    // record clears the selection but swaps nothing.
    selectionState.clearFromServer(*this);
    // An implementation clears the selection when it replaces the sketch; one that takes over from
    // an implementation of the other kind does so now, once the old entities are unmarked.
    if (incoming_) impl_ = std::move(*std::exchange(incoming_, nullptr));
}

// Clear and SelectionDiff records are handled here; records of other kinds go to an
// implementation.
void DrawEditManager::applyChanges(const vnutil::DrawEditManagerUpdateData& data)
{
    if (data.kind == vnutil::DrawEditManagerUpdateData::Clear) {
        // The selection is cleared while its entities still exist; replacing impl_ first would
        // destroy them.
        clearSelectionFromServer();
        auto next = std::make_unique<FreeDrawEditManager>(*this);
        handOver(*next);
        impl_ = std::move(next);
        // Sent after the swap, so it goes out through the new implementation, which received the
        // listeners in handOver, and listeners that query the manager see the new sketch.
        fireChange(DEChangeAll, nullptr, nullptr);
        return;
    }
    if (data.kind == vnutil::DrawEditManagerUpdateData::SelectionDiff) {
        // The kind and the dynamic type of the record must agree; a mismatch throws before the
        // selection or the operation is touched.
        const auto* diff = dynamic_cast<const SelectionDEMUpdateData*>(&data);
        if (!diff) throw vnbase::Exception(DRAWEDITMANAGER_SOURCE, LINE_NOT_A_SELECTION_RECORD, "TOLVEX_assertion_failure");
        // The operation is paused around the change, so it does not work on a selection that is
        // being altered. The same object is activated again afterwards.
        if (diff->reactivateOperation) reactivateCurrentOperation(false);
        selectionState.applyDiffFromServer(*diff, *this);
        if (diff->reactivateOperation) reactivateCurrentOperation(true);
        return;
    }
    // A compatible record updates the sketch in place; otherwise a new implementation is built
    // from the record and replaces the present one.
    if (impl_->isCompatible(data))
        impl_->applyChanges(data);
    else
        applyToNewImplementation(createImplementationFor(data), data);
}

// Asks for the interaction's changes first and falls back to the other kind only when there are
// none. The result is null when both requests return null.
std::shared_ptr<vnutil::DrawEditManagerUpdateData> DrawEditManager::getChanges()
{
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> changes = impl_->getChanges(true);
    return changes ? changes : impl_->getChanges(false);
}

bool DrawEditManager::isCompatible(const vnutil::DrawEditManagerUpdateData& data) const
{
    return impl_->isCompatible(data);
}

std::shared_ptr<vnutil::DrawEditManagerUpdateData> DrawEditManager::getChanges(bool interaction)
{
    return impl_->getChanges(interaction);
}

void DrawEditManager::getFeatureIds(std::vector<int>& featureIds) const { impl_->getFeatureIds(featureIds); }

bool DrawEditManager::featureExists(int featureId) const { return impl_->featureExists(featureId); }

void DrawEditManager::getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const
{
    impl_->getFeatureObjectIds(featureId, objectIds);
}

bool DrawEditManager::supportsConstraints() const { return impl_->supportsConstraints(); }

const std::set<int>& DrawEditManager::getSymbolIds() const { return impl_->getSymbolIds(); }

// Do not keep the reference across applyChanges, which may destroy the implementation it came
// from; keep the id and look it up again.
DESymbolData& DrawEditManager::getSymbolDataFromId(int symbolId) { return impl_->getSymbolDataFromId(symbolId); }

DESymbolData& DrawEditManager::getSymbolDataFromId(int symbolId) const
{
    return impl_->getSymbolDataFromId(symbolId);
}

std::set<int> DrawEditManager::getSymbolIdsForFeature(int featureId) const
{
    return impl_->getSymbolIdsForFeature(featureId);
}

std::pair<int, int> DrawEditManager::getFeatureForSymbolId(int symbolId) const
{
    return impl_->getFeatureForSymbolId(symbolId);
}

bool DrawEditManager::objectExists(int objectId) const { return impl_->objectExists(objectId); }

// The object is modifiable although the method is const, because constness does not pass through
// the owning pointer. getEntity tests objectExists before calling this.
DERenderObject& DrawEditManager::getObject(int objectId) const { return impl_->getObject(objectId); }

// The manager holds no drag state and does not check the order of calls: the caller must start a
// vertex or edge drag, then send positions, then finish.
void DrawEditManager::dragDrawVertexStart(int objectId, int vertexIndex)
{
    impl_->dragDrawVertexStart(objectId, vertexIndex);
}

void DrawEditManager::dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position)
{
    impl_->dragDrawEdgeStart(objectId, edgeIndex, position);
}

bool DrawEditManager::dragModify(int modifiers) { return impl_->dragModify(modifiers); }

void DrawEditManager::drag(const vnvec::DVec2& position) { impl_->drag(position); }

void DrawEditManager::dragFinish() { impl_->dragFinish(); }

bool DrawEditManager::isMovable(const std::vector<ObjectEntities>& entities) const
{
    return impl_->isMovable(entities);
}

// Begins the move counterpart of a drag, continued by move and ended by moveFinish, again without
// an order check here.
void DrawEditManager::moveStart(const std::vector<ObjectEntities>& entities, int objectId, int kind, int index,
                                const vnvec::DVec2& position)
{
    impl_->moveStart(entities, objectId, kind, index, position);
}

void DrawEditManager::move(const vnvec::DVec2& position) { impl_->move(position); }

void DrawEditManager::moveFinish() { impl_->moveFinish(); }

bool DrawEditManager::allowSnapping() const { return impl_->allowSnapping(); }

int DrawEditManager::createTempSymbol(DEConstraintType type, const std::vector<EntitySelection>& selections)
{
    return impl_->createTempSymbol(type, selections);
}

void DrawEditManager::deleteTempSymbol(int symbolId) { impl_->deleteTempSymbol(symbolId); }

void DrawEditManager::computeSymbolProperties(int symbolId, int cgId, double x, double y)
{
    impl_->computeSymbolProperties(symbolId, cgId, x, y);
}

void DrawEditManager::getSymbolSelections(int symbolId, std::vector<EntitySelection>& selections) const
{
    impl_->getSymbolSelections(symbolId, selections);
}

void DrawEditManager::findAdjacentEdges(const EntitySelection& vertex, std::vector<EntitySelection>& edges) const
{
    impl_->findAdjacentEdges(vertex, edges);
}

void DrawEditManager::findAdjacentVertices(const EntitySelection& edge, EntitySelection& start,
                                           EntitySelection& end) const
{
    impl_->findAdjacentVertices(edge, start, end);
}

void DrawEditManager::setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point,
                                        std::vector<DirectionData>& directions) const
{
    impl_->setPreviousVertex(vertex, point, directions);
}

void DrawEditManager::fireChange(DEEntityChangeType type, const DEEntity* entity, const DEEntityChangeData* data)
{
    impl_->fireChange(type, entity, data);
}

void DrawEditManager::setCanvasLimits(float xMin, float xMax, float yMin, float yMax)
{
    impl_->setCanvasLimits(xMin, xMax, yMin, yMax);
}

int DrawEditManager::getNumExistingObjects() const { return impl_->getNumExistingObjects(); }

ExistingObjectsConstCollection DrawEditManager::getExistingObjects() const
{
    // Dereferencing the owning pointer gives a non-const object even in a const method, so the
    // cast is needed to pick the const overload.
    return static_cast<const DrawEditManagerImpl&>(*impl_).getExistingObjects();
}

const std::vector<DEVertex*>& DrawEditManager::getCanvasVertices() const { return impl_->canvasVertices; }

const std::vector<DEEdge*>& DrawEditManager::getCanvasEdges() const { return impl_->canvasEdges; }

// Callers get a usable reference even before a map is set. A reference to the host's map must not
// outlive the map's replacement.
const PlaneScreenMap& DrawEditManager::getPlaneScreenMap() const
{
    static const NoPlaneScreenMap noMap;
    if (impl_->planeScreenMap) return *impl_->planeScreenMap;
    return noMap;
}

// The map is stored in the implementation and survives a change of implementation only through
// handOver. Passing null brings back the fallback.
void DrawEditManager::setPlaneScreenMap(const std::shared_ptr<PlaneScreenMap>& map) { impl_->planeScreenMap = map; }

// Returns a new object that the caller must own; activateOperation puts it straight into
// operation_. An unknown mode throws before anything is created.
DEOperation* DrawEditManager::createOperation(DEOperationMode mode, const DEOperationInput& input)
{
    switch (mode) {
    case 0:
        return new DEOperationInteractiveEdit(*this, selectionState, input);
    case 1:
        return new DEOperationCreateCGSymbol(*this, selectionState, input);
    case 2:
        return new DEOperationSelWidgetInput(*this, selectionState, input);
    case 3:
        return new DEOperationFillet(*this, selectionState, input);
    default:
        throw vnbase::Exception(DRAWEDITMANAGER_SOURCE, LINE_UNKNOWN_OPERATION, "Internal_geometry_error",
                                "Unknown DEOperation to activate.");
    }
}

void DrawEditManager::activateOperation(DEOperationMode mode, const DEOperationInput& input)
{
    if (operation_) logError(LINE_ALREADY_ACTIVE, "DEOperation has already been activated.");
    // The new operation is built before the old one is released, so an exception for an unknown
    // mode leaves the old one in place.
    operation_.reset(createOperation(mode, input));
    // Comes after operation_ is set, so that calls back into the manager, such as
    // setSelectionFilter testing for a fillet, already see the new operation.
    operation_->activate();
}

void DrawEditManager::deactivateOperation(DEOperationMode mode)
{
    // A mismatch is only logged: the current operation is ended below whatever its mode.
    if (!operation_ || operation_->getMode() != mode) logError(LINE_WRONG_MODE, "Try to deactivate a wrong operation mode");
    if (!operation_) return;
    operation_->deactivate();
    operation_.reset();
}

// Unlike deactivateOperation, this keeps the operation object, so it can be switched off and on
// again around a selection change.
void DrawEditManager::reactivateCurrentOperation(bool activate)
{
    if (!operation_) return;
    if (activate)
        operation_->activate();
    else
        operation_->deactivate();
}

bool DrawEditManager::handleEntityEvent(const DEEntityEvent& event)
{
    // Without an operation the event counts as not handled.
    return operation_ ? operation_->handleEntityEvent(event) : false;
}

void DrawEditManager::boxSelect(const DEMouseState& state, const std::vector<int>& objectIds,
                                const std::vector<RDEntity>& entities, bool select)
{
    if (operation_) operation_->boxSelect(state, objectIds, entities, select);
}

void DrawEditManager::runSketchAction(DEDrawSketchAction action, int argument)
{
    // Checked before looking for an operation, so an unknown action throws even when none is
    // active.
    if (action != 2 && action != 3 && action != 6 && action != 7)
        throw vnbase::Exception(DRAWEDITMANAGER_SOURCE, LINE_UNKNOWN_ACTION, "Unknown DEDrawSketchAction ID");
    if (operation_) operation_->runSketchAction(action, argument);
}

void DrawEditManager::addChangeListener(const std::shared_ptr<IDrawEditChangeListener>& listener)
{
    changeListeners_.push_back(listener);
    // The implementation is told after each change of the list. A listener added twice has two
    // entries.
    impl_->setChangeListeners(changeListeners_);
}

void DrawEditManager::removeChangeListener(const std::shared_ptr<IDrawEditChangeListener>& listener)
{
    // Compares by address and removes every entry of that listener, including duplicates; an
    // unknown listener changes nothing.
    std::erase_if(changeListeners_, [&](const auto& entry) { return entry.get() == listener.get(); });
    impl_->setChangeListeners(changeListeners_);
}

// The filter is a sum of bits: 10, for example, is 2 + 8 and sets both the straight-edge and the
// corner flag, of which the corner flag decides in isAllowedBySelectionFilter.
void DrawEditManager::setSelectionFilter(int filter)
{
    singleSelection_ = (filter & 1) != 0;
    straightEdgesOnly_ = (filter & 2) != 0;
    circularEdgesOnly_ = (filter & 4) != 0;
    // A running fillet forces corner picking whatever the filter says. The operation is examined
    // only at this moment, so the filter has to be set again after a change of operation.
    cornerVerticesOnly_ = dynamic_cast<const DEOperationFillet*>(operation_.get()) != nullptr || (filter & 8) != 0;
}

bool DrawEditManager::isAllowedBySelectionFilter(const DEEntity& entity) const
{
    // Corner mode overrides the edge flags: only a non-auxiliary vertex with exactly two adjacent
    // edges passes, so a free line end with one edge is refused.
    if (cornerVerticesOnly_) {
        const auto* vertex = dynamic_cast<const DEVertex*>(&entity);
        return entity.type == DEEntityType::VertexPart && vertex &&
               !hasAnyBit(entity.marking, DEEntityMarking::Auxiliary) && vertex->adjacentEdges.size() == 2;
    }
    // The edge flags do not restrict vertices, objects or symbols.
    if (entity.type != DEEntityType::EdgePart) return true;
    const auto* edge = dynamic_cast<const DEEdge*>(&entity);
    if (!edge) return true;
    // Straight takes precedence when both flags are set: with filter 6 a circular edge is refused.
    if (straightEdgesOnly_) return edge->isStraight();
    if (circularEdgesOnly_) return edge->isCircular();
    return true;
}

// Existence is tested before each lookup, so a stale reference yields null. The pointer is
// borrowed from the current implementation.
DEEntity* DrawEditManager::getEntity(const RDEntity& e) const
{
    switch (e.type) {
    case DEEntityType::PointObject:
    case DEEntityType::CurveObject:
        return objectExists(e.objectId) ? &getObject(e.objectId) : nullptr;
    case DEEntityType::CgSymbolObject:
        return symbolExists(e.objectId) ? &getSymbolDataFromId(e.objectId) : nullptr;
    case DEEntityType::VertexPart:
        return objectExists(e.objectId) ? partAt(getObject(e.objectId).vertices, e.partId) : nullptr;
    case DEEntityType::EdgePart:
        return objectExists(e.objectId) ? partAt(getObject(e.objectId).edges, e.partId) : nullptr;
    default:
        // The remaining types are accepted only if they are symbol parts, for which objectId is a
        // symbol id.
        if (!isOfType(e.type, DESymbolPartTypes) || !symbolExists(e.objectId)) return nullptr;
        return partAt(getSymbolDataFromId(e.objectId).parts, e.partId);
    }
}

DEEntity* DrawEditManager::getEntity(const EntitySelection& s) const
{
    // Other types must stop here, because the conversion below would turn them into vertices.
    if (s.type != 0 && s.type != 1) return nullptr;
    return getEntity(convertDrawEditManagerDataToRendererPickData(s));
}

bool DrawEditManager::symbolExists(int symbolId) const { return getSymbolIds().count(symbolId) != 0; }

RDEntity DrawEditManager::convertDrawEditManagerDataToRendererPickData(const EntitySelection& s) const
{
    // Only index and type carry over; the click coordinate has no place in an RDEntity.
    return {s.objectId, s.index, s.type == 1 ? DEEntityType::EdgePart : DEEntityType::VertexPart};
}

DrawEditManager::EntitySelection DrawEditManager::convertRendererPickDataToDrawEditManagerData(
    const std::pair<RDEntity, DESelectionState::ClickData>& pick) const
{
    // Whatever is not an edge becomes type 0, so callers should pass only vertex and edge picks.
    // The click coordinate is worked out from the click data and the entity.
    return {pick.first.type == DEEntityType::EdgePart ? 1 : 0, pick.first.objectId, pick.first.partId,
            DESelectionState::getClickCoord(pick.second, pick.first, *this)};
}

DEBoundingBox computeBoundingBox(const DrawEditManager& manager, int typeMask)
{
    // A marking mask of 0 includes entities whatever their marking.
    return computeBoundingBox(manager, typeMask, 0);
}

// Objects and parts are gathered in separate passes, and a mask with bits of both merges both into
// one box. If nothing qualifies, the box is returned as default-constructed.
DEBoundingBox computeBoundingBox(const DrawEditManager& manager, int typeMask, int markingMask)
{
    DEBoundingBox box;
    const std::set<int>& symbolIds = manager.getSymbolIds();
    // Skips the whole pass when no object type is asked for; qualifies then tests the exact type
    // of each object and symbol.
    if (typeMask & static_cast<int>(DEObjectTypes)) {
        for (const DERenderObject& object : manager.getExistingObjects())
            if (qualifies(object, typeMask, markingMask)) box.merge(object.getBoundingBox());
        for (int symbolId : symbolIds) {
            const DESymbolData& symbol = manager.getSymbolDataFromId(symbolId);
            if (qualifies(symbol, typeMask, markingMask)) box.merge(symbol.getBoundingBox());
        }
    }
    if (typeMask & static_cast<int>(DEPartTypes)) {
        // Part boxes are calculated with the screen map, unlike the object boxes above, so they
        // can change with the view.
        const PlaneScreenMap& map = manager.getPlaneScreenMap();
        for (const DERenderObject& object : manager.getExistingObjects()) {
            for (const DEVertex& vertex : object.vertices)
                if (qualifies(vertex, typeMask, markingMask)) box.merge(vertex.calcBoundingBox(map));
            for (const std::shared_ptr<DEEdge>& edge : object.edges)
                if (qualifies(*edge, typeMask, markingMask)) box.merge(edge->calcBoundingBox(map));
        }
        // A symbol's part list may hold null entries, which are skipped; the edges above are
        // dereferenced directly and must be non-null.
        for (int symbolId : symbolIds)
            for (const std::shared_ptr<DESymbolPart>& part : manager.getSymbolDataFromId(symbolId).parts)
                if (part && qualifies(*part, typeMask, markingMask)) box.merge(part->calcBoundingBox(map));
    }
    return box;
}
