// Data sets on meshes, recorded.
#include "tqpost/postdatamesh.h"

#include "stubkit/recorder.h"
#include "tqpost/postdata.h"
#include "tqutil/prop.h"

#include <mutex>
#include <utility>

namespace {

// The shares that the last copyToMesh kept.
struct KeptMeshCopy {
    std::mutex mutex;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<PostData> set;
};

KeptMeshCopy& keptMeshCopy()
{
    static KeptMeshCopy kept;
    return kept;
}

}  // namespace

void PostDataMesh::getGridInterpolationData(const PostData& set, const Mesh& mesh, vnbase::Prop& result)
{
    tqstub::record("PostDataMesh::getGridInterpolationData", &set, &mesh, &result);
}

void PostDataMesh::copyToMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<PostData> set,
                              const std::vector<std::shared_ptr<PostData>>& sets, int n)
{
    KeptMeshCopy& kept = keptMeshCopy();
    const std::lock_guard lock(kept.mutex);
    kept.mesh = std::move(mesh);
    kept.set = std::move(set);
    tqstub::record("PostDataMesh::copyToMesh", kept.mesh, kept.set, sets, n);
}

void PostDataMesh::wireframe(PostData& result, const PostData& s, const PostData& t, int n, bool flag)
{
    tqstub::record("PostDataMesh::wireframe", &result, &s, &t, n, flag);
}
