#include "geom3part.h"

#include "checkedcasts.h"

namespace {
constexpr const char* geom3partExpected = "Geom3Part object expected";
}

Geom3Part::~Geom3Part() = default;

void Geom3Part::partitionEdges(const std::vector<int>& edges, vnbase::Prop& opts)
{
    partitionEdgesPart(edges, opts);
}

std::shared_ptr<Geom3Part> geom3part_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom3Part>(geom, "geom3part", __LINE__, geom3partExpected);
}

Geom3Part& geom3part_cast(Geom& geom)
{
    return checkedcasts::partCast<Geom3Part>(geom, 3, "geom3part", __LINE__, geom3partExpected);
}
