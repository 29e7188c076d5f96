#include "geom2assembly.h"

#include "assemblyparts.h"
#include "checkedcasts.h"

namespace {
constexpr const char* geom2assemblySource = "geom2assembly";
}

Geom2Assembly::~Geom2Assembly() = default;

void Geom2Assembly::getEntityPartID(int dim, std::vector<int>& out) const
{
    computeEntityPartID(*this, dim, out);
}

void Geom2Assembly::getEntityIndicesInPart(int dim, std::vector<int>& out) const
{
    computeEntityIndicesInPart(*this, dim, out);
}

std::shared_ptr<Geom> Geom2Assembly::extractPart(int i, std::vector<std::vector<int>>& maps) const
{
    return assemblyparts::extractPart(*this, i, maps, geom2assemblySource, __LINE__);
}

std::shared_ptr<Geom2Assembly> geom2assembly_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom2Assembly>(geom, geom2assemblySource, __LINE__, "Geom2Assembly object expected");
}
