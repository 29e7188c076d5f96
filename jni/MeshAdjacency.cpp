// Natives of com.tolvex.nativejni.mesh.Mesh: the adjacency of a mesh's entities per pair of
// dimensions, as rows or through a property set, and the two sides of its boundary entities.
#include "meshentry.h"

#include "adjacencygraph.h"
#include "jniarrayutil.h"
#include "vnjarray.h"

#include "tqarray/array.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace tqjni::meshadjacency {

using tqjni::mesh::entry;
using tqjni::mesh::meshOf;
using tqjni::mesh::requireRoom;
using tqjni::mesh::source;

namespace {

using DimensionPairs = std::vector<std::vector<int>>;
using Graphs = std::vector<std::shared_ptr<AdjacencyGraph<int>>>;

// The two rows of a Java int[][], column j the pair j, copied while pinned read-only; a null
// array is two empty rows. Another row count fails with "Illegal_number_of_rows", rows of
// unequal lengths with "Irregular_number_of_columns", a null row with "JNI_exception".
DimensionPairs dimensionPairs(JNIEnv* env, jobjectArray pairs)
{
    std::vector<std::shared_ptr<jintArrayRH>> holders;
    std::vector<int*> rows;
    int n = 0;
    jiM2viAH(env, pairs, 2, holders, JNI_ABORT, rows, n);
    DimensionPairs copied(2);
    for (std::size_t r = 0; r < rows.size(); ++r) copied[r].assign(rows[r], rows[r] + n);
    return copied;
}

// Three rows per pair: the first entities, the second entities and, for dimensions one apart,
// the third values of the graph's records sorted by first and then second entity. A library that
// gives fewer graphs than pairs, or a null graph, fails with "Internal_mesh_error".
std::vector<std::vector<int>> adjacencyRows(const DimensionPairs& pairs, const Graphs& graphs)
{
    const std::size_t n = pairs[0].size();
    if (graphs.size() < n) throw vnbase::Exception(source, __LINE__, "Internal_mesh_error");
    std::vector<std::vector<int>> rows(3 * n);
    for (std::size_t j = 0; j < n; ++j) {
        if (!graphs[j]) throw vnbase::Exception(source, __LINE__, "Internal_mesh_error");
        const auto& records = graphs[j]->getSortedEntries();
        const bool adjacentDimensions = std::llabs(static_cast<long long>(pairs[0][j]) - pairs[1][j]) == 1;
        for (std::size_t r = 0; r < (adjacentDimensions ? 3 : 2); ++r) {
            std::vector<int>& row = rows[3 * j + r];
            row.reserve(records.size());
            for (const auto& record : records) row.push_back(record[r]);
        }
    }
    return rows;
}

}  // namespace

MESH_NATIVE(jobjectArray, adj)(JNIEnv* env, jclass, jobject handle, jobjectArray pairs)
{
    return entry<jobjectArray>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        const DimensionPairs dims = dimensionPairs(env, pairs);
        Graphs graphs;
        mesh.getAdjGraphs(dims, graphs);
        return toJavaNew(env, adjacencyRows(dims, graphs));
    });
}

// The library may fill the handle's set or store a new one in the handle.
MESH_NATIVE(void, adjSparse)(JNIEnv* env, jclass, jobject handle, jobjectArray pairs, jobject props)
{
    entry<void>(env, __LINE__, [&] {
        const Mesh& mesh = meshOf(env, handle);
        std::shared_ptr<vnbase::Prop>& set = vnbase::getWorkspace<vnbase::Prop>(env, props);
        mesh.adjSparse(dimensionPairs(env, pairs), set);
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
