#pragma once

#include "deboundingbox.h"
#include "deconstrainttype.h"
#include "deentity.h"
#include "deentitymarking.h"
#include "deselectionstate.h"
#include "directiondata.h"
#include "existingobjects.h"
#include "idraweditchangelistener.h"
#include "rdentity.h"
#include "tqdrawedit_export.h"
#include "vnvec.h"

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

// 0 interactive edit, 1 create a constraint or dimension symbol, 2 selection-widget input, 3 fillet.
using DEOperationMode = int;
// The sketch actions an operation runs: 2, 3, 6 and 7.
using DEDrawSketchAction = int;
// Set by the host and the operations; 0 after update data were handed over.
using SketchStatus = int;

// The sketch editor of one sketch: applies update records, swaps between the free-drawing and
// the constraint-geometry implementation, runs the interactive operations and keeps the
// selection. Entities belong to the implementation; the manager hands out pointers to them.
class TQDRAWEDIT_API DrawEditManager {
public:
    // One vertex or edge with its pick position.
    struct EntitySelection {
        // 0 vertex, 1 edge, -1 a placeholder that callers skip.
        int type = -1;
        int objectId = -1;
        int index = -1;
        vnvec::DVec2 clickCoord;
    };

    // One object's entities chosen for a move.
    struct ObjectEntities {
        int objectId = -1;
        std::vector<int> edges;
        std::vector<int> vertices;
    };

    DrawEditManager();
    ~DrawEditManager();
    DrawEditManager(const DrawEditManager&) = delete;
    DrawEditManager& operator=(const DrawEditManager&) = delete;

    // The name or path of the constraint-geometry handler library, opened when first needed.
    static void registerCGHLibrary(const std::string& name);
    // Kept as a weak reference.
    static void registerCGFactory(const std::shared_ptr<IDrawEditManagerFactory>& factory);

    void applyChanges(const vnutil::DrawEditManagerUpdateData& data);
    // The edits of a running interaction, else the implementation's other changes.
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges();

    // Forwarded to the implementation.
    bool isCompatible(const vnutil::DrawEditManagerUpdateData& data) const;
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges(bool interaction);
    void getFeatureIds(std::vector<int>& featureIds) const;
    bool featureExists(int featureId) const;
    void getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const;
    bool supportsConstraints() const;
    const std::set<int>& getSymbolIds() const;
    DESymbolData& getSymbolDataFromId(int symbolId);
    DESymbolData& getSymbolDataFromId(int symbolId) const;
    std::set<int> getSymbolIdsForFeature(int featureId) const;
    // (owning feature id, symbol id).
    std::pair<int, int> getFeatureForSymbolId(int symbolId) const;
    bool objectExists(int objectId) const;
    DERenderObject& getObject(int objectId) const;
    void dragDrawVertexStart(int objectId, int vertexIndex);
    void dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position);
    bool dragModify(int modifiers);
    void drag(const vnvec::DVec2& position);
    void dragFinish();
    bool isMovable(const std::vector<ObjectEntities>& entities) const;
    void moveStart(const std::vector<ObjectEntities>& entities, int objectId, int kind, int index,
                   const vnvec::DVec2& position);
    void move(const vnvec::DVec2& position);
    void moveFinish();
    bool allowSnapping() const;
    int createTempSymbol(DEConstraintType type, const std::vector<EntitySelection>& selections);
    void deleteTempSymbol(int symbolId);
    void computeSymbolProperties(int symbolId, int cgId, double x, double y);
    void getSymbolSelections(int symbolId, std::vector<EntitySelection>& selections) const;
    void findAdjacentEdges(const EntitySelection& vertex, std::vector<EntitySelection>& edges) const;
    void findAdjacentVertices(const EntitySelection& edge, EntitySelection& start, EntitySelection& end) const;
    void setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point, std::vector<DirectionData>& directions) const;
    void fireChange(DEEntityChangeType type, const DEEntity* entity, const DEEntityChangeData* data);
    void setCanvasLimits(float xMin, float xMax, float yMin, float yMax);

    // The implementation's shared state.
    int getNumExistingObjects() const;
    ExistingObjectsConstCollection getExistingObjects() const;
    const std::vector<DEVertex*>& getCanvasVertices() const;
    const std::vector<DEEdge*>& getCanvasEdges() const;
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
    bool isAllowedBySelectionFilter(const DEEntity& entity) const;
    bool isSingleSelection() const { return singleSelection_; }
    void setSketchStatus(SketchStatus status) { sketchStatus_ = status; }
    SketchStatus getSketchStatus() const { return sketchStatus_; }

    // The entity named, or null.
    DEEntity* getEntity(const RDEntity& e) const;
    DEEntity* getEntity(const EntitySelection& s) const;
    bool symbolExists(int symbolId) const;
    RDEntity convertDrawEditManagerDataToRendererPickData(const EntitySelection& s) const;
    EntitySelection convertRendererPickDataToDrawEditManagerData(
        const std::pair<RDEntity, DESelectionState::ClickData>& pick) const;

    // Marking: sets or clears the bits on the entity, keeps the selection state, marks the
    // associated geometry of symbol parts and, with fire, notifies change 3. passOn is handed
    // to the nested calls only.
    void markEntity(RDEntity e, DEEntityMarking marking, bool set, bool hasCoord, const vnvec::DVec2& coord, bool fire,
                    bool passOn);
    void markEntity(const RDEntity& e, DEEntityMarking marking, bool set, const vnvec::DVec2& coord);
    void markEntity(const RDEntity& e, DEEntityMarking marking, bool set, bool fire);
    // The other parts of the entity's object or symbol that the active operation lets be marked.
    void markSiblings(const DEEntity& entity, DEEntityMarking marking, bool set);
    // For a symbol part: the sketch entities its symbol refers to.
    void markAssociatedGeomEntities(const DEEntity& entity, DEEntityMarking marking, bool set);
    void clearSelectionFromServer();
    void clearSelectionState(const RDEntity& e);
    void revertSelectionToServerState();
    std::pair<DESelectionState::PendingRecords::iterator, DESelectionState::PendingRecords::iterator>
    getSelectionDiffData();
    void doApplySelectionDiff(const SelectionDEMUpdateData& diff);
    void undoSelectionDiff(const SelectionDEMUpdateData& diff);

    int revision = 0;
    DESelectionState selectionState;

private:
    // A new implementation takes over the listeners and the map.
    void installImplementation(std::unique_ptr<DrawEditManagerImpl> next,
                               const std::shared_ptr<PlaneScreenMap>& map);
    DEOperation* createOperation(DEOperationMode mode, const DEOperationInput& input);

    std::vector<std::shared_ptr<IDrawEditChangeListener>> changeListeners_;
    std::unique_ptr<DrawEditManagerImpl> impl_;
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
