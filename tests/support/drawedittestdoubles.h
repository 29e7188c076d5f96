/*
 * Test doubles for the interfaces through which the sketch editor talks to its host. They return
 * values that a test sets and record what they are called with, so a test runs an operation and
 * then compares the records. The members are public, and a test may change the answers between
 * calls.
 */
#pragma once

#include "tqutil/draweditmanagerupdatedata.h"
#include "tqdrawedit/deentity.h"
#include "tqdrawedit/idraweditchangelistener.h"
#include "tqdrawedit/ideoperationcallback.h"
#include "tqdrawedit/planescreenmap.h"
#include "tqdrawedit/snapmanager.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Host doubles shared by the sketch-editor tests; they record into plain vectors.

// A map with one scale everywhere.
class TestPlaneScreenMap : public PlaneScreenMap {
public:
    explicit TestPlaneScreenMap(float scale = 1.0f) : scale(scale) {}
    // The position is ignored, so sizes given in pixels convert the same way everywhere.
    float getPixelScale(float, float) const override { return scale; }

    float scale;
};

// Records (change type, entity, data's marking) per call; -1 for null data.
class RecordingChangeListener : public IDrawEditChangeListener {
public:
    struct Call {
        int changeType;
        // Kept as an address for comparison; the listener never reads the entity.
        const DEEntity* entity;
        int marking;
        // The defaulted comparison covers all three members, so a test can compare the whole calls
        // vector with an expected list.
        friend bool operator==(const Call&, const Call&) = default;
    };

    // The default -1 has all bits set and so covers every entity type.
    explicit RecordingChangeListener(int mask = -1) : mask(mask) {}

    int getEntityTypeMask() const override { return mask; }
    void onReservedChange0(const DEEntity* e, const DEEntityChangeData* d) override { record(0, e, d); }
    void onReservedChange1(const DEEntity* e, const DEEntityChangeData* d) override { record(1, e, d); }
    void onGeometryChanged(const DEEntity* e, const DEEntityChangeData* d) override { record(2, e, d); }
    void onMarkingChanged(const DEEntity* e, const DEEntityChangeData* d) override { record(3, e, d); }
    // No single entity is involved here, so the record holds a null entity with change type 4.
    void onAllChanged(const DEEntityChangeData* d) override { record(4, nullptr, d); }

    int mask;
    std::vector<Call> calls;

private:
    // The marking is copied out during the call, so later changes to the data do not alter the
    // record.
    void record(int type, const DEEntity* e, const DEEntityChangeData* d) { calls.push_back({type, e, d ? d->marking : -1}); }
};

// Records every call as one line and answers from settable values.
class RecordingOperationCallback : public IDEOperationCallback {
public:
    int getSelectableTypes() override
    {
        log("getSelectableTypes");
        return selectableTypes;
    }
    // std::to_string turns the bool into a number, so the line reads "refresh 1" or "refresh 0".
    void refresh(bool geometryChanged) override { log("refresh " + std::to_string(geometryChanged)); }
    void setPointerFeedback(int feedback) override { log("setPointerFeedback " + std::to_string(feedback)); }
    void operationFinished() override { log("operationFinished"); }
    void finishedOnActivation() override { log("finishedOnActivation"); }
    void sendChanges(const std::shared_ptr<vnutil::DrawEditManagerUpdateData>& changes) override
    {
        // The hook runs before the change is recorded, so while it runs sent and calls do not yet
        // contain this one.
        if (onSendChanges) onSendChanges();
        // The pointer is shared, not the data copied: a change made to the object afterwards shows
        // up here too. Null is stored as well, which keeps sent in step with the logged lines.
        sent.push_back(changes);
        log(changes ? "sendChanges kind " + std::to_string(changes->kind) : std::string("sendChanges null"));
    }
    void handleRequest(const DEOperationRequest& request) override
    {
        requests.push_back(request);
        log("handleRequest " + std::to_string(request.kind));
    }
    void selectionChanged(DrawEditManager&) override { log("selectionChanged"); }
    void setPressActive(bool active) override { log("setPressActive " + std::to_string(active)); }
    void enableSnapping(bool enable) override { log("enableSnapping " + std::to_string(enable)); }
    SnapManager* getSnapManager() override
    {
        log("getSnapManager");
        return snapManager;
    }
    void snapPosition(vnvec::DVec2& position, bool allowSnapping, bool continuing) override
    {
        char text[160];
        // Seventeen significant digits are enough to reproduce a double exactly, so tests can
        // compare positions as text. Each number takes at most 24 characters, which leaves ample
        // room in the buffer.
        std::snprintf(text, sizeof text, "snapPosition %.17g %.17g %d %d", position.x(), position.y(), allowSnapping,
                      continuing);
        // Logged before any snapping, so the line shows the position as the operation passed it
        // in.
        log(text);
        if (snapManager && allowSnapping) {
            // snapPos has to run first, because snappedPos is read as its result and written back
            // to the caller's position.
            snapManager->snapPos(position);
            position = snapManager->snappedPos;
        }
        // Applies even when snapping is not allowed, and after snapPos, which would otherwise have
        // the last word on the results. The position itself is not affected.
        if (snapManager && scriptedSnaps) snapManager->results = *scriptedSnaps;
    }
    void endSnapping() override { log("endSnapping"); }
    void showFilletPreview(const std::vector<vnvec::DVec2>& centres, const std::vector<double>& radii,
                           const std::vector<vnvec::DVec2>& firstPoints,
                           const std::vector<vnvec::DVec2>& secondPoints) override
    {
        // Each call overwrites the previous preview; the log keeps just the number of centres per
        // call.
        previewCentres = centres;
        previewRadii = radii;
        previewFirstPoints = firstPoints;
        previewSecondPoints = secondPoints;
        log("showFilletPreview " + std::to_string(centres.size()));
    }

    void log(const std::string& line) { calls.push_back(line); }

    int selectableTypes = -1;
    // When set, snapPosition snaps through it; scriptedSnaps then replace the results it found.
    SnapManager* snapManager = nullptr;
    // Unset and empty differ: unset leaves the manager's results alone, while an empty vector
    // clears them.
    std::optional<std::vector<SnapResult>> scriptedSnaps;
    std::function<void()> onSendChanges;
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<vnutil::DrawEditManagerUpdateData>> sent;
    std::vector<DEOperationRequest> requests;
    std::vector<vnvec::DVec2> previewCentres;
    std::vector<double> previewRadii;
    std::vector<vnvec::DVec2> previewFirstPoints;
    std::vector<vnvec::DVec2> previewSecondPoints;
};

// The input of an operation around a recording callback.
inline DEOperationInput operationInput(RecordingOperationCallback& callback, int symbolChoice = 0,
                                       int constraintType = 0)
{
    // The input holds the address of the callback, so the callback must outlive it.
    return {&callback, symbolChoice, constraintType};
}
