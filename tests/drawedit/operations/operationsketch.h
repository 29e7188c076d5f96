/*
 * Gives the operation tests short builders for entities and events, and a fixture that routes them
 * through the manager to its active operation. Setting up loads two objects and two symbols, then
 * connects the snap manager, the callback and the manager. A test activates a mode, sends events,
 * and reads the result from the entity marks, the selection and the callback's recorded calls.
 */
#pragma once

#include "stubsketches.h"
#include "tqdrawedit/deedge.h"
#include "tqdrawedit/deentityevent.h"
#include "tqdrawedit/derenderobject.h"
#include "tqdrawedit/desymboldatacoincident.h"
#include "tqdrawedit/desymboldatadistance.h"
#include "tqdrawedit/devertex.h"
#include "tqdrawedit/snapmanager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Events and a stub sketch for the operations' tests.

using Calls = std::vector<std::string>;

inline RDEntity vertexOf(int objectId, int index) { return {objectId, index, DEEntityType::VertexPart}; }
inline RDEntity edgeOf(int objectId, int index) { return {objectId, index, DEEntityType::EdgePart}; }

inline DEEntityEvent event(DEEntityEventType type, RDEntity entity, vnvec::DVec2 position = {}, int modifiers = 0)
{
    return {type, entity, position, modifiers};
}

// Splits at newlines. A final newline adds no empty entry, so "a\nb\n" gives two lines, and empty
// text gives an empty vector.
inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// A sketch of the handler stub with symbols: the coincident glyph 30 of feature 77 and the
// three-part distance 31 of feature 78; a host snap manager that snaps to objects within 0.5.
// The sketch status is 1.
class OperationSketch : public StubSketchTest {
protected:
    // The first number is the symbol's id, not the id of the feature that owns it (77 and 78 in
    // load).
    static constexpr RDEntity glyph{30, 0, DEEntityType::ConstraintPart};
    static constexpr RDEntity arrow{31, 0, DEEntityType::ArrowPart};

    void SetUp() override
    {
        // The base set-up has to run first, because load then replaces its sketch through the
        // manager.
        StubSketchTest::SetUp();
        load(twoObjects());
        manager.setCanvasLimits(-100, 100, -100, 100);
        snap.manager = &manager;
        snap.snapToObjects = true;
        snap.setSnapDistance(0.5);
        callback.snapManager = &snap;
        manager.setSketchStatus(1);
    }

    // Replaces the sketch by the objects, with the two symbols.
    void load(const std::vector<StubObjectSpec>& objects)
    {
        auto distance = std::make_shared<DESymbolDataDistance>(31);
        distance->pos = {vnvec::DVec2(0, 0), vnvec::DVec2(2, 0)};
        // Each load sends a revision one higher than the last; the first one sends 2.
        manager.applyChanges(*readStubRecord(++revision, objects,
                                             {{77, std::make_shared<DESymbolDataCoincident>(30), {}},
                                              {78, distance, {}}}));
    }

    void activate(DEOperationMode mode, int symbolChoice = 0, int constraintType = 0)
    {
        // The operation input is built afresh from the callback on each activation, so changes
        // made to the callback beforehand are included.
        manager.activateOperation(mode, operationInput(callback, symbolChoice, constraintType));
    }
    // Empties the recorded calls and the stub's log but not callback.requests, so indices into the
    // requests keep counting across calls of this method.
    void forget()
    {
        callback.calls.clear();
        clearStubLog();
    }
    bool send(const DEEntityEvent& e) { return manager.handleEntityEvent(e); }
    void select(const RDEntity& e) { manager.markEntity(e, DEEntityMarking::Selected, true, true); }
    void select(const RDEntity& e, vnvec::DVec2 click) { manager.markEntity(e, DEEntityMarking::Selected, true, click); }
    // The entity must exist in the current sketch, since the result of the lookup is dereferenced
    // unchecked.
    int marks(const RDEntity& e) const { return static_cast<int>(manager.getEntity(e)->marking); }
    // The callback's calls without the selectable-type queries of sibling marking.
    Calls reported() const
    {
        Calls result;
        for (const std::string& call : callback.calls)
            if (call != "getSelectableTypes") result.push_back(call);
        return result;
    }
    std::vector<RDEntity> selected() const
    {
        std::vector<RDEntity> result;
        for (const auto& [e, click] : manager.selectionState.selectedEntities) result.push_back(e);
        return result;
    }

    int revision = 1;
    // Declared before callback, which keeps a pointer to it, so it is destroyed after the
    // callback.
    SnapManager snap;
    RecordingOperationCallback callback;
};
