#include "tqtolvexgeom/tolvexserialfactory.h"

namespace tqtolvexgeom {

std::shared_ptr<vnbase::Serializable> TolvexSerialFactory::create(std::string, vnboost::any&) { return {}; }

TolvexSerialFactory::~TolvexSerialFactory() = default;

}  // namespace tqtolvexgeom
