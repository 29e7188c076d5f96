#pragma once

#include "exception.h"
#include "geom.h"
#include "geomassembly.h"
#include "geompart.h"

#include <memory>
#include <vector>

namespace assemblyparts {

// The body of the assemblies' extractPart: a duplicate of part i with the part numbers of the
// assembly's entities; "Internal_geometry_error" under the source name for an i outside the
// part list.
inline std::shared_ptr<Geom> extractPart(const GeomAssembly& assembly, int i, std::vector<std::vector<int>>& maps,
                                         const char* source, int line)
{
    if (i < 0 || i >= assembly.geomAssembly().getNumParts())
        throw vnbase::Exception(source, line, "Internal_geometry_error");
    auto copy = assembly.getPart(i)->geomPart().duplicate();
    assembly.extractAss2PartIxMapping(i, maps);
    return copy;
}

}  // namespace assemblyparts
