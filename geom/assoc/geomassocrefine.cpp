/*
 * Turns the maps of a coarse association, which may relate one output entity to several input
 * entities or to none, into maps with at most one input entity per output entity. EntityMapContext
 * transposes the coarse maps once, then refines one dimension at a time. Unambiguous candidates
 * are taken first, and votes or scores from neighbouring dimensions settle the rest. Vertex, edge,
 * face and domain passes call each other with a falling level, and that is what ends the
 * recursion. getRefinedMapping packs the result into a new association, while
 * getEdgInToOutPartMerg separately orders the output edges of each input edge into a chain.
 */
#include "tqgeom/geomassoc.h"

#include "assocfailures.h"
#include "tqgeom/assocadjinfo.h"
#include "tqgeom/domadj.h"
#include "tqgeom/geom.h"
#include "tqutil/coordhashmap.h"
#include "tqutil/vnhashmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

namespace vngeom {

namespace {

using assoc_detail::geomassocFailures;

// Passes start with this depth budget when both snapshots are present.
constexpr int FULL_LEVEL = 4;

using EntityMap = std::vector<int>;
using Flags = std::vector<bool>;
// Per output entity the accumulated weight of every input entity voted for.
using Votes = std::vector<VnHashMap<int, int>>;

[[noreturn]] void unfit(int line) { geomassocFailures.fail(line, "Internal_geometry_error"); }

// Bounds-checked read for entity numbers. As -1 stands for "no image" in the maps, using an
// unmapped entity as an index ends here in an exception instead of reading outside the vector.
int at(const std::vector<int>& v, int k)
{
    if (k < 0 || k >= static_cast<int>(v.size()))
        unfit(__LINE__);
    return v[k];
}

// Returns a reference, so callers add their votes in place.
VnHashMap<int, int>& tableAt(Votes& votes, int k)
{
    if (k < 0 || k >= static_cast<int>(votes.size()))
        unfit(__LINE__);
    return votes[k];
}

// Entry (row, col) of a two-row snapshot table.
int entry(const Array<int, 2>& table, int row, int col)
{
    // The sign is tested before the cast, since a negative column would turn into a huge unsigned
    // number.
    if (col < 0 || static_cast<std::size_t>(col) >= table.dim(1) || table.dim(0) != 2)
        unfit(__LINE__);
    return table(row, col);
}

// Row 0 holds the start and row 1 the end of an edge. The order matters to callers, which swap the
// pair when an edge maps reversed.
std::pair<int, int> endsOf(const AssocAdjInfo& adj, int edge)
{
    return {entry(adj.edgVtx, 0, edge), entry(adj.edgVtx, 1, edge)};
}

// The candidate input entities of one output entity: a column of the transposed map.
struct Candidates {
    // Both pointers look into the storage of the transposed matrix and own nothing, so a
    // Candidates value must not outlive that matrix.
    const std::uint64_t* rows;
    const double* values;
    int count;

    int row(int k) const { return static_cast<int>(rows[k]); }
    // The sign of a map entry carries the orientation; its size plays no part in choosing.
    bool reversed(int k) const { return values[k] < 0; }
};

// The largest vote offered: a strictly larger one replaces it, an equal one marks a tie.
struct Largest {
    int key = -1;
    int vote = 0;
    bool found = false;
    bool tied = false;

    // The first offer is accepted whatever its vote. Offers of 5, 5, 7 first mark a tie and then
    // clear it, because 7 is strictly larger; 5, 7, 7 ends tied with the key of the first 7.
    void offer(int k, int v)
    {
        if (!found || v > vote) {
            key = k;
            vote = v;
            found = true;
            tied = false;
        } else if (v == vote) {
            tied = true;
        }
    }
};

// Scanned in slot order.
Largest largestKey(const VnHashMap<int, int>& table)
{
    // Slot order decides which of several tied keys is kept, so a caller that ignores the tied
    // flag depends on it.
    Largest best;
    for (auto it = table.begin(); it != table.end(); ++it)
        best.offer(it->first, it->second);
    return best;
}

// Candidates without a vote do not count; offset turns a candidate into its key.
Largest largestCandidate(const VnHashMap<int, int>& table, const Candidates& c, int offset)
{
    // The key kept is the candidate's own number, without the offset; the offset serves only to
    // find its vote. On equal votes the earlier candidate stays.
    Largest best;
    for (int k = 0; k < c.count; ++k)
        if (const int* v = table.find(c.row(k) + offset))
            best.offer(c.row(k), *v);
    return best;
}

// Per vertex the number of edge ends at it and the first two of those edges.
struct VertexEnds {
    // Counts edge ends, not edges: a closed edge with the same vertex at both ends adds two and
    // fills both slots with itself.
    std::vector<int> count;
    std::vector<std::array<int, 2>> edges;

    explicit VertexEnds(const AssocAdjInfo& adj)
    {
        const int nVtx = adj.nEnt.empty() ? 0 : adj.nEnt[0];
        count.assign(static_cast<std::size_t>(nVtx), 0);
        edges.assign(static_cast<std::size_t>(nVtx), {-1, -1});
        for (int e = 0; e < static_cast<int>(adj.edgVtx.dim(1)); ++e) {
            for (int side = 0; side < 2; ++side) {
                const int v = entry(adj.edgVtx, side, e);
                if (v < 0 || v >= nVtx)
                    unfit(__LINE__);
                // Only two slots exist, so further edges raise the count alone. The slots are a
                // full list only while the count is at most two.
                if (count[v] < 2)
                    edges[v][count[v]] = e;
                ++count[v];
            }
        }
    }

