#pragma once

#include "tqdatacarrier/renderdrawgeom3d.h"
#include "tqdatacarrier/sheet3d.h"
#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/geom3virtual.h"
#include "tqgeom/geommesh.h"
#include "tqgeom/renderdrawgeom3dalgo.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Remove-details runs driven as the Java side drives them.
namespace removedetailstesting {

using ProcessPtr = std::shared_ptr<vngeom::AutomaticVirtualProcess>;
using RenderPtr = std::shared_ptr<vndatacarrier::RenderDrawGeom3D>;

// The operation record of a call's output as one line: its name, error flag, properties and
// selections with their entities.
inline std::string recordText(const vnbase::Prop& out)
{
    std::ostringstream text;
    text << out.getString("VirtOpName") << " error " << out.getInt("hasError");
    const std::vector<std::string> names = out.getVectorString("VirtOpProperties");
    const std::vector<std::string> values = out.getVectorString("VirtOpValues");
    for (std::size_t k = 0; k < names.size() && k < values.size(); ++k) text << " " << names[k] << "=" << values[k];
    const std::vector<std::string> selections = out.getVectorString("VirtOpSelections");
    const auto entities = out.get<std::vector<std::vector<int>>>("VirtOpSelectionEntities");
    for (std::size_t k = 0; k < selections.size() && k < entities.size(); ++k) {
        text << " " << selections[k] << ":";
        for (int e : entities[k]) text << " " << e;
    }
    return text.str();
}

// The run of the process over the geometry as the Java side drives it: before each call the
// level the process asks for, while it holds no triangulation, rendered by source from the
// geometry as it is then, every sheet complete. The calls made (at most limit) and the
// "VirtOpContinue" of the last; records, when given, gets the text of every record written.
inline std::pair<int, int> runAsTheJavaSide(const std::shared_ptr<Geom3Virtual>& geometry, GeomMesh& source,
                                            const ProcessPtr& process, vnutil::RunInfo& run, int limit = 100,
                                            std::vector<std::string>* records = nullptr)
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
        if (records != nullptr && out.got("VirtOpName")) records->push_back(recordText(out));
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

}  // namespace removedetailstesting
