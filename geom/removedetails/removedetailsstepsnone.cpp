#include "removedetailsoperation.h"

// The steps whose search is not offered yet: each finds nothing.

namespace vngeom {

bool RemoveDetailsIgnoreVtxShortEdg::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreEdgAdjShortEdg::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsCollapseShortEdg::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreEdgSliverFac::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

}  // namespace vngeom
