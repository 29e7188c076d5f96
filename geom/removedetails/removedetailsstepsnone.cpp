#include "removedetailsoperation.h"

// The steps whose search is not offered yet: each finds nothing.

namespace vngeom {

bool RemoveDetailsIgnoreContVtx::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsCollapseFacThinDom::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreFacThinDom::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsCollapseSmallSliverFac::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreEdgFacRegions::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsCollapseFacRegions::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreVtxShortEdg::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreEdgAdjShortEdg::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsCollapseShortEdg::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreEdgSliverFac::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreIsolFac::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreIsolEdg::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

bool RemoveDetailsIgnoreIsolVtx::run(AutomaticVirtualProcess&, Geom3Virtual&, vnbase::Prop&) { return false; }

}  // namespace vngeom
