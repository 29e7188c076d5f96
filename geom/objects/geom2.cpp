#include "geom2.h"

#include "exception.h"

Geom2::~Geom2() = default;

void Geom2::canonize(vnbase::Prop& opts)
{
    resetAdjCache();
    Geom::canonize(opts);
}

void Geom2::partitionEdges(const std::vector<int>&, vnbase::Prop&)
{
    throw vnbase::Exception("geom2", __LINE__, "Unsupported_operation_on_this_type_of_object");
}
