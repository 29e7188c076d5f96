#include "freedraweditmanager.h"

#include "derenderobject.h"
#include "exception.h"
#include "freedeedge.h"
#include "freedegeneral.h"
#include "freedelinesegment.h"
#include "freedepoint.h"
#include "freederenderobject.h"

#include <algorithm>

namespace {

constexpr const char* SOURCE = "freedraweditmanager";
constexpr int LINE_NEGATIVE_REVISION = 40;
constexpr int LINE_OBJECT_ID_NOT_ODD = 91;
constexpr int LINE_NEGATIVE_OBJECT_ID = 162;
constexpr int LINE_CONST_OBJECT_ID = 169;
constexpr int LINE_CONST_NO_FEATURE = 171;
constexpr int LINE_CONST_NO_OBJECT = 173;
constexpr int LINE_OBJECT_ID = 178;
constexpr int LINE_NO_FEATURE = 180;
constexpr int LINE_NO_OBJECT = 182;
constexpr int LINE_SYMBOL_DATA = 201;
constexpr int LINE_FEATURE_FOR_SYMBOL = 209;
constexpr int LINE_DELETE_TEMP_SYMBOL = 377;
constexpr int LINE_SYMBOL_PROPERTIES = 381;
constexpr int LINE_SYMBOL_SELECTIONS = 385;
constexpr int LINE_UNKNOWN_FEATURE_TYPE = 458;

[[noreturn]] void refuse(int line, const char* key) { throw vnbase::Exception(SOURCE, line, key); }

// The render object of a table entry; the three failures as lines.
FreeDERenderObject& objectOf(const FreeDrawEditManager::ObjectTable& table, int objectId, int lineId, int lineFeature,
                             int lineObject)
{
    if (objectId < 1 || objectId >= static_cast<int>(table.size())) refuse(lineId, "TOLVEX_assertion_failure");
    const auto& [feature, index] = table[objectId];
    if (!feature) refuse(lineFeature, "TOLVEX_assertion_failure");
    FreeDERenderObject* object = feature->getObjectByIndex(index);
    if (!object) refuse(lineObject, "TOLVEX_assertion_failure");
    return *object;
}

}  // namespace

FreeDrawEditManager::FreeDrawEditManager(DrawEditManager& owner) : owner(owner) {}

FreeDrawEditManager::~FreeDrawEditManager() = default;

bool FreeDrawEditManager::isCompatible(const vnutil::DrawEditManagerUpdateData& data) const
{
    return data.kind != vnutil::DrawEditManagerUpdateData::CGData;
}

void FreeDrawEditManager::clearSketch()
{
    objectIdToFeatAndIndex.clear();
    numExistingObjects = 0;
    clearCanvasData();
    changedEntities.clear();
    features.clear();
}

std::unique_ptr<FreeDrawEditFeature> FreeDrawEditManager::createInstance(int featureId, FreeDrawEditFeatureType type)
{
    switch (type) {
    case FreeDrawEditFeatureType::Point:
        return std::make_unique<FreeDEPoint>(*this, featureId);
    case FreeDrawEditFeatureType::LineSegment:
        return std::make_unique<FreeDELineSegment>(*this, featureId);
    default:
        refuse(LINE_UNKNOWN_FEATURE_TYPE, "Unknown FreeDrawEditFeatureType");
    }
}