    // The edge other than e at v, when exactly two edge ends meet there; else -1.
    int other(int v, int e) const
    {
        // For a closed edge alone at its vertex both slots hold e, so the answer is e itself. The
        // chain passes cope with this because e is still unmapped when they ask.
        if (at(count, v) != 2)
            return -1;
        return edges[v][0] == e ? edges[v][1] : edges[v][0];
    }
};

// The distinct edges of every face, ascending, from the edge-face lists.
std::vector<std::vector<int>> faceEdges(const AssocAdjInfo& adj)
{
    // Face counts exist only from three dimensions on. With no such entry the count is 0, and any
    // face named in the edge lists raises the error.
    const int nFac = adj.nEnt.size() > 2 ? adj.nEnt[2] : 0;
    std::vector<std::vector<int>> faces(static_cast<std::size_t>(nFac));
    for (int e = 0; e < static_cast<int>(adj.edgFac.size()); ++e) {
        for (const auto& [face, side] : adj.edgFac[e]) {
            if (face < 0 || face >= nFac)
                unfit(__LINE__);
            // An edge may list the same face twice, for instance with the face on both its sides.
            // Edges are visited in ascending order, so a repeat can only equal the last element,
            // and the lists come out sorted as contains() needs.
            if (faces[face].empty() || faces[face].back() != e)
                faces[face].push_back(e);
        }
    }
    return faces;
}

const std::vector<int>& facesAt(const std::vector<std::vector<int>>& faces, int f)
{
    if (f < 0 || f >= static_cast<int>(faces.size()))
        unfit(__LINE__);
    return faces[f];
}

// Requires ascending input, since the search halves the range; on an unsorted list it could miss
// an element.
bool contains(const std::vector<int>& sorted, int x) { return std::binary_search(sorted.begin(), sorted.end(), x); }

// The passes of one call of getEntityMaps. A pass needing another dimension's map computes it
// at its own level less one.
class EntityMapContext {
public:
    // An sdim of -1 is accepted and yields no tables. Every map up to sdim must be real-valued,
    // because candidates are read through the real data.
    EntityMapContext(const GeomAssoc& coarse, int sdim, const std::vector<int>& nEntOut, int nVoidsOut,
                     const std::shared_ptr<Geom>& out, const std::shared_ptr<AssocAdjInfo>& outAdj,
                     const std::shared_ptr<Geom>& in, const std::shared_ptr<AssocAdjInfo>& inAdj)
        : nEntOut_(nEntOut), b_(static_cast<int>(nEntOut.size()) - 1), nVoidsOut_(nVoidsOut),
          nVoidsIn_(inAdj ? inAdj->nFiniteVoids : 0), out_(out), outAdj_(outAdj), in_(in), inAdj_(inAdj)
    {
        if (sdim >= static_cast<int>(coarse.maps.size()) || (sdim >= 0 && sdim >= static_cast<int>(coarse.maps[0].size())))
            unfit(__LINE__);
        for (int d = 0; d <= sdim; ++d) {
            if (!coarse.maps[d][d].isReal())
                unfit(__LINE__);
            // After transposing, a column is an output entity and its rows are the input
            // candidates, so all candidates of one entity lie next to each other.
            t_.push_back(vnarray::transpose(coarse.maps[d][d], 2));
        }
    }

    bool snapshots() const { return outAdj_ && inAdj_; }

    // Picks the pass by dimension. With b_ = 3, d = 3 goes to domains, 2 to boundary faces, 1 to
    // edges and 0 to vertices; with b_ = 2, edges are themselves the boundary. In 1D the vertices
    // are the boundary, which is why that test comes before d == 0.
    void refineDimMap(int d, EntityMap& map, int level) const
    {
        if (d > b_ || b_ > 3)
            unfit(__LINE__);
        const Sparse& t = table(d);
        // The two shortcuts leave out domains, whose map also has entries for the voids and so is
        // not sized by the matrix alone.
        if (d < b_ && t.getN() == 0) {
            map.clear();
            return;
        }
        if (d < b_ && t.getM() == 0) {
            map.assign(t.getN(), -1);
            return;
        }
        if (d == b_ && b_ > 0) {
            refineDomMap(map, level);
            return;
        }
        // The orientation flags are dropped on return. Passes that need them call the boundary or
        // edge pass directly, and then go without the chain extension below.
        Flags flags;
        if (d == b_ - 1) {
            refineBndMap(map, flags, level);
        } else if (d == 0) {
            refineVtxMap(map, level);
            return;
        } else {
            refineEdgMap(map, flags, level);
        }
        if (d == 1 && b_ > 1 && snapshots())
            extendEdgMapAlongChains(map, level);
    }

private:
    const Sparse& table(int d) const
    {
        if (d < 0 || d >= static_cast<int>(t_.size()))
            unfit(__LINE__);
        return t_[d];
    }

    static int numOut(const Sparse& t) { return static_cast<int>(t.getN()); }

    static Candidates candidatesOf(const Sparse& t, std::uint64_t first, std::uint64_t last)
    {
        return {t.rowIndexData() + first, t.realData() + first, static_cast<int>(last - first)};
    }

    static Candidates candidates(const Sparse& t, int j)
    {
        const auto [first, last] = t.columnEntries(static_cast<std::uint64_t>(j));
        return candidatesOf(t, first, last);
    }

