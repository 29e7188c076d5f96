#pragma once

#include "tqutil/changeid.h"
#include "tqutil/draweditmanagerupdatedata.h"
#include "tqutil/tqutil_export.h"

#include <memory>
#include <vector>

namespace vnutil {

// The pending update records of a sketch, oldest first, merged as they arrive.
class TQUTIL_API DrawEditData {
public:
    // Marks a change, then queues the record: a record that supersedes the previous ones
    // replaces the queue; otherwise the newest pending record may merge with it.
    void addData(const std::shared_ptr<const DrawEditManagerUpdateData>& record);

    ChangeId changeId;
    std::vector<std::shared_ptr<const DrawEditManagerUpdateData>> updates;
};

}  // namespace vnutil
