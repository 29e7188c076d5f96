/*
 * Numbers a face's vertices once at construction and then answers lookups from either a table or a
 * hash map, whichever was chosen there.
 */
#include "facevertexnumbering.h"

#include <cstddef>

FaceVertexNumbering::FaceVertexNumbering(int numGeomVtx, const vngeom::DomAdj::AdjList& faceVertices)
    : dense_(numGeomVtx < 20 * faceVertices.size())
{
    // A face with 6 listed vertices uses the table up to 119 geometry vertices and the map from
    // 120 on.
    if (dense_)
        table_.assign(static_cast<std::size_t>(numGeomVtx), -1);
    else
        map_.resizeNoRehash(static_cast<unsigned int>(faceVertices.size()));
    int i = 0;
    // Vertex indices must lie in 0 .. numGeomVtx - 1, as the table is written without a range
    // check.
    for (const auto& entry : faceVertices) {
        if (dense_)
            table_[static_cast<std::size_t>(entry.first)] = i++;
        else
            map_.valueAt(map_.insert(entry.first).first) = i++;
    }
}

int FaceVertexNumbering::local(int vtx) const
{
    if (dense_)
        return vtx >= 0 && vtx < static_cast<int>(table_.size()) ? table_[static_cast<std::size_t>(vtx)] : -1;
    const int* found = map_.find(vtx);
    return found ? *found : -1;
}

std::pair<int, int> FaceVertexNumbering::edgeEnds(const vngeom::DomAdj::AdjList& edgeVertices) const
{
    if (edgeVertices.empty())
        return {-1, -1};
    const auto& p = edgeVertices[0];
    const auto& q = edgeVertices.size() > 1 ? edgeVertices[1] : p;
    return p.second >= 0 ? std::pair{local(p.first), local(q.first)} : std::pair{local(q.first), local(p.first)};
}
