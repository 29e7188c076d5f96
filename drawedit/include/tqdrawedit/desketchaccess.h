#pragma once

#include "tqdrawedit/deentitymarking.h"
#include "tqdrawedit/directiondata.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <vector>

class DEEdge;
class DEEntity;
class DERenderObject;
class DEVertex;
class DrawEditManager;
class SelectionDEMUpdateData;

// One vertex or edge with its pick position (DrawEditManager::EntitySelection).
struct DEEntitySelection {
    // 0 vertex, 1 edge, -1 a placeholder that callers skip.
    int type = -1;
    int objectId = -1;
    int index = -1;
    vnvec::DVec2 clickCoord;
};

// One object's entities chosen for a move (DrawEditManager::ObjectEntities).
struct DEObjectEntities {
    int objectId = -1;
    std::vector<int> edges;
    std::vector<int> vertices;
};

// What the layers below the DrawEditManager ask of the sketch it edits: its objects and canvas,
// marking and the selection records, the revision. The manager implements it; the layers below
// hold the manager by reference and reach this through of().
class TQDRAWEDIT_API DESketchAccess {
public:
    // The manager's implementation of this interface.
    static DESketchAccess& of(DrawEditManager& manager);
    static const DESketchAccess& of(const DrawEditManager& manager);

    virtual int getRevision() const = 0;
    virtual void setRevision(int revision) = 0;
    virtual bool objectExists(int objectId) const = 0;
    virtual DERenderObject& getObject(int objectId) const = 0;
    virtual const std::vector<DEVertex*>& getCanvasVertices() const = 0;
    virtual const std::vector<DEEdge*>& getCanvasEdges() const = 0;
    virtual void setPreviousVertex(const DEVertex& vertex, vnvec::DVec2& point,
                                   std::vector<DirectionData>& directions) const = 0;
    virtual void getSymbolSelections(int symbolId, std::vector<DEEntitySelection>& selections) const = 0;
    // The entity named, or null.
    virtual DEEntity* getEntity(const RDEntity& e) const = 0;
    virtual void markEntity(RDEntity e, DEEntityMarking marking, bool set, bool hasCoord, const vnvec::DVec2& coord,
                            bool fire, bool passOn) = 0;
    virtual void markEntity(const RDEntity& e, DEEntityMarking marking, bool set, bool fire) = 0;
    virtual void clearSelectionFromServer() = 0;
    virtual void doApplySelectionDiff(const SelectionDEMUpdateData& diff) = 0;
    virtual void undoSelectionDiff(const SelectionDEMUpdateData& diff) = 0;

protected:
    virtual ~DESketchAccess() = default;
};
