#pragma once

#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/vnvec.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vnutil {
class DrawEditManagerUpdateData;
}
class DrawEditManager;
class SnapManager;

// What an operation asks of the host. kind 0 entity double-clicked, 1 right-clicked, 5 input
// refused (sketch status 2): the entity fields; 2 and 4 the selection by object (symbol
// features for 2 only); 3 a fillet: the corners and the radius. Unused fields keep their defaults.
struct DEOperationRequest {
    int kind = 0;
    int objectId = -1;
    int partId = -1;
    bool isSymbol = false;
    std::map<int, std::vector<int>> edgesByObject;
    std::map<int, std::vector<int>> verticesByObject;
    std::set<std::pair<int, int>> symbolFeatures;
    std::map<int, std::vector<int>> cornersByObject;
    double radius = 0.0;
};

// The host's callback of the interactive operations; borrowed, never deleted by them. The
// reserved slots are operations the host's class has that no operation calls.
class TQDRAWEDIT_API IDEOperationCallback {
public:
    virtual ~IDEOperationCallback();
    // The DEEntityType bits that box selection and select-all may select.
    virtual int getSelectableTypes() = 0;
    virtual void reservedSlot3();
    virtual void refresh(bool geometryChanged) = 0;
    // 2 nothing can be dragged here, 6 the selection can be moved, 10 the entity can be dragged.
    virtual void setPointerFeedback(int feedback) = 0;
    virtual void operationFinished() = 0;
    virtual void finishedOnActivation() = 0;
    virtual void reservedSlot8();
    // The record of a finished edit, taken over by the host.
    virtual void sendChanges(const std::shared_ptr<vnutil::DrawEditManagerUpdateData>& changes) = 0;
    virtual void handleRequest(const DEOperationRequest& request) = 0;
    virtual void selectionChanged(DrawEditManager& manager) = 0;
    virtual void setPressActive(bool active) = 0;
    virtual void reservedSlot13();
    virtual void reservedSlot14();
    virtual void enableSnapping(bool enable) = 0;
    virtual SnapManager* getSnapManager() = 0;
    // May move position onto a snapped one, leaving the results in the snap manager.
    virtual void snapPosition(vnvec::DVec2& position, bool allowSnapping, bool continuing) = 0;
    virtual void endSnapping() = 0;
    virtual void reservedSlot19();
    virtual void showFilletPreview(const std::vector<vnvec::DVec2>& centres, const std::vector<double>& radii,
                                   const std::vector<vnvec::DVec2>& firstPoints,
                                   const std::vector<vnvec::DVec2>& secondPoints) = 0;
};

// The host's input of an operation, read by the operations' constructors.
struct DEOperationInput {
    IDEOperationCallback* callback = nullptr;
    // Constraint-symbol operation: 0 the given type, 1 a dimension from the picks, 2 a constraint.
    int symbolChoice = 0;
    // Constraint-symbol operation: the kind of symbol to create.
    int constraintType = 0;
};
