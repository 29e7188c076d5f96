#pragma once

// The mesh library's records: their version, and tables of rows as the stand-ins write them.
#include "stubkit/rowrecord.h"
#include "tqutil/serialstream.h"

namespace tqmesh {

// The version every record of the mesh library starts with.
constexpr int recordVersion = 0;

// "Incompatible_native_file_version" unless the version read is recordVersion.
void readRecordVersion(ISerialStream& in, const char* file);

using tqstub::readRows;
using tqstub::writeRows;

}  // namespace tqmesh
