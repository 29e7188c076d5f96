#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/deoperation.h"
#include "freedrawrecords.h"
#include "stubsketches.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using vnvec::DVec2;

namespace {

using M = DEEntityMarking;

RDEntity vertex(int object, int index) { return {object, index, DEEntityType::VertexPart}; }
RDEntity edge(int object, int index) { return {object, index, DEEntityType::EdgePart}; }

class Selection : public StubSketchTest {
protected:
    void select(const RDEntity& e, bool set = true) { manager.markEntity(e, M::Selected, set, DVec2(1, 1)); }

    std::vector<RDEntity> selectedOrder() const
    {
        std::vector<RDEntity> order;
        for (const auto& entry : manager.selectionState.selectedEntities) order.push_back(entry.first);
        return order;
    }

    std::vector<std::shared_ptr<SelectionDEMUpdateData>> pack()
    {
        const auto range = manager.getSelectionDiffData();
        return {range.first, range.second};
    }

    SelectionDEMUpdateData serverDiff(int revision, int number, int object, std::vector<int> selected,
                                      std::vector<int> deselected = {})
    {
        SelectionDEMUpdateData diff;
        diff.revision = revision;
        diff.sequenceNumber = number;
        diff.objectId = object;
        diff.eDim = 0;
        diff.markingType = static_cast<int>(M::Selected);
        diff.selectEnt = std::move(selected);
        diff.deselectEnt = std::move(deselected);
        return diff;
    }

    bool isSelected(const RDEntity& e) const { return hasAnyBit(manager.getEntity(e)->marking, M::Selected); }
};

}  // namespace

TEST_F(Selection, MarkingSetsBitsAndNotifies)
{
    select(vertex(3, 1));
    EXPECT_TRUE(isSelected(vertex(3, 1)));
    ASSERT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(listener->calls[0], (RecordingChangeListener::Call{3, manager.getEntity(vertex(3, 1)), 4}));
    manager.markEntity(vertex(3, 2), M::Hovered, true, false);
    EXPECT_EQ(manager.selectionState.hoveredEntities.count(vertex(3, 2)), 1u);
    EXPECT_EQ(listener->calls.size(), 1u);
    manager.markEntity(vertex(3, 2), M::Hovered, false, true);
    EXPECT_TRUE(manager.selectionState.hoveredEntities.empty());
    EXPECT_FALSE(hasAnyBit(manager.getEntity(vertex(3, 2))->marking, M::Hovered));
    // A reference to nothing still reaches the listeners, with a null entity.
    manager.markEntity(vertex(9, 0), M::Highlighted, true, true);
    EXPECT_EQ(listener->calls.back(), (RecordingChangeListener::Call{3, nullptr, 0x10}));
}

TEST_F(Selection, ReselectingMovesToTheEndWithoutALocalChange)
{
    select(vertex(3, 0));
    select(vertex(3, 1));
    manager.markEntity(vertex(3, 0), M::Selected, true, DVec2(7, 8));
    EXPECT_EQ(selectedOrder(), (std::vector<RDEntity>{vertex(3, 1), vertex(3, 0)}));
    EXPECT_EQ(manager.selectionState.localChanges.size(), 2u);
    select(vertex(3, 2), false);
    EXPECT_EQ(manager.selectionState.localChanges.size(), 2u);
    const DESelectionState::ClickData click = manager.selectionState.selectedEntities.begin()->second;
    EXPECT_TRUE(click.hasCoord);
}

TEST_F(Selection, PackingPerObjectAndDimension)
{
    select(vertex(3, 0));
    select(vertex(3, 1));
    select(vertex(3, 0), false);
    const auto one = pack();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->sequenceNumber, 1);
    EXPECT_EQ(one[0]->revision, 1);
    EXPECT_EQ(one[0]->kind, 2);
    EXPECT_EQ(one[0]->objectId, 3);
    EXPECT_EQ(one[0]->eDim, 0);
    EXPECT_EQ(one[0]->markingType, 4);
    EXPECT_EQ(one[0]->selectEnt, std::vector<int>{1});
    EXPECT_EQ(one[0]->deselectEnt, std::vector<int>{0});
    EXPECT_FALSE(one[0]->reactivateOperation);
    EXPECT_TRUE(manager.selectionState.localChanges.empty());

    select(vertex(3, 2));
    select(edge(3, 1));
    select(vertex(5, 0));
    manager.markEntity(RDEntity{8, 0, DEEntityType::ArrowPart}, M::Selected, true, false);
    const auto three = pack();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0]->objectId, 5);
    EXPECT_EQ(three[0]->sequenceNumber, 2);
    EXPECT_EQ(three[1]->eDim, 1);
    EXPECT_EQ(three[1]->sequenceNumber, 3);
    EXPECT_EQ(three[2]->selectEnt, std::vector<int>{2});
    EXPECT_EQ(manager.selectionState.pending.size(), 4u);
    EXPECT_TRUE(pack().empty());
}

