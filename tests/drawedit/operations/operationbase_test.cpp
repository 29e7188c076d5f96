/*
 * Checks the behaviour that operations share by calling a minimal operation directly, not through
 * the manager's active operation. The operation, the manager and a recording callback all work on
 * one stub sketch. A test marks parts in the manager's selection state, calls the operation, then
 * compares the selected parts and the ordered list of callback calls. Earlier steps are recorded
 * in the same list, so tests that examine one step empty it first.
 */
#include "operationsketch.h"
#include "stubsketches.h"
#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/deoperation.h"
#include "tqdrawedit/derenderobject.h"

#include <gtest/gtest.h>

namespace {

using M = DEEntityMarking;

// The shared behaviour of the operations, reached through a bare operation.
class BareOperation : public DEOperationFilterPermissions {
public:
    // The manager's own selection state is handed on, so parts marked through the manager are the
    // ones this operation works with.
    BareOperation(DrawEditManager& manager, const DEOperationInput& input)
        : DEOperationFilterPermissions(manager, manager.selectionState, input, 0)
    {
    }
    void activate() override {}
    void deactivate() override {}
    bool handleEntityEvent(const DEEntityEvent&) override { return false; }
    void boxSelect(const DEMouseState&, const std::vector<int>& symbolIds, const std::vector<RDEntity>& parts,
                   bool select) override
    {
        boxSelectParts(symbolIds, parts, select);
    }
    // The action number goes straight to selectAllParts, which tells selecting (2) from clearing
    // (3); the second argument is dropped.
    void runSketchAction(DEDrawSketchAction action, int) override { selectAllParts(action); }

    using DEOperation::clearSelection;
    using DEOperation::sendRightClickRequest;
    using DEOperation::sendSelectedPartsRequest;
};

class OperationBase : public StubSketchTest {
protected:
    std::vector<RDEntity> selected() const
    {
        std::vector<RDEntity> result;
        // The order of the container is kept, and the exact vector comparisons in the tests depend
        // on it.
        for (const auto& [e, click] : manager.selectionState.selectedEntities) result.push_back(e);
        return result;
    }

    RecordingOperationCallback callback;
    // Must stay below callback: members are initialised in declaration order, and the input is
    // built from the callback.
    BareOperation operation{manager, operationInput(callback)};
};

}  // namespace

// Two empty lists still count as a finished box: the hover goes, the selected vertex 2 stays, and
// a selection change is reported after one type query.
TEST_F(OperationBase, BoxSelectionWithEmptyListsClearsTheHover)
{
    manager.markEntity(vertexOf(3, 1), M::Hovered, true, true);
    manager.markEntity(vertexOf(3, 2), M::Selected, true, true);
    operation.boxSelect({}, {}, {}, true);
    EXPECT_TRUE(manager.selectionState.hoveredEntities.empty());
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(3, 2)});
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"getSelectableTypes", "selectionChanged"}));
}

TEST_F(OperationBase, BoxSelectionTakesTheListedPartsThatPass)
{
    // The suppressed vertex 3 is in the list but has to be left out, while the parts of both
    // objects are taken in one box.
    manager.getObject(3).vertices[3].marking |= M::Suppressed;
    operation.boxSelect({}, {}, {vertexOf(3, 0), vertexOf(3, 3), edgeOf(3, 1), edgeOf(5, 0)}, true);
    EXPECT_EQ(selected(), (std::vector<RDEntity>{vertexOf(3, 0), edgeOf(3, 1), edgeOf(5, 0)}));
    operation.boxSelect({}, {}, {edgeOf(3, 1)}, false);
    EXPECT_EQ(selected(), (std::vector<RDEntity>{vertexOf(3, 0), edgeOf(5, 0)}));

    operation.clearSelection();
    // The callback's type mask filters as well: a mask of vertices drops edge 1, and a mask of
    // symbol parts drops even the vertex.
    callback.selectableTypes = static_cast<int>(DEEntityType::VertexPart);
    operation.boxSelect({}, {}, {vertexOf(3, 0), edgeOf(3, 1)}, true);
    EXPECT_EQ(selected(), std::vector<RDEntity>{vertexOf(3, 0)});
    operation.clearSelection();
    callback.selectableTypes = static_cast<int>(DESymbolPartTypes);
    operation.boxSelect({}, {}, {vertexOf(3, 0)}, true);
    EXPECT_TRUE(selected().empty());
}

TEST_F(OperationBase, SelectAllInSingleSelectionMode)
{
    // In this mode selecting everything in the full sketch takes nothing and stops after the type
    // query, without reporting a change or a refresh.
    manager.setSelectionFilter(1);
    operation.runSketchAction(2, 0);
    EXPECT_EQ(callback.calls, std::vector<std::string>{"getSelectableTypes"});
    EXPECT_TRUE(selected().empty());

    // The new sketch has one object with one vertex and one edge. The lone edge is taken, the
    // vertex is not, and this time the change is reported.
    manager.applyChanges(*readStubRecord(2, {{4, {{0, 0}}, {{0, 0, 0}}}}));
    callback.calls.clear();
    operation.runSketchAction(2, 0);
    EXPECT_EQ(selected(), std::vector<RDEntity>{edgeOf(4, 0)});
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"getSelectableTypes", "selectionChanged", "refresh 0"}));
}

TEST_F(OperationBase, SelectAllAndClear)
{
    operation.runSketchAction(2, 0);
    EXPECT_EQ(selected().size(), 11u);
    callback.calls.clear();
    operation.runSketchAction(3, 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(callback.calls, (std::vector<std::string>{"getSelectableTypes", "selectionChanged", "refresh 0"}));
}

TEST_F(OperationBase, Requests)
{
    operation.sendRightClickRequest(RDEntity{});
    operation.sendRightClickRequest(vertexOf(3, 2));
    // Object 7 needs six edges so that edge index 5 exists. The edge and the vertex have different
    // indices, so swapping the two maps of the grouped request would be noticed.
    manager.applyChanges(*readStubRecord(2, {{7, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0, 1}, {0, 1, 2}, {0, 2, 0}, {0, 0, 2},
                                                                              {0, 1, 0}, {0, 2, 1}}}}));
    manager.markEntity(edgeOf(7, 5), M::Selected, true, true);
    manager.markEntity(vertexOf(7, 2), M::Selected, true, true);
    operation.sendSelectedPartsRequest();
    ASSERT_EQ(callback.requests.size(), 3u);
    const DEOperationRequest& empty = callback.requests[0];
    EXPECT_EQ(empty.kind, 1);
    EXPECT_EQ(empty.objectId, -1);
    EXPECT_EQ(empty.partId, -1);
    EXPECT_FALSE(empty.isSymbol);
    EXPECT_EQ(callback.requests[1].objectId, 3);
    EXPECT_EQ(callback.requests[1].partId, 2);
    const DEOperationRequest& grouped = callback.requests[2];
    EXPECT_EQ(grouped.kind, 4);
    EXPECT_EQ(grouped.edgesByObject, (std::map<int, std::vector<int>>{{7, {5}}}));
    EXPECT_EQ(grouped.verticesByObject, (std::map<int, std::vector<int>>{{7, {2}}}));
}
