// Render data of plots, recorded.
#include "tqpost/postdataplot.h"

#include "stubkit/recorder.h"
#include "tqdatacarrier/postdataobject.h"
#include "tqpost/postdata.h"

#include <mutex>
#include <utility>

namespace {

// The carrier that the last generateRenderData kept.
struct KeptCarrier {
    std::mutex mutex;
    std::shared_ptr<vndatacarrier::PostDataObject> carrier;
};

KeptCarrier& keptCarrier()
{
    static KeptCarrier kept;
    return kept;
}

}  // namespace

void PostDataPlot::generateRenderData(const PostData& set, std::shared_ptr<vndatacarrier::PostDataObject> carrier, double x)
{
    KeptCarrier& kept = keptCarrier();
    const std::lock_guard lock(kept.mutex);
    kept.carrier = std::move(carrier);
    tqstub::record("PostDataPlot::generateRenderData", &set, kept.carrier, x);
}
