/*
 * Tracks selected and hovered entities and keeps the selection in step with a server through
 * numbered differences. updateSelected logs local flips, getSelectionDiffData packs the log into
 * pending records, and applyDiffFromServer either applies a difference or drops the pending
 * records it covers. While a server change or an undo is carried out through DESketchAccess,
 * recording is off, so updateSelected logs nothing.
 */
#include "tqdrawedit/deselectionstate.h"

#include "tqdrawedit/deedge.h"
#include "tqdrawedit/deentitymarking.h"
#include "tqdrawedit/desketchaccess.h"
#include "tqdrawedit/devertex.h"
#include "tqutil/exception.h"

namespace {

constexpr const char* DESELECTIONSTATE_SOURCE = "deselectionstate";
constexpr int LINE_UNKNOWN_MARKING = 138;
constexpr int LINE_UNSENT_LOCAL_CHANGES = 145;

bool deselectionstateIsSketchPart(const RDEntity& e) { return e.type == DEEntityType::VertexPart || e.type == DEEntityType::EdgePart; }

int dimensionOf(const RDEntity& e) { return e.type == DEEntityType::EdgePart ? 1 : 0; }

}  // namespace

void DESelectionState::updateSelected(const RDEntity& e, bool isSelected, bool hasCoord, const vnvec::DVec2& coord)
{
    // Erasing first lets a repeated selection replace its click coordinate. Only a real flip is
    // logged: selecting what is already selected adds no local change.
    const bool wasSelected = selectedEntities.erase(e);
    if (isSelected) selectedEntities.insert(e, {coord, hasCoord});
    if (wasSelected != isSelected && recording) localChanges.emplace_back(e, isSelected);
}

void DESelectionState::clearFromServer(DrawEditManager& manager)
{
    DESketchAccess& sketch = DESketchAccess::of(manager);
    recording = false;
    // Always takes the first remaining entity, as the set shrinks while it is walked; the loop
    // relies on markEntity removing that entity.
    while (!selectedEntities.empty())
        sketch.markEntity(selectedEntities.front().first, DEEntityMarking::Selected, false, false, {0.0, 0.0}, false,
                          true);
    while (!hoveredEntities.empty())
        sketch.markEntity(*hoveredEntities.begin(), DEEntityMarking::Hovered, false, false, {0.0, 0.0}, false, true);
    pending.clear();
    localChanges.clear();
    lastDiffNumber = 0;
    recording = true;
}

// Unmarks a single entity and leaves pending records, local changes and the numbering as they are.
void DESelectionState::clearFromServer(const RDEntity& e, DrawEditManager& manager)
{
    recording = false;
    DESketchAccess::of(manager).markEntity(e, DEEntityMarking::Selected, false, false);
    DESketchAccess::of(manager).markEntity(e, DEEntityMarking::Hovered, false, false);
    recording = true;
}

RDEntity DESelectionState::diffEntity(const SelectionDEMUpdateData& diff, int index)
{
    return {diff.objectId, index, diff.eDim != 0 ? DEEntityType::EdgePart : DEEntityType::VertexPart};
}

void DESelectionState::checkApplicable(const SelectionDEMUpdateData& diff, DrawEditManager& manager)
{
    if ((diff.markingType & ~DEEntityMarkingAllBits) != 0)
        throw vnbase::Exception(DESELECTIONSTATE_SOURCE, LINE_UNKNOWN_MARKING, "TOLVEX_assertion_failure");
    // The lookups the manager makes as it applies the difference, each of which may refuse it.
    const DESketchAccess& sketch = DESketchAccess::of(manager);
    // The results are dropped; the lookups run for their refusals, before any state has been
    // touched.
    for (const std::vector<int>* indices : {&diff.deselectEnt, &diff.selectEnt})
        for (const int index : *indices) sketch.getEntity(diffEntity(diff, index));
}

void DESelectionState::applyWithoutRecording(const SelectionDEMUpdateData& diff, DrawEditManager& manager)
{
    recording = false;
    DESketchAccess::of(manager).doApplySelectionDiff(diff);
    recording = true;
}