    // visit(j, candidates) for every output entity j with candidates, ascending; returns their
    // number. The first steps go through these alone, so that they follow the entries of a map
    // declaring far more output entities than it relates.
    template <typename Visit>
    static std::uint64_t forEachWithCandidates(const Sparse& t, Visit visit)
    {
        // Comparing this number with the number of columns tells a caller whether some output
        // entity had no candidate at all, without looking at empty columns.
        std::uint64_t count = 0;
        t.forEachColumn([&](std::uint64_t j, std::uint64_t first, std::uint64_t last) {
            if (first == last)
                return;
            ++count;
            visit(static_cast<int>(j), candidatesOf(t, first, last));
        });
        return count;
    }

    void requireSnapshots(int line) const { geomassocFailures.require(snapshots(), line); }

    // Output entity j takes the first candidate with the strictly largest score(k) when that
    // reaches threshold, reversed when its value is negative.
    template <typename Score>
    static void takeBestScore(const Candidates& c, int j, int threshold, EntityMap& map, Flags& flags, Score score)
    {
        // Scores of 5, 105, 105 with threshold 100 select the second candidate: the third is
        // equal, not larger. If the best stays below the threshold, the entry keeps the value it
        // had.
        int best = -1, bestScore = 0;
        for (int k = 0; k < c.count; ++k) {
            const int s = score(k);
            if (best < 0 || s > bestScore) {
                best = k;
                bestScore = s;
            }
        }
        if (best >= 0 && bestScore >= threshold) {
            map[j] = c.row(best);
            flags[j] = c.reversed(best);
        }
    }

    // weight for each end of edge e whose image is the matching end of candidate k, the ends of
    // a reversed candidate swapped.
    int matchingEnds(const EntityMap& vertices, int e, const Candidates& c, int k, int weight) const
    {
        const auto [s, t] = endsOf(*outAdj_, e);
        auto [s2, t2] = endsOf(*inAdj_, c.row(k));
        // A reversed candidate runs from its end to its start, so its ends are swapped before
        // comparing start with start and end with end.
        if (c.reversed(k))
            std::swap(s2, t2);
        const int imageS = at(vertices, s), imageT = at(vertices, t);
        // The tests for >= 0 keep an unmapped vertex from scoring. With weight 10 the result is 0,
        // 10 or 20.
        return (imageS >= 0 && imageS == s2 ? weight : 0) + (imageT >= 0 && imageT == t2 ? weight : 0);
    }

    // None everywhere, then every output entity with exactly one candidate takes it.
    static void firstStep(const Sparse& t, EntityMap& map, Flags& flags)
    {
        // Entities with several candidates stay at -1 here, and later steps decide them.
        map.assign(t.getN(), -1);
        flags.assign(t.getN(), false);
        forEachWithCandidates(t, [&](int j, const Candidates& c) {
            if (c.count == 1) {
                map[j] = c.row(0);
                flags[j] = c.reversed(0);
            }
        });
    }

    // Settles vertices in two stages: direct candidates, then votes weighing 1000, 100 and 10. At
    // level 0 or below only the first stage runs, which lets the edge and boundary passes ask for
    // vertices without endless recursion.
    void refineVtxMap(EntityMap& map, int level) const
    {
        const Sparse& t = table(0);
        map.assign(t.getN(), -1);
        std::vector<bool> taken(t.getM(), false);
        bool unique = true;
        const std::uint64_t withCandidates = forEachWithCandidates(t, [&](int j, const Candidates& c) {
            // Without an input snapshot there is nothing to vote with, so the first of several
            // candidates is taken. Direct candidates are not checked against taken, so two output
            // vertices may share an input vertex at this stage.
            if (c.count == 1 || !inAdj_) {
                map[j] = c.row(0);
                taken[map[j]] = true;
            } else {
                unique = false;
            }
        });
        // With an input snapshot an output vertex without candidates leaves the map not unique.
        if (inAdj_ && withCandidates < t.getN())
            unique = false;
        if (level <= 0)
            return;
        requireSnapshots(__LINE__);
        // If every vertex has its single candidate the votes are skipped, and in dimension 0 there
        // are no edges to vote with.
        if (unique || b_ == 0)
            return;
        Votes votes(map.size());
        // Coordinates are optional evidence: an input given only as a snapshot has no geometry,
        // and the edge votes then decide alone.
        if (out_ && in_)
            addCoordinateVotes(votes);
        const int lower = level - 1;
        addEdgeEndVotes(votes, lower);
        // Uses the vertices settled by the first stage only, as the votes are not yet turned into
        // images. One edge-end vote of 1000 outweighs a coordinate vote plus a one-end vote, 100 +
        // 10 = 110.
        addOneEndVotes(map, votes, lower);
        for (int j = 0; j < numOut(t); ++j) {
            if (map[j] >= 0)
                continue;
            const Candidates c = candidates(t, j);
            // A vertex with candidates may only choose among them; one without may take any input
            // vertex that got votes.
            const Largest best = c.count == 0 ? largestKey(votes[j]) : largestCandidate(votes[j], c, 0);
            // A tie leaves the vertex unmapped instead of letting the storage order pick.
            if (!best.found || best.tied || best.vote <= 0)
                continue;
            if (best.key < 0 || best.key >= static_cast<int>(taken.size()))
                unfit(__LINE__);
            // Lower output vertices choose first. If the winner is already taken the vertex stays
            // unmapped, and its second-best vote is not tried.
            if (!taken[best.key]) {
                map[j] = best.key;
                taken[best.key] = true;
            }
        }
    }

