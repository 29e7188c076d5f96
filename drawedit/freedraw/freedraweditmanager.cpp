/*
 * Keeps a free draw sketch as features that own render objects, plus a table from object id to
 * feature and slot that points into those features. An update is built aside into new features and
 * a new table, then swapped in as a whole, which ends a running interaction. Interaction is a
 * small state machine: interactionMode is 0 when idle, 1 while a vertex or edge is dragged and 2
 * while chosen entities are moved. Drags and moves work from a stored start position and a
 * snapshot of the feature's properties, and getChanges serializes the features touched so far.
 * Constraint symbols are not supported, so the symbol methods return empty results or throw.
 */
#include "tqdrawedit/freedraweditmanager.h"

#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/freedebeziercurve.h"
#include "tqdrawedit/freedecircle.h"
#include "tqdrawedit/freedecirculararc.h"
#include "tqdrawedit/freedecompositecurve.h"
#include "tqdrawedit/freedeedge.h"
#include "tqdrawedit/freedeellipse.h"
#include "tqdrawedit/freedegeneral.h"
#include "tqdrawedit/freedeinterpolationcurve.h"
#include "tqdrawedit/freedelinesegment.h"
#include "tqdrawedit/freedepoint.h"
#include "tqdrawedit/freedepolygon.h"
#include "tqdrawedit/freederectangle.h"
#include "tqdrawedit/freederenderobject.h"
#include "tqdrawedit/freedesquare.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <climits>

