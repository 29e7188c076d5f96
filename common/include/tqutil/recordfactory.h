#pragma once

#include "tqutil/serializable.h"
#include "tqutil/tqutil_export.h"

#include <memory>

class ISerialStream;

namespace vnutil {
class RunInfo;
}

namespace vnbase {

class Prop;

// Turns each object record of a native model file into an object. A derived factory may read
// records of other types, report progress on the run and leave results for the caller in out.
class TQUTIL_API RecordFactory {
public:
    // The plain factory ignores type, run and out and reads one object by class id.
    virtual std::shared_ptr<Serializable> create(Serializable::RecordType type, ISerialStream& in,
                                                 vnutil::RunInfo& run, Prop& out);
    virtual ~RecordFactory();
};

}  // namespace vnbase
