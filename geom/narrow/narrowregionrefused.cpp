/*
 * Refuses collapse for regular and annulus regions alike, by an exception thrown before any
 * argument is used.
 */
#include "narrowfaceregion.h"

#include "exception.h"

// The region operations that are not offered yet.

namespace vngeom {

namespace {

// Being noreturn, it lets the callers end without a return value; the line they pass tells in the
// exception which one refused.
[[noreturn]] void narrowRefused(int line)
{
    throw vnbase::Exception("narrowfaceregion", line, "Unsupported_operation_on_this_type_of_object");
}

}  // namespace

std::shared_ptr<VirtCollapseFacTopo> NarrowFaceRegionRegular::collapse(Geom3Virtual&, const DomAdj&, const DomAdj&,
                                                                       const std::set<int>&, bool&)
{
    narrowRefused(__LINE__);
}

std::shared_ptr<VirtCollapseFacTopo> NarrowFaceRegionAnnulus::collapse(Geom3Virtual&, const DomAdj&, const DomAdj&,
                                                                       const std::set<int>&, bool&)
{
    narrowRefused(__LINE__);
}

}  // namespace vngeom
