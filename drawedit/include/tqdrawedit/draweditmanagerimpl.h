#pragma once

#include "tqdrawedit/deconstrainttype.h"
#include "tqdrawedit/directiondata.h"
#include "tqdrawedit/desketchaccess.h"
#include "tqdrawedit/existingobjects.h"
#include "tqdrawedit/idraweditchangelistener.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vnutil {
class DrawEditManagerUpdateData;
}
class DEEdge;
class DEEntity;
class DERenderObject;
class DESketchPart;
class DESymbolData;
class DEVertex;
class PlaneScreenMap;

// The sketch content behind a DrawEditManager: the free-drawing implementation or the
// constraint-geometry one of the handler library. Keeps the canvas, the map, the changed parts
// and a copy of the listeners, to which it delivers notifications.
class TQDRAWEDIT_API DrawEditManagerImpl {
public:
    using EntitySelection = DEEntitySelection;
    using ObjectEntities = DEObjectEntities;

    DrawEditManagerImpl();
    virtual ~DrawEditManagerImpl();
    DrawEditManagerImpl(const DrawEditManagerImpl&) = delete;
    DrawEditManagerImpl& operator=(const DrawEditManagerImpl&) = delete;

    virtual bool isCompatible(const vnutil::DrawEditManagerUpdateData& data) const = 0;
    virtual void applyChanges(const vnutil::DrawEditManagerUpdateData& data) = 0;
    virtual std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges(bool interaction) = 0;
    virtual void getFeatureIds(std::vector<int>& featureIds) const = 0;
    virtual bool featureExists(int featureId) const = 0;
    virtual void getFeatureObjectIds(int featureId, std::vector<int>& objectIds) const = 0;
    virtual bool objectExists(int objectId) const = 0;
    virtual const DERenderObject& getObject(int objectId) const = 0;
    virtual DERenderObject& getObject(int objectId) = 0;
    // Object ids run below it; not every id names an object.
    virtual int getObjectIdVecSize() const = 0;
    // Leaves an existing object's id, else moves to the next one or to getObjectIdVecSize().
    virtual void advanceToExistingObject(int& objectId) const = 0;
    virtual bool supportsConstraints() const = 0;
    virtual const std::set<int>& getSymbolIds() const = 0;
    virtual DESymbolData& getSymbolDataFromId(int symbolId) = 0;
    virtual std::set<int> getSymbolIdsForFeature(int featureId) const = 0;
    // (owning feature id, symbol id).
    virtual std::pair<int, int> getFeatureForSymbolId(int symbolId) const = 0;
    virtual void dragDrawVertexStart(int objectId, int vertexIndex) = 0;
    virtual void dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position) = 0;
    virtual bool dragModify(int modifiers) = 0;
    virtual void drag(const vnvec::DVec2& position) = 0;
    virtual void dragFinish() = 0;
    virtual bool isMovable(const std::vector<ObjectEntities>& entities) const = 0;
    virtual void moveStart(const std::vector<ObjectEntities>& entities, int objectId, int kind, int index,
                           const vnvec::DVec2& position) = 0;
    virtual void move(const vnvec::DVec2& position) = 0;
    virtual void moveFinish() = 0;
    virtual bool allowSnapping() const = 0;
    // A temporary symbol's id, -1 when none was made.
    virtual int createTempSymbol(DEConstraintType type, const std::vector<EntitySelection>& selections) = 0;
    virtual void deleteTempSymbol(int symbolId) = 0;
    virtual void computeSymbolProperties(int symbolId, int cgId, double x, double y) = 0;
    // Entries of type -1 are placeholders.
    virtual void getSymbolSelections(int symbolId, std::vector<EntitySelection>& selections) const = 0;
    virtual void findAdjacentEdges(const EntitySelection& vertex, std::vector<EntitySelection>& edges) const = 0;
    virtual void findAdjacentVertices(const EntitySelection& edge, EntitySelection& start,
                                      EntitySelection& end) const = 0;
    virtual void setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point,
                                   std::vector<DirectionData>& directions) const = 0;

    int getNumExistingObjects() const { return numExistingObjects; }
    ExistingObjectsCollection getExistingObjects() { return ExistingObjectsCollection(this); }
    ExistingObjectsConstCollection getExistingObjects() const { return ExistingObjectsConstCollection(this); }
    // Rebuilds the canvas lists unless the limits are exactly the stored ones; bounds inclusive.
    void setCanvasLimits(float xMin, float xMax, float yMin, float yMax);
    // Limits 1, -1, 1, -1 and empty canvas lists.
    void clearCanvasData();
    void addChangedEntity(DESketchPart* part);
    // Clears the parts' changed flags, then the list.
    void clearChangedEntities();
    void setChangeListeners(const std::vector<std::shared_ptr<IDrawEditChangeListener>>& listeners);
    // Notifies the listeners whose mask has the entity's type (all for a null entity);
    // "Unknown entity change type!" for a type outside 0 to 4 at the first one reached.
    void fireChange(DEEntityChangeType type, const DEEntity* entity, const DEEntityChangeData* data);
    // On every existing object, in id order.
    void setupVtxToEdgAdj();
    const std::vector<DESketchPart*>& getChangedEntities() const { return changedEntities; }

    int numExistingObjects = 0;
    std::vector<DEVertex*> canvasVertices;
    std::vector<DEEdge*> canvasEdges;
    std::shared_ptr<PlaneScreenMap> planeScreenMap;

protected:
    float canvasLimits[4] = {1.0f, -1.0f, 1.0f, -1.0f};
    std::vector<DESketchPart*> changedEntities;
    std::vector<std::shared_ptr<IDrawEditChangeListener>> changeListeners;
};
