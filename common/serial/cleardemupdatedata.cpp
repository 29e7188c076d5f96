#include "tqutil/cleardemupdatedata.h"

namespace vnutil {

ClearDEMUpdateData::ClearDEMUpdateData() : DrawEditManagerUpdateData(-1, Clear) {}

std::string ClearDEMUpdateData::getClassID() const { return "ClearDEMUpdateData"; }

bool ClearDEMUpdateData::supersedesPrevious() const { return true; }

std::shared_ptr<const DrawEditManagerUpdateData> ClearDEMUpdateData::tryMerge(
    const std::shared_ptr<const DrawEditManagerUpdateData>& next) const
{
    return next->supersedesPrevious() ? next : nullptr;
}

}  // namespace vnutil
