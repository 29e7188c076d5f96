#include "geom3real.h"

#include "checkedcasts.h"
#include "transform.h"

namespace {
constexpr const char* geom3realExpected = "Geom3Real object expected";
}

Geom3Real::Geom3Real() = default;

Geom3Real::Geom3Real(int type) : Geom3(type, 1e-10) {}

Geom3Real::Geom3Real(int type, double gtol) : Geom3(type, gtol) {}

Geom3Real::~Geom3Real() = default;

void Geom3Real::partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                           std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    partitionEdgeFromParam(edge, params, flag, newVertices, newEdges);
}

void Geom3Real::setTransformFromParentGeom(const vngeom::Transform& t) const
{
    transformFromParent = std::make_shared<const vngeom::Transform>(t);
}

const Geom3Real& geom3real_cast(const Geom& geom)
{
    return checkedcasts::realCast<const Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}

std::shared_ptr<Geom3Real> geom3real_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::realCast<Geom3Real>(geom, 3, "geom3real", __LINE__, geom3realExpected);
}
