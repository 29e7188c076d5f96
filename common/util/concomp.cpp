/*
 * Groups vertices linked by edges and writes a group label for each, using a depth-first search
 * with an explicit stack instead of recursion. conComp takes its pairs as undirected, packs them
 * into one adjacency array and labels from 0, returning the number of labels. concomp follows
 * edges only from source to target and labels from 1. Vertex numbers are used as indices
 * unchecked, so they must lie in 0 to n - 1.
 */
#include "tqutil/concomp.h"

#include <cstddef>

namespace {

// Compressed undirected adjacency: the neighbours of v are neighbours[offsets[v]] to
// neighbours[offsets[v + 1] - 1].
struct Adjacency {
    std::vector<int> offsets;
    std::vector<int> neighbours;
};

Adjacency undirectedAdjacency(int n, const std::vector<std::pair<int, int>>& edges)
{
    Adjacency adj;
    adj.offsets.assign(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& [a, b] : edges) {
        // Counts go one place up so that the running sum gives list starts. With n = 3 and edges
        // (0,1) and (1,2), counts 0 1 2 1 become 0 1 3 4.
        ++adj.offsets[a + 1];
        ++adj.offsets[b + 1];
    }
    for (int v = 0; v < n; ++v)
        adj.offsets[v + 1] += adj.offsets[v];
    adj.neighbours.resize(2 * edges.size());
    // Fill from the front of each list; each offsets[v] ends at the start of list v + 1.
    for (const auto& [a, b] : edges) {
        adj.neighbours[adj.offsets[a]++] = b;
        adj.neighbours[adj.offsets[b]++] = a;
    }
    // Filling left 1 3 4 4 in that example. Shift the starts back from the top down, so that none
    // is overwritten before it is copied.
    for (int v = n; v > 0; --v)
        adj.offsets[v] = adj.offsets[v - 1];
    adj.offsets[0] = 0;
    return adj;
}

}  // namespace

int conComp(std::vector<int>& comp, int n, std::vector<std::pair<int, int>>& edges, bool releaseEdges)
{
    const Adjacency adj = undirectedAdjacency(n, edges);
    if (releaseEdges)
        std::vector<std::pair<int, int>>().swap(edges);

    constexpr int unvisited = -2;
    constexpr int queued = -1;
    comp.assign(static_cast<std::size_t>(n), unvisited);
    std::vector<int> stack;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (comp[i] != unvisited)
            continue;
        stack.push_back(i);
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            comp[v] = count;
            for (int k = adj.offsets[v]; k < adj.offsets[v + 1]; ++k) {
                const int w = adj.neighbours[k];
                if (comp[w] == unvisited) {
                    // Marking on push, not on pop, keeps a vertex from entering the stack twice.
                    comp[w] = queued;
                    stack.push_back(w);
                }
            }
        }
        ++count;
    }
    return count;
}

// The size of comp sets the vertex count; its old contents are overwritten. The single edge 1 to 0
// gives labels 1 and 2, while 0 to 1 gives both vertices 1.
void concomp(std::vector<int>& comp, const std::vector<int>& from, const std::vector<int>& to)
{
    const std::size_t n = comp.size();
    std::vector<int> outDegree(n, 0);
    for (const int v : from)
        ++outDegree[v];
    std::vector<std::vector<int>> successors(n);
    for (std::size_t v = 0; v < n; ++v)
        successors[v].reserve(outDegree[v]);
    for (std::size_t k = 0; k < from.size(); ++k)
        successors[from[k]].push_back(to[k]);

    enum : char { unvisited, queued, done };
    std::vector<char> state(n, unvisited);
    std::vector<int> stack;
    int label = 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (state[i] != unvisited)
            continue;
        stack.push_back(static_cast<int>(i));
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            state[v] = done;
            comp[v] = label;
            for (const int w : successors[v]) {
                if (state[w] == unvisited) {
                    state[w] = queued;
                    stack.push_back(w);
                }
            }
        }
        ++label;
    }
}
