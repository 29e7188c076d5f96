#pragma once

#include "tqutil/draweditmanagerupdatedata.h"

namespace vnutil {

// Tells the receiver to discard its sketch state; the header alone.
class TQUTIL_API ClearDEMUpdateData : public DrawEditManagerUpdateData {
public:
    ClearDEMUpdateData();

    std::string getClassID() const override;
    bool supersedesPrevious() const override;
    // next, when it supersedes the previous records.
    std::shared_ptr<const DrawEditManagerUpdateData> tryMerge(
        const std::shared_ptr<const DrawEditManagerUpdateData>& next) const override;
};

}  // namespace vnutil
