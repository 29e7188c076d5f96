#pragma once

#include "tqdatacarrier/fwd.h"
#include "tqpost/export.h"

#include <memory>

class PostData;

// Render data of plots, recorded as "PostDataPlot::op(arguments...)". generateRenderData keeps the
// carrier it receives until its next call.
class TQPOST_API PostDataPlot {
public:
    static void generateRenderData(const PostData& set, std::shared_ptr<vndatacarrier::PostDataObject> carrier, double x);
};
