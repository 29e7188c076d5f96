#pragma once

#include "tqmesh/fwd.h"
#include "tqpost/export.h"

#include <memory>
#include <vector>

class PostData;
namespace vnbase {
class Prop;
}

// Data sets on meshes, recorded as "PostDataMesh::op(arguments...)". copyToMesh keeps the mesh and
// data set it receives until its next call.
class TQPOST_API PostDataMesh {
public:
    static void getGridInterpolationData(const PostData& set, const Mesh& mesh, vnbase::Prop& result);
    static void copyToMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<PostData> set,
                           const std::vector<std::shared_ptr<PostData>>& sets, int n);
    static void wireframe(PostData& result, const PostData& s, const PostData& t, int n, bool flag);
};
