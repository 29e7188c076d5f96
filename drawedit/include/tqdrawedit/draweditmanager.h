#pragma once

#include "tqdrawedit/deboundingbox.h"
#include "tqdrawedit/deconstrainttype.h"
#include "tqdrawedit/deentity.h"
#include "tqdrawedit/deentitymarking.h"
#include "tqdrawedit/deoperationhost.h"
#include "tqdrawedit/deselectionstate.h"
#include "tqdrawedit/directiondata.h"
#include "tqdrawedit/existingobjects.h"
#include "tqdrawedit/idraweditchangelistener.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vnutil {
class DrawEditManagerUpdateData;
}
class DEEdge;
class DEOperation;
class DERenderObject;
class DESymbolData;
class DEVertex;
class DrawEditManagerImpl;
class IDrawEditManagerFactory;
class PlaneScreenMap;
struct DEEntityEvent;
struct DEMouseState;
struct DEOperationInput;

// The sketch editor of one sketch: applies update records, swaps between the free-drawing and
// the constraint-geometry implementation, runs the interactive operations and keeps the
// selection. Entities belong to the implementation; the manager hands out pointers to them.
class TQDRAWEDIT_API DrawEditManager : public DEOperationHost {
public:
    // One vertex or edge with its pick position.
    using EntitySelection = DEEntitySelection;
    // One object's entities chosen for a move.
    using ObjectEntities = DEObjectEntities;

    // Construction, changes, features, symbols, drags, moves, operations, entities: draweditmanager.cpp.
    DrawEditManager();
    ~DrawEditManager() override;
    DrawEditManager(const DrawEditManager&) = delete;
    DrawEditManager& operator=(const DrawEditManager&) = delete;

    // The name or path of the constraint-geometry handler library, opened when first needed.
    static void registerCGHLibrary(const std::string& name);
    // Kept as a weak reference.
    static void registerCGFactory(const std::shared_ptr<IDrawEditManagerFactory>& factory);

    // A record the current implementation cannot take goes to a new one of its kind, which takes
    // over only when it replaces the sketch: a refused record leaves the sketch and selection as they were.
    void applyChanges(const vnutil::DrawEditManagerUpdateData& data);
    // The edits of a running interaction, else the implementation's other changes.
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges() override;