    // 100 for the input vertex found within tolerance of an output vertex.
    void addCoordinateVotes(Votes& votes) const
    {
        Array<double, 2> outCoords, inCoords;
        out_->getVtxCoord(outCoords);
        in_->getVtxCoord(inCoords);
        // One column per vertex with b_ coordinates each is required, because the loops below step
        // through the raw data by b_.
        if (outCoords.dim(0) != static_cast<std::size_t>(b_) || inCoords.dim(0) != static_cast<std::size_t>(b_))
            unfit(__LINE__);
        CoordHashMap hash(static_cast<unsigned int>(b_), out_->getGScale(GeomMesh::FirstBox),
                          static_cast<unsigned int>(outCoords.dim(1)), true, 1e-6, 1e-3);
        // Output vertices go in first with their number as value, so a hit for an input vertex
        // names the output vertex whose table gets the vote.
        for (std::size_t v = 0; v < outCoords.dim(1); ++v)
            hash.insert(outCoords.data() + v * b_, static_cast<int>(v), true);
        for (std::size_t v = 0; v < inCoords.dim(1); ++v)
            if (const int* found = hash.insert(inCoords.data() + v * b_, 0, false).first)
                tableAt(votes, *found).add(static_cast<int>(v), 100);
    }

    // 1000 for each end of a mapped edge onto the matching end of its input edge.
    void addEdgeEndVotes(Votes& votes, int level) const
    {
        EntityMap edges;
        Flags reversed;
        // Calls the passes directly to obtain the orientation. In 2D the edges are the boundary
        // entities, in 3D they have a pass of their own.
        if (b_ == 2)
            refineBndMap(edges, reversed, level);
        else
            refineEdgMap(edges, reversed, level);
        for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
            if (edges[e] < 0)
                continue;
            const auto [s, t] = endsOf(*outAdj_, e);
            auto [u, v] = endsOf(*inAdj_, edges[e]);
            // If output edge 5 to 6 maps reversed onto input edge 8 to 9, vertex 5 gets its vote
            // for 9 and vertex 6 for 8.
            if (reversed[e])
                std::swap(u, v);
            tableAt(votes, s).add(u, 1000);
            tableAt(votes, t).add(v, 1000);
        }
    }

    // 10 for the unmapped end of an edge whose other end maps onto an end of its input edge.
    void addOneEndVotes(const EntityMap& vertices, Votes& votes, int level) const
    {
        // Needs no orientation, since the mapped end shows which end of the input edge it sits on.
        // It can therefore use refineDimMap and gain the edges found along chains.
        EntityMap edges;
        refineDimMap(1, edges, level);
        for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
            if (edges[e] < 0)
                continue;
            const auto [s, t] = endsOf(*outAdj_, e);
            const bool sMapped = at(vertices, s) >= 0;
            // Skips edges with both ends mapped or neither; exactly one known end is needed to
            // infer the other.
            if (sMapped == (at(vertices, t) >= 0))
                continue;
            const int image = sMapped ? vertices[s] : vertices[t];
            const int unmapped = sMapped ? t : s;
            const auto [u, v] = endsOf(*inAdj_, edges[e]);
            // If s maps to 8 and the edge maps onto input edge 8 to 9, then t gets 10 for 9. If
            // the image is neither end, the edge gives no vote.
            if (image == u)
                tableAt(votes, unmapped).add(v, 10);
            else if (image == v)
                tableAt(votes, unmapped).add(u, 10);
        }
    }

    // Edges of a 3D object.
    void refineEdgMap(EntityMap& map, Flags& flags, int level) const
    {
        const Sparse& t = table(1);
        firstStep(t, map, flags);
        if (level <= 0)
            return;
        requireSnapshots(__LINE__);
        EntityMap vertices;
        refineVtxMap(vertices, level - 1);
        // With as many input as output edges, an equal index earns one extra point. That only
        // breaks ties, as one matching end is worth 10.
        const bool square = t.getM() == t.getN();
        for (int e = 0; e < numOut(t); ++e) {
            const Candidates c = candidates(t, e);
            if (c.count < 2)
                continue;
            // The threshold of 10 demands at least one matching end. If candidates 4 and 7 of edge
            // 7 each match one end, they score 10 and 11 and 7 wins; with no end matched, the 1
            // for the index is not enough.
            takeBestScore(c, e, 10, map, flags, [&](int k) {
                return matchingEnds(vertices, e, c, k, 10) + (square && c.row(k) == e ? 1 : 0);
            });
        }
        std::vector<bool> taken(t.getM(), false);
        // Every edge still unmapped may be filled, including one whose candidates all scored too
        // low. The boundary pass opens only entities without candidates.
        std::vector<bool> open(map.size(), true);
        fillEdges(vertices, open, map, flags, taken);
    }

    // Output edges that may be filled, still unmapped and with both ends mapped onto (a, b),
    // take the first input edge from a to b, kept, then the first from b to a, reversed, each
    // when not taken; what they take becomes taken.
    void fillEdges(const EntityMap& vertices, const std::vector<bool>& open, EntityMap& map, Flags& flags,
                   std::vector<bool>& taken) const
    {
        std::vector<std::array<int, 3>> inEdges;
        for (int r = 0; r < static_cast<int>(inAdj_->edgVtx.dim(1)); ++r) {
            const auto [a, b] = endsOf(*inAdj_, r);
            inEdges.push_back({a, b, r});
        }
        // Sorted by start, end and number, so that searching for (a, b) with the smallest possible
        // number lands on the lowest-numbered edge between them. Of parallel edges 4 and 9 the
        // search finds 4, and 9 is not tried if 4 is taken.
        std::sort(inEdges.begin(), inEdges.end());
        const auto take = [&](int e, int a, int b, bool reversed) {
            const auto it = std::lower_bound(inEdges.begin(), inEdges.end(), std::array<int, 3>{a, b, std::numeric_limits<int>::min()});
            if (it == inEdges.end() || (*it)[0] != a || (*it)[1] != b)
                return;
            const int r = (*it)[2];
            // The snapshot and the map might disagree on the number of input edges, so the number
            // is checked before it indexes taken.
            if (r >= static_cast<int>(taken.size()))
                unfit(__LINE__);
            if (taken[r])
                return;
            map[e] = r;
            flags[e] = reversed;
            taken[r] = true;
        };
        for (int e = 0; e < static_cast<int>(map.size()); ++e) {
            if (!open[e] || map[e] >= 0)
                continue;
            const auto [s, t] = endsOf(*outAdj_, e);
            const int a = at(vertices, s), b = at(vertices, t);
            if (a < 0 || b < 0)
                continue;
            take(e, a, b, false);
            take(e, b, a, true);
        }
    }

