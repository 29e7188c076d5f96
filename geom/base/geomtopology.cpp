/*
 * Answers topology queries of a geometry by reshaping what its more basic queries return: entity
 * counts, edge end vertices, up/down domains, isolated vertices and adjacency matrices. Two of the
 * queries take an ext flag that decides whether negative domain numbers reach the caller or are
 * turned into 0. The adjacency query converts integer graphs to sparse matrices and hands them
 * over in a Prop.
 */
#include "tqgeom/geom.h"

#include "tqarray/array.h"
#include "tqarray/sparse.h"
#include "tqgeom/adjacencygraph.h"
#include "tqgeom/domadj.h"
#include "tqutil/prop.h"

int Geom::getNumConComp() const { return getDomAdj()->getNumConComp(); }

void Geom::getEdgVtxVec(std::vector<vngeom::StartEnd>& out) const
{
    Array<int, 2> edgVtx;
    getEdgVtx(edgVtx);
    // The array holds one column per edge, with the start vertex in row 0 and the end vertex in
    // row 1.
    const std::size_t n = edgVtx.dim(1);
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = {edgVtx(0, i), edgVtx(1, i)};
}

void Geom::getNEntMesh(std::vector<int>& counts) const { getNEnt(counts); }

void Geom::getNEntPhysics(std::vector<int>& counts) const { getNEnt(counts); }

void Geom::getVtxIsolDom(std::vector<std::pair<bool, int>>& out, bool ext) const
{
    getVtxIsolDomExt(out);
    if (ext)
        return;
    // Only isolated vertices are changed; a negative number paired with false stays as it is.
    for (auto& [isolated, dom] : out)
        if (isolated && dom < 0)
            dom = 0;
}

void Geom::getUpDown(Array<int, 2>& out, bool ext) const
{
    getUpDownExt(out);
    if (ext)
        return;
    int* d = out.data();
    for (std::size_t k = 0; k < out.numel(); ++k)
        if (d[k] < 0)
            d[k] = 0;
}

// Pair i is made of dimPairs[0][i] for the rows and dimPairs[1][i] for the columns, so both lists
// need the same length. An empty dimPairs still stores "adj", holding no matrices.
void Geom::adjSparse(const std::vector<std::vector<int>>& dimPairs, vnbase::Prop& out) const
{
    const std::size_t k = dimPairs.empty() ? 0 : dimPairs[0].size();
    auto matrices = std::make_shared<std::vector<Sparse>>(k);
    std::vector<std::shared_ptr<AdjacencyGraph<int>>> graphs;
    adj(dimPairs, graphs, false);
    // The domain dimension has a row (column) for the outside before domains 1 .. n.
    const auto extent = [this](int d) { return static_cast<unsigned long>(getNumEnt(d) + (d == getSDim() ? 1 : 0)); };
    std::vector<unsigned long> rows, cols;
    std::vector<double> values;
    for (std::size_t i = 0; i < k; ++i) {
        const auto& entries = graphs.at(i)->getSortedEntries();
        rows.resize(entries.size());
        cols.resize(entries.size());
        values.resize(entries.size());
        for (std::size_t e = 0; e < entries.size(); ++e) {
            rows[e] = static_cast<unsigned long>(entries[e][0]);
            cols[e] = static_cast<unsigned long>(entries[e][1]);
            values[e] = entries[e][2];
        }
        Sparse& m = (*matrices)[i];
        // The sizes are passed explicitly because trailing entities without neighbours have no
        // entry to show they exist. With 2 domains the domain side has size 3.
        m.vectorTripletToSparse(rows, cols, values, extent(dimPairs[0][i]), extent(dimPairs[1][i]));
        m.finish(1, 1);
    }
    out.setany("adj", vnboost::any(matrices));
}

void Geom::getNEnt(std::vector<int>& counts) const
{
    const int sdim = getSDim();
    // One count per dimension from 0 to the space dimension, so a 3D geometry gives four; the
    // outside is not added here as it is in adjSparse.
    counts.resize(static_cast<std::size_t>(sdim + 1));
    for (int d = 0; d <= sdim; ++d)
        counts[d] = getNumEnt(d);
}
