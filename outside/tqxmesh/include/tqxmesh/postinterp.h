#pragma once

#include "tqxmesh/export.h"
#include "tqxmesh/fwd.h"
#include "tqxmesh/xmeshlock.h"

#include "tqsolver/fwd.h"

#include <memory>
#include <string>
#include <vector>

class PostData;
namespace vnbase {
class Prop;
}
namespace vnutil {
class RunInfo;
}

// An interpolator of post data on one model, made by Xmesh::createPostInterp. Every operation
// records its call, the interpolator first, and obeys armed failures. The evaluations record the
// model's lock depth after the interpolator; a property set handed as the caller's own pointer is
// recorded as the pointer's address, post data, the solution and the run as their addresses.
class TQXMESH_API PostInterp {
public:
    explicit PostInterp(std::shared_ptr<Xmesh> xmesh);
    ~PostInterp();
    PostInterp(const PostInterp&) = delete;
    PostInterp& operator=(const PostInterp&) = delete;

    void setPoints(const PostData& data, int first, int second);
    void setVar(const std::string& name, const PostData& data);
    // Recorded as the address.
    void setCancel(int* cancel);
    // Reports its name as the run's progress message.
    void eval(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& props, FullSol& solution,
              PostData& data, vnutil::RunInfo& run);
    void evalJac(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                 std::shared_ptr<vnbase::Prop>& second);
    void evalJac2(const std::vector<std::string>& names, std::shared_ptr<vnbase::Prop>& first,
                  std::shared_ptr<vnbase::Prop>& second);
    // The model of the Xmesh it was made on.
    const XModel& getModel() const;

private:
    int lockDepth() const;

    XModel model_;
};