    // Boundary entities: faces in 3D, edges in 2D, vertices in 1D.
    void refineBndMap(EntityMap& map, Flags& flags, int level) const
    {
        const Sparse& t = table(b_ - 1);
        // Without both snapshots no scores can be computed, so the first candidate wins even if
        // there are several.
        if (!snapshots()) {
            map.assign(t.getN(), -1);
            flags.assign(t.getN(), false);
            forEachWithCandidates(t, [&](int j, const Candidates& c) {
                map[j] = c.row(0);
                flags[j] = c.reversed(0);
            });
            return;
        }
        EntityMap vertices, edges;
        std::vector<std::vector<int>> outFaces, inFaces;
        if (b_ == 2) {
            // The neighbouring map is computed one level lower. This runs even at level 0, where
            // the vertex pass stops after its direct candidates.
            refineVtxMap(vertices, level - 1);
        } else if (b_ == 3) {
            refineDimMap(1, edges, level - 1);
            outFaces = faceEdges(*outAdj_);
            inFaces = faceEdges(*inAdj_);
        }
        map.assign(t.getN(), -1);
        flags.assign(t.getN(), false);
        // Marks the entities that the filling step may touch. One with several candidates but no
        // adequate score stays unmapped, as its candidates were already rejected.
        std::vector<bool> noCandidate(map.size(), false);
        bool unique = true;
        const bool square = t.getM() == t.getN();
        for (int e = 0; e < numOut(t); ++e) {
            const Candidates c = candidates(t, e);
            if (c.count == 1) {
                map[e] = c.row(0);
                flags[e] = c.reversed(0);
                continue;
            }
            if (c.count == 0) {
                unique = false;
                noCandidate[e] = true;
                continue;
            }
            if (level <= 0)
                continue;
            // The threshold of 100 makes a matching side pattern compulsory. Without it a 2D edge
            // reaches at most 10 + 1 = 11 and a 3D face at most 50 + 1 = 51; the smaller terms
            // only rank the candidates whose pattern fits.
            takeBestScore(c, e, 100, map, flags, [&](int k) {
                return sidePatternScore(e, c.row(k)) + (square && c.row(k) == e ? 1 : 0) +
                       (b_ == 2 ? matchingEnds(vertices, e, c, k, 5) : 0) +
                       (b_ == 3 ? sharedEdgeScore(edges, outFaces, inFaces, e, c.row(k)) : 0);
            });
        }
        // Filling is worthwhile only if some entity had no candidate, which is what unique records
        // here.
        if (level <= 0 || unique)
            return;
        // Input entities chosen above are marked first, so that filling does not hand them out
        // again.
        std::vector<bool> taken(t.getM(), false);
        for (int r : map)
            if (r >= 0)
                taken[r] = true;
        if (b_ == 2)
            fillEdges(vertices, noCandidate, map, flags, taken);
        else if (b_ == 3)
            fillFaces(edges, outFaces, inFaces, noCandidate, map, flags, taken);
    }

    // 100 when r has the outside or a void on each side exactly where e has.
    int sidePatternScore(int e, int r) const
    {
        // Positive numbers are real domains; 0 and below count as open. Sides (2, 0) against (5,
        // -1) agree and score 100, while (2, 0) against (0, 5) score 0, since the candidate's
        // orientation is not considered.
        const auto open = [](const AssocAdjInfo& adj, int side, int k) { return entry(adj.upDownExt, side, k) < 1; };
        return open(*outAdj_, 0, e) == open(*inAdj_, 0, r) && open(*outAdj_, 1, e) == open(*inAdj_, 1, r) ? 100 : 0;
    }



    // 100 x (images of the edges of face e lying on face r) / (edges of both faces).
    static int sharedEdgeScore(const EntityMap& edges, const std::vector<std::vector<int>>& outFaces,
                               const std::vector<std::vector<int>>& inFaces, int e, int r)
    {
        const std::vector<int>& own = facesAt(outFaces, e);
        const std::vector<int>& other = facesAt(inFaces, r);
        std::vector<int> images;
        for (int x : own)
            if (at(edges, x) >= 0)
                images.push_back(edges[x]);
        std::sort(images.begin(), images.end());
        // Several output edges may share one input edge; duplicates are removed so that it counts
        // once.
        images.erase(std::unique(images.begin(), images.end()), images.end());
        const int shared =
            static_cast<int>(std::count_if(images.begin(), images.end(), [&](int g) { return contains(other, g); }));
        const int n = static_cast<int>(own.size() + other.size());
        // Two faces of four edges with three in common give 300 / 8 = 37 in integer division. The
        // sum of both counts is the divisor, so a complete match gives 50. Two faces without edges
        // score 0 instead of dividing by zero.
        return n == 0 ? 0 : shared * 100 / n;
    }