TEST_F(Selection, SingleSelectionDeselectsOldestFirst)
{
    select(vertex(3, 0));
    select(vertex(3, 1));
    manager.setSelectionFilter(1);
    listener->calls.clear();
    select(vertex(3, 2));
    const std::vector<RecordingChangeListener::Call> calls{{3, manager.getEntity(vertex(3, 0)), 4},
                                                            {3, manager.getEntity(vertex(3, 1)), 4},
                                                            {3, manager.getEntity(vertex(3, 2)), 4}};
    EXPECT_EQ(listener->calls, calls);
    EXPECT_EQ(selectedOrder(), std::vector<RDEntity>{vertex(3, 2)});
    select(vertex(3, 2));
    EXPECT_TRUE(isSelected(vertex(3, 2)));
    EXPECT_EQ(selectedOrder(), std::vector<RDEntity>{vertex(3, 2)});
}

TEST_F(Selection, ServerDifferences)
{
    select(vertex(3, 0));
    pack();
    select(vertex(3, 1));
    pack();
    // An older revision is ignored.
    manager.applyChanges(serverDiff(0, 9, 3, {3}));
    EXPECT_FALSE(isSelected(vertex(3, 3)));
    // An echo of number 1 drops the first pending record only.
    manager.applyChanges(serverDiff(1, 1, 3, {0}));
    ASSERT_EQ(manager.selectionState.pending.size(), 1u);
    EXPECT_EQ(manager.selectionState.pending.front()->sequenceNumber, 2);

    // A newer revision undoes the pending difference, then applies its own.
    manager.applyChanges(serverDiff(4, 6, 3, {3}, {0}));
    EXPECT_EQ(manager.revision, 4);
    EXPECT_EQ(manager.selectionState.lastDiffNumber, 6);
    EXPECT_TRUE(manager.selectionState.pending.empty());
    EXPECT_FALSE(isSelected(vertex(3, 1)));
    EXPECT_FALSE(isSelected(vertex(3, 0)));
    EXPECT_TRUE(isSelected(vertex(3, 3)));
    EXPECT_TRUE(manager.selectionState.localChanges.empty());

    // A newer number at the same revision applies.
    manager.applyChanges(serverDiff(4, 7, 3, {2}));
    EXPECT_TRUE(isSelected(vertex(3, 2)));
    EXPECT_EQ(manager.selectionState.lastDiffNumber, 7);

    select(vertex(3, 1));
    const vnbase::Exception e = thrownBy([&] { manager.applyChanges(serverDiff(4, 8, 3, {0})); });
    EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
    EXPECT_EQ(e.getFile(0), "deselectionstate");
    EXPECT_EQ(e.getLine(0), "145");
    EXPECT_FALSE(isSelected(vertex(3, 0)));
}

TEST_F(Selection, EchoDropsUpToItsNumber)
{
    for (int i = 0; i < 4; ++i) {
        select(vertex(3, i));
        pack();
    }
    manager.applyChanges(serverDiff(1, 3, 3, {}));
    ASSERT_EQ(manager.selectionState.pending.size(), 1u);
    EXPECT_EQ(manager.selectionState.pending.front()->sequenceNumber, 4);
}

TEST_F(Selection, NewerRevisionUndoesNewestFirst)
{
    select(vertex(3, 0));
    pack();
    select(vertex(3, 0), false);
    pack();
    // Undoing newest first leaves vertex 0 as the server had it: not selected.
    manager.applyChanges(serverDiff(2, 1, 5, {}));
    EXPECT_FALSE(isSelected(vertex(3, 0)));
}

TEST_F(Selection, ClearFromServerReportsNothing)
{
    select(vertex(3, 0));
    select(edge(3, 2));
    manager.markEntity(vertex(5, 1), M::Hovered, true, false);
    listener->calls.clear();
    manager.clearSelectionFromServer();
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_TRUE(manager.selectionState.selectedEntities.empty());
    EXPECT_TRUE(manager.selectionState.hoveredEntities.empty());
    EXPECT_TRUE(manager.selectionState.localChanges.empty());
    EXPECT_FALSE(isSelected(edge(3, 2)));
    EXPECT_FALSE(hasAnyBit(manager.getEntity(vertex(5, 1))->marking, M::Hovered));

    select(vertex(3, 1));
    manager.markEntity(vertex(3, 1), M::Hovered, true, false);
    manager.clearSelectionState(vertex(3, 1));
    EXPECT_EQ(manager.selectionState.localChanges.size(), 1u);
    EXPECT_EQ(manager.getEntity(vertex(3, 1))->marking & (M::Selected | M::Hovered), DEEntityMarking{});
}

