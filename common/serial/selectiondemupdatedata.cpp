/*
 * An update record that writes the base's fields followed by seven of its own, and that neither
 * merges with another update nor supersedes an earlier one.
 */
#include "tqutil/selectiondemupdatedata.h"

#include "tqutil/serialstream.h"

SelectionDEMUpdateData::SelectionDEMUpdateData() : DrawEditManagerUpdateData(-1, SelectionDiff) {}

void SelectionDEMUpdateData::serializeRaw(OSerialStream& out, vnbase::Prop& options) const
{
    // The base's fields go first. deserializeRaw reads in exactly this order, so a field added,
    // moved or retyped here must change there too.
    DrawEditManagerUpdateData::serializeRaw(out, options);
    out << sequenceNumber << objectId << eDim << markingType << deselectEnt << selectEnt << reactivateOperation;
}

void SelectionDEMUpdateData::deserializeRaw(ISerialStream& in)
{
    DrawEditManagerUpdateData::deserializeRaw(in);
    in >> sequenceNumber >> objectId >> eDim >> markingType >> deselectEnt >> selectEnt >> reactivateOperation;
}

std::string SelectionDEMUpdateData::getClassID() const { return "SelectionDEMUpdateData"; }

bool SelectionDEMUpdateData::supersedesPrevious() const { return false; }

std::shared_ptr<const vnutil::DrawEditManagerUpdateData> SelectionDEMUpdateData::tryMerge(
    const std::shared_ptr<const vnutil::DrawEditManagerUpdateData>&) const
{
    // Null whatever the other update holds.
    return nullptr;
}