namespace {

constexpr const char* FREEDRAWEDITMANAGER_SOURCE = "freedraweditmanager";
constexpr int LINE_NEGATIVE_REVISION = 40;
constexpr int LINE_OBJECT_ID_NOT_ODD = 91;
constexpr int LINE_NO_DRAG_FEATURE = 120;
constexpr int LINE_NON_FINITE_PROPERTY = 144;
constexpr int LINE_NEGATIVE_OBJECT_ID = 162;
constexpr int LINE_CONST_OBJECT_ID = 169;
constexpr int LINE_CONST_NO_FEATURE = 171;
constexpr int LINE_CONST_NO_OBJECT = 173;
constexpr int LINE_OBJECT_ID = 178;
constexpr int LINE_NO_FEATURE = 180;
constexpr int FREEDRAWEDITMANAGER_LINE_NO_OBJECT = 182;
constexpr int LINE_SYMBOL_DATA = 201;
constexpr int LINE_FEATURE_FOR_SYMBOL = 209;
constexpr int LINE_DRAG_VERTEX_START = 221;
constexpr int LINE_DRAG_EDGE_START = 231;
constexpr int LINE_MOVE_NOT_IDLE = 286;
constexpr int LINE_MOVE_OBJECTS = 291;
constexpr int LINE_MOVE_IDLE = 356;
constexpr int LINE_DELETE_TEMP_SYMBOL = 377;
constexpr int LINE_SYMBOL_PROPERTIES = 381;
constexpr int LINE_SYMBOL_SELECTIONS = 385;
constexpr int LINE_UNKNOWN_FEATURE_TYPE = 458;

// Being noreturn, it can end functions that return a reference or a value without a return
// statement after it.
[[noreturn]] void refuse(int line, const char* key) { throw vnbase::Exception(FREEDRAWEDITMANAGER_SOURCE, line, key); }

// The render object of a table entry; the three failures as lines.
FreeDERenderObject& objectOf(const FreeDrawEditManager::ObjectTable& table, int objectId, int lineId, int lineFeature,
                             int lineObject)
{
    const auto entry = table.find(objectId);
    if (objectId < 1 || entry == table.end()) refuse(lineId, "TOLVEX_assertion_failure");
    const auto& [feature, index] = entry->second;
    if (!feature) refuse(lineFeature, "TOLVEX_assertion_failure");
    // An index outside the feature's slots already throws inside getObjectByIndex, so lineObject
    // reports just a null slot.
    FreeDERenderObject* object = feature->getObjectByIndex(index);
    if (!object) refuse(lineObject, "TOLVEX_assertion_failure");
    return *object;
}

bool freedraweditmanagerIsIndexOf(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

bool allIndicesOf(const std::vector<int>& indices, std::size_t size)
{
    // An empty list passes, so a choice with no edges or no vertices is valid.
    return std::all_of(indices.begin(), indices.end(), [size](int i) { return freedraweditmanagerIsIndexOf(i, size); });
}

// The bytes a feature writes, sized by its own count.
std::vector<unsigned char> propertyBytes(FreeDrawEditFeature& feature)
{
    // The size the feature announces must cover what it writes: writing more makes the stream
    // throw, writing less leaves zero bytes at the end.
    std::vector<unsigned char> bytes(feature.getPropertiesStreamSize());
    OSerialBinaryByteStream out(bytes.data(), bytes.size());
    feature.getProperties(out);
    return bytes;
}

// Masks tested against dragModifiers: a value of 6 sets both flags, 2 just the first. A change in
// another bit alters neither flag, yet dragModify still replays the drag for it.
constexpr int FLAG1_BIT = 2;
constexpr int FLAG2_BIT = 4;

}  // namespace

FreeDrawEditManager::FreeDrawEditManager(DrawEditManager& owner) : owner(owner) {}

FreeDrawEditManager::~FreeDrawEditManager() = default;

bool FreeDrawEditManager::isCompatible(const vnutil::DrawEditManagerUpdateData& data) const
{
    return data.kind != vnutil::DrawEditManagerUpdateData::CGData;
}

void FreeDrawEditManager::replaceSketch(FeatureMap built, ObjectTable table, int objectCount)
{
    // The interaction goes first because dragFeature, dragObject, dragPart and moveState point
    // into the features about to be destroyed.
    endInteraction();
    clearCanvasData();
    objectIdToFeatAndIndex = std::move(table);
    numExistingObjects = objectCount;
    // Assigning the map destroys the old features, by now out of the table. The new table's
    // pointers stay valid, since moving the map does not move the features that its unique_ptrs
    // own.
    features = std::move(built);
}

std::unique_ptr<FreeDrawEditFeature> FreeDrawEditManager::createInstance(int featureId, FreeDrawEditFeatureType type)
{
    switch (type) {
    case FreeDrawEditFeatureType::Rectangle:
        return std::make_unique<FreeDERectangle>(*this, featureId);
    case FreeDrawEditFeatureType::Square:
        return std::make_unique<FreeDESquare>(*this, featureId);
    case FreeDrawEditFeatureType::Circle:
        return std::make_unique<FreeDECircle>(*this, featureId);
    case FreeDrawEditFeatureType::Polygon:
        return std::make_unique<FreeDEPolygon>(*this, featureId);
    case FreeDrawEditFeatureType::CircularArc:
        return std::make_unique<FreeDECircularArc>(*this, featureId);
    case FreeDrawEditFeatureType::BezierCurve:
        return std::make_unique<FreeDEBezierCurve>(*this, featureId);
    case FreeDrawEditFeatureType::Ellipse:
        return std::make_unique<FreeDEEllipse>(*this, featureId);
    case FreeDrawEditFeatureType::Point:
        return std::make_unique<FreeDEPoint>(*this, featureId);
    case FreeDrawEditFeatureType::InterpolationCurve:
        return std::make_unique<FreeDEInterpolationCurve>(*this, featureId);
    case FreeDrawEditFeatureType::CompositeCurve:
        return std::make_unique<FreeDECompositeCurve>(*this, featureId);
    case FreeDrawEditFeatureType::LineSegment:
        return std::make_unique<FreeDELineSegment>(*this, featureId);
    default:
        // The type comes from serialized data cast to the enum, so a value outside the cases above
        // can reach this point and must not yield a null feature.
        refuse(LINE_UNKNOWN_FEATURE_TYPE, "Unknown FreeDrawEditFeatureType");
    }
}

FreeDrawEditManager::FeatureMap FreeDrawEditManager::buildFeatures(const FreeDEMUpdateData& record)
{
    FeatureMap built;
    // The object id lists decide which features exist. A feature with property bytes is built from
    // them, even if it has generic reps too; one with neither gets no entry in the result.
    for (const auto& [featureId, objectIds] : record.featureObjectIds) {
        const auto bytes = record.featureProperties.find(featureId);
        if (bytes != record.featureProperties.end()) {
            // The bytes start with the type, which must be read first: it selects the class whose
            // setProperties reads the rest from the same stream.
            ISerialBinaryByteStream in(bytes->second.data(), bytes->second.size());
            int type = 0;
            in >> type;
            std::unique_ptr<FreeDrawEditFeature>& feature = built[featureId];
            feature = createInstance(featureId, static_cast<FreeDrawEditFeatureType>(type));
            feature->setProperties(in);
            // No geometry is made of a NaN or an infinity, in any kind of feature.
            if (!in.readFiniteOnly()) refuse(LINE_NON_FINITE_PROPERTY, "TOLVEX_assertion_failure");
            // The objects must exist before updateObjects can give them geometry, and the bounding
            // boxes are computed last because they depend on that geometry.
            feature->createObjects(objectIds);
            feature->updateObjects();
            feature->updateBoundingBox();
            continue;
        }
        const auto reps = record.genericReps.find(featureId);
        if (reps == record.genericReps.end()) continue;
        std::unique_ptr<FreeDrawEditFeature>& feature = built[featureId];
        feature = std::make_unique<FreeDEGeneral>(*this, featureId, reps->second, objectIds);
        feature->updateBoundingBox();
    }
    return built;
}

FreeDrawEditManager::ObjectTable FreeDrawEditManager::createObjectIdToFeatAndIndex(const FeatureMap& features,
                                                                                 int& objectCount)
{
    ObjectTable table;
    for (const auto& entry : features) {
        FreeDrawEditFeature& feature = *entry.second;
        // The slot index i is stored rather than a running count of objects, so skipped null slots
        // do not shift the indices later given to getObjectByIndex.
        for (int i = 0; i < feature.getNumObjects(); ++i) {
            const FreeDERenderObject* object = feature.getObjectByIndex(i);
            if (!object) continue;
            // The id range ends at the largest id + 1, an int.
            if (object->id <= 0 || object->id % 2 == 0 || object->id == INT_MAX)
                refuse(LINE_OBJECT_ID_NOT_ODD, "TOLVEX_assertion_failure");
            // If an id occurs twice, the entry visited later replaces the earlier one.
            table[object->id] = {&feature, i};
        }
    }
    // Distinct ids are counted, not slots: ids 3, 5 and 5 give 2.
    objectCount = static_cast<int>(table.size());
    return table;
}

void FreeDrawEditManager::applyChanges(const vnutil::DrawEditManagerUpdateData& data)
{
    if (data.revision < 0) refuse(LINE_NEGATIVE_REVISION, "TOLVEX_assertion_failure");
    // An update must be newer to count. With revision 5 in place, 5 or 4 is ignored without an
    // error, 6 is applied and -1 is refused above.
    if (data.revision <= DESketchAccess::of(owner).getRevision()) return;
    // The new sketch is built aside: a record that fails leaves the sketch and its revision as they were.
    const std::size_t changedBefore = changedEntities.size();
    FeatureMap built;
    ObjectTable table;
    int objectCount = 0;
    try {
        // A record of another type leaves built empty, so applying it results in a sketch with no
        // features at the new revision.
        if (const auto* record = dynamic_cast<const FreeDEMUpdateData*>(&data)) built = buildFeatures(*record);
        table = createObjectIdToFeatAndIndex(built, objectCount);
    } catch (...) {
        // The parts of the features built aside are gone with them.
        changedEntities.resize(changedBefore);
        throw;
    }
    DESketchAccess::of(owner).clearSelectionFromServer();
    // The old parts leave the list untouched; the new ones stay to be reset below.
    const auto oldParts = changedEntities.begin() + static_cast<std::ptrdiff_t>(changedBefore);
    // If 2 parts were listed before the build and the build added 3, the first 2 are erased here.
    // This must precede replaceSketch, which destroys the objects those 2 belong to.
    changedEntities.erase(changedEntities.begin(), oldParts);
    replaceSketch(std::move(built), std::move(table), objectCount);
    setupVtxToEdgAdj();
    // Set after the build and the swap, so an update that failed to build can be sent again with
    // the same revision and is not taken for an old one.
    DESketchAccess::of(owner).setRevision(data.revision);
    clearChangedEntities();
    fireChange(DEChangeAll, nullptr, nullptr);
}

std::shared_ptr<vnutil::DrawEditManagerUpdateData> FreeDrawEditManager::getChanges(bool interaction)
{
    if (!interaction) return nullptr;
    auto record = std::make_shared<FreeDEMUpdateData>(DESketchAccess::of(owner).getRevision());
    std::map<int, std::vector<unsigned char>> properties;
    // Must run before dragFinish or moveFinish, since endInteraction forgets the touched features.
    // In mode 0 the record carries the revision but no properties.
    if (interactionMode == 1) {
        if (!dragFeature) refuse(LINE_NO_DRAG_FEATURE, "TOLVEX_assertion_failure");
        properties[dragFeature->getFeatureId()] = propertyBytes(*dragFeature);
    } else if (interactionMode == 2) {
        for (FreeDrawEditFeature* feature : moveState.movedFeatures)
            properties[feature->getFeatureId()] = propertyBytes(*feature);
    }
    record->generateFreeUpdateData({}, properties);
    return record;
}

void FreeDrawEditManager::getFeatureIds(std::vector<int>& featureIds) const
{
    // Ids are appended to what the caller passes in, whereas getFeatureObjectIds below replaces
    // the list.
    for (const auto& entry : features) featureIds.push_back(entry.first);
}

bool FreeDrawEditManager::featureExists(int featureId) const { return features.count(featureId) != 0; }

void FreeDrawEditManager::getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const
{
    const auto found = features.find(featureId);
    // An unknown feature id leaves the caller's list as it was, so old contents are not a sign of
    // success.
    if (found != features.end()) objectIds = found->second->getObjectIds();
}

bool FreeDrawEditManager::objectExists(int objectId) const
{
    // Negative ids are an error, but 0 and even ids just give false, since the table accepts
    // positive odd ids alone.
    if (objectId < 0) refuse(LINE_NEGATIVE_OBJECT_ID, "TOLVEX_assertion_failure");
    return objectIdToFeatAndIndex.count(objectId) != 0;
}

const DERenderObject& FreeDrawEditManager::getObject(int objectId) const
{
    return objectOf(objectIdToFeatAndIndex, objectId, LINE_CONST_OBJECT_ID, LINE_CONST_NO_FEATURE,
                    LINE_CONST_NO_OBJECT);
}

DERenderObject& FreeDrawEditManager::getObject(int objectId)
{
    return objectOf(objectIdToFeatAndIndex, objectId, LINE_OBJECT_ID, LINE_NO_FEATURE, FREEDRAWEDITMANAGER_LINE_NO_OBJECT);
}

FreeDERenderObject* FreeDrawEditManager::findObject(int objectId) const
{
    const auto [feature, index] = entryOf(objectId);
    // The feature is tested first because an unknown id comes with index -1, for which
    // getObjectByIndex would throw. Unlike getObject, this reports an unknown id as nullptr.
    return feature ? feature->getObjectByIndex(index) : nullptr;
}

std::pair<FreeDrawEditFeature*, int> FreeDrawEditManager::entryOf(int objectId) const
{
    const auto entry = objectIdToFeatAndIndex.find(objectId);
    return entry == objectIdToFeatAndIndex.end() ? std::pair<FreeDrawEditFeature*, int>{nullptr, -1} : entry->second;
}

int FreeDrawEditManager::getObjectIdVecSize() const
{
    // One more than the largest id, not the number of objects: ids 1 and 7 give 8. It relies on
    // the table being sorted by id.
    return objectIdToFeatAndIndex.empty() ? 0 : objectIdToFeatAndIndex.rbegin()->first + 1;
}

void FreeDrawEditManager::advanceToExistingObject(int& objectId) const
{
    if (objectId < 0 || objectId >= getObjectIdVecSize()) return;
    // Moves to the next id in use: with ids 1 and 7, 2 becomes 7 and 7 stays 7, while 8 was
    // returned unchanged above. The range check ensures that lower_bound finds an entry, also
    // ruling out an empty table.
    objectId = objectIdToFeatAndIndex.lower_bound(objectId)->first;
}

bool FreeDrawEditManager::supportsConstraints() const { return false; }

const std::set<int>& FreeDrawEditManager::getSymbolIds() const
{
    // The method returns a reference, so the empty set has to outlive the call.
    static const std::set<int> none;
    return none;
}

DESymbolData& FreeDrawEditManager::getSymbolDataFromId(int) { refuse(LINE_SYMBOL_DATA, "Internal_geometry_error"); }

std::set<int> FreeDrawEditManager::getSymbolIdsForFeature(int) const { return {}; }

std::pair<int, int> FreeDrawEditManager::getFeatureForSymbolId(int) const
{
    refuse(LINE_FEATURE_FOR_SYMBOL, "Internal_geometry_error");
}

FreeDERenderObject& FreeDrawEditManager::interactionObject(int objectId, int line) const
{
    // The caller's line number goes into the exception, so a failure shows which interaction step
    // was given the bad object id.
    FreeDERenderObject* object = findObject(objectId);
    if (!object) refuse(line, "TOLVEX_assertion_failure");
    return *object;
}

void FreeDrawEditManager::dragDrawVertexStart(int objectId, int vertexIndex)
{
    FreeDERenderObject& object = interactionObject(objectId, LINE_DRAG_VERTEX_START);
    if (!freedraweditmanagerIsIndexOf(vertexIndex, object.vertices.size())) refuse(LINE_DRAG_VERTEX_START, "TOLVEX_assertion_failure");
    DEVertex& vertex = object.vertices[vertexIndex];
    // A vertex drag starts at the vertex itself, while an edge drag starts at the position passed
    // in by the caller.
    startDrag(object, vertex, vertex.pos);
}

void FreeDrawEditManager::dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position)
{
    FreeDERenderObject& object = interactionObject(objectId, LINE_DRAG_EDGE_START);
    if (!freedraweditmanagerIsIndexOf(edgeIndex, object.edges.size())) refuse(LINE_DRAG_EDGE_START, "TOLVEX_assertion_failure");
    startDrag(object, *object.edges[edgeIndex], position);
}

