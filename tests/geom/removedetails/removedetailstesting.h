#pragma once

#include "../objects/geom3virtualtesting.h"
#include "automaticvirtualprocess.h"
#include "geom3virtual.h"
#include "renderdrawgeom3dalgo.h"
#include "renderingmesh3d.h"
#include "runinfo.h"
#include "initializegeom.h"
#include "prop.h"
#include "removedetailsoperation.h"
#include "tqdatacarrier/rendergeom3d.h"
#include "tqdatacarrier/sheet3d.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The stand-in's blocks as real parts and virtual geometries, remove-details options and
// display triangulations.
namespace removedetailstesting {

using Process = vngeom::AutomaticVirtualProcess;
using ProcessPtr = std::shared_ptr<vngeom::AutomaticVirtualProcess>;
using RenderPtr = std::shared_ptr<vndatacarrier::RenderDrawGeom3D>;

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

// The run of the process over the geometry as the Java side drives it: before each call the
// level the process asks for, while it holds no triangulation, rendered by source from the
// geometry as it is then, every sheet complete. The calls made (at most limit) and the
// "VirtOpContinue" of the last.
inline std::pair<int, int> runAsTheJavaSide(const std::shared_ptr<Geom3Virtual>& geometry, GeomMesh& source,
                                            const ProcessPtr& process, vnutil::RunInfo& run, int limit = 100)
{
    int calls = 0, next = 1;
    while (next == 1 && calls < limit) {
        const int level = process->getNextRenderLevel();
        if (level != -1 && !process->renderingMesh) {
            RenderPtr render = vngeom::renderdrawgeom3d_cast(source.generateRenderDraw(geometry, level));
            for (int s = 0; s < render->getNumSheets(); ++s) render->sheet(s).setComplete(true);
            process->setRenderDrawGeom(render, level);
        }
        vnbase::Prop in, out;
        in.set("virtopprocess", process);
        geometry->automaticVirtualProcessing(in, out, run);
        next = out.getInt("VirtOpContinue");
        ++calls;
    }
    return {calls, next};
}

// The volume of the domain (0-based) on the geometry's triangulation of level 13 by source.
inline double domainVolume(const std::shared_ptr<Geom3Virtual>& geometry, GeomMesh& source, int domain)
{
    RenderPtr render = vngeom::renderdrawgeom3d_cast(source.generateRenderDraw(geometry, 13));
    bool complete = false;
    return vngeom::RenderDrawGeom3DAlgo::getMeasure(*render, 3, {domain}, complete);
}

// The geometry options' global checks registered once for the suite.
class RemoveDetailsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { vngeom::initializeGeom(); }
};

}  // namespace removedetailstesting