    // Open output faces take the first untaken input face, among those on the image of their
    // lowest edge, that has as many edges and holds the image of every one of theirs.
    static void fillFaces(const EntityMap& edges, const std::vector<std::vector<int>>& outFaces,
                          const std::vector<std::vector<int>>& inFaces, const std::vector<bool>& open, EntityMap& map,
                          Flags& flags, std::vector<bool>& taken)
    {
        // Lists the untaken input faces by edge, in ascending order, so each output face is
        // compared with a few faces instead of all of them.
        std::map<int, std::vector<int>> facesOfEdge;
        for (int f = 0; f < static_cast<int>(std::min(inFaces.size(), taken.size())); ++f)
            if (!taken[f])
                for (int g : inFaces[f])
                    facesOfEdge[g].push_back(f);
        for (int e = 0; e < static_cast<int>(map.size()); ++e) {
            if (!open[e] || map[e] >= 0)
                continue;
            const std::vector<int>& own = facesAt(outFaces, e);
            if (own.empty())
                continue;
            std::vector<int> images;
            for (int x : own)
                images.push_back(at(edges, x));
            // One unmapped edge rules the face out, because a match must account for every edge.
            if (std::find(images.begin(), images.end(), -1) != images.end())
                continue;
            // Any fitting face must hold the image of the first edge, so searching that edge's
            // list misses none.
            const auto listed = facesOfEdge.find(images.front());
            if (listed == facesOfEdge.end())
                continue;
            for (int f : listed->second) {
                const std::vector<int>& other = inFaces[f];
                // Taken is tested again because earlier rounds of this loop may have used a face
                // listed before it started.
                if (taken[f] || other.size() != own.size() ||
                    !std::all_of(images.begin(), images.end(), [&](int g) { return contains(other, g); }))
                    continue;
                map[e] = f;
                // The match compares sets of edges only, which says nothing about orientation, so
                // the face is recorded as not reversed.
                flags[e] = false;
                taken[f] = true;
                break;
            }
        }
    }

    // Unmapped edges take the input edge that continues a mapped neighbour through a vertex
    // where exactly two edges meet, first on both sides, then on the output side only.
    void extendEdgMapAlongChains(EntityMap& map, int level) const
    {
        const VertexEnds outEnds(*outAdj_), inEnds(*inAdj_);
        EntityMap vertices;
        refineVtxMap(vertices, level - 1);
        // If output edges 3 and 4 meet at v, 3 maps to 7, and v maps to an input vertex where just
        // 7 and 9 meet, then 4 takes 9.
        sweepUnmapped(map, [&](int e, int s, int t) {
            for (int v : {s, t}) {
                const int w = at(vertices, v);
                const int neighbour = outEnds.other(v, e);
                if (w < 0 || neighbour < 0 || at(map, neighbour) < 0 || at(inEnds.count, w) != 2)
                    continue;
                const std::array<int, 2>& pair = inEnds.edges[w];
                const int m = map[neighbour];
                if (m == pair[0] || m == pair[1]) {
                    map[e] = m == pair[0] ? pair[1] : pair[0];
                    return;
                }
            }
        });
        // Gives an edge the same image as its neighbour, so a run of output edges can share one
        // input edge. With neighbours mapped to 8 and 5 the smaller, 5, is taken. It runs second
        // because the first sweep uses stronger evidence from both sides.
        sweepUnmapped(map, [&](int e, int s, int t) {
            const int before = outEnds.other(s, e);
            const int after = outEnds.other(t, e);
            if (before >= 0 && at(map, before) >= 0)
                map[e] = map[before];
            if (after >= 0 && at(map, after) >= 0 && (map[e] < 0 || map[after] < map[e]))
                map[e] = map[after];
        });
    }

    // Sweeps over the unmapped output edges in index order, extend(edge, start, end) trying
    // each, until a sweep maps none.
    template <typename Extend>
    void sweepUnmapped(EntityMap& map, Extend extend) const
    {
        // Ends because each repeat needs at least one newly mapped edge and mapped edges are
        // skipped. An image found early in a sweep already helps later edges in the same sweep.
        for (bool changed = true; changed;) {
            changed = false;
            for (int e = 0; e < static_cast<int>(map.size()); ++e) {
                if (map[e] >= 0)
                    continue;
                const auto [s, t] = endsOf(*outAdj_, e);
                extend(e, s, t);
                changed = changed || map[e] >= 0;
            }
        }
    }