void FreeDrawEditManager::startDrag(FreeDERenderObject& object, DESketchPart& part, const vnvec::DVec2& position)
{
    interactionMode = 1;
    // The table's feature: a feature may draw through an object of a feature it owns.
    dragFeature = entryOf(object.id).first;
    dragObject = &object;
    dragPart = &part;
    // For a vertex, position refers to the vertex's own pos, which dragUpdate may change; the
    // copies made here keep the true start.
    dragStartPos = position;
    dragCurrentPos = position;
    // This snapshot is what dragModify restores, so it has to be taken before the first dragUpdate
    // changes the feature.
    dragFeature->setPropertiesPreTransformation();
    dragFeature->preDragEntity(dragStartPos);
    dragUpdate();
    // Marks left by the first update are cleared before the dragged part is marked; the other way
    // round its mark would be lost.
    clearChangedEntities();
    dragPart->setChanged();
}

void FreeDrawEditManager::dragUpdate()
{
    // Needs a running drag, as dragPart and dragFeature are null otherwise. The slot is looked up
    // by the id of the part's object, because dragEntity takes an index.
    const int objectIndex = entryOf(dragPart->getRDEntity().objectId).second;
    // The feature receives the start and current positions of the whole drag, not the step since
    // the previous call.
    dragFeature->dragEntity(objectIndex, dragPart, dragCurrentPos, dragStartPos, (dragModifiers & FLAG1_BIT) != 0,
                            (dragModifiers & FLAG2_BIT) != 0);
    fireChange(DEChangeGeometry, dragFeature->getObjectByIndex(objectIndex), nullptr);
}