void DESelectionState::applyDiffFromServer(const SelectionDEMUpdateData& diff, DrawEditManager& manager)
{
    // A newer revision replaces the local view: the difference is checked first, so a refusal
    // leaves everything in place, then local work is undone and the numbering continues from the
    // server's. A difference of an older revision is ignored.
    if (diff.revision > DESketchAccess::of(manager).getRevision()) {
        checkApplicable(diff, manager);
        revertToServerState(manager);
        applyWithoutRecording(diff, manager);
        DESketchAccess::of(manager).setRevision(diff.revision);
        lastDiffNumber = diff.sequenceNumber;
    } else if (diff.revision == DESketchAccess::of(manager).getRevision()) {
        // Within one revision a higher number is news to apply. A number already used here covers
        // our own records up to it: with 3, 4 and 5 pending, a 4 leaves only 5.
        if (diff.sequenceNumber > lastDiffNumber) {
            if (!localChanges.empty())
                throw vnbase::Exception(DESELECTIONSTATE_SOURCE, LINE_UNSENT_LOCAL_CHANGES, "TOLVEX_assertion_failure");
            checkApplicable(diff, manager);
            applyWithoutRecording(diff, manager);
            lastDiffNumber = diff.sequenceNumber;
        } else {
            while (!pending.empty() && !(pending.front()->sequenceNumber > diff.sequenceNumber)) pending.pop_front();
        }
    }
}

void DESelectionState::revertToServerState(DrawEditManager& manager)
{
    recording = false;
    // Unsent changes are first turned into pending records, so the loop below undoes them as well.
    if (!localChanges.empty()) getSelectionDiffData(DESketchAccess::of(manager).getRevision());
    while (!pending.empty()) {
        // Undone newest first, so each step meets the state its record left behind.
        DESketchAccess::of(manager).undoSelectionDiff(*pending.back());
        pending.pop_back();
    }
    lastDiffNumber = 0;
    recording = true;
}

std::pair<DESelectionState::PendingRecords::iterator, DESelectionState::PendingRecords::iterator>
DESelectionState::getSelectionDiffData(int revision)
{
    // Marks where this call's records begin, as earlier ones may still be pending.
    const std::size_t firstNew = pending.size();
    std::unordered_set<RDEntity> seen;
    SelectionDEMUpdateData* current = nullptr;
    // Walks from newest to oldest and keeps the first sighting of each entity, so only its latest
    // state is sent: a vertex selected and then deselected appears once, as deselected.
    for (auto change = localChanges.rbegin(); change != localChanges.rend(); ++change) {
        const RDEntity& e = change->first;
        if (!deselectionstateIsSketchPart(e) || !seen.insert(e).second) continue;
        // A record covers one object and one dimension, so a switch from vertices to edges starts
        // a new one. Returning to an earlier group later starts another record rather than
        // reopening the first.
        if (!current || current->eDim != dimensionOf(e) || current->objectId != e.objectId) {
            auto record = std::make_shared<SelectionDEMUpdateData>();
            record->revision = revision;
            record->sequenceNumber = ++lastDiffNumber;
            record->objectId = e.objectId;
            record->eDim = dimensionOf(e);
            record->markingType = static_cast<int>(DEEntityMarking::Selected);
            pending.push_back(record);
            // The raw pointer stays good while pending grows, because the record itself is held by
            // a shared pointer.
            current = record.get();
        }
        (change->second ? current->selectEnt : current->deselectEnt).push_back(e.partId);
    }
    localChanges.clear();
    // The range points into pending, so it should be used before pending changes again.
    return {pending.begin() + static_cast<std::ptrdiff_t>(firstNew), pending.end()};
}

vnvec::DVec2 DESelectionState::getClickCoord(const ClickData& click, const RDEntity& e, const DrawEditManager& manager)
{
    if (click.hasCoord) return click.coord;
    const DEEntity* entity = DESketchAccess::of(manager).getEntity(e);
    if (const auto* edge = dynamic_cast<const DEEdge*>(entity)) {
        vnvec::DVec2 pos;
        vnvec::DVec2 dir;
        // Without a click position, an edge is represented by its point at parameter 0.5.
        edge->evalPosDir(0.5, pos, dir);
        return pos;
    }
    if (const auto* vertex = dynamic_cast<const DEVertex*>(entity)) return vertex->pos;
    return {0.0, 0.0};
}
