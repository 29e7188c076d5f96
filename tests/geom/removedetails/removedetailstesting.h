#pragma once

#include "../objects/geom3virtualtesting.h"
#include "tqgeom/automaticvirtualprocess.h"
#include "removedetailsrun.h"
#include "tqgeom/initializegeom.h"
#include "tqutil/prop.h"
#include "tqgeom/removedetailsoperation.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqdatacarrier/sheet3d.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The stand-in's blocks as real parts and virtual geometries, remove-details options and
// display triangulations.
namespace removedetailstesting {

using Process = vngeom::AutomaticVirtualProcess;

inline const char* const detailKinds[] = {"shortedges",   "smallfaces",        "sliverfaces",
                                          "contvertices", "narrowfaceregions", "thindomains"};

inline std::shared_ptr<Tolvex3Part> plate()
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {10, 4, 0.1}));
}

inline std::shared_ptr<Tolvex3Part> cube()
{
    return Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 1, 1}));
}

// The options as the Java side gives them: the six kinds "on" or "off" (all left out when
// kinds is empty) and the three sizes.
inline vnbase::Prop options(const std::string& kinds, double maxRel = 0.05, double maxAbs = 0.0,
                            double contAngle = 0.2)
{
    vnbase::Prop p;
    if (!kinds.empty())
        for (const char* key : detailKinds) p.initString(key, kinds);
    p.initDouble("maxrelsize", maxRel);
    p.initDouble("maxabssize", maxAbs);
    p.initDouble("contangletol", contAngle);
    return p;
}

// The display triangulation of the part with every sheet complete, as the render carrier type
// the process takes.
inline RenderPtr renderOf(const Tolvex3Part& part)
{
    RenderPtr render = tqtolvexgeom::tessellate(part);
    for (int s = 0; s < render->getNumSheets(); ++s) render->sheet(s).setComplete(true);
    return render;
}

// The geometry options' global checks registered once for the suite.
class RemoveDetailsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

}  // namespace removedetailstesting
