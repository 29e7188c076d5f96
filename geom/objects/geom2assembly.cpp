#include "geom2assembly.h"

#include "assemblyparts.h"
#include "checkedcasts.h"

namespace {
constexpr const char* geom2assemblySource = "geom2assembly";
}

Geom2Assembly::Geom2Assembly() = default;

Geom2Assembly::Geom2Assembly(int type) : PartsAssembly(type) {}

Geom2Assembly::Geom2Assembly(int type, std::vector<std::shared_ptr<Geom2Part>>& list,
                             std::vector<std::vector<std::vector<int>>>& maps)
    : PartsAssembly(type)
{
    takePartMaps(list, maps, geom2assemblySource, __LINE__);
}

Geom2Assembly::~Geom2Assembly() = default;

void Geom2Assembly::initFromParts(int type, bool labeled, double gtol, double resTol,
                                  std::vector<std::shared_ptr<Geom2Part>>& list)
{
    initFromPartList(type, labeled, gtol, resTol, list);
}

void Geom2Assembly::getEntityPartID(int dim, std::vector<int>& out) const
{
    computeEntityPartID(*this, dim, out);
}

void Geom2Assembly::getEntityIndicesInPart(int dim, std::vector<int>& out) const
{
    computeEntityIndicesInPart(*this, dim, out);
}

std::shared_ptr<Geom2Vtx> Geom2Assembly::getVtx(int vtx) const { return partOf(0, vtx).getVtx(entry(0, vtx).second); }

std::shared_ptr<Geom2Edg> Geom2Assembly::getEdg(int edg) const { return partOf(1, edg).getEdg(entry(1, edg).second); }

void Geom2Assembly::setPart(int i, const std::shared_ptr<Geom>& g)
{
    parts[static_cast<std::size_t>(i)] = geom2part_cast(g);
}

void Geom2Assembly::checkValidityImpl(double tol) const
{
    checkMapsAndParts(tol, geom2assemblySource, __LINE__);
}

std::shared_ptr<Geom> Geom2Assembly::extractPart(int i, std::vector<std::vector<int>>& maps) const
{
    return assemblyparts::extractPart(*this, i, maps, geom2assemblySource, __LINE__);
}

std::shared_ptr<Geom2Assembly> geom2assembly_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom2Assembly>(geom, geom2assemblySource, __LINE__, "Geom2Assembly object expected");
}