    // Domains: entry k is the output domain number k - nVoidsOut.
    void refineDomMap(EntityMap& map, int level) const
    {
        const Sparse& t = table(b_);
        // Input domains are numbered from -nVoidsIn_ upwards, so "none" lies one below the lowest.
        // With two input voids the real numbers start at -2 and none is -3; a plain -1 would name
        // a void.
        const int none = -1 - nVoidsIn_;
        map.assign(static_cast<std::size_t>(nVoidsOut_) + t.getN(), none);
        // Voids have no column in the matrix, so votes are their only way to an image.
        bool needVotes = nVoidsOut_ > 0;
        const std::uint64_t withCandidates = forEachWithCandidates(t, [&](int j, const Candidates& c) {
            if (c.count == 1 || !inAdj_) {
                // Candidate 0 is not recorded for a domain; the entry stays at none, and domain 0
                // itself is set separately.
                if (c.row(0) > 0)
                    map[nVoidsOut_ + j] = c.row(0);
            } else {
                needVotes = true;
            }
        });
        // An output domain without candidates needs the votes.
        if (withCandidates < t.getN())
            needVotes = true;
        if (level <= 0 || !needVotes) {
            if (nVoidsOut_ == 0)
                map[0] = 0;
            return;
        }
        requireSnapshots(__LINE__);
        Votes votes(map.size());
        addBoundaryVotes(votes, level - 1);
        // With equal numbering on both sides, each entry gets one vote for its own number. It is
        // weaker than any boundary vote, which weighs at least 3, so it decides near ties and
        // domains without other votes.
        if (t.getM() == t.getN() && nVoidsOut_ == nVoidsIn_)
            for (int k = 0; k < static_cast<int>(votes.size()); ++k)
                votes[k].add(k, 1);
        // Starts at 1 because domain 0 is fixed to 0 below, whatever its votes say.
        for (int j = 1; j < numOut(t); ++j) {
            const int k = nVoidsOut_ + j;
            const Candidates c = candidates(t, j);
            if (c.count > 1 && map[k] == none) {
                // Vote keys are shifted by the number of input voids to keep them from being
                // negative, so the candidate is shifted the same way for the lookup.
                const Largest best = largestCandidate(votes[k], c, nVoidsIn_);
                if (best.found)
                    map[k] = best.key;
            } else if (c.count == 0) {
                map[k] = largestKeyOrNone(votes[k]);
            }
        }
        map[nVoidsOut_] = 0;
        for (int k = 0; k < nVoidsOut_; ++k)
            map[k] = largestKeyOrNone(votes[k]);
    }

    // Undoes the shift of the vote keys: with two input voids, key 0 is domain -2 and key 3 is
    // domain 1. Ties are not rejected here, unlike for vertices.
    int largestKeyOrNone(const VnHashMap<int, int>& table) const
    {
        const Largest best = largestKey(table);
        return best.found ? best.key - nVoidsIn_ : -1 - nVoidsIn_;
    }

    // Votes of every mapped boundary entity for the input domains on its sides, where the parts
    // of the domains agree with those of the boundary entities.
    void addBoundaryVotes(Votes& votes, int level) const
    {
        EntityMap boundary;
        Flags reversed;
        refineBndMap(boundary, reversed, level);
        std::vector<int> outDomParts, outBndParts, inDomParts, inBndParts;
        outAdj_->getPartIDs(outDomParts, outBndParts);
        inAdj_->getPartIDs(inDomParts, inBndParts);
        // True when exactly one of the two sides is a real domain.
        const auto oneSided = [](int up, int down) { return (up > 0) != (down > 0); };
        for (int e = 0; e < static_cast<int>(boundary.size()); ++e) {
            const int u = boundary[e];
            if (u < 0)
                continue;
            const int upE = entry(outAdj_->upDownExt, 0, e), downE = entry(outAdj_->upDownExt, 1, e);
            const int upU = entry(inAdj_->upDownExt, 0, u), downU = entry(inAdj_->upDownExt, 1, u);
            const int U = nVoidsOut_ + upE, D = nVoidsOut_ + downE;
            // J is the input domain facing the output's up side and G the one facing its down
            // side, so a reversed entity swaps them.
            const int J = nVoidsIn_ + (reversed[e] ? downU : upU), G = nVoidsIn_ + (reversed[e] ? upU : downU);
            const int w = oneSided(upE, downE) == oneSided(upU, downU) ? 10 : 3;
            const int inBnd = at(inBndParts, u), outBnd = at(outBndParts, e);
            // A domain takes part only if it belongs to the same part as the boundary entity,
            // which is checked separately on the input and output side.
            const bool partJ = at(inDomParts, J) == inBnd, partG = at(inDomParts, G) == inBnd;
            const bool partU = at(outDomParts, U) == outBnd, partD = at(outDomParts, D) == outBnd;
            // Sides (2, 0) mapped unreversed onto (5, 0), with no voids and all parts equal, give
            // domain 2 ten votes for 5 and domain 0 ten for 0. The crossed pairs below add only 3
            // each: 0 for 5 and 2 for 0.
            if (partJ && partU)
                tableAt(votes, U).add(J, w);
            if (partG && partD)
                tableAt(votes, D).add(G, w);
            if (partJ && partD)
                tableAt(votes, D).add(J, 3);
            if (partG && partU)
                tableAt(votes, U).add(G, 3);
        }
    }

    std::vector<int> nEntOut_;
    // The highest entity dimension of the output, where the domains live; b_ - 1 is the dimension
    // of the boundary entities.
    int b_;
    int nVoidsOut_;
    int nVoidsIn_;
    // The two geometries are read only for coordinate votes and may be null; everything else
    // relies on the snapshots.
    std::shared_ptr<Geom> out_;
    std::shared_ptr<AssocAdjInfo> outAdj_;
    std::shared_ptr<Geom> in_;
    std::shared_ptr<AssocAdjInfo> inAdj_;
    std::vector<Sparse> t_;
};

}  // namespace

