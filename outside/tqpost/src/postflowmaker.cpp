// Streamline makers, recorded.
#include "tqpost/postflowmaker.h"

#include "stubkit/recorder.h"
#include "tqpost/postdata.h"

PostFlowMaker::PostFlowMaker(std::shared_ptr<PostData> data) { tqstub::record("PostFlowMaker::PostFlowMaker", data); }

PostFlowMaker::PostFlowMaker(std::shared_ptr<PostData> data, std::shared_ptr<PostData> field, vnutil::RunInfo& run)
{
    tqstub::record("PostFlowMaker::PostFlowMaker", data, field, &run);
}

PostFlowMaker::~PostFlowMaker()
{
    try {
        tqstub::record("PostFlowMaker::~PostFlowMaker", static_cast<const PostFlowMaker*>(this));
    } catch (...) {
        // A destructor records, but an armed failure does not make it throw.
    }
}

void PostFlowMaker::makeFlow(vnbase::Prop& options, std::shared_ptr<PostData> data, vnutil::RunInfo& run)
{
    tqstub::record("PostFlowMaker::makeFlow", this, &options, data, &run);
}
