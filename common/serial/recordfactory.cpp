/*
 * Makes a record by reading its class name and fields from the stream, whatever record type is
 * asked for.
 */
#include "tqutil/recordfactory.h"

namespace vnbase {

std::shared_ptr<Serializable> RecordFactory::create(Serializable::RecordType, ISerialStream& in, vnutil::RunInfo&,
                                                    Prop&)
{
    return Serializable::deserializePolymorphic(in);
}

RecordFactory::~RecordFactory() = default;

}  // namespace vnbase