FreeDrawEditManager::FeatureMap FreeDrawEditManager::buildFeatures(const FreeDEMUpdateData& record)
{
    FeatureMap built;
    for (const auto& [featureId, objectIds] : record.featureObjectIds) {
        const auto bytes = record.featureProperties.find(featureId);
        if (bytes != record.featureProperties.end()) {
            ISerialBinaryByteStream in(bytes->second.data(), bytes->second.size());
            int type = 0;
            in >> type;
            std::unique_ptr<FreeDrawEditFeature>& feature = built[featureId];
            feature = createInstance(featureId, static_cast<FreeDrawEditFeatureType>(type));
            feature->setProperties(in);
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
    int largestId = -1;
    for (const auto& entry : features) {
        const FreeDrawEditFeature& feature = *entry.second;
        for (int i = 0; i < feature.getNumObjects(); ++i) {
            const FreeDERenderObject* object = feature.getObjectByIndex(i);
            if (!object) continue;
            if (object->id <= 0 || object->id % 2 == 0) refuse(LINE_OBJECT_ID_NOT_ODD, "TOLVEX_assertion_failure");
            largestId = std::max(largestId, object->id);
        }
    }
    ObjectTable table(static_cast<std::size_t>(largestId + 1), {nullptr, -1});
    for (const auto& entry : features)
        for (int i = 0; i < entry.second->getNumObjects(); ++i)
            if (const FreeDERenderObject* object = entry.second->getObjectByIndex(i))
                table[object->id] = {entry.second.get(), i};
    objectCount = 0;
    for (const auto& slot : table)
        if (slot.second >= 0) ++objectCount;
    return table;
}

void FreeDrawEditManager::applyChanges(const vnutil::DrawEditManagerUpdateData& data)
{
    if (data.revision < 0) refuse(LINE_NEGATIVE_REVISION, "TOLVEX_assertion_failure");
    if (data.revision <= owner.revision) return;
    owner.clearSelectionFromServer();
    clearSketch();
    try {
        FeatureMap built;
        if (const auto* record = dynamic_cast<const FreeDEMUpdateData*>(&data)) built = buildFeatures(*record);
        int objectCount = 0;
        ObjectTable table = createObjectIdToFeatAndIndex(built, objectCount);
        features = std::move(built);
        objectIdToFeatAndIndex = std::move(table);
        numExistingObjects = objectCount;
    } catch (...) {
        // The parts of the features built aside are gone with them.
        changedEntities.clear();
        throw;
    }
    setupVtxToEdgAdj();
    owner.revision = data.revision;
    clearChangedEntities();
    fireChange(DEChangeAll, nullptr, nullptr);
}

std::shared_ptr<vnutil::DrawEditManagerUpdateData> FreeDrawEditManager::getChanges(bool interaction)
{
    if (!interaction) return nullptr;
    auto record = std::make_shared<FreeDEMUpdateData>(owner.revision);
    record->generateFreeUpdateData({}, {});
    return record;
}

void FreeDrawEditManager::getFeatureIds(std::vector<int>& featureIds) const
{
    for (const auto& entry : features) featureIds.push_back(entry.first);
}

bool FreeDrawEditManager::featureExists(int featureId) const { return features.count(featureId) != 0; }

void FreeDrawEditManager::getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const
{
    const auto found = features.find(featureId);
    if (found != features.end()) objectIds = found->second->getObjectIds();
}

bool FreeDrawEditManager::objectExists(int objectId) const
{
    if (objectId < 0) refuse(LINE_NEGATIVE_OBJECT_ID, "TOLVEX_assertion_failure");
    if (objectId >= static_cast<int>(objectIdToFeatAndIndex.size())) return false;
    return objectIdToFeatAndIndex[objectId].second >= 0;
}

const DERenderObject& FreeDrawEditManager::getObject(int objectId) const
{
    return objectOf(objectIdToFeatAndIndex, objectId, LINE_CONST_OBJECT_ID, LINE_CONST_NO_FEATURE,
                    LINE_CONST_NO_OBJECT);
}

DERenderObject& FreeDrawEditManager::getObject(int objectId)
{
    return objectOf(objectIdToFeatAndIndex, objectId, LINE_OBJECT_ID, LINE_NO_FEATURE, LINE_NO_OBJECT);
}

FreeDERenderObject* FreeDrawEditManager::findObject(int objectId) const
{
    if (objectId < 0 || objectId >= static_cast<int>(objectIdToFeatAndIndex.size())) return nullptr;
    const auto& [feature, index] = objectIdToFeatAndIndex[objectId];
    return feature && index >= 0 ? feature->getObjectByIndex(index) : nullptr;
}

int FreeDrawEditManager::getObjectIdVecSize() const { return static_cast<int>(objectIdToFeatAndIndex.size()); }

void FreeDrawEditManager::advanceToExistingObject(int& objectId) const
{
    if (objectId < 0) return;
    while (objectId < getObjectIdVecSize() && objectIdToFeatAndIndex[objectId].second < 0) ++objectId;
}

bool FreeDrawEditManager::supportsConstraints() const { return false; }

const std::set<int>& FreeDrawEditManager::getSymbolIds() const
{
    static const std::set<int> none;
    return none;
}

DESymbolData& FreeDrawEditManager::getSymbolDataFromId(int) { refuse(LINE_SYMBOL_DATA, "Internal_geometry_error"); }

std::set<int> FreeDrawEditManager::getSymbolIdsForFeature(int) const { return {}; }

std::pair<int, int> FreeDrawEditManager::getFeatureForSymbolId(int) const
{
    refuse(LINE_FEATURE_FOR_SYMBOL, "Internal_geometry_error");
}

void FreeDrawEditManager::dragDrawVertexStart(int, int) {}

void FreeDrawEditManager::dragDrawEdgeStart(int, int, const vnvec::DVec2&) {}

bool FreeDrawEditManager::dragModify(int) { return false; }

void FreeDrawEditManager::drag(const vnvec::DVec2&) {}

void FreeDrawEditManager::dragFinish() {}

bool FreeDrawEditManager::isMovable(const std::vector<ObjectEntities>&) const { return false; }

void FreeDrawEditManager::moveStart(const std::vector<ObjectEntities>&, int, int, int, const vnvec::DVec2&) {}

void FreeDrawEditManager::move(const vnvec::DVec2&) {}

void FreeDrawEditManager::moveFinish() {}

bool FreeDrawEditManager::allowSnapping() const { return true; }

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
        if (!object || edgeId < 0 || edgeId >= static_cast<int>(object->edges.size())) continue;
        const auto* edge = dynamic_cast<const FreeDEEdge*>(object->edges[edgeId].get());
        if (!edge) continue;
        // A closed edge is listed twice at its vertex: its start there first, then its end.
        const bool secondListing = std::find(adjacent.begin(), it, edgeId) != it;
        vnvec::DVec2 pos;
        vnvec::DVec2 dir;
        if (edge->startVertexIndex == vertex.id && !(secondListing && edge->endVertexIndex == vertex.id)) {
            edge->evalPosDir(0.0, pos, dir);
            directions.push_back({-dir, SnapSource::Edge, -1, -1, edge});
        } else if (edge->endVertexIndex == vertex.id) {
            edge->evalPosDir(1.0, pos, dir);
            directions.push_back({dir, SnapSource::Edge, -1, -1, edge});
        }
    }
}
