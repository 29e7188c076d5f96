#pragma once

#include "tqutil/serialfactory.h"
#include "tqutil/tqutil_export.h"

namespace vnutil {

// The serial factory of the base library's own records: "VectorInt".
class TQUTIL_API UtilSerialFactory : public vnbase::SerialFactory {
public:
    std::shared_ptr<vnbase::Serializable> create(std::string classId, vnboost::any& argument) override;
    ~UtilSerialFactory() override;

    // "VectorInt": a default record for an empty argument, else one sharing the
    // std::shared_ptr<std::vector<int>> the argument holds (any other type throws
    // vnboost::bad_any_cast). An empty pointer for every other id.
    static std::shared_ptr<vnbase::Serializable> createStatic(std::string classId, vnboost::any& argument);
};

}  // namespace vnutil
