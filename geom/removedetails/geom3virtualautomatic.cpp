/*
 * Runs the steps of a remove-details process until one applies an operation, and then returns
 * true. A false return means a cancellation, a change of render level or the end of the process;
 * VirtOpContinue tells the first two apart.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/automaticvirtualprocess.h"
#include "tqgeom/removedetailsoperation.h"
#include "tqutil/prop.h"
#include "tqutil/runinfo.h"
#include "tqutil/runlog.h"

#include <memory>

// One call of a remove-details run: steps until one applies an operation.

namespace {

// The call ends without an applied operation: -1 when cancelled, else code.
bool g3aStop(vnbase::Prop& out, const vnutil::RunInfo& run, int code)
{
    // A cancellation overrides the code passed in, so a level change noticed after it also reports
    // -1.
    out.setInt("VirtOpContinue", run.isCancelled() ? -1 : code);
    return false;
}

}  // namespace

bool Geom3Virtual::automaticVirtualProcessing(vnbase::Prop& opts, vnbase::Prop& out, vnutil::RunInfo& run)
{
    opts.check("virtopprocess", true);
    std::shared_ptr<vngeom::AutomaticVirtualProcess> process = vngeom::AutomaticVirtualProcess::getProcess(opts);
    const vnutil::RunLog log(run, true, false);
    const int heldLevel = process->renderingMesh ? process->renderingMesh->level : -1;
    while (!process->finished()) {
        if (run.isCancelled())
            return g3aStop(out, run, -1);
        const std::shared_ptr<vngeom::RemoveDetailsOperation> step = process->getNextOperation();
        // A cancellation during a step that did apply its operation still returns false with -1.
        if (step->execute(*process, *this, out))
            return run.isCancelled() ? g3aStop(out, run, -1) : true;
        if (process->getNextRenderLevel() != heldLevel)
            return g3aStop(out, run, 1);
    }
    vngeom::AutomaticVirtualProcess::finishProcessing(process, out);
    return false;
}
