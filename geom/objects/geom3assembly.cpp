#include "geom3assembly.h"

#include "assemblyparts.h"
#include "checkedcasts.h"

namespace {
constexpr const char* geom3assemblySource = "geom3assembly";
}

Geom3Assembly::Geom3Assembly() = default;

Geom3Assembly::Geom3Assembly(int type) : PartsAssembly(type) {}

Geom3Assembly::Geom3Assembly(int type, std::vector<std::shared_ptr<Geom3Part>>& list,
                             std::vector<std::vector<std::vector<int>>>& maps)
    : PartsAssembly(type)
{
    takePartMaps(list, maps, geom3assemblySource, __LINE__);
}

Geom3Assembly::~Geom3Assembly() = default;

void Geom3Assembly::initFromParts(int type, bool labeled, double gtol, double resTol,
                                  std::vector<std::shared_ptr<Geom3Part>>& list)
{
    initFromPartList(type, labeled, gtol, resTol, list);
}

void Geom3Assembly::getEntityPartID(int dim, std::vector<int>& out) const
{
    computeEntityPartID(*this, dim, out);
}

void Geom3Assembly::getEntityIndicesInPart(int dim, std::vector<int>& out) const
{
    computeEntityIndicesInPart(*this, dim, out);
}

const Geom3Vtx* Geom3Assembly::getVtx(int vtx) const { return partOf(0, vtx).getVtx(entry(0, vtx).second); }

const Geom3Edg* Geom3Assembly::getEdg(int edg) const { return partOf(1, edg).getEdg(entry(1, edg).second); }

const Geom3Fac* Geom3Assembly::getFac(int fac) const { return partOf(2, fac).getFac(entry(2, fac).second); }

int Geom3Assembly::getNumFac() const { return count(2); }

void Geom3Assembly::setPart(int i, const std::shared_ptr<Geom>& g)
{
    parts[static_cast<std::size_t>(i)] = geom3part_cast(g);
}

void Geom3Assembly::checkValidityImpl(double tol) const
{
    checkMapsAndParts(tol, geom3assemblySource, __LINE__);
}

std::shared_ptr<Geom> Geom3Assembly::extractPart(int i, std::vector<std::vector<int>>& maps) const
{
    return assemblyparts::extractPart(*this, i, maps, geom3assemblySource, __LINE__);
}

std::shared_ptr<Geom3Assembly> geom3assembly_cast(const std::shared_ptr<Geom>& geom)
{
    return checkedcasts::partCast<Geom3Assembly>(geom, geom3assemblySource, __LINE__, "Geom3Assembly object expected");
}
