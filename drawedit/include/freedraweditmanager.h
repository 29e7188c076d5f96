#pragma once

#include "draweditmanagerimpl.h"
#include "tqdrawedit_export.h"

#include <memory>
#include <set>
#include <vector>

// The free-drawing implementation of a sketch.
class TQDRAWEDIT_API FreeDrawEditManager : public DrawEditManagerImpl {
public:
    explicit FreeDrawEditManager(DrawEditManager& owner);
    ~FreeDrawEditManager() override;

    // True unless the record carries constraint geometry.
    bool isCompatible(const vnutil::DrawEditManagerUpdateData& data) const override;
    // Rebuilds the sketch from a newer record; an older or equal revision changes nothing.
    void applyChanges(const vnutil::DrawEditManagerUpdateData& data) override;
    // true: a free-drawing record at the owner's revision with the edits of the running
    // interaction; false: none.
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges(bool interaction) override;
    void getFeatureIds(std::vector<int>& featureIds) const override;
    bool featureExists(int featureId) const override;
    void getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const override;
    bool objectExists(int objectId) const override;
    const DERenderObject& getObject(int objectId) const override;
    DERenderObject& getObject(int objectId) override;
    int getObjectIdVecSize() const override;
    void advanceToExistingObject(int& objectId) const override;
    bool supportsConstraints() const override;
    const std::set<int>& getSymbolIds() const override;
    DESymbolData& getSymbolDataFromId(int symbolId) override;
    std::set<int> getSymbolIdsForFeature(int featureId) const override;
    std::pair<int, int> getFeatureForSymbolId(int symbolId) const override;
    void dragDrawVertexStart(int objectId, int vertexIndex) override;
    void dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position) override;
    bool dragModify(int modifiers) override;
    void drag(const vnvec::DVec2& position) override;
    void dragFinish() override;
    bool isMovable(const std::vector<ObjectEntities>& entities) const override;
    void moveStart(const std::vector<ObjectEntities>& entities, int objectId, int kind, int index,
                   const vnvec::DVec2& position) override;
    void move(const vnvec::DVec2& position) override;
    void moveFinish() override;
    bool allowSnapping() const override;
    // -1: free drawing makes no symbols.
    int createTempSymbol(DEConstraintType type, const std::vector<EntitySelection>& selections) override;
    void deleteTempSymbol(int symbolId) override;
    void computeSymbolProperties(int symbolId, int cgId, double x, double y) override;
    void getSymbolSelections(int symbolId, std::vector<EntitySelection>& selections) const override;
    void findAdjacentEdges(const EntitySelection& vertex, std::vector<EntitySelection>& edges) const override;
    void findAdjacentVertices(const EntitySelection& edge, EntitySelection& start, EntitySelection& end) const override;
    // The vertex position and, per adjacent edge in the vertex's order, its tangent oriented
    // into the vertex.
    void setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point,
                           std::vector<DirectionData>& directions) const override;

    DrawEditManager& owner;
};
