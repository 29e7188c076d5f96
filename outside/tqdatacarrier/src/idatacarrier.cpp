#include "tqdatacarrier/idatacarrier.h"

namespace vndatacarrier {

IDataCarrier::~IDataCarrier() = default;

}  // namespace vndatacarrier
