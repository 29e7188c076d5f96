// Natives of com.tolvex.nativejni.mesh.Mesh: the adjacency of a mesh's entities per pair of
// dimensions, as rows or through a property set, and the two sides of its boundary entities.
#include "frame/meshentry.h"

#include "frame/adjacencyrows.h"
#include "tqgeom/adjacencygraph.h"
#include "tqutil/jniarrayutil.h"
#include "tqutil/vnjarray.h"

#include "tqarray/array.h"

#include <memory>
#include <vector>

namespace tqjni::meshadjacency {

using tqjni::mesh::entry;
using tqjni::mesh::meshOf;
using tqjni::mesh::requireRoom;
using tqjni::mesh::source;

MESH_NATIVE(jobjectArray, adj)(JNIEnv* env, jclass, jobject handle, jobjectArray pairs)
{
    return entry<jobjectArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const tqjni::DimensionPairs dims = tqjni::dimensionPairs(env, pairs);
        tqjni::AdjacencyGraphs graphs;
        mesh.getAdjGraphs(dims, graphs);
        const auto sorted = [](AdjacencyGraph<int>& graph) -> const auto& { return graph.getSortedEntries(); };
        return toJavaNew(env, tqjni::adjacencyRows(dims, graphs, sorted, {source, "Internal_mesh_error"}));
    });
}

// The library may fill the handle's set or store a new one in the handle.
MESH_NATIVE(void, adjSparse)(JNIEnv* env, jclass, jobject handle, jobjectArray pairs, jobject props)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::shared_ptr<vnbase::Prop>& set = vnbase::getWorkspace<vnbase::Prop>(env, props);
        mesh.adjSparse(tqjni::dimensionPairs(env, pairs), set);
    });
}

// Boundary entity k goes to element k of the two rows, up side to row 0, down side to row 1; rows
// too short for every boundary entity (a null array has none) are refused and keep their values.
MESH_NATIVE(void, getBndUpDown)(JNIEnv* env, jclass, jobject handle, jobjectArray sides)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::vector<std::shared_ptr<jintArrayRH>> holders;
        std::vector<int*> rows;
        int length = 0;
        jiM2viAH(env, sides, 2, holders, 0, rows, length);
        Array<int, 2> upDown;
        mesh.getBndUpDown(upDown);
        const std::size_t c = upDown.dim(1);
        requireRoom(length, c, __LINE__);
        if (c > 0 && upDown.dim(0) < 2) throw vnbase::Exception(source, __LINE__, "Internal_mesh_error");
        for (std::size_t k = 0; k < c; ++k) {
            rows[0][k] = upDown(0, k);
            rows[1][k] = upDown(1, k);
        }
    });
}

}  // namespace tqjni::meshadjacency
