/*
 * Supplies the two-dimensional adjacency class, whose constructors hand everything to DomAdj, and
 * a checked downcast to it.
 */
#include "tqgeom/dom2adj.h"

#include "tqutil/exception.h"

#include <utility>

namespace vngeom {

Dom2Adj::Dom2Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
                 const std::vector<GraphPtr>& graphs, int numVoids)
    : DomAdj(sdim, numEnt, dimPairs, graphs, numVoids)
{
}

Dom2Adj::Dom2Adj(int sdim, const std::vector<int>& numEnt, const std::vector<std::vector<int>>& dimPairs,
                 GraphMaker makeGraph, int numVoids)
    : DomAdj(sdim, numEnt, dimPairs, std::move(makeGraph), numVoids)
{
}

Dom2Adj::~Dom2Adj() = default;

std::shared_ptr<Dom2Adj> dom2adj_cast(const std::shared_ptr<DomAdj>& adj)
{
    // The static cast relies on the dimension alone, so an adjacency of dimension 2 must have been
    // created as a Dom2Adj. A null pointer throws as well.
    if (!adj || adj->getSDim() != 2)
        throw vnbase::Exception("dom2adj", __LINE__, "Internal_geometry_error", "Dom2Adj object expected");
    return std::static_pointer_cast<Dom2Adj>(adj);
}

}  // namespace vngeom
