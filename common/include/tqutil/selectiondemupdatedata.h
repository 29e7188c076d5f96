#pragma once

#include "tqutil/draweditmanagerupdatedata.h"

#include <vector>

// A difference of the selection in the sketch editor: the marking cleared on some entities
// of one object and set on others. Never merged with another record.
class TQUTIL_API SelectionDEMUpdateData : public vnutil::DrawEditManagerUpdateData {
public:
    SelectionDEMUpdateData();

    void serializeRaw(OSerialStream& out, vnbase::Prop& options) const override;
    void deserializeRaw(ISerialStream& in) override;
    std::string getClassID() const override;
    bool supersedesPrevious() const override;
    std::shared_ptr<const vnutil::DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const vnutil::DrawEditManagerUpdateData>& next) const override;

    // The editor's local selection change that produced it; 0 from the server-side state.
    int sequenceNumber = -1;
    int objectId = -1;
    // 0 vertices, any other value edges.
    int eDim = -1;
    int markingType = -1;
    std::vector<int> deselectEnt;
    std::vector<int> selectEnt;
    // The receiver deactivates its interactive operation while it applies the difference.
    bool reactivateOperation = false;
};
