#include "freedraweditmanager.h"

#include "deedge.h"
#include "derenderobject.h"
#include "exception.h"
#include "freedemupdatedata.h"

namespace {

constexpr const char* SOURCE = "freedraweditmanager";
constexpr int LINE_NEGATIVE_REVISION = 40;
constexpr int LINE_NEGATIVE_OBJECT_ID = 162;
constexpr int LINE_CONST_OBJECT_ID = 169;
constexpr int LINE_OBJECT_ID = 178;
constexpr int LINE_SYMBOL_DATA = 201;
constexpr int LINE_FEATURE_FOR_SYMBOL = 209;
constexpr int LINE_DELETE_TEMP_SYMBOL = 377;
constexpr int LINE_SYMBOL_PROPERTIES = 381;
constexpr int LINE_SYMBOL_SELECTIONS = 385;

[[noreturn]] void refuse(int line, const char* key) { throw vnbase::Exception(SOURCE, line, key); }

}  // namespace

FreeDrawEditManager::FreeDrawEditManager(DrawEditManager& owner) : owner(owner) {}

FreeDrawEditManager::~FreeDrawEditManager() = default;

bool FreeDrawEditManager::isCompatible(const vnutil::DrawEditManagerUpdateData& data) const
{
    return data.kind != vnutil::DrawEditManagerUpdateData::CGData;
}

void FreeDrawEditManager::applyChanges(const vnutil::DrawEditManagerUpdateData& data)
{
    if (data.revision < 0) refuse(LINE_NEGATIVE_REVISION, "TOLVEX_assertion_failure");
    if (data.revision <= owner.revision) return;
    owner.clearSelectionFromServer();
    clearCanvasData();
    numExistingObjects = 0;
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

void FreeDrawEditManager::getFeatureIds(std::vector<int>&) const {}

bool FreeDrawEditManager::featureExists(int) const { return false; }

void FreeDrawEditManager::getFeatureObjectIds(int, std::vector<int>&) const {}

bool FreeDrawEditManager::objectExists(int objectId) const
{
    if (objectId < 0) refuse(LINE_NEGATIVE_OBJECT_ID, "TOLVEX_assertion_failure");
    return false;
}

const DERenderObject& FreeDrawEditManager::getObject(int) const { refuse(LINE_CONST_OBJECT_ID, "TOLVEX_assertion_failure"); }

DERenderObject& FreeDrawEditManager::getObject(int) { refuse(LINE_OBJECT_ID, "TOLVEX_assertion_failure"); }

int FreeDrawEditManager::getObjectIdVecSize() const { return 0; }

void FreeDrawEditManager::advanceToExistingObject(int&) const {}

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
    for (int edgeId : vertex.adjacentEdges) {
        if (!object || edgeId < 0 || edgeId >= static_cast<int>(object->edges.size())) continue;
        const DEEdge& edge = *object->edges[edgeId];
        // Assumes the edge's parameter 0 and 1 are its start and end vertex.
        vnvec::DVec2 pos;
        vnvec::DVec2 dir;
        vnvec::DVec2 start;
        vnvec::DVec2 end;
        edge.getStartEnd(start, end);
        const bool startsHere = start == vertex.pos;
        edge.evalPosDir(startsHere ? 0.0 : 1.0, pos, dir);
        directions.push_back({startsHere ? -dir : dir, SnapSource::Edge, -1, -1, &edge});
    }
}
