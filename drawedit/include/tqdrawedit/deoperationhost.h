#pragma once

#include "tqdrawedit/deconstrainttype.h"
#include "tqdrawedit/desketchaccess.h"
#include "tqdrawedit/deselectionstate.h"
#include "tqdrawedit/existingobjects.h"
#include "tqdrawedit/tqdrawedit_export.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vnutil {
class DrawEditManagerUpdateData;
}
class DESymbolData;

// 0 interactive edit, 1 create a constraint or dimension symbol, 2 selection-widget input, 3 fillet.
using DEOperationMode = int;
// The sketch actions an operation runs: 2, 3, 6 and 7.
using DEDrawSketchAction = int;
// Set by the host and the operations; 0 after update data were handed over.
using SketchStatus = int;

// What an operation asks of the DrawEditManager that runs it, beyond the sketch access: the
// implementation's drags, moves and symbols, the selection filter and siblings, the sketch
// status. The manager implements it.
class TQDRAWEDIT_API DEOperationHost : public DESketchAccess {
public:
    // The manager's implementation of this interface.
    static DEOperationHost& of(DrawEditManager& manager);
    static const DEOperationHost& of(const DrawEditManager& manager);

    using DESketchAccess::getEntity;
    using DESketchAccess::markEntity;

    virtual std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges() = 0;
    virtual std::shared_ptr<vnutil::DrawEditManagerUpdateData> getChanges(bool interaction) = 0;
    virtual const std::set<int>& getSymbolIds() const = 0;
    virtual DESymbolData& getSymbolDataFromId(int symbolId) = 0;
    virtual DESymbolData& getSymbolDataFromId(int symbolId) const = 0;
    virtual std::pair<int, int> getFeatureForSymbolId(int symbolId) const = 0;
    virtual bool symbolExists(int symbolId) const = 0;
    virtual void dragDrawVertexStart(int objectId, int vertexIndex) = 0;
    virtual void dragDrawEdgeStart(int objectId, int edgeIndex, const vnvec::DVec2& position) = 0;
    virtual bool dragModify(int modifiers) = 0;
    virtual void drag(const vnvec::DVec2& position) = 0;
    virtual void dragFinish() = 0;
    virtual void moveStart(const std::vector<DEObjectEntities>& entities, int objectId, int kind, int index,
                           const vnvec::DVec2& position) = 0;
    virtual void move(const vnvec::DVec2& position) = 0;
    virtual void moveFinish() = 0;
    virtual bool allowSnapping() const = 0;
    virtual int createTempSymbol(DEConstraintType type, const std::vector<DEEntitySelection>& selections) = 0;
    virtual void deleteTempSymbol(int symbolId) = 0;
    virtual void computeSymbolProperties(int symbolId, int cgId, double x, double y) = 0;
    virtual void findAdjacentEdges(const DEEntitySelection& vertex, std::vector<DEEntitySelection>& edges) const = 0;
    virtual void findAdjacentVertices(const DEEntitySelection& edge, DEEntitySelection& start,
                                      DEEntitySelection& end) const = 0;
    virtual int getNumExistingObjects() const = 0;
    virtual ExistingObjectsConstCollection getExistingObjects() const = 0;
    virtual bool isAllowedBySelectionFilter(const DEEntity& entity) const = 0;
    virtual bool isSingleSelection() const = 0;
    virtual void setSketchStatus(SketchStatus status) = 0;
    virtual SketchStatus getSketchStatus() const = 0;
    virtual DEEntity* getEntity(const DEEntitySelection& s) const = 0;
    virtual RDEntity convertDrawEditManagerDataToRendererPickData(const DEEntitySelection& s) const = 0;
    virtual DEEntitySelection convertRendererPickDataToDrawEditManagerData(
        const std::pair<RDEntity, DESelectionState::ClickData>& pick) const = 0;
    virtual void markEntity(const RDEntity& e, DEEntityMarking marking, bool set, const vnvec::DVec2& coord) = 0;
    virtual void markSiblings(const DEEntity& entity, DEEntityMarking marking, bool set) = 0;

protected:
    ~DEOperationHost() override = default;
};
