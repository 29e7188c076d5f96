#include "geom2real.h"

#include "checkedcasts.h"

namespace {
constexpr const char* expected = "Geom2Real object expected";
}

Geom2Real::Geom2Real() = default;

Geom2Real::Geom2Real(int type) : Geom2(type, 1e-10) {}

Geom2Real::Geom2Real(int type, double gtol) : Geom2(type, gtol) {}

Geom2Real::~Geom2Real() = default;

void Geom2Real::partitionEdgeFromParamReal(int edge, const std::vector<double>& params, bool flag,
                                           std::vector<int>& newVertices, std::vector<int>& newEdges)
{
    partitionEdgeFromParam(edge, params, flag, newVertices, newEdges);
}

const Geom2Real& geom2real_cast(const Geom& geom)
{
    return checkedcasts::realCast<Geom2Real>(geom, 2, "geom2real", __LINE__, expected);
}

std::shared_ptr<Geom2Real> geom2real_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::realCast<Geom2Real>(geom, 2, "geom2real", __LINE__, expected);
}
