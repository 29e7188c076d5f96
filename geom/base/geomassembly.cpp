#include "tqgeom/geomassembly.h"

#include "basefailures.h"
#include "tqgeom/geom.h"
#include "tqgeom/geompart.h"
#include "tqgeom/geomutil.h"
#include "tqutil/exception.h"

#include <cstddef>

using namespace base_detail;

namespace {

std::size_t toSize(int n) { return static_cast<std::size_t>(n); }

}  // namespace

GeomAssembly::~GeomAssembly() = default;

void GeomAssembly::getNEntPart(std::vector<std::vector<int>>& n) const
{
    n.resize(toSize(geomAssembly().getNumParts()));
    for (std::size_t i = 0; i < n.size(); ++i)
        getPart(static_cast<int>(i))->geomPart().getNEnt(n[i]);
}

void GeomAssembly::updateAssemIndexMaps(int d)
{
    const Geom& a = geomAssembly();
    std::vector<const Geom*> parts(toSize(a.getNumParts()));
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = &getPart(static_cast<int>(i))->geomPart();
    vngeom::buildAssemIndexMaps(parts, a.getSDim(), d, getNFiniteVoidsPartRef(), getNFiniteVoidsRef(),
                                getPart2AssIxRef(), getAss2PartIxRef());
}

void GeomAssembly::updateAssemIndexMapsAux(int d, int part, int from)
{
    const Geom& a = geomAssembly();
    if (d >= a.getSDim())
        refused(__LINE__);
    const int n = getPart(part)->geomPart().getNumEnt(d);
    int next = a.getNumEnt(d);
    auto& list = getPart2AssIxRef()[d][part];
    auto& ass2part = getAss2PartIxRef()[d];
    for (int k = from; k < n; ++k) {
        list.push_back(next++);
        ass2part.emplace_back(part, k);
    }
}

void GeomAssembly::extractAss2PartIxMapping(int part, std::vector<std::vector<int>>& out) const
{
    vngeom::extractAss2PartIxMapping(geomAssembly(), getAss2PartIxRef(), part, out);
}

void GeomAssembly::computeEntityPartID(const Geom& g, int d, std::vector<int>& out) const
{
    vngeom::assemblyEntityPartID(g, getAss2PartIxRef(), d, out);
}

void GeomAssembly::computeEntityIndicesInPart(const Geom& g, int d, std::vector<int>& out) const
{
    vngeom::assemblyEntityIndicesInPart(g, getAss2PartIxRef(), d, out);
}
