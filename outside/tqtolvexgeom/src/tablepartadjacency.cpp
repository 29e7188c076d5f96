/*
 * Works out which entities of two dimensions touch, as (row, column, value) entries with the
 * values 1, -1 and 2. tableAdjacency checks the request and builds one Relations, which reads the
 * incidences out of the tables once. For each requested pair, Relations::lists combines them into
 * a Lists with the lower dimension first, and Lists::graph removes repeats and swaps the columns
 * if the request was the other way round. Relations keeps a reference to the tables, so they must
 * outlive it.
 */
#include "tablepartadjacency.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <array>
#include <climits>
#include <iterator>
#include <utility>

namespace tqtolvexgeom {

namespace {

using Pairs = std::vector<std::pair<int, int>>;

void sortUnique(Pairs& p)
{
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
}

// (a, c) for every (a, b) of first and (b, c) of second.
Pairs compose(const Pairs& first, Pairs second)
{
    // Sorting lets lower_bound jump to the first pair starting with b. (7,2) with (2,4) and (2,5)
    // gives (7,4) and (7,5). The result may hold repeats, reached through different b, which graph
    // removes later.
    std::sort(second.begin(), second.end());
    Pairs out;
    for (const auto& [a, b] : first)
        for (auto it = std::lower_bound(second.begin(), second.end(), std::pair(b, INT_MIN));
             it != second.end() && it->first == b; ++it)
            out.emplace_back(a, it->second);
    return out;
}

Pairs withoutDiagonal(Pairs p)
{
    // An entity composed with its own boundary always meets itself, and that is not an adjacency.
    p.erase(std::remove_if(p.begin(), p.end(), [](const auto& x) { return x.first == x.second; }), p.end());
    return p;
}

Pairs transposed(Pairs p)
{
    for (auto& [a, b] : p)
        std::swap(a, b);
    return p;
}

// The three value lists of one graph.
struct Lists {
    Pairs plus, minus, both;

    std::shared_ptr<AdjacencyGraph<int>> graph(bool transpose)
    {
        // Only plus and minus need this: the places that fill both add no pair twice.
        sortUnique(plus);
        sortUnique(minus);
        auto g = std::make_shared<AdjacencyGraph<int>>();
        // Entries come out grouped by value, not sorted overall. Transposed, the pair (3,8) from
        // minus becomes {8, 3, -1}.
        for (const auto& [list, value] : {std::pair(&plus, 1), std::pair(&minus, -1), std::pair(&both, 2)})
            for (const auto& [a, b] : *list)
                g->entries.push_back(transpose ? std::array<int, 3>{b, a, value} : std::array<int, 3>{a, b, value});
        return g;
    }
};

// Incidences found on both sides get 2, the others +1 (first) or -1 (second).
Lists signedIncidence(Pairs first, Pairs second)
{
    // The set operations below need sorted input, and without repeats a pair counts once per side.
    // {(0,1), (1,1)} and {(0,1), (1,2)} give (0,1) in both, (1,1) in plus and (1,2) in minus.
    sortUnique(first);
    sortUnique(second);
    Lists l;
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(l.both));
    std::set_difference(first.begin(), first.end(), l.both.begin(), l.both.end(), std::back_inserter(l.plus));
    std::set_difference(second.begin(), second.end(), l.both.begin(), l.both.end(), std::back_inserter(l.minus));
    return l;
}

// The relations of the tables between entities of the dimensions, read once.
class Relations {
public:
    Relations(const PartTables& t, bool ext) : t_(t), ext_(ext)
    {
        std::vector<bool> onEdge(t.vertices.size(), false), onFace(t.edges.size(), false);
        for (int e = 0; e < static_cast<int>(t.edges.size()); ++e) {
            const auto& edge = t.edges[e];
            onEdge[edge.start] = onEdge[edge.end] = true;
            // A closed edge enters its vertex twice here; the repeat disappears in graph.
            vertexEdge_.insert(vertexEdge_.end(), {{edge.start, e}, {edge.end, e}});
            // In 2D the edges separate regions, in 3D the faces do, so the index into bndRegions_
            // is an edge number or a face number accordingly.
            if (t.sdim == 2)
                bndRegions_.push_back({region(edge.up), region(edge.down)});
        }
        for (int f = 0; f < static_cast<int>(t.faces.size()); ++f) {
            const auto& face = t.faces[f];
            bndRegions_.push_back({region(face.up), region(face.down)});
            for (const auto& [e, code] : face.edges) {
                onFace[e] = true;
                edgeFace_.emplace_back(e, f);
                (code == 1 || code == 2 ? alongFace_ : againstFace_).emplace_back(e, f);
                // Being in both lists is what makes signedIncidence report 2 for an edge inside
                // the face.
                if (code == 2)
                    againstFace_.emplace_back(e, f);
            }
        }
        for (int v = 0; v < static_cast<int>(t.vertices.size()); ++v) {
            const auto& vertex = t.vertices[v];
            // A vertex on an edge gets its faces and regions through that edge, so only the others
            // are recorded directly.
            if (onEdge[v])
                continue;
            if (vertex.face >= 0)
                vertexInFace_.emplace_back(v, vertex.face);
            else
                isolated_.emplace_back(v, region(vertex.region));
        }
        // In 3D an edge on no face reaches its region only through its own region field, and so do
        // its end vertices. In 2D the edge's up and down sides already supply the regions.
        for (int e = 0; t.sdim == 3 && e < static_cast<int>(t.edges.size()); ++e)
            if (!onFace[e]) {
                const int r = region(t.edges[e].region);
                isolatedEdges_.emplace_back(e, r);
                isolated_.insert(isolated_.end(), {{t.edges[e].start, r}, {t.edges[e].end, r}});
            }
    }

