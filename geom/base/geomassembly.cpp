#include "geomassembly.h"

#include "exception.h"
#include "geom2assembly.h"
#include "geom3assembly.h"
#include "geompart.h"
#include "geomutil.h"

#include <cstddef>

namespace {

constexpr const char* GEOMASSEMBLY_SOURCE = "geomassembly";

[[noreturn]] void notAnAssembly(int line)
{
    throw vnbase::Exception(GEOMASSEMBLY_SOURCE, line, "Internal_geometry_error", "Assembly object expected.");
}

[[noreturn]] void refused(int line) { throw vnbase::Exception(GEOMASSEMBLY_SOURCE, line, "Internal_geometry_error"); }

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

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom>& geom)
{
    if (!geom || !geom->isAssembly())
        notAnAssembly(__LINE__);
    switch (geom->getSDim()) {
    case 2:
        return geom2assembly_cast(geom);
    case 3:
        return geom3assembly_cast(geom);
    default:
        refused(__LINE__);
    }
}

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom2> geom)
{
    if (!geom || !geom->isAssembly())
        notAnAssembly(__LINE__);
    return geom2assembly_cast(geom);
}

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom2Assembly> assembly) { return assembly; }

std::shared_ptr<GeomAssembly> geomassembly_cast(std::shared_ptr<Geom3Assembly> assembly) { return assembly; }

const GeomAssembly& geomassembly_cast(const Geom& geom)
{
    if (!geom.isAssembly())
        notAnAssembly(__LINE__);
    const GeomAssembly* assembly = nullptr;
    switch (geom.getSDim()) {
    case 2:
        assembly = dynamic_cast<const Geom2Assembly*>(&geom);
        break;
    case 3:
        assembly = dynamic_cast<const Geom3Assembly*>(&geom);
        break;
    default:
        refused(__LINE__);
    }
    // An object that calls itself an assembly without being one of the two classes.
    if (!assembly)
        notAnAssembly(__LINE__);
    return *assembly;
}

GeomAssembly& geomassembly_cast(Geom& geom)
{
    return const_cast<GeomAssembly&>(geomassembly_cast(static_cast<const Geom&>(geom)));
}

GeomAssembly& geomassembly_cast(Geom2Assembly& assembly) { return assembly; }

GeomAssembly& geomassembly_cast(Geom3Assembly& assembly) { return assembly; }
