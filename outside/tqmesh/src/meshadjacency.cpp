// The adjacency of a mesh's entities and the two sides of its boundary entities: fixed graphs
// per dimension pair and canned sides, recorded.
#include "tqmesh/mesh.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"
#include "tqarray/array.h"
#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void meshadjacencyMeshError(int line, const std::string& detail)
{
    throw vnbase::Exception("meshadjacency", line, "Internal_mesh_error", detail);
}

// The number of pairs of two rows of one length; no rows is no pair.
std::size_t pairCount(const std::vector<std::vector<int>>& pairs)
{
    if (pairs.empty()) return 0;
    if (pairs.size() != 2 || pairs[0].size() != pairs[1].size())
        meshadjacencyMeshError(__LINE__, "Dimension pairs are two rows of one length");
    return pairs[0].size();
}

}  // namespace

void Mesh::getAdjGraphs(const std::vector<std::vector<int>>& pairs,
                        std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs) const
{
    tqstub::record("Mesh::getAdjGraphs", this, pairs);
    const std::size_t n = pairCount(pairs);
    for (std::size_t j = 0; j < n; ++j) {
        const int p = pairs[0][j];
        const int q = pairs[1][j];
        auto graph = std::make_shared<AdjacencyGraph<int>>();
        graph->entries = {{p + q + 1, 1, -4}, {0, 2, 3}, {0, 1, 2}, {p + 1, q + 3, 1}};
        graphs.push_back(std::move(graph));
    }
}

void Mesh::adjSparse(const std::vector<std::vector<int>>& pairs, std::shared_ptr<vnbase::Prop>& set) const
{
    tqstub::record("Mesh::adjSparse", this, pairs, set);
    const std::size_t n = pairCount(pairs);
    if (!set) set = std::make_shared<vnbase::Prop>();
    set->setInt("adjsparse.npairs", static_cast<int>(n));
}

void Mesh::getBndUpDown(Array<int, 2>& sides) const
{
    tqstub::record("Mesh::getBndUpDown", this);
    const auto rows = tqstub::cannedRows("Mesh::getBndUpDown");
    if (rows.empty()) {
        sides.resize(2, 0);
        return;
    }
    if (rows.size() != 2 || rows[0].size() != rows[1].size())
        meshadjacencyMeshError(__LINE__, "Boundary sides are two rows of one length");
    const std::size_t c = rows[0].size();
    sides.resize(std::size_t{2}, c);
    for (std::size_t k = 0; k < c; ++k) {
        sides(0, k) = rows[0][k];
        sides(1, k) = rows[1][k];
    }
}