    // The lists of one pair with d1 <= d2.
    Lists lists(int d1, int d2) const
    {
        // The order of the branches matters: in 2D the tests against n catch (0,2), (1,2) and
        // (2,2) first, so the later branches for these pairs serve 3D only.
        const int n = t_.sdim;
        Lists l;
        if (d1 == 0 && d2 == 0) {
            for (const auto& e : t_.edges)
                if (e.start != e.end)
                    l.plus.insert(l.plus.end(), {{e.start, e.end}, {e.end, e.start}});
        } else if (d1 == 0 && d2 == 1) {
            for (int k = 0; k < static_cast<int>(t_.edges.size()); ++k) {
                const auto& e = t_.edges[k];
                if (e.start == e.end) {
                    // The vertex is both start and end, so a single 2 replaces the +1 and -1.
                    l.both.emplace_back(e.start, k);
                } else {
                    l.plus.emplace_back(e.start, k);
                    l.minus.emplace_back(e.end, k);
                }
            }
        } else if (d1 == 1 && d2 == 1) {
            // Goes from edge to vertex to edge, so edges sharing a vertex are neighbours.
            l.plus = withoutDiagonal(compose(transposed(vertexEdge_), vertexEdge_));
        } else if (d1 == 0 && d2 == n) {
            l.plus = compose(vertexBoundary(), regionPairs());
            l.plus.insert(l.plus.end(), isolated_.begin(), isolated_.end());
        } else if (d1 == n - 1 && d2 == n) {
            Pairs up, down;
            for (int k = 0; k < static_cast<int>(bndRegions_.size()); ++k) {
                up.emplace_back(k, bndRegions_[k].first);
                down.emplace_back(k, bndRegions_[k].second);
            }
            // A face with region 1 above and 0 below gives +1 for region 1 and -1 for region 0;
            // with region 1 on both sides it gives a single 2.
            l = signedIncidence(up, down);
        } else if (d1 == n && d2 == n) {
            // Regions are neighbours across a boundary entity; one with the same region on both
            // sides joins nothing.
            for (const auto& [up, down] : bndRegions_)
                if (up != down)
                    l.plus.insert(l.plus.end(), {{up, down}, {down, up}});
        } else if (d1 == 0 && d2 == 2) {
            l.plus = vertexBoundary();
        } else if (d1 == 1 && d2 == 2) {
            l = signedIncidence(alongFace_, againstFace_);
        } else if (d1 == 1 && d2 == 3) {
            Pairs edgeFace = edgeFace_;
            sortUnique(edgeFace);
            l.plus = compose(edgeFace, regionPairs());
            l.plus.insert(l.plus.end(), isolatedEdges_.begin(), isolatedEdges_.end());
        } else if (d1 == 2 && d2 == 2) {
            // Faces are neighbours when they list a common edge; sharing only a vertex is not
            // enough.
            l.plus = withoutDiagonal(compose(transposed(edgeFace_), edgeFace_));
        }
        return l;
    }

private:
    // Without ext the negative region numbers fold onto the exterior, 0. A face between -1 and 0
    // then has the same region on both sides and gets 2.
    int region(int r) const { return ext_ || r >= 0 ? r : 0; }