    // Forwarded to the implementation.
    bool isCompatible(const vnutil::DrawEditManagerUpdateData& data) const;
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges(bool interaction) override;
    void getFeatureIds(std::vector<int>& featureIds) const;
    bool featureExists(int featureId) const;
    void getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const;
    bool supportsConstraints() const;
    const std::set<int>& getSymbolIds() const override;
    DESymbolData& getSymbolDataFromId(int symbolId) override;
    DESymbolData& getSymbolDataFromId(int symbolId) const override;
    std::set<int> getSymbolIdsForFeature(int featureId) const;
    // (owning feature id, symbol id).
    std::pair<int, int> getFeatureForSymbolId(int symbolId) const override;
    bool objectExists(int objectId) const override;
    DERenderObject& getObject(int objectId) const override;
    void dragDrawVertexStart(int objectId, int vertexIndex) override;
    void dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position) override;
    bool dragModify(int modifiers) override;
    void drag(const vnvec::DVec2& position) override;
    void dragFinish() override;
    bool isMovable(const std::vector<ObjectEntities>& entities) const;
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
    void findAdjacentVertices(const EntitySelection& edge, EntitySelection& start,
                              EntitySelection& end) const override;
    void setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point,
                           std::vector<DirectionData>& directions) const override;
    void fireChange(DEEntityChangeType type, const DEEntity* entity, const DEEntityChangeData* data);
    void setCanvasLimits(float xMin, float xMax, float yMin, float yMax);

    // The implementation's shared state.
    int getNumExistingObjects() const override;
    ExistingObjectsConstCollection getExistingObjects() const override;
    const std::vector<DEVertex*>& getCanvasVertices() const override;
    const std::vector<DEEdge*>& getCanvasEdges() const override;
    // The host's map; while none is set, a map whose scale is 0 everywhere.
    const PlaneScreenMap& getPlaneScreenMap() const;
    void setPlaneScreenMap(const std::shared_ptr<PlaneScreenMap>& map);

    // Operations. A second activation replaces the first without deactivating it.
    void activateOperation(DEOperationMode mode, const DEOperationInput& input);
    // Ends the active operation whatever its mode; a wrong mode is only logged.
    void deactivateOperation(DEOperationMode mode);
    void reactivateCurrentOperation(bool activate);
    bool handleEntityEvent(const DEEntityEvent& event);
    void boxSelect(const DEMouseState& state, const std::vector<int>& objectIds, const std::vector<RDEntity>& entities,
                   bool select);
    // Actions 2, 3, 6 and 7 go to the active operation; any other throws.
    void runSketchAction(DEDrawSketchAction action, int argument);
    const DEOperation* getOperation() const { return operation_.get(); }

    // Listeners are held by strong references; removing drops every entry of the object.
    void addChangeListener(const std::shared_ptr<IDrawEditChangeListener>& listener);
    void removeChangeListener(const std::shared_ptr<IDrawEditChangeListener>& listener);

    // Bit 0 single selection, 1 straight edges only, 2 circular edges only, 3 corner vertices
    // only (forced while the fillet operation is active).
    void setSelectionFilter(int filter);
    bool isAllowedBySelectionFilter(const DEEntity& entity) const override;
    bool isSingleSelection() const override { return singleSelection_; }
    void setSketchStatus(SketchStatus status) override { sketchStatus_ = status; }
    SketchStatus getSketchStatus() const override { return sketchStatus_; }

    // The entity named, or null.
    DEEntity* getEntity(const RDEntity& e) const override;
    DEEntity* getEntity(const EntitySelection& s) const override;
    bool symbolExists(int symbolId) const override;
    RDEntity convertDrawEditManagerDataToRendererPickData(const EntitySelection& s) const override;
    EntitySelection convertRendererPickDataToDrawEditManagerData(
        const std::pair<RDEntity, DESelectionState::ClickData>& pick) const override;

    // Marking and selection diffs: draweditmanagermarking.cpp (clearSelectionFromServer: draweditmanager.cpp).
    // Sets or clears the bits on the entity, keeps the selection state, marks the
    // associated geometry of symbol parts and, with fire, notifies change 3. passOn is handed
    // to the nested calls only.
    void markEntity(RDEntity e, DEEntityMarking marking, bool set, bool hasCoord, const vnvec::DVec2& coord, bool fire,
                    bool passOn) override;
    void markEntity(const RDEntity& e, DEEntityMarking marking, bool set, const vnvec::DVec2& coord) override;
    void markEntity(const RDEntity& e, DEEntityMarking marking, bool set, bool fire) override;
    // The other parts of the entity's object or symbol that the active operation lets be marked.
    void markSiblings(const DEEntity& entity, DEEntityMarking marking, bool set) override;
    // For a symbol part: the sketch entities its symbol refers to.
    void markAssociatedGeomEntities(const DEEntity& entity, DEEntityMarking marking, bool set);
    // Also the moment a new implementation replacing the current one takes over.
    void clearSelectionFromServer() override;
    void clearSelectionState(const RDEntity& e);
    void revertSelectionToServerState();
    std::pair<DESelectionState::PendingRecords::iterator, DESelectionState::PendingRecords::iterator>
    getSelectionDiffData();
    void doApplySelectionDiff(const SelectionDEMUpdateData& diff) override;
    void undoSelectionDiff(const SelectionDEMUpdateData& diff) override;

    int getRevision() const override { return revision; }
    void setRevision(int value) override { revision = value; }

    int revision = 0;
    DESelectionState selectionState;

private:
    // Implementations and operations: draweditmanager.cpp.
    // A new implementation takes over the current one's map and the listeners.
    void handOver(DrawEditManagerImpl& next) const;
    // A new implementation of the record's kind: free drawing, or made by the handler's factory.
    std::unique_ptr<DrawEditManagerImpl> createImplementationFor(const vnutil::DrawEditManagerUpdateData& data);
    // Applies the record to next with the current implementation still in place, which next replaces
    // when it clears the server selection (or took the record without replacing any sketch). A record
    // next refuses before that leaves the implementation, its sketch and the selection as they were.
    void applyToNewImplementation(std::unique_ptr<DrawEditManagerImpl> next,
                                  const vnutil::DrawEditManagerUpdateData& data);
    DEOperation* createOperation(DEOperationMode mode, const DEOperationInput& input);

    std::vector<std::shared_ptr<IDrawEditChangeListener>> changeListeners_;
    std::unique_ptr<DrawEditManagerImpl> impl_;
    // While applyToNewImplementation runs and until the new implementation takes over: its owner.
    std::unique_ptr<DrawEditManagerImpl>* incoming_ = nullptr;
    bool singleSelection_ = false;
    bool straightEdgesOnly_ = false;
    bool circularEdgesOnly_ = false;
    bool cornerVerticesOnly_ = false;
    SketchStatus sketchStatus_ = 0;
    std::unique_ptr<DEOperation> operation_;
};

// The box of the qualifying objects, symbols and parts: type bit in typeMask and, for a
// non-zero markingMask, a marking bit in it.
TQDRAWEDIT_API DEBoundingBox computeBoundingBox(const DrawEditManager& manager, int typeMask);
TQDRAWEDIT_API DEBoundingBox computeBoundingBox(const DrawEditManager& manager, int typeMask, int markingMask);

// Opens the registered handler library once and runs its "initLibrary"; installed into the
// base library's record reader when this library is loaded.
TQDRAWEDIT_API void loadRegisteredCGHLibrary();
