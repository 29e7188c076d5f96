#include "tqutil/vectorint.h"

#include "tqutil/serialstream.h"

namespace vnutil {

int VectorInt::VERSION = 0;

VectorInt::VectorInt() = default;

VectorInt::VectorInt(std::shared_ptr<std::vector<int>>& vector) : vector_(vector) {}

void VectorInt::serializeRaw(OSerialStream& out, vnbase::Prop&) const
{
    static const std::vector<int> none;
    out << (vector_ ? *vector_ : none);
}

void VectorInt::deserializeRaw(ISerialStream& in)
{
    vector_ = std::make_shared<std::vector<int>>();
    in >> *vector_;
}

std::string VectorInt::getClassID() const { return "VectorInt"; }

}  // namespace vnutil