std::shared_ptr<GeomAssoc> GeomAssoc::getRefinedMapping(const std::shared_ptr<Geom>& out,
                                                        const std::shared_ptr<Geom>& in,
                                                        std::shared_ptr<AssocAdjInfo> inAdj) const
{
    geomassocFailures.require(out != nullptr, __LINE__);
    std::vector<int> nEntOut;
    out->getNEnt(nEntOut);
    const int nVoidsOut = out->getNumFiniteVoids();
    const auto outAdj = std::make_shared<AssocAdjInfo>(*out);
    // With a ready snapshot of the input, its geometry may be null; otherwise it is needed to
    // build one.
    if (!inAdj) {
        geomassocFailures.require(in != nullptr, __LINE__);
        inAdj = std::make_shared<AssocAdjInfo>(*in);
    }
    const int sdim = numOut() - 1;
    std::vector<std::vector<int>> maps;
    getEntityMaps(sdim, nEntOut, nVoidsOut, out, outAdj, in, inAdj, maps);
    auto result = std::make_shared<GeomAssoc>(sdim);
    const int top = static_cast<int>(nEntOut.size()) - 1;
    for (int d = 0; d <= sdim; ++d) {
        // The domain map begins with the voids, which have no row in an association matrix. They
        // are skipped and the row number shifted back, so that domain 0 lands in row 0.
        const int skip = d == top ? nVoidsOut : 0;
        std::vector<unsigned long> rows, cols;
        for (int j = skip; j < static_cast<int>(maps[d].size()); ++j) {
            // Drops unmapped entities as well as domains mapped to a void, whose negative numbers
            // cannot be columns.
            if (maps[d][j] >= 0) {
                rows.push_back(static_cast<unsigned long>(j - skip));
                cols.push_back(static_cast<unsigned long>(maps[d][j]));
            }
        }
        // The domain matrix has one extra row and column for domain 0, which the entity counts
        // leave out.
        const int t = d == top ? 1 : 0;
        // Every entry is 1.0, so the refined association does not carry the orientation of the
        // coarse one.
        result->setAssocMapFromTriplet(d, d, rows, cols, std::vector<double>(rows.size(), 1.0), nEntOut[d] + t,
                                       inAdj->nEnt[d] + t);
    }
    return result;
}

void GeomAssoc::getEntityMaps(int sdim, const std::vector<int>& nEntOut, int nVoidsOut,
                              const std::shared_ptr<Geom>& out, const std::shared_ptr<AssocAdjInfo>& outAdj,
                              const std::shared_ptr<Geom>& in, const std::shared_ptr<AssocAdjInfo>& inAdj,
                              std::vector<std::vector<int>>& maps) const
{
    maps.resize(static_cast<std::size_t>(std::max(sdim + 1, 0)));
    const EntityMapContext context(*this, sdim, nEntOut, nVoidsOut, out, outAdj, in, inAdj);
    if (inAdj && !checkCompat(nEntOut, inAdj->nEnt, sdim))
        geomassocFailures.fail(__LINE__, "Internal_geometry_error");
    // Without both snapshots the level is 0, and the passes stop before any step that would need
    // them.
    const int level = context.snapshots() ? FULL_LEVEL : 0;
    // Each dimension starts afresh from the coarse maps; results already stored in maps are not
    // fed into the next one.
    for (int d = 0; d <= sdim; ++d)
        context.refineDimMap(d, maps[d], level);
}

std::vector<DomAdj::EdgeChain> GeomAssoc::getEdgInToOutPartMerg(const DomAdj& in, const DomAdj& out) const
{
    geomassocFailures.require(in.getSDim() >= 1 && out.getSDim() >= 1, __LINE__);
    in.getAdjForDimPair(1, 0, MergeVoidRegions);
    out.getAdjForDimPair(1, 0, MergeVoidRegions);
    out.getAdjForDimPair(0, 1, MergeVoidRegions);
    const Sparse& edgeMap = at(1, 1);
    geomassocFailures.require(edgeMap.isReal(), __LINE__);
    const int nIn = in.getNumEnt(1);
    // The ordered map keeps one direction per output edge, with a positive entry meaning along and
    // a negative one against the input edge.
    std::vector<std::map<int, Direction>> outEdges(static_cast<std::size_t>(nIn));
    const std::uint64_t* rows = edgeMap.rowIndexData();
    const double* values = edgeMap.realData();
    edgeMap.forEachColumn([&](std::uint64_t c, std::uint64_t first, std::uint64_t last) {
        // Columns beyond the input's edge count have no chain to go to and are ignored.
        if (c >= static_cast<std::uint64_t>(nIn))
            return;
        for (std::uint64_t k = first; k < last; ++k)
            if (values[k] != 0)
                outEdges[c][static_cast<int>(rows[k])] = values[k] > 0 ? DirAlong : DirAgainst;
    });
    std::vector<DomAdj::EdgeChain> chains(static_cast<std::size_t>(nIn));
    for (int i = 0; i < nIn; ++i) {
        const std::map<int, Direction>& edges = outEdges[i];
        // A single output edge is its own chain and needs no ordering. An input edge without
        // output edges keeps an empty chain.
        if (edges.size() == 1) {
            chains[i] = {*edges.begin()};
            continue;
        }
        if (edges.empty())
            continue;
        std::set<int> edgeSet;
        for (const auto& [e, dir] : edges)
            edgeSet.insert(e);
        std::vector<int> vertices;
        // A true return counts as failure here: the output edges of one input edge must form a
        // consecutive chain.
        geomassocFailures.require(!out.getConsecutiveEdges(edgeSet, chains[i], vertices), __LINE__);
        const auto first = edges.find(chains[i].front().first);
        geomassocFailures.require(first != edges.end(), __LINE__);
        // The chain may come back running either way. Comparing its first edge with the direction
        // in the map is enough to decide: if edge 4 should run along but is listed against, the
        // whole chain is turned round.
        if (first->second != chains[i].front().second)
            DomAdj::reverseOrdering(chains[i], vertices);
    }
    return chains;
}

}  // namespace vngeom
