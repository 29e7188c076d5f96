/*
 * Holds what a drawing edit session shows and turns it into stamped update records, then takes
 * edited records back. Outgoing records get their number from one atomic counter shared by all
 * instances, and an incoming record is accepted only while its number is still the newest. While a
 * cgHandlerState is set, it supplies and receives the updates; otherwise the state works directly
 * with free-drawing records, visibleObjects and featureByteData.
 */
#include "tqgeom/draweditmanagerstate.h"

#include "tqutil/exception.h"
#include "tqutil/freedemupdatedata.h"
#include "tqutil/selectiondemupdatedata.h"

#include <utility>

namespace {

constexpr const char* draweditmanagerstateSource = "draweditmanagerstate";

// "TOLVEX_assertion_failure" unless the record is a free-drawing record.
template <typename Record>
Record& draweditmanagerstateFreeRecord(Record* record, int line)
{
    if (!record)
        throw vnbase::Exception(draweditmanagerstateSource, line, "TOLVEX_assertion_failure");
    return *record;
}

}  // namespace

std::atomic<int> DrawEditManagerState::revision{0};

CGHandlerState::~CGHandlerState() = default;

DrawEditManagerState::DrawEditManagerState() = default;

DrawEditManagerState::~DrawEditManagerState() = default;

void DrawEditManagerState::setVisibleObjectIDs(const std::vector<std::vector<int>>& objects,
                                               const std::vector<int>& ids)
{
    // All lists are tested before anything is cleared, so an empty list throws with the previous
    // visible objects still in place.
    for (const auto& list : objects)
        if (list.empty())
            throw vnbase::Exception(draweditmanagerstateSource, __LINE__, "TOLVEX_assertion_failure");
    visibleObjects.clear();
    // The first number of a list is the key and the rest its value: {7, 2, 3} stores {2, 3} under
    // 7, and {7} stores an empty list. If two lists start with the same number, the later one
    // replaces the earlier.
    for (const auto& list : objects)
        visibleObjects[list.front()].assign(list.begin() + 1, list.end());
    additionalIds = ids;
}

void DrawEditManagerState::setFeatureByteData(int featureId, const std::vector<unsigned char>& bytes)
{
    featureByteData[featureId] = bytes;
}

std::vector<unsigned char> DrawEditManagerState::getFeatureByteData(int featureId) const
{
    const auto found = featureByteData.find(featureId);
    return found == featureByteData.end() ? std::vector<unsigned char>{} : found->second;
}

void DrawEditManagerState::featureDeleteUnused(const std::vector<int>&) {}

int DrawEditManagerState::getEventData(std::shared_ptr<vnutil::DrawEditManagerUpdateData>& data)
{
    // The handler's updates come first, one per call. Once it yields no record it is dropped and
    // its status returned, so the next call takes the free-drawing path below.
    if (cgHandlerState) {
        int status = -1;
        data = cgHandlerState->nextUpdate(status);
        if (data) {
            setRevision(*data);
            return -1;
        }
        cgHandlerState.reset();
        return status;
    }
    // In this path the caller must pass in the record to fill; a null pointer or a record of
    // another type fails the cast and throws.
    FreeDEMUpdateData& record = draweditmanagerstateFreeRecord(dynamic_cast<FreeDEMUpdateData*>(data.get()), __LINE__);
    record.generateFreeUpdateData(visibleObjects, featureByteData);
    setRevision(record);
    return -1;
}

void DrawEditManagerState::setRevision(vnutil::DrawEditManagerUpdateData& data) { data.revision = ++revision; }

std::shared_ptr<vnutil::DrawEditManagerUpdateData> DrawEditManagerState::getSelectionDiffEventData(
    int objectId, int eDim, int markingType, const std::vector<int>& selected, const std::vector<int>& deselected,
    bool flag)
{
    auto record = std::make_shared<SelectionDEMUpdateData>();
    setRevision(*record);
    record->sequenceNumber = 0;
    record->objectId = objectId;
    record->eDim = eDim;
    record->markingType = markingType;
    record->deselectEnt = deselected;
    record->selectEnt = selected;
    record->reactivateOperation = flag;
    return record;
}

bool DrawEditManagerState::applyEventData(const vnutil::DrawEditManagerUpdateData& data)
{
    // A record stamped 5 is refused once any instance has stamped 6, so edits based on an outdated
    // update change nothing.
    if (data.revision != revision.load())
        return false;
    if (cgHandlerState) {
        cgHandlerState->applyUpdate(data);
        return true;
    }
    // Replaces the whole map rather than merging, so features missing from the record lose their
    // bytes here.
    featureByteData =
        draweditmanagerstateFreeRecord(dynamic_cast<const FreeDEMUpdateData*>(&data), __LINE__).featureProperties;
    return true;
}