TEST_F(Selection, ClickCoordinates)
{
    const DESelectionState::ClickData none;
    EXPECT_EQ(DESelectionState::getClickCoord(none, edge(3, 0), manager), DVec2(1, 0));
    EXPECT_EQ(DESelectionState::getClickCoord(none, vertex(3, 2), manager), DVec2(2, 2));
    EXPECT_EQ(DESelectionState::getClickCoord(none, vertex(9, 2), manager), DVec2(0, 0));
    EXPECT_EQ(DESelectionState::getClickCoord({DVec2(4, 4), true}, edge(3, 0), manager), DVec2(4, 4));
    const DrawEditManager::EntitySelection pick =
        manager.convertRendererPickDataToDrawEditManagerData({edge(3, 1), none});
    EXPECT_EQ(pick.type, 1);
    EXPECT_EQ(pick.index, 1);
    EXPECT_EQ(pick.clickCoord, DVec2(2, 1));
    EXPECT_EQ(manager.convertDrawEditManagerDataToRendererPickData(pick), edge(3, 1));
}

TEST_F(Selection, SiblingsAreMarkedThroughTheActiveOperation)
{
    const DEEntity& grabbed = *manager.getEntity(edge(3, 0));
    manager.markSiblings(grabbed, M::SiblingHovered, true);
    EXPECT_TRUE(listener->calls.empty());

    RecordingOperationCallback callback;
    callback.selectableTypes = static_cast<int>(DEEntityType::VertexPart);
    manager.activateOperation(0, operationInput(callback));
    manager.markSiblings(grabbed, M::SiblingHovered, true);
    // Edges are not selectable types here; the four vertices are marked.
    ASSERT_EQ(listener->calls.size(), 4u);
    EXPECT_EQ(listener->calls[0].entity, manager.getEntity(vertex(3, 0)));
    EXPECT_TRUE(hasAnyBit(manager.getEntity(vertex(3, 3))->marking, M::SiblingHovered));
    EXPECT_FALSE(hasAnyBit(grabbed.marking, M::SiblingHovered));

    callback.selectableTypes = -1;
    listener->calls.clear();
    manager.markSiblings(grabbed, M::Selected, true);
    EXPECT_EQ(listener->calls.size(), 8u);
    EXPECT_EQ(manager.selectionState.selectedEntities.size(), 8u);
}

namespace {

std::string entityText(const RDEntity& e)
{
    return std::to_string(e.objectId) + "/" + std::to_string(e.partId) + "/" + std::to_string(static_cast<int>(e.type));
}

std::string indicesText(const std::vector<int>& indices)
{
    std::string text;
    for (const int i : indices) text += " " + std::to_string(i);
    return text;
}

// What a refused selection record must leave as it was: the revision and last number, the
// selection in its order with its clicks, the hovered entities, the unsent changes, the pending
// records and the markings of every vertex and edge.
std::string selectionStateText(const DrawEditManager& manager)
{
    const DESelectionState& state = manager.selectionState;
    std::ostringstream text;
    text << "revision " << manager.revision << " last " << state.lastDiffNumber << " recording " << state.recording
         << "\nselected";
    for (const auto& [e, click] : state.selectedEntities)
        text << " " << entityText(e) << " at " << click.coord << " " << click.hasCoord;
    std::vector<std::string> hovered;
    for (const RDEntity& e : state.hoveredEntities) hovered.push_back(entityText(e));
    std::sort(hovered.begin(), hovered.end());
    text << "\nhovered";
    for (const std::string& e : hovered) text << " " << e;
    text << "\nunsent";
    for (const auto& [e, selected] : state.localChanges) text << " " << entityText(e) << " " << selected;
    text << "\npending";
    for (const auto& r : state.pending)
        text << " [" << r->revision << " " << r->sequenceNumber << " " << r->objectId << " " << r->eDim << " "
             << r->markingType << " +" << indicesText(r->selectEnt) << " -" << indicesText(r->deselectEnt) << "]";
    text << "\nmarkings";
    for (const DERenderObject& object : manager.getExistingObjects()) {
        for (const DEVertex& v : object.vertices) text << " " << static_cast<int>(v.marking);
        for (const auto& e : object.edges) text << " " << static_cast<int>(e->marking);
    }
    return text.str();
}

SelectionDEMUpdateData selectionRecord(int revision, int number, int object, int dimension, int marking,
                                       std::vector<int> selected, std::vector<int> deselected = {})
{
    SelectionDEMUpdateData diff;
    diff.revision = revision;
    diff.sequenceNumber = number;
    diff.objectId = object;
    diff.eDim = dimension;
    diff.markingType = marking;
    diff.selectEnt = std::move(selected);
    diff.deselectEnt = std::move(deselected);
    return diff;
}

struct RefusedSelectionRecord {
    SelectionDEMUpdateData record;
    const char* file;
    const char* line;
};

void expectRefused(DrawEditManager& manager, const std::vector<RefusedSelectionRecord>& cases)
{
    for (const RefusedSelectionRecord& c : cases) {
        const std::string before = selectionStateText(manager);
        const vnbase::Exception e = thrownBy([&] { manager.applyChanges(c.record); });
        EXPECT_EQ(e.getMessage(0), "TOLVEX_assertion_failure");
        EXPECT_EQ(e.getFile(0), c.file);
        EXPECT_EQ(e.getLine(0), c.line);
        EXPECT_EQ(selectionStateText(manager), before) << c.record.revision << " " << c.record.objectId;
    }
}

}  // namespace

