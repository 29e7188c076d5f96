/*
 * Declares a sketch made of render objects, their edges and constraint symbols, all filled from
 * StubRecord data and served through the DrawEditManagerImpl interface. StubImpl owns the objects
 * and finds them by id; each object refers back to its StubImpl, and each StubEdge points to its
 * object. These back links own nothing, so an implementation has to outlive its objects, and an
 * object its edges. Symbols are kept by id beside the objects, the record's and the temporary ones
 * together.
 */
#pragma once

#include "stubrecord.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/draweditmanagerimpl.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

// Declared ahead because the two classes refer to each other: the object holds a reference to
// StubImpl, and StubImpl's map holds the objects.
class StubImpl;

// An object of the stub's sketch; one feature per object, feature id = object id.
class StubRenderObject : public DERenderObject {
public:
    StubRenderObject(StubImpl& impl, const StubRecord::Object& data);

    void setupVtxToEdgAdj() override;
    void drawEdgeIDToGeomEdges(int drawEdgeId, std::vector<int>& geomEdges) const override;
    void drawVertexIDToGeomVertices(int drawVertexId, std::vector<int>& geomVertices) const override;
    void geomEdgeToDrawEdgeIDs(int geomEdge, std::vector<int>& drawEdgeIds) const override;
    void geomVertexToDrawVertexIDs(int geomVertex, std::vector<int>& drawVertexIds) const override;
    void addChangedEntityToDEM(DESketchPart* part) const override;
    bool allowsVertexXYSnapping() const override;

    // Bound at construction and never rebound, which also leaves the class without copy
    // assignment.
    StubImpl& impl;
    std::vector<StubRecord::Edge> topology;
};

// A straight segment or a counter-clockwise arc between two vertices of its object.
class StubEdge : public DEEdge {
public:
    StubEdge(const StubRenderObject& object, int id, const StubRecord::Edge& data);

    int getNumberOfRenderVertices() const override;
    void fillRenderVertices(DERenderVerticesCollector& collector) const override;
    const DERenderObject* getObject() const override;
    // One class serves both shapes, so a caller has to ask isStraight or isCircular before it
    // relies on the circle data.
    bool isStraight() const override;
    bool isCircular() const override;
    void getStartEnd(vnvec::DVec2& start, vnvec::DVec2& end) const override;
    void getCircleData(vnvec::DVec2& centre, double& radius) const override;
    void getCircleAngles(double& startAngle, double& endAngle) const override;
    void evalPosDir(double t, vnvec::DVec2& pos, vnvec::DVec2& dir) const override;
    void evalEdge2(double t, vnvec::DVec2& pos, vnvec::DVec2& d1, vnvec::DVec2& d2) const override;

    // A pointer without ownership; it dangles once the object is removed from the implementation's
    // map.
    const StubRenderObject* object;
    // A copy of the record's edge, independent of the object's topology vector.
    StubRecord::Edge data;
};

// The stub's constraint-geometry implementation. Its temporary symbols (ids from 1000 on,
// unpickable and undraggable, owned by feature -1) live among the record's symbols until
// deleted or until the next record.
class StubImpl : public DrawEditManagerImpl {
public:
    explicit StubImpl(DrawEditManager& owner);

    bool isCompatible(const vnutil::DrawEditManagerUpdateData& data) const override;
    void applyChanges(const vnutil::DrawEditManagerUpdateData& data) override;
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges(bool interaction) override;
    void getFeatureIds(std::vector<int>& featureIds) const override;
    bool featureExists(int featureId) const override;
    void getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const override;
    bool objectExists(int objectId) const override;
    const DERenderObject& getObject(int objectId) const override;
    DERenderObject& getObject(int objectId) override;
    int getObjectIdVecSize() const override;
    // Takes the id by reference so that it can move it on; ids are map keys and may have gaps.
    void advanceToExistingObject(int& objectId) const override;
    bool supportsConstraints() const override;
    const std::set<int>& getSymbolIds() const override;
    DESymbolData& getSymbolDataFromId(int symbolId) override;
    std::set<int> getSymbolIdsForFeature(int featureId) const override;
    std::pair<int, int> getFeatureForSymbolId(int symbolId) const override;
    // Only the two start calls name an entity. dragModify, drag and dragFinish act on whatever the
    // start chose, so a start has to come first.
    void dragDrawVertexStart(int objectId, int vertexIndex) override;
    void dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position) override;
    bool dragModify(int modifiers) override;
    void drag(const vnvec::DVec2& position) override;
    void dragFinish() override;
    bool isMovable(const std::vector<ObjectEntities>& entities) const override;
    // As with dragging, the entities are named only here; move brings just a new position.
    void moveStart(const std::vector<ObjectEntities>& entities, int objectId, int kind, int index,
                   const vnvec::DVec2& position) override;
    void move(const vnvec::DVec2& position) override;
    void moveFinish() override;
    bool allowSnapping() const override;
    int createTempSymbol(DEConstraintType type, const std::vector<EntitySelection>& selections) override;
    void deleteTempSymbol(int symbolId) override;
    void computeSymbolProperties(int symbolId, int cgId, double x, double y) override;
    void getSymbolSelections(int symbolId, std::vector<EntitySelection>& selections) const override;
    void findAdjacentEdges(const EntitySelection& vertex, std::vector<EntitySelection>& edges) const override;
    void findAdjacentVertices(const EntitySelection& edge, EntitySelection& start, EntitySelection& end) const override;
    // Const in spite of its name: the results go out through point and directions.
    void setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point,
                           std::vector<DirectionData>& directions) const override;

    DrawEditManager& owner;

private:
    const StubRenderObject* find(int objectId) const;
    const StubRecord::Symbol& findSymbol(int symbolId) const;
    // Copies the record's symbols (a repeated id is refused) and lays them out.
    void takeSymbols(const std::vector<StubRecord::Symbol>& symbols);
    // Const, so it changes the symbol handed in and not the maps of this class.
    void layOut(DESymbolData& symbol) const;

    // Held by unique_ptr, so an object keeps its address while others are added or removed; the
    // raw pointers in StubEdge depend on that.
    std::map<int, std::unique_ptr<StubRenderObject>> objects_;
    std::map<int, StubRecord::Symbol> symbols_;
    // getSymbolIds returns a reference to a set, so the ids need a set that outlives the call,
    // beside the map.
    std::set<int> symbolIds_;
    // Temporary and recorded symbols share one map, so an id taken from here must differ from the
    // ids of the record.
    int nextTempSymbolId_ = 1000;
};
