#pragma once

#include "tqpost/export.h"

#include <memory>

class PostData;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

// Streamlines, recorded as "PostFlowMaker::op(#maker, arguments...)", the run as its token. The
// constructors record their arguments, the destructor the maker; the maker keeps no share of the
// data sets it was made over.
class TQPOST_API PostFlowMaker {
public:
    explicit PostFlowMaker(std::shared_ptr<PostData> data);
    PostFlowMaker(std::shared_ptr<PostData> data, std::shared_ptr<PostData> field, vnutil::RunInfo& run);
    PostFlowMaker(const PostFlowMaker&) = delete;
    PostFlowMaker& operator=(const PostFlowMaker&) = delete;
    ~PostFlowMaker();

    void makeFlow(vnbase::Prop& options, std::shared_ptr<PostData> data, vnutil::RunInfo& run);
};
