#pragma once

#include "tqgeom/tqgeom_export.h"
#include "tqutil/draweditmanagerupdatedata.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

// The constraint-geometry handler state of a sketch, supplied from outside the system.
class TQGEOM_API CGHandlerState {
public:
    virtual ~CGHandlerState();
    // The next record for the editor, or null when there is none; may set status.
    virtual std::shared_ptr<vnutil::DrawEditManagerUpdateData> nextUpdate(int& status) = 0;
    // Takes over a record that came back from the editor.
    virtual void applyUpdate(const vnutil::DrawEditManagerUpdateData& data) = 0;
};

// The server-side state of one sketch: its visible objects and feature properties, from which
// it makes the editor's update records, and to which it applies the records that come back.
// Every record is stamped from one process-wide revision counter; a record coming back is
// applied only when it carries the newest revision. An installed handler state produces and
// takes the records instead. Refusals are "TOLVEX_assertion_failure" from
// "draweditmanagerstate", before anything is stamped or changed.
class TQGEOM_API DrawEditManagerState {
public:
    DrawEditManagerState();
    ~DrawEditManagerState();

    // Each list is an object ID followed by its entity IDs (a later list of the same object
    // replacing an earlier one); ids is kept as additionalIds. An empty list is refused.
    void setVisibleObjectIDs(const std::vector<std::vector<int>>& objects, const std::vector<int>& ids);
    void setFeatureByteData(int featureId, const std::vector<unsigned char>& bytes);
    // Empty for a feature without bytes.
    std::vector<unsigned char> getFeatureByteData(int featureId) const;
    // Changes nothing.
    void featureDeleteUnused(const std::vector<int>& featureIds);

    // With a handler state its next record, stamped (-1), or, when it has none, the handler is
    // dropped and its status returned (-1 unless it set one). Without one the free-drawing record
    // data holds (anything else refused) gets the visible objects and feature bytes, stamped (-1).
    int getEventData(std::shared_ptr<vnutil::DrawEditManagerUpdateData>& data);
    // data gets the next revision of the process.
    void setRevision(vnutil::DrawEditManagerUpdateData& data);
    // A stamped selection difference of step 0.
    std::shared_ptr<vnutil::DrawEditManagerUpdateData> getSelectionDiffEventData(int objectId, int eDim,
                                                                                 int markingType,
                                                                                 const std::vector<int>& selected,
                                                                                 const std::vector<int>& deselected,
                                                                                 bool flag);
    // False for a record of another revision than the newest. Otherwise the handler state takes
    // it, or, without one, the feature bytes of the free-drawing record (anything else refused)
    // replace the whole map; true.
    bool applyEventData(const vnutil::DrawEditManagerUpdateData& data);

    std::map<int, std::vector<int>> visibleObjects;
    std::vector<int> additionalIds;
    std::shared_ptr<CGHandlerState> cgHandlerState;
    std::map<int, std::vector<unsigned char>> featureByteData;

    // The revision of the newest record stamped by any sketch state; 0 when the library loads.
    static std::atomic<int> revision;
};
