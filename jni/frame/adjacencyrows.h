#pragma once

// The adjacency of entities per pair of dimensions as Java reads it, shared by the mesh and the
// geometry entries.
#include "tqgeom/adjacencygraph.h"
#include "tqutil/exception.h"
#include "tqutil/vnjarray.h"

#include <jni.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace tqjni {

using DimensionPairs = std::vector<std::vector<int>>;
using AdjacencyGraphs = std::vector<std::shared_ptr<AdjacencyGraph<int>>>;

// The two rows of a Java int[][], column j the pair j, copied while pinned read-only; a null
// array is two empty rows. Another row count fails with "Illegal_number_of_rows", rows of
// unequal lengths with "Irregular_number_of_columns", a null row with "JNI_exception".
inline DimensionPairs dimensionPairs(JNIEnv* env, jobjectArray pairs)
{
    std::vector<std::shared_ptr<jintArrayRH>> holders;
    std::vector<int*> rows;
    int n = 0;
    jiM2viAH(env, pairs, 2, holders, JNI_ABORT, rows, n);
    DimensionPairs copied(2);
    for (std::size_t r = 0; r < rows.size(); ++r) copied[r].assign(rows[r], rows[r] + n);
    return copied;
}

// Where a graph list that does not answer every pair is reported.
struct GraphFailure {
    const char* file;
    const char* key;
};

// Three rows per pair: the first entities, the second entities and, for dimensions one apart,
// the third values of the graph's entries sorted by first and then second entity (sorted(graph)
// gives them). Fewer graphs than pairs, or a null graph, fail as the failure says.
template <typename Sorted>
std::vector<std::vector<int>> adjacencyRows(const DimensionPairs& pairs, const AdjacencyGraphs& graphs,
                                            Sorted&& sorted, const GraphFailure& failure)
{
    const std::size_t n = pairs[0].size();
    if (graphs.size() < n) throw vnbase::Exception(failure.file, __LINE__, failure.key);
    std::vector<std::vector<int>> rows(3 * n);
    for (std::size_t j = 0; j < n; ++j) {
        if (!graphs[j]) throw vnbase::Exception(failure.file, __LINE__, failure.key);
        const auto& records = sorted(*graphs[j]);
        const bool adjacentDimensions = std::llabs(static_cast<long long>(pairs[0][j]) - pairs[1][j]) == 1;
        for (std::size_t r = 0; r < (adjacentDimensions ? 3 : 2); ++r) {
            std::vector<int>& row = rows[3 * j + r];
            row.reserve(records.size());
            for (const auto& record : records) row.push_back(record[r]);
        }
    }
    return rows;
}

}  // namespace tqjni
