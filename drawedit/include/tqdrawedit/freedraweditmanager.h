#pragma once

#include "tqdrawedit/draweditmanagerimpl.h"
#include "tqdrawedit/freedraweditfeature.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/freedemupdatedata.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// The free-drawing implementation of a sketch: its features by id, each with its render
// objects, and the table from object id to feature and slot. Object ids are positive and odd,
// below INT_MAX; the table holds the ids in use, whatever their values.
class TQDRAWEDIT_API FreeDrawEditManager : public DrawEditManagerImpl {
public:
    using FeatureMap = std::map<int, std::unique_ptr<FreeDrawEditFeature>>;
    using ObjectTable = std::map<int, std::pair<FreeDrawEditFeature*, int>>;

    explicit FreeDrawEditManager(DrawEditManager& owner);
    ~FreeDrawEditManager() override;

    // True unless the record carries constraint geometry.
    bool isCompatible(const vnutil::DrawEditManagerUpdateData& data) const override;
    // Rebuilds every feature from a newer record. The new sketch is built aside and installed
    // only when the whole record was read; on failure the sketch and its revision stay as they were.
    // Property bytes with a NaN or an infinity are refused, in every kind of feature.
    void applyChanges(const vnutil::DrawEditManagerUpdateData& data) override;
    // true: a free-drawing record at the owner's revision with the property bytes of the
    // features a running drag or move changed; false: none.
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges(bool interaction) override;
    // Appends, ascending.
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

    // A new empty feature of the type; "Unknown FreeDrawEditFeatureType" for a type without class.
    std::unique_ptr<FreeDrawEditFeature> createInstance(int featureId, FreeDrawEditFeatureType type);
    // The render object of the table entry of objectId, or null.
    FreeDERenderObject* findObject(int objectId) const;
    // The feature and slot of objectId; (null, -1) when no object has the id.
    std::pair<FreeDrawEditFeature*, int> entryOf(int objectId) const;

    DrawEditManager& owner;
    FeatureMap features;
    ObjectTable objectIdToFeatAndIndex;
    // 0 idle, 1 a drag runs, 2 a move runs.
    int interactionMode = 0;
    vnvec::DVec2 dragStartPos{0.0, 0.0};
    vnvec::DVec2 dragCurrentPos{0.0, 0.0};
    // Bit 2 is the features' flag1, bit 4 their flag2.
    int dragModifiers = 0;
    FreeDrawEditFeature* dragFeature = nullptr;
    FreeDERenderObject* dragObject = nullptr;
    DESketchPart* dragPart = nullptr;
    MoveState moveState;

private:
    // The features of the record, built aside.
    FeatureMap buildFeatures(const FreeDEMUpdateData& record);
    // The table of the features and the number of its entries holding an object.
    static ObjectTable createObjectIdToFeatAndIndex(const FeatureMap& features, int& objectCount);
    // Ends any interaction, empties the canvas and puts the features built aside in place of the old ones.
    void replaceSketch(FeatureMap built, ObjectTable table, int objectCount);
    // The object of objectId; "TOLVEX_assertion_failure" at line when there is none.
    FreeDERenderObject& interactionObject(int objectId, int line) const;
    // Saves the feature, enters the drag and takes its first step.
    void startDrag(FreeDERenderObject& object, DESketchPart& part, const vnvec::DVec2& position);
    // One drag step at the current position, with a geometry notification of the object.
    void dragUpdate();
    // One move step at the current position.
    void moveUpdate();
    // The idle state; the move state emptied.
    void endInteraction();
};