bool FreeDrawEditManager::dragModify(int modifiers)
{
    // False tells the caller that nothing was redrawn, either because no drag is running or
    // because the modifiers are the same.
    if (interactionMode != 1 || modifiers == dragModifiers) return false;
    dragModifiers = modifiers;
    // Goes back to the state before the drag and replays it to the unchanged current position, so
    // effects of the old flags do not remain. The objects are updated in between so that
    // dragEntity starts from geometry matching the restored properties.
    dragFeature->restorePropertiesPreTransformation();
    dragFeature->updateObjects();
    clearChangedEntities();
    dragPart->setChanged();
    dragUpdate();
    return true;
}

void FreeDrawEditManager::drag(const vnvec::DVec2& position)
{
    if (interactionMode != 1) return;
    dragCurrentPos = position;
    dragUpdate();
}

void FreeDrawEditManager::dragFinish()
{
    if (interactionMode != 1) return;
    endInteraction();
}

void FreeDrawEditManager::endInteraction()
{
    // Resets the bookkeeping alone: the geometry reached by the drag or move stays in the features
    // and is not rolled back to the snapshot.
    interactionMode = 0;
    dragStartPos = {0.0, 0.0};
    dragCurrentPos = {0.0, 0.0};
    dragModifiers = 0;
    dragFeature = nullptr;
    dragObject = nullptr;
    dragPart = nullptr;
    moveState = MoveState{};
}

