#include "tqutil/draweditdata.h"

namespace vnutil {

void DrawEditData::addData(const std::shared_ptr<const DrawEditManagerUpdateData>& record)
{
    changeId.markChange();
    if (!updates.empty() && !record->supersedesPrevious()) {
        if (std::shared_ptr<const DrawEditManagerUpdateData> merged = updates.back()->tryMerge(record))
            updates.back() = std::move(merged);
        else
            updates.push_back(record);
        return;
    }
    // clear() keeps the storage of a non-empty queue, so the push_back cannot fail there.
    updates.clear();
    updates.push_back(record);
}

}  // namespace vnutil