// A selection record the sketch refuses, at a newer revision or at the same one, leaves the
// selection, the unsent and pending changes and the revision as they were; a valid one still
// undoes the local changes first and then applies.
TEST(SelectionRecords, RefusedRecordsLeaveTheSelectionAsItWas)
{
    DrawEditManager manager;
    manager.applyChanges(*FreeRecord(1)
                              .feature(2, {3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 2.0, 0.0))
                              .feature(4, {5}, PropertyBytes(6, 1, 5.0, 5.0)));
    manager.markEntity(vertex(3, 0), M::Selected, true, DVec2(0, 0));
    manager.getSelectionDiffData();
    manager.markEntity(edge(3, 0), M::Selected, true, DVec2(1, 0));
    manager.markEntity(vertex(5, 0), M::Hovered, true, false);

    const int selected = static_cast<int>(M::Selected);
    expectRefused(manager, {
                               {selectionRecord(7, 1, -1, 0, selected, {0}), "freedraweditmanager", "162"},
                               {selectionRecord(7, 1, -3, 1, selected, {}, {0}), "freedraweditmanager", "162"},
                               {selectionRecord(7, 1, 3, 0, -1, {1}), "deselectionstate", "138"},
                               {selectionRecord(7, 1, 3, 0, 0x40000, {1}), "deselectionstate", "138"},
                               {selectionRecord(1, 5, -1, 0, selected, {0}), "deselectionstate", "145"},
                           });
    // With nothing unsent, a newer number at the same revision is refused whole as well.
    manager.getSelectionDiffData();
    expectRefused(manager, {
                               {selectionRecord(1, 5, -1, 0, selected, {0}), "freedraweditmanager", "162"},
                               {selectionRecord(1, 5, 3, 0, -1, {1}), "deselectionstate", "138"},
                           });

    // A valid newer record: the local changes are undone, then the record applies; an entity
    // the sketch lacks is passed over.
    manager.applyChanges(selectionRecord(7, 4, 3, 0, selected, {1, 9}));
    EXPECT_EQ(manager.revision, 7);
    EXPECT_EQ(manager.selectionState.lastDiffNumber, 4);
    EXPECT_TRUE(manager.selectionState.pending.empty());
    EXPECT_FALSE(hasAnyBit(manager.getEntity(vertex(3, 0))->marking, M::Selected));
    EXPECT_FALSE(hasAnyBit(manager.getEntity(edge(3, 0))->marking, M::Selected));
    EXPECT_TRUE(hasAnyBit(manager.getEntity(vertex(3, 1))->marking, M::Selected));
    EXPECT_EQ(manager.selectionState.selectedEntities.size(), 1u);
}

TEST(LinkedHashMap, KeepsInsertionOrder)
{
    LinkedHashMap<int, int> map;
    EXPECT_TRUE(map.insert(3, 30));
    EXPECT_TRUE(map.insert(1, 10));
    EXPECT_FALSE(map.insert(3, 31));
    EXPECT_TRUE(map.insert(2, 20));
    EXPECT_TRUE(map.erase(1));
    EXPECT_FALSE(map.erase(1));
    EXPECT_TRUE(map.contains(2));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.front().first, 3);
    EXPECT_EQ(map.front().second, 30);
    std::vector<int> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<int>{3, 2}));
}
