#pragma once

#include "tqpost/export.h"

#include <memory>
#include <vector>

class PostData;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

// Iso-surfaces and filled iso regions, recorded as "PostIsoMaker::op(#maker, arguments...)", the
// run as its token. The maker holds a share of the data set it was made over for its whole life.
class TQPOST_API PostIsoMaker {
public:
    // Recorded as PostIsoMaker::PostIsoMaker(#data).
    explicit PostIsoMaker(std::shared_ptr<PostData> data);
    ~PostIsoMaker() = default;

    void makeIso(std::shared_ptr<PostData> data, int n, const std::vector<int>& indices, bool flag, vnbase::Prop& options,
                 vnutil::RunInfo& run) const;
    void makeIsoFilled(std::shared_ptr<PostData> data, int n, const std::vector<int>& indices, bool flag,
                       vnbase::Prop& options, vnutil::RunInfo& run) const;
    void clear();

private:
    std::shared_ptr<PostData> data_;
};
