#include "geom3virtual.h"

#include "exception.h"
#include "geom3real.h"

// The operations of the class that are not offered yet.

namespace {

[[noreturn]] void g3vRefused(int line)
{
    throw vnbase::Exception("geom3virtual", line, "Unsupported_operation_on_this_type_of_object");
}

}  // namespace

std::vector<std::shared_ptr<vngeom::NarrowFaceRegions>> Geom3Virtual::determineNarrowFaceRegions(
    const std::vector<int>&, const vndatacarrier::RenderDrawGeom3D&, const std::vector<vnvec::DVec3>&, double) const
{
    g3vRefused(__LINE__);
}
