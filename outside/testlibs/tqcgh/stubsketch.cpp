#include "stubsketch.h"

#include "stublog.h"
#include "stubtempsymbol.h"
#include "tqdrawedit/desymboldata.h"
#include "tqdrawedit/deutil.h"
#include "tqutil/exception.h"

#include <cmath>

using vnvec::DVec2;

namespace {

constexpr int ARC_SAMPLES = 17;

// Appends a blank and the word.
void appendWord(std::string& line, const std::string& word)
{
    line += ' ';
    line += word;
}

[[noreturn]] void assertionFailure() { throw vnbase::Exception(__FILE__, __LINE__, "TOLVEX_assertion_failure"); }

}  // namespace

StubRenderObject::StubRenderObject(StubImpl& impl, const StubRecord::Object& data)
    : DERenderObject(data.id, DEEntityType::CurveObject, true), impl(impl), topology(data.edges)
{
    const DEEntityMarking marking = DESketchPart::getMarkingMask(false, true, true, false, false, false);
    for (std::size_t i = 0; i < data.vertices.size(); ++i) {
        vertices.emplace_back(this, static_cast<int>(i), marking);
        vertices.back().pos = data.vertices[i];
    }
    for (std::size_t i = 0; i < data.edges.size(); ++i) {
        edges.push_back(std::make_shared<StubEdge>(*this, static_cast<int>(i), data.edges[i]));
        edges.back()->computeBoundingBox();
    }
    computeBoundingBox();
}

void StubRenderObject::setupVtxToEdgAdj()
{
    for (DEVertex& vertex : vertices) vertex.adjacentEdges.clear();
    for (std::size_t i = 0; i < topology.size(); ++i) {
        vertices[topology[i].start].adjacentEdges.push_back(static_cast<int>(i));
        if (topology[i].end != topology[i].start) vertices[topology[i].end].adjacentEdges.push_back(static_cast<int>(i));
    }
}

void StubRenderObject::drawEdgeIDToGeomEdges(int id, std::vector<int>& out) const { out = {id}; }

void StubRenderObject::drawVertexIDToGeomVertices(int id, std::vector<int>& out) const { out = {id}; }

void StubRenderObject::geomEdgeToDrawEdgeIDs(int id, std::vector<int>& out) const { out = {id}; }

void StubRenderObject::geomVertexToDrawVertexIDs(int id, std::vector<int>& out) const { out = {id}; }

void StubRenderObject::addChangedEntityToDEM(DESketchPart* part) const { impl.addChangedEntity(part); }

bool StubRenderObject::allowsVertexXYSnapping() const { return true; }

StubEdge::StubEdge(const StubRenderObject& object, int id, const StubRecord::Edge& data)
    : DEEdge(id, DESketchPart::getMarkingMask(false, true, true, false, false, false)), object(&object), data(data)
{
}

int StubEdge::getNumberOfRenderVertices() const { return isCircular() ? ARC_SAMPLES : 2; }

void StubEdge::fillRenderVertices(DERenderVerticesCollector& collector) const
{
    for (int i = 0; i < getNumberOfRenderVertices(); ++i) {
        DVec2 pos;
        DVec2 dir;
        evalPosDir(static_cast<double>(i) / (getNumberOfRenderVertices() - 1), pos, dir);
        collector.addVertex(static_cast<float>(pos.x()), static_cast<float>(pos.y()));
    }
}

const DERenderObject* StubEdge::getObject() const { return object; }

bool StubEdge::isStraight() const { return data.kind == 0; }

bool StubEdge::isCircular() const { return data.kind == 1; }

void StubEdge::getStartEnd(DVec2& start, DVec2& end) const
{
    start = object->vertices[data.start].pos;
    end = object->vertices[data.end].pos;
}

void StubEdge::getCircleData(DVec2& centre, double& radius) const
{
    centre = data.centre;
    radius = data.radius;
}

