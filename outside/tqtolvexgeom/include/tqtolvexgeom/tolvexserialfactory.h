#pragma once

#include "tqutil/serialfactory.h"

#define TQTOLVEXGEOM_API __attribute__((visibility("default")))

namespace tqtolvexgeom {

// Creates the stand-in's persistent manifolds and parts by class id; an empty pointer for any
// other id.
class TQTOLVEXGEOM_API TolvexSerialFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<vnbase::Serializable> create(std::string classId, vnboost::any& argument) override;
    ~TolvexSerialFactory() override;
};

}  // namespace tqtolvexgeom
