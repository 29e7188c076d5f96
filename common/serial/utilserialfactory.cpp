#include "tqutil/utilserialfactory.h"

#include "tqutil/vectorint.h"

namespace vnutil {

std::shared_ptr<vnbase::Serializable> UtilSerialFactory::create(std::string classId, vnboost::any& argument)
{
    return createStatic(std::move(classId), argument);
}

UtilSerialFactory::~UtilSerialFactory() = default;

std::shared_ptr<vnbase::Serializable> UtilSerialFactory::createStatic(std::string classId, vnboost::any& argument)
{
    if (classId != "VectorInt") return nullptr;
    if (argument.empty()) return std::make_shared<VectorInt>();
    auto vector = vnboost::any_cast<std::shared_ptr<std::vector<int>>>(argument);
    return std::make_shared<VectorInt>(vector);
}

}  // namespace vnutil
