// Iso-surface makers, recorded.
#include "tqpost/postisomaker.h"

#include "stubkit/recorder.h"
#include "tqpost/postdata.h"

#include <utility>

PostIsoMaker::PostIsoMaker(std::shared_ptr<PostData> data) : data_(std::move(data))
{
    tqstub::record("PostIsoMaker::PostIsoMaker", data_);
}

void PostIsoMaker::makeIso(std::shared_ptr<PostData> data, int n, const std::vector<int>& indices, bool flag,
                           vnbase::Prop& options, vnutil::RunInfo& run) const
{
    tqstub::record("PostIsoMaker::makeIso", this, data, n, indices, flag, &options, &run);
}

void PostIsoMaker::makeIsoFilled(std::shared_ptr<PostData> data, int n, const std::vector<int>& indices, bool flag,
                                 vnbase::Prop& options, vnutil::RunInfo& run) const
{
    tqstub::record("PostIsoMaker::makeIsoFilled", this, data, n, indices, flag, &options, &run);
}

void PostIsoMaker::clear() { tqstub::record("PostIsoMaker::clear", this); }