bool FreeDrawEditManager::isMovable(const std::vector<ObjectEntities>&) const { return false; }

void FreeDrawEditManager::moveStart(const std::vector<ObjectEntities>& objects, int objectId, int isEdge,
                                    int partIndex, const vnvec::DVec2& position)
{
    // A move cannot replace a running interaction; that one has to be finished first.
    if (interactionMode != 0) refuse(LINE_MOVE_NOT_IDLE, "TOLVEX_assertion_failure");
    const FreeDERenderObject& pointed = interactionObject(objectId, LINE_MOVE_OBJECTS);
    // isEdge decides whether partIndex counts edges or vertices of the pointed object. This and
    // the loop below check the whole input before any state changes, so a refusal here leaves the
    // manager idle.
    if (!freedraweditmanagerIsIndexOf(partIndex, isEdge ? pointed.edges.size() : pointed.vertices.size()))
        refuse(LINE_MOVE_OBJECTS, "TOLVEX_assertion_failure");
    for (const ObjectEntities& chosen : objects) {
        const FreeDERenderObject& object = interactionObject(chosen.objectId, LINE_MOVE_OBJECTS);
        if (!allIndicesOf(chosen.edges, object.edges.size()) || !allIndicesOf(chosen.vertices, object.vertices.size()))
            refuse(LINE_MOVE_OBJECTS, "TOLVEX_assertion_failure");
    }

    interactionMode = 2;
    moveState = MoveState{};
    for (const ObjectEntities& chosen : objects) {
        const auto [feature, objectIndex] = entryOf(chosen.objectId);
        // The feature itself decides what to enter in moveState: moveWhole, for example, turns a
        // choice of parts into a move of object 0.
        feature->addEntitiesToMove(objectIndex, chosen.edges, chosen.vertices, moveState);
        moveState.movedFeatures.insert(feature);
        moveState.movedObjects.push_back(feature->getObjectByIndex(objectIndex));
    }
    // Runs after the choices are collected, so a feature with several chosen objects is
    // snapshotted once.
    for (auto& [feature, entry] : moveState.entitiesToMove) {
        feature->setPropertiesPreTransformation();
        // Only vertices object 0 has are moved on their own.
        const FreeDERenderObject* first = feature->getObjectByIndex(0);
        // Filtering comes before the positions are stored, so that both lists have equal length
        // and order, as moveUpdate needs. If object 0 has 4 vertices, indices {0, 9} become {0}
        // with one stored position; if it is null, the list becomes empty.
        std::erase_if(entry.vertexIndices, [&](int v) { return !first || !freedraweditmanagerIsIndexOf(v, first->vertices.size()); });
        for (const int v : entry.vertexIndices) entry.origVertexPositions.push_back(first->vertices[v].pos);
    }

    dragModifiers = 0;
    // The cast holds because getObject gets its result from objectOf, which returns a
    // FreeDERenderObject.
    FreeDERenderObject& object = static_cast<FreeDERenderObject&>(getObject(objectId));
    DESketchPart& part = isEdge ? static_cast<DESketchPart&>(*object.edges[partIndex]) : object.vertices[partIndex];
    dragStartPos = isEdge ? position : object.vertices[partIndex].pos;
    dragCurrentPos = dragStartPos;
    // Start and current position are equal here, so this first update runs with a zero delta.
    moveUpdate();
    clearChangedEntities();
    part.setChanged();
}

