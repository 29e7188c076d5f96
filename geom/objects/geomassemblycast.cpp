#include "tqgeom/geomassembly.h"

#include "../base/basefailures.h"

#include "tqgeom/geom2assembly.h"
#include "tqgeom/geom3assembly.h"
#include "tqutil/exception.h"

using namespace base_detail;

namespace {

[[noreturn]] void notAnAssembly(int line)
{
    throw vnbase::Exception(GEOMASSEMBLY_SOURCE, line, "Internal_geometry_error", "Assembly object expected.");
}

}  // namespace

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
