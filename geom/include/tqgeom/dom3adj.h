#pragma once

#include "tqgeom/domadj.h"

#include <atomic>

namespace vngeom {

// The adjacency of 3D geometry, with the cached table of isolated vertices.
class TQGEOM_API Dom3Adj : public DomAdj {
public:
    Dom3Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
            const std::vector<GraphPtr>& graphs, int numVoids);
    Dom3Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
            GraphMaker makeGraph, int numVoids);
    ~Dom3Adj() override;

    // Appends the isolated faces inside the region (merged numbering).
    void getIsolFacSub(int region, std::vector<int>& out) { getIsolBndSub(region, out); }

    // out[v] gets the faces that touch vertex v without any of their edges touching it.
    void getIsolVtxFac(std::vector<std::vector<int>>& out) const;
    // The same, computed once and cached (recomputed each time for a geometry without vertices).
    const std::vector<std::vector<int>>& getIsolVtxFac() const;

    // Whether ignoring the edge (merging its two faces) leaves an attached isolated edge or an
    // edge that is both isolated and boundary.
    bool checkIsolEdgAfterIgnoEdg(int edge) const;

private:
    mutable std::vector<std::vector<int>> isolVtxFacCache_;
    mutable std::atomic<bool> isolVtxFacPublished_{false};
};

// Shares ownership when the space dimension is 3; throws "Internal_geometry_error" otherwise.
TQGEOM_API std::shared_ptr<Dom3Adj> dom3adj_cast(const std::shared_ptr<DomAdj>& adj);
TQGEOM_API const Dom3Adj& dom3adj_cast(const DomAdj& adj);

}  // namespace vngeom
