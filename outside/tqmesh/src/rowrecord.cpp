#include "rowrecord.h"

#include "tqutil/exception.h"

namespace tqmesh {

void readRecordVersion(ISerialStream& in, const char* file)
{
    int version = -1;
    in >> version;
    if (version != recordVersion) throw vnbase::Exception(file, __LINE__, "Incompatible_native_file_version");
}

}  // namespace tqmesh
