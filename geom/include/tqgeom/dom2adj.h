#pragma once

#include "tqgeom/domadj.h"

namespace vngeom {

// The adjacency of 1D and 2D geometry.
class TQGEOM_API Dom2Adj : public DomAdj {
public:
    Dom2Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
            const std::vector<GraphPtr>& graphs, int numVoids);
    Dom2Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
            GraphMaker makeGraph, int numVoids);
    ~Dom2Adj() override;

    // Appends the isolated edges inside the region (merged numbering).
    void getIsolEdgSub(int region, std::vector<int>& out) { getIsolBndSub(region, out); }
};

// Shares ownership when the space dimension is 2; throws "Internal_geometry_error" otherwise.
TQGEOM_API std::shared_ptr<Dom2Adj> dom2adj_cast(const std::shared_ptr<DomAdj>& adj);

}  // namespace vngeom