    // (vertex, boundary entity): the edges of a vertex in 2D; in 3D the faces of its edges and
    // the faces it lies inside.
    Pairs vertexBoundary() const
    {
        if (t_.sdim == 2)
            return vertexEdge_;
        Pairs out = compose(vertexEdge_, edgeFace_);
        out.insert(out.end(), vertexInFace_.begin(), vertexInFace_.end());
        return out;
    }

    // (boundary entity, region) for both sides.
    Pairs regionPairs() const
    {
        Pairs out;
        for (int k = 0; k < static_cast<int>(bndRegions_.size()); ++k)
            out.insert(out.end(), {{k, bndRegions_[k].first}, {k, bndRegions_[k].second}});
        return out;
    }

    const PartTables& t_;
    bool ext_;
    Pairs vertexEdge_;
    // 3D: (edge, face) of every face's edge list; the pairs with code 1 or 2, and with -1 or 2.
    Pairs edgeFace_, alongFace_, againstFace_;
    Pairs vertexInFace_;
    // (vertex, region) of the vertices isolated in a region and, in 3D, of the vertices of the
    // edges isolated in one.
    Pairs isolated_;
    Pairs isolatedEdges_;
    std::vector<std::pair<int, int>> bndRegions_;
};

}  // namespace

void tableAdjacency(const PartTables& tables, const std::vector<std::vector<int>>& dimPairs, bool ext,
                    std::vector<std::shared_ptr<AdjacencyGraph<int>>>& graphs)
{
    // Cleared before the checks, so neither an empty request nor a refused one leaves old graphs
    // behind.
    graphs.clear();
    if (dimPairs.empty())
        return;
    if (dimPairs.size() != 2 || dimPairs[0].size() != dimPairs[1].size())
        throw vnbase::Exception("tablepartadjacency", __LINE__, "Illegal_domain_type_in_adjacency_algorithm");
    const Relations relations(tables, ext);
    for (std::size_t k = 0; k < dimPairs[0].size(); ++k) {
        // The request holds two parallel rows of dimensions. A pair (2,0) is computed as (0,2) and
        // then transposed, so lists needs to handle one order only.
        const int d1 = std::min(dimPairs[0][k], dimPairs[1][k]);
        const int d2 = std::max(dimPairs[0][k], dimPairs[1][k]);
        if (d1 < 0 || d2 > tables.sdim)
            throw vnbase::Exception("tablepartadjacency", __LINE__, "Illegal_domain_type_in_adjacency_algorithm");
        graphs.push_back(relations.lists(d1, d2).graph(dimPairs[0][k] > dimPairs[1][k]));
    }
}

}  // namespace tqtolvexgeom
