#include "tqmesh/interpolationmatrix.h"

#include "checksumfold.h"
#include "rowrecord.h"

#include "stubkit/recorder.h"

#include <utility>

namespace vnmesh {

InterpolationMatrix::~InterpolationMatrix() = default;

void InterpolationMatrix::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    out << tqmesh::recordVersion;
    tqmesh::writeRows(out, doubleRows);
    tqmesh::writeRows(out, intRows);
}

void InterpolationMatrix::deserializeRaw(ISerialStream& in)
{
    tqmesh::readRecordVersion(in, "interpolationmatrix");
    auto doubles = tqmesh::readRows<double>(in);
    auto ints = tqmesh::readRows<int>(in);
    doubleRows = std::move(doubles);
    intRows = std::move(ints);
}

std::string InterpolationMatrix::getClassID() const { return "InterpolationMatrix"; }

std::uint64_t InterpolationMatrix::calculateCheckSum() const
{
    tqstub::record("vnmesh::InterpolationMatrix::calculateCheckSum");
    tqmesh::ChecksumFold fold;
    fold.addRows(doubleRows);
    fold.addRows(intRows);
    return fold.value();
}

void InterpolationMatrix::scale(double factor)
{
    tqstub::record("vnmesh::InterpolationMatrix::scale", this, factor);
    for (auto& row : doubleRows)
        for (double& value : row) value *= factor;
}

}  // namespace vnmesh