void StubEdge::getCircleAngles(double& startAngle, double& endAngle) const
{
    DVec2 start;
    DVec2 end;
    getStartEnd(start, end);
    startAngle = std::atan2(start.y() - data.centre.y(), start.x() - data.centre.x());
    endAngle = DEUtil::angleInPeriod(end.x() - data.centre.x(), end.y() - data.centre.y(), startAngle);
}

void StubEdge::evalPosDir(double t, DVec2& pos, DVec2& dir) const
{
    DVec2 start;
    DVec2 end;
    getStartEnd(start, end);
    if (isStraight()) {
        pos = start + t * (end - start);
        dir = end - start;
        const double length = dir.norm();
        if (length > 0.0) dir /= length;
        return;
    }
    double a0 = 0.0;
    double a1 = 0.0;
    getCircleAngles(a0, a1);
    const double angle = a0 + t * (a1 - a0);
    pos = data.centre + data.radius * DVec2(std::cos(angle), std::sin(angle));
    dir = DVec2(-std::sin(angle), std::cos(angle));
}

void StubEdge::evalEdge2(double t, DVec2& pos, DVec2& d1, DVec2& d2) const
{
    DVec2 start;
    DVec2 end;
    getStartEnd(start, end);
    if (isStraight()) {
        d1 = end - start;
        pos = start + t * d1;
        d2 = DVec2(0.0, 0.0);
        return;
    }
    double a0 = 0.0;
    double a1 = 0.0;
    getCircleAngles(a0, a1);
    const double sweep = a1 - a0;
    const double angle = a0 + t * sweep;
    const DVec2 radial(std::cos(angle), std::sin(angle));
    pos = data.centre + data.radius * radial;
    d1 = data.radius * sweep * DVec2(-radial.y(), radial.x());
    d2 = -data.radius * sweep * sweep * radial;
}

StubImpl::StubImpl(DrawEditManager& owner) : owner(owner) {}

bool StubImpl::isCompatible(const vnutil::DrawEditManagerUpdateData& data) const
{
    return data.kind == vnutil::DrawEditManagerUpdateData::CGData;
}

void StubImpl::applyChanges(const vnutil::DrawEditManagerUpdateData& data)
{
    stubLog("applyChanges " + std::to_string(data.revision));
    if (data.revision < 0) assertionFailure();
    if (data.revision <= owner.revision) return;
    const auto* record = dynamic_cast<const StubRecord*>(&data);
    if (!record) assertionFailure();
    owner.clearSelectionFromServer();
    clearCanvasData();
    clearChangedEntities();
    objects_.clear();
    numExistingObjects = 0;
    for (const StubRecord::Object& object : record->objects) {
        if (object.id < 0) assertionFailure();
        objects_[object.id] = std::make_unique<StubRenderObject>(*this, object);
    }
    numExistingObjects = static_cast<int>(objects_.size());
    setupVtxToEdgAdj();
    takeSymbols(record->symbols);
    owner.revision = data.revision;
    clearChangedEntities();
    fireChange(DEChangeAll, nullptr, nullptr);
}

std::shared_ptr<vnutil::DrawEditManagerUpdateData> StubImpl::getChanges(bool interaction)
{
    stubLog(std::string("getChanges ") + (interaction ? "1" : "0"));
    if (interaction) return nullptr;
    return std::make_shared<StubRecord>(owner.revision);
}

void StubImpl::getFeatureIds(std::vector<int>& featureIds) const
{
    for (const auto& entry : objects_) featureIds.push_back(entry.first);
}

bool StubImpl::featureExists(int featureId) const { return objects_.count(featureId) != 0; }

void StubImpl::getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const
{
    if (featureExists(featureId)) objectIds = {featureId};
}

bool StubImpl::objectExists(int objectId) const { return objects_.count(objectId) != 0; }

const StubRenderObject* StubImpl::find(int objectId) const
{
    const auto found = objects_.find(objectId);
    if (found == objects_.end()) assertionFailure();
    return found->second.get();
}

