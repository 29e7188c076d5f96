#include "geom3assembly.h"

#include "assemblyparts.h"
#include "checkedcasts.h"

namespace {
constexpr const char* geom3assemblySource = "geom3assembly";
}

Geom3Assembly::~Geom3Assembly() = default;

void Geom3Assembly::getEntityPartID(int dim, std::vector<int>& out) const
{
    computeEntityPartID(*this, dim, out);
}

void Geom3Assembly::getEntityIndicesInPart(int dim, std::vector<int>& out) const
{
    computeEntityIndicesInPart(*this, dim, out);
}

std::shared_ptr<Geom> Geom3Assembly::extractPart(int i, std::vector<std::vector<int>>& maps) const
{
    return assemblyparts::extractPart(*this, i, maps, geom3assemblySource, __LINE__);
}

std::shared_ptr<Geom3Assembly> geom3assembly_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom3Assembly>(geom, geom3assemblySource, __LINE__, "Geom3Assembly object expected");
}