void FreeDrawEditManager::moveUpdate()
{
    // The offset is measured from the start of the move, not from the previous call.
    const vnvec::DVec2 delta = dragCurrentPos - dragStartPos;
    for (auto& [feature, entry] : moveState.entitiesToMove) {
        for (const int objectIndex : entry.objectIndices) feature->moveObject(objectIndex, delta);
        const FreeDERenderObject* first = feature->getObjectByIndex(0);
        std::size_t k = 0;
        for (const int v : entry.vertexIndices) {
            // Positions and vertex indices are walked in step. The target comes from the stored
            // start, so a vertex from (2, 3) with delta (1, 0) goes to (3, 3) however many updates
            // came before, and rounding errors do not add up.
            const vnvec::DVec2& start = entry.origVertexPositions[k++];
            // first cannot be null here, because moveStart empties vertexIndices when object 0 is
            // missing. The two flags are fixed, so modifiers have no effect on a move.
            feature->dragEntity(0, &first->vertices[v], start + delta, start, true, false);
        }
    }
    // Objects are refreshed in all moved features before the first change is fired, so a listener
    // does not see a half-moved selection.
    for (FreeDrawEditFeature* feature : moveState.movedFeatures) feature->updateObjects();
    for (const FreeDERenderObject* object : moveState.movedObjects) fireChange(DEChangeGeometry, object, nullptr);
}