const DERenderObject& StubImpl::getObject(int objectId) const { return *find(objectId); }

DERenderObject& StubImpl::getObject(int objectId) { return const_cast<StubRenderObject&>(*find(objectId)); }

int StubImpl::getObjectIdVecSize() const { return objects_.empty() ? 0 : objects_.rbegin()->first + 1; }

void StubImpl::advanceToExistingObject(int& objectId) const
{
    const auto next = objects_.lower_bound(objectId);
    objectId = next == objects_.end() ? getObjectIdVecSize() : next->first;
}

bool StubImpl::supportsConstraints() const { return true; }

void StubImpl::takeSymbols(const std::vector<StubRecord::Symbol>& symbols)
{
    symbols_.clear();
    symbolIds_.clear();
    for (const StubRecord::Symbol& entry : symbols) {
        const int symbolId = entry.symbol->id;
        if (!symbolIds_.insert(symbolId).second) assertionFailure();
        symbols_[symbolId] = {entry.featureId, entry.symbol->duplicate(), entry.selections};
    }
    for (auto& [symbolId, entry] : symbols_) layOut(*entry.symbol);
}

const StubRecord::Symbol& StubImpl::findSymbol(int symbolId) const
{
    const auto found = symbols_.find(symbolId);
    if (found == symbols_.end()) assertionFailure();
    return found->second;
}

const std::set<int>& StubImpl::getSymbolIds() const { return symbolIds_; }

DESymbolData& StubImpl::getSymbolDataFromId(int symbolId) { return *findSymbol(symbolId).symbol; }

std::set<int> StubImpl::getSymbolIdsForFeature(int featureId) const
{
    std::set<int> ids;
    for (const auto& [symbolId, entry] : symbols_)
        if (entry.featureId == featureId) ids.insert(symbolId);
    return ids;
}

std::pair<int, int> StubImpl::getFeatureForSymbolId(int symbolId) const
{
    return {findSymbol(symbolId).featureId, symbolId};
}

void StubImpl::dragDrawVertexStart(int objectId, int vertexIndex)
{
    stubLog("dragDrawVertexStart " + std::to_string(objectId) + " " + std::to_string(vertexIndex));
}

void StubImpl::dragDrawEdgeStart(int objectId, int edgeIndex, const DVec2& position)
{
    stubLog("dragDrawEdgeStart " + std::to_string(objectId) + " " + std::to_string(edgeIndex) + " " +
            stubNumber(position.x()) + " " + stubNumber(position.y()));
}

bool StubImpl::dragModify(int modifiers)
{
    stubLog("dragModify " + std::to_string(modifiers));
    return false;
}

void StubImpl::drag(const DVec2& position)
{
    stubLog("drag " + stubNumber(position.x()) + " " + stubNumber(position.y()));
}

void StubImpl::dragFinish() { stubLog("dragFinish"); }

bool StubImpl::isMovable(const std::vector<ObjectEntities>&) const { return false; }

void StubImpl::moveStart(const std::vector<ObjectEntities>& entities, int objectId, int kind, int index,
                         const DVec2& position)
{
    std::string line = "moveStart";
    for (const ObjectEntities& object : entities) {
        line += " [";
        line += std::to_string(object.objectId);
        line += " e";
        for (int edge : object.edges) appendWord(line, std::to_string(edge));
        line += " v";
        for (int vertex : object.vertices) appendWord(line, std::to_string(vertex));
        line += "]";
    }
    stubLog(line + " " + std::to_string(objectId) + " " +
            std::to_string(kind) + " " + std::to_string(index) + " " + stubNumber(position.x()) + " " +
            stubNumber(position.y()));
}

void StubImpl::move(const DVec2& position)
{
    stubLog("move " + stubNumber(position.x()) + " " + stubNumber(position.y()));
}

void StubImpl::moveFinish() { stubLog("moveFinish"); }

