#pragma once

#include "tqutil/tqutil_export.h"

#include <utility>
#include <vector>

// Connected components of graphs on the vertices 0 to n - 1. Both functions number the
// components in increasing order of their smallest vertex, whatever the order of the edges.

// Undirected edges; comp gets n labels 0 to count - 1. releaseEdges empties the edge list and
// frees its memory once the adjacency is built. Returns the number of components.
TQUTIL_API int conComp(std::vector<int>& comp, int n, std::vector<std::pair<int, int>>& edges, bool releaseEdges);

// Arcs from[k] -> to[k], followed in their direction only; comp keeps its size n and gets
// labels 1 to the number of components. A vertex that only reaches a labelled component gets
// a component of its own.
TQUTIL_API void concomp(std::vector<int>& comp, const std::vector<int>& from, const std::vector<int>& to);