void FreeDrawEditManager::move(const vnvec::DVec2& position)
{
    if (interactionMode != 2) return;
    dragCurrentPos = position;
    moveUpdate();
}

void FreeDrawEditManager::moveFinish()
{
    // Calling this while idle is an error, whereas dragFinish ignores a call when no drag is
    // running.
    if (interactionMode == 0) refuse(LINE_MOVE_IDLE, "TOLVEX_assertion_failure");
    endInteraction();
}

bool FreeDrawEditManager::allowSnapping() const
{
    // The dragged feature has a say only in mode 1, where dragFeature and dragPart are set; a move
    // allows snapping.
    if (interactionMode != 1) return true;
    return dragFeature->allowSnapping(dragPart, (dragModifiers & FLAG1_BIT) != 0, (dragModifiers & FLAG2_BIT) != 0);
}

int FreeDrawEditManager::createTempSymbol(DEConstraintType, const std::vector<EntitySelection>&) { return -1; }

void FreeDrawEditManager::deleteTempSymbol(int) { refuse(LINE_DELETE_TEMP_SYMBOL, "Internal_geometry_error"); }

void FreeDrawEditManager::computeSymbolProperties(int, int, double, double)
{
    refuse(LINE_SYMBOL_PROPERTIES, "Internal_geometry_error");
}

void FreeDrawEditManager::getSymbolSelections(int, std::vector<EntitySelection>&) const
{
    refuse(LINE_SYMBOL_SELECTIONS, "Internal_geometry_error");
}

void FreeDrawEditManager::findAdjacentEdges(const EntitySelection&, std::vector<EntitySelection>&) const {}

void FreeDrawEditManager::findAdjacentVertices(const EntitySelection&, EntitySelection&, EntitySelection&) const {}

void FreeDrawEditManager::setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point,
                                            std::vector<DirectionData>& directions) const
{
    point = vertex.pos;
    directions.clear();
    const DERenderObject* object = vertex.getObject();
    const auto& adjacent = vertex.adjacentEdges;
    for (auto it = adjacent.begin(); it != adjacent.end(); ++it) {
        const int edgeId = *it;
        // A vertex without an object, or an edge id outside its object's list, adds no direction;
        // point is still set.
        if (!object || edgeId < 0 || edgeId >= static_cast<int>(object->edges.size())) continue;
        const auto* edge = dynamic_cast<const FreeDEEdge*>(object->edges[edgeId].get());
        if (!edge) continue;
        // A closed edge is listed twice at its vertex: its start there first, then its end.
        const bool secondListing = std::find(adjacent.begin(), it, edgeId) != it;
        vnvec::DVec2 pos;
        vnvec::DVec2 dir;
        // For a closed edge 4 at vertex 0, adjacentEdges holds {4, 4}. The first listing takes
        // this branch; the second fails it and takes the end branch, giving two directions instead
        // of the start twice.
        if (edge->startVertexIndex == vertex.id && !(secondListing && edge->endVertexIndex == vertex.id)) {
            edge->evalPosDir(0.0, pos, dir);
            // The sign is flipped at the start so that directions lead out of the edge at both
            // ends: if evalPosDir gives (1, 0) throughout, the start vertex gets (-1, 0) and the
            // end vertex (1, 0).
            directions.push_back({-dir, SnapSource::Edge, -1, -1, edge});
        } else if (edge->endVertexIndex == vertex.id) {
            edge->evalPosDir(1.0, pos, dir);
            directions.push_back({dir, SnapSource::Edge, -1, -1, edge});
        }
    }
}

// Defined here, where the feature's manager is complete.
void FreeDERenderObject::addChangedEntityToDEM(DESketchPart* part) const { feature.manager.addChangedEntity(part); }