bool StubImpl::allowSnapping() const { return true; }

int StubImpl::createTempSymbol(DEConstraintType type, const std::vector<EntitySelection>& selections)
{
    std::string line = "createTempSymbol " + std::to_string(static_cast<int>(type));
    for (const EntitySelection& s : selections)
        appendWord(line, std::to_string(s.type) + ":" + std::to_string(s.objectId) + ":" + std::to_string(s.index));
    stubLog(line);
    const int symbolId = nextTempSymbolId_;
    std::shared_ptr<DESymbolData> symbol = makeStubTempSymbol(static_cast<int>(type), symbolId, selections);
    if (!symbol) return -1;
    ++nextTempSymbolId_;
    symbol->marking |= DEEntityMarking::Unpickable | DEEntityMarking::Undraggable;
    symbols_[symbolId] = {-1, symbol, selections};
    symbolIds_.insert(symbolId);
    layOut(*symbol);
    return symbolId;
}

void StubImpl::deleteTempSymbol(int symbolId)
{
    stubLog("deleteTempSymbol " + std::to_string(symbolId));
    symbols_.erase(symbolId);
    symbolIds_.erase(symbolId);
}

void StubImpl::computeSymbolProperties(int symbolId, int cgId, double x, double y)
{
    stubLog("computeSymbolProperties " + std::to_string(symbolId) + " " + std::to_string(cgId) + " " +
            stubNumber(x) + " " + stubNumber(y));
    DESymbolData& symbol = *findSymbol(symbolId).symbol;
    if (dragStubSymbol(symbol, cgId, x, y)) layOut(symbol);
}

void StubImpl::layOut(DESymbolData& symbol) const
{
    symbol.createParts(owner);
    if (planeScreenMap) symbol.computeBoundingBox(*planeScreenMap);
}

void StubImpl::getSymbolSelections(int symbolId, std::vector<EntitySelection>& selections) const
{
    selections = findSymbol(symbolId).selections;
}

void StubImpl::findAdjacentEdges(const EntitySelection& vertex, std::vector<EntitySelection>& edges) const
{
    if (vertex.type != 0 || !objectExists(vertex.objectId)) return;
    const StubRenderObject& object = *find(vertex.objectId);
    for (std::size_t i = 0; i < object.topology.size(); ++i)
        if (object.topology[i].start == vertex.index || object.topology[i].end == vertex.index)
            edges.push_back({1, vertex.objectId, static_cast<int>(i), vertex.clickCoord});
}

void StubImpl::findAdjacentVertices(const EntitySelection& edge, EntitySelection& start, EntitySelection& end) const
{
    if (edge.type != 1 || !objectExists(edge.objectId)) return;
    const StubRenderObject& object = *find(edge.objectId);
    if (edge.index < 0 || edge.index >= static_cast<int>(object.topology.size())) return;
    const StubRecord::Edge& data = object.topology[edge.index];
    start = {0, edge.objectId, data.start, object.vertices[data.start].pos};
    end = {0, edge.objectId, data.end, object.vertices[data.end].pos};
}

void StubImpl::setPreviousVertex(const DEVertex& vertex, DVec2& point, std::vector<DirectionData>& directions) const
{
    point = vertex.pos;
    directions.clear();
    const auto* object = dynamic_cast<const StubRenderObject*>(vertex.getObject());
    if (!object) return;
    for (int edgeId : vertex.adjacentEdges) {
        const StubEdge& edge = static_cast<const StubEdge&>(*object->edges[edgeId]);
        DVec2 pos;
        DVec2 dir;
        if (edge.data.start == vertex.id) {
            edge.evalPosDir(0.0, pos, dir);
            directions.push_back({-dir, SnapSource::Edge, -1, -1, &edge});
        }
        if (edge.data.end == vertex.id) {
            edge.evalPosDir(1.0, pos, dir);
            directions.push_back({dir, SnapSource::Edge, -1, -1, &edge});
        }
    }
}
