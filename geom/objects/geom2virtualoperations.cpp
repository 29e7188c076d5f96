#include "geom2virtual.h"

#include "exception.h"

// The operations that change a 2D virtual geometry; refused until they are built.
namespace {

[[noreturn]] void refuseUnbuiltOperation(int line)
{
    throw vnbase::Exception("geom2virtual", line, "Not_yet_implemented");
}

}  // namespace

void Geom2Virtual::getSubReps(const std::vector<int>&, std::shared_ptr<Geom2>&, std::vector<int>&,
                              std::vector<int>&) const
{
    refuseUnbuiltOperation(__LINE__);
}
