#pragma once

#include "tqdrawedit/linkedhashmap.h"
#include "tqdrawedit/rdentity.h"
#include "tqdrawedit/tqdrawedit_export.h"
#include "tqutil/selectiondemupdatedata.h"
#include "tqutil/vnvec.h"

#include <deque>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class DrawEditManager;

// Hover and selection of one sketch, with the local selection changes that go to the
// server-side state as selection differences and come back as echoes.
class TQDRAWEDIT_API DESelectionState {
public:
    struct ClickData {
        vnvec::DVec2 coord;
        bool hasCoord = false;
    };

    using PendingRecords = std::deque<std::shared_ptr<SelectionDEMUpdateData>>;

    // Selects or deselects e in the selection order; a real change is recorded while recording.
    void updateSelected(const RDEntity& e, bool isSelected, bool hasCoord, const vnvec::DVec2& coord);
    // Unmarks every selected and hovered entity without reporting them; drops every difference.
    void clearFromServer(DrawEditManager& manager);
    // Unselects and unhovers e without recording.
    void clearFromServer(const RDEntity& e, DrawEditManager& manager);
    // A difference from the server: a newer revision replaces the local ones, a newer number
    // at the same revision applies, an older number is an echo that drops pending records. A
    // difference to apply whose marking has unknown bits, or whose entities the sketch refuses to
    // look up, is refused before anything changes.
    void applyDiffFromServer(const SelectionDEMUpdateData& diff, DrawEditManager& manager);
    // Undoes every pending and unpacked local difference, newest first.
    void revertToServerState(DrawEditManager& manager);
    // Packs the local changes into records at the revision, newest first; the records this
    // call appended to pending.
    std::pair<PendingRecords::iterator, PendingRecords::iterator> getSelectionDiffData(int revision);
    // The stored pick position, else an edge's point at 0.5 or a vertex's position, else (0, 0).
    static vnvec::DVec2 getClickCoord(const ClickData& click, const RDEntity& e, const DrawEditManager& manager);
    // The vertex or edge that entity index names in diff.
    static RDEntity diffEntity(const SelectionDEMUpdateData& diff, int index);

    std::unordered_set<RDEntity> hoveredEntities;
    LinkedHashMap<RDEntity, ClickData> selectedEntities;
    int lastDiffNumber = 0;
    std::vector<std::pair<RDEntity, bool>> localChanges;
    bool recording = true;
    PendingRecords pending;

private:
    // Refuses diff, before anything changes, when it could not be applied whole.
    static void checkApplicable(const SelectionDEMUpdateData& diff, DrawEditManager& manager);
    // diff applied by the manager with recording off.
    void applyWithoutRecording(const SelectionDEMUpdateData& diff, DrawEditManager& manager);
};
