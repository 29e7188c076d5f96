#include "tqgeom/geom2part.h"

#include "checkedcasts.h"

namespace {
constexpr const char* geom2partExpected = "Geom2Part object expected";
}

Geom2Part::~Geom2Part() = default;

void Geom2Part::partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts)
{
    partitionEdgesPart(edges, opts);
}

std::shared_ptr<Geom2Part> geom2part_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom2Part>(geom, "geom2part", __LINE__, geom2partExpected);
}

Geom2Part& geom2part_cast(Geom& geom)
{
    return checkedcasts::partCast<Geom2Part>(geom, 2, "geom2part", __LINE__, geom2partExpected);
}
