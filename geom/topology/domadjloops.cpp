/*
 * Puts edges in walking order: the oriented boundary loops of a face, the outline of a group of
 * faces, and the loops contained in a loose edge set. The face overload splits the edges into
 * connected groups and walks each group by its signs, passing sign 2 edges twice. The other two
 * overloads end in peelEdgeLoops, which takes loops out of the set pass by pass and leaves the
 * ordering of groups with several edges to getConsecutiveEdges. The remaining methods turn,
 * reverse or tabulate a finished chain, or read orientations out of signed lists. Entity numbers
 * count from zero and are raised by one for error messages.
 */
#include "tqgeom/domadj.h"

#include "domadjfailures.h"

#include "tqutil/exception.h"

#include <algorithm>
#include <string>

namespace vngeom {

using namespace domadj_detail;

namespace {

[[noreturn]] void unsupportedAtVertex(int line, int vertex)
{
    throw vnbase::Exception(SOURCE, line, "Unsupported_topology_at_vertex", "Vertex", vertex + 1);
}

// The sign of the first entry naming x, 0 when none does.
int signOf(const DomAdj::AdjList& list, int x)
{
    for (const auto& [entity, sign] : list)
        if (entity == x) return sign;
    return 0;
}

// An edge's vertex list with exactly two entries.
const DomAdj::AdjList& twoEnds(const DomAdj::AdjList& ends)
{
    if (ends.size() != 2) assertionFailure(__LINE__, "Edge without two vertex entries");
    return ends;
}

// The vertex where an edge walked in direction d is entered (entry sign d) or left (-d).
int endWithSign(const DomAdj::AdjList& ends, int sign)
{
    // Only the first entry's sign is tested and the second is taken otherwise, so the list must
    // hold two entries with opposite signs.
    return ends[0].second == sign ? ends[0].first : ends[1].first;
}

}  // namespace

// Attached isolated edges always take part in the loops, while free ones join only when allIsol is
// set. Each connected group of edges becomes one loop.
DomAdj::EdgeLoops DomAdj::getEdgeLoops(int face, bool allIsol) const
{
    const AdjLists& edgeVertices = getAdjForDimPair(1, 0, MergeVoidRegions);
    const AdjLists& vertexEdges = getAdjForDimPair(0, 1, MergeVoidRegions);

    std::set<int> isol, loopEdges;
    std::map<int, int> signs;
    for (const auto& [edge, sign] : listAt(getAdjForDimPair(2, 1, MergeVoidRegions), face)) {
        if (sign == 2) {
            isol.insert(edge);
        } else {
            loopEdges.insert(edge);
            signs.emplace(edge, sign);
        }
    }
    std::map<int, IsolEdgType> types;
    determineIsolEdgTypeFacAux(isol, loopEdges, types);
    for (const auto& [edge, type] : types)
        if (allIsol || type == IsolEdgAttached) {
            loopEdges.insert(edge);
            signs.emplace(edge, 2);
        }

    std::map<int, int> groupOf;
    const int nGroups = getAdjConComp(1, loopEdges, std::vector<int>{1}, groupOf);
    std::vector<std::set<int>> groups(nGroups);
    // Group numbers from getAdjConComp start at 1, hence the shift.
    for (const auto& [edge, group] : groupOf) groups[group - 1].insert(edge);

    // One flag per vertex, where 0 stops the vertex from joining the edges that meet there. All
    // flags are 1 except during the single call below that tests one vertex, so the array can be
    // reused along the whole walk.
    std::vector<std::vector<int>> throughAllBut(1, std::vector<int>(numEnt_[0], 1));
    EdgeLoops loops;
    for (const std::set<int>& group : groups) {
        int length = 0;
        // A sign 2 edge has the face on both sides and is walked once in each direction. Seven
        // boundary edges and one such edge make a loop of 9 entries.
        for (int edge : group) length += signs[edge] == 2 ? 2 : 1;
        const int first = *group.begin();
        EdgeChain loop{{first, signs[first] == -1 ? DirAgainst : DirAlong}};
        std::set<int> used;
        // A lone boundary edge has length 1 and never enters this loop, so a closed edge with a
        // single vertex entry is not put to twoEnds.
        while (static_cast<int>(loop.size()) < length) {
            const auto [e, d] = loop.back();
            // Sign 2 edges stay out of used because the walk has to come back over them.
            if (signs[e] != 2) used.insert(e);
            const int arrival = endWithSign(twoEnds(listAt(edgeVertices, e)), -d);

            const AdjList& atArrival = listAt(vertexEdges, arrival);
            // At a vertex with a single edge the walk can only turn round, so this is the one case
            // where the edge just walked may follow itself.
            const bool freeEnd = atArrival.size() < 2;
            std::vector<int> candidates;
            for (const auto& entry : atArrival) {
                const int y = entry.first;
                if (contains(used, y) || !contains(group, y) || (y == e && !freeEnd)) continue;
                candidates.push_back(y);
                // Entered twice because it can be walked both ways. One boundary edge and one sign
                // 2 edge give three candidates, the most that is accepted; two sign 2 edges give
                // four and are refused.
                if (!freeEnd && signs[y] == 2) candidates.push_back(y);
            }
            if (candidates.empty()) assertionFailure(__LINE__, "Boundary walk without a next edge");
            if (candidates.size() > 3) unsupportedAtVertex(__LINE__, arrival);

            int next = candidates.front();
            if (candidates.size() > 1) {
                // Leave the vertex into the other part of the group, along the face's orientation.
                throughAllBut[0][arrival] = 0;
                std::map<int, int> partOf;
                const int parts = getAdjConComp(1, group, throughAllBut, partOf);
                throughAllBut[0][arrival] = 1;
                // Closing the vertex must cut the group into exactly two parts, the one just
                // walked and the one still to visit. With any other number the choice would be
                // ambiguous.
                if (parts != 2) unsupportedAtVertex(__LINE__, arrival);
                next = -1;
                for (int y : candidates) {
                    if (partOf[y] == partOf[e]) continue;
                    const AdjList& ends = twoEnds(listAt(edgeVertices, y));
                    const int signAtArrival = signOf(ends, arrival);
                    if (signAtArrival == 0) assertionFailure(__LINE__, "Candidate edge misses the vertex");
                    // A product of -1 means that leaving here along y would run against the face.
                    // An edge with face sign -1 that has sign 1 at this vertex gives -1 and is
                    // passed over; with sign -1 at the vertex it gives 1 and is taken. Sign 2
                    // edges give 2 or -2 and are never passed over.
                    if (signs[y] * signAtArrival != -1) {
                        next = y;
                        break;
                    }
                }
                if (next < 0) assertionFailure(__LINE__, "No edge leaves the vertex along the face");
            }
            const int signAtArrival = signOf(twoEnds(listAt(edgeVertices, next)), arrival);
            if (signAtArrival == 0) assertionFailure(__LINE__, "Next edge misses the vertex");
            loop.emplace_back(next, signAtArrival == 1 ? DirAlong : DirAgainst);
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

// Edges shared by two faces of the group are interior and cancel out, so only the outline remains.
// Sign 2 edges are dropped beforehand.
DomAdj::EdgeLoops DomAdj::getEdgeLoops(const std::vector<int>& faces) const
{
    const AdjLists& faceEdges = getAdjForDimPair(2, 1, MergeVoidRegions);
    std::vector<int> all;
    for (int f : faces)
        for (const auto& [edge, sign] : listAt(faceEdges, f))
            if (sign != 2) all.push_back(edge);
    std::sort(all.begin(), all.end());
    std::set<int> edges;
    // Sorting has put equal numbers side by side, so each run length is a use count. For 2, 5, 5,
    // 7 the edges 2 and 7 are kept and 5 is interior.
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i;
        while (j < all.size() && all[j] == all[i]) ++j;
        if (j - i >= 3) assertionFailure(__LINE__, "Edge shared by three faces of the group");
        if (j - i == 1) edges.insert(all[i]);
        i = j;
    }
    return getEdgeLoops(edges, false);
}

// Consumes the caller's set: edges that went into a loop are gone on return. With keepOpen false,
// open chains that touch no other edge of the set are removed as well.
DomAdj::EdgeLoops DomAdj::getEdgeLoops(std::set<int>& edges, bool keepOpen) const
{
    EdgeLoops loops;
    // Each pass peels the loops between branch vertices; removing them can turn branch
    // vertices into pass-through ones, so passes repeat while they find loops.
    while (peelEdgeLoops(edges, keepOpen, loops)) {
    }
    return loops;
}

bool DomAdj::peelEdgeLoops(std::set<int>& edges, bool keepOpen, EdgeLoops& loops) const
{
    if (edges.empty()) return false;
    const AdjLists& edgeVertices = getAdjForDimPair(1, 0, MergeVoidRegions);
    std::vector<int> count(numEnt_[0], 0);
    for (int e : edges) {
        const AdjList& ends = listAt(edgeVertices, e);
        for (const auto& entry : ends) checkEntity(0, entry.first);
        // Counts edge ends rather than edges. A closed edge lists its vertex once but has both
        // ends there, so it adds 2.
        if (ends.size() == 1)
            count[ends[0].first] += 2;
        else
            for (const auto& entry : ends) ++count[entry.first];
    }
    std::vector<std::vector<int>> throughPassVertices(1, std::vector<int>(numEnt_[0]));
    // A vertex with more than two edge ends is a branch, and groups stop there. In a figure eight
    // the crossing has count 4, so the two lobes become separate groups and each closes on its
    // own.
    for (int v = 0; v < numEnt_[0]; ++v) throughPassVertices[0][v] = count[v] > 2 ? 0 : 1;
    std::map<int, int> groupOf;
    const int nGroups = getAdjConComp(1, edges, throughPassVertices, groupOf);
    std::vector<std::set<int>> groups(nGroups);
    for (const auto& [edge, group] : groupOf) groups[group - 1].insert(edge);

    bool found = false;
    for (const std::set<int>& group : groups) {
        EdgeChain chain;
        std::vector<int> vertices;
        bool closed;
        if (group.size() == 1) {
            const int e = *group.begin();
            const AdjList& ends = listAt(edgeVertices, e);
            chain = {{e, DirAlong}};
            closed = ends.size() == 1;
            for (const auto& entry : ends) vertices.push_back(entry.first);
        } else {
            closed = getConsecutiveEdges(group, chain, vertices);
        }
        if (closed) {
            for (int e : group) edges.erase(e);
            loops.push_back(std::move(chain));
            found = true;
        } else if (!keepOpen && !vertices.empty() && count[vertices.front()] == 1 && count[vertices.back()] == 1) {
            // The counts date from the start of this pass. A count of 1 at both ends means that
            // the chain hangs on nothing else in the set; a chain ending at a branch vertex stays
            // for later passes.
            for (int e : group) edges.erase(e);
        }
    }
    // True only if a loop was taken out of edges, so the set shrinks with each repeat and the
    // caller's loop must end. Dropping an open chain alone does not ask for another pass.
    return found;
}

// Returns true for a closed loop and false for an open chain or an empty set. vertices[i] is where
// chain[i] starts; an open chain has one more vertex at the end. A loop starts with its lowest
// edge, walked along its own direction.
bool DomAdj::getConsecutiveEdges(const std::set<int>& edges, EdgeChain& chain, std::vector<int>& vertices) const
{
    if (edges.empty()) return false;
    const AdjLists& edgeVertices = getAdjForDimPair(1, 0, MergeVoidRegions);
    const AdjLists& vertexEdges = getAdjForDimPair(0, 1, MergeVoidRegions);
    // The edges in order, each walked at most once; the vertices they reach, counted once.
    const std::vector<int> sorted(edges.begin(), edges.end());
    const auto inEdges = [&sorted](int e) { return std::binary_search(sorted.begin(), sorted.end(), e); };
    std::vector<int> allVertices;
    for (int e : sorted)
        for (const auto& entry : listAt(edgeVertices, e)) allVertices.push_back(entry.first);
    std::sort(allVertices.begin(), allVertices.end());
    allVertices.erase(std::unique(allVertices.begin(), allVertices.end()), allVertices.end());
    const int n = static_cast<int>(sorted.size());
    const int nVertices = static_cast<int>(allVertices.size());
    if (nVertices != n && nVertices != n + 1)
        throw vnbase::Exception(SOURCE, __LINE__, "Internal_geometry_error", "Edges form neither a chain nor a loop");
    // Four edges with four distinct vertices are taken as a loop, with five as a chain, and any
    // other count is refused above. The count alone does not prove the shape; the walk below still
    // throws when it gets stuck or returns to a walked edge.
    const bool closed = nVertices == n;

    auto noChain = [&](int line) {
        std::set<int> oneBased;
        for (int e : sorted) oneBased.insert(e + 1);
        throw vnbase::Exception(SOURCE, line, "Edges_do_not_form_one_chain_or_loop", "Edge", oneBased);
    };
    auto endsOf = [&](int e) -> const AdjList& {
        const AdjList& ends = listAt(edgeVertices, e);
        if (ends.size() != 2) noChain(__LINE__);
        return ends;
    };

    chain.assign(n, {-1, static_cast<Direction>(0)});
    vertices.assign(closed ? n : n + 1, -1);
    if (closed) {
        const int first = *edges.begin();
        chain[0] = {first, DirAlong};
        // A closed edge lists its one vertex once.
        const AdjList& ends = listAt(edgeVertices, first);
        vertices[0] = n == 1 && ends.size() == 1 ? ends[0].first : endWithSign(endsOf(first), 1);
    } else {
        bool oneEnd = false;
        bool bothEnds = false;
        for (auto it = edges.begin(); it != edges.end() && !bothEnds; ++it) {
            for (const auto& [v, sign] : listAt(edgeVertices, *it)) {
                int atVertex = 0;
                for (const auto& entry : listAt(vertexEdges, v)) atVertex += inEdges(entry.first) ? 1 : 0;
                if (atVertex != 1) continue;
                if (!oneEnd || v < vertices[0]) {
                    vertices[0] = v;
                    chain[0] = {*it, sign == 1 ? DirAlong : DirAgainst};
                }
                // The first chain end found sets oneEnd, the second sets bothEnds and stops the
                // search. Between the two, the end with the lower vertex number becomes the start.
                bothEnds = oneEnd;
                oneEnd = true;
                if (bothEnds) break;
            }
        }
        if (!oneEnd) noChain(__LINE__);
    }

    std::vector<char> walked(sorted.size(), 0);
    // The mark sits at the edge's position in sorted, so e must be a member of the set. That is
    // why inEdges is tested before each later call.
    const auto walk = [&](int e) {
        char& seen = walked[static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), e) - sorted.begin())];
        const bool first = seen == 0;
        seen = 1;
        return first;
    };
    walk(chain[0].first);
    // The entry whose sign equals the walking direction is the start, so the other one is the far
    // end. For entries (7, 1) and (9, -1) walked with -1, the start is 9 and the result 7.
    auto farVertex = [&](const std::pair<int, Direction>& entry) {
        const AdjList& ends = endsOf(entry.first);
        return ends[0].second == entry.second ? ends[1].first : ends[0].first;
    };
    for (int i = 1; i < n; ++i) {
        const auto& previous = chain[i - 1];
        const int k = farVertex(previous);
        vertices[i] = k;
        bool advanced = false;
        for (const auto& [y, sign] : listAt(vertexEdges, k)) {
            if (y == previous.first || !inEdges(y)) continue;
            if (!walk(y)) noChain(__LINE__);
            chain[i] = {y, sign == 1 ? DirAlong : DirAgainst};
            advanced = true;
            break;
        }
        if (!advanced) noChain(__LINE__);
    }
    if (!closed) {
        vertices[n] = farVertex(chain[n - 1]);
        const auto smallest = std::find_if(chain.begin(), chain.end(),
                                           [&](const auto& entry) { return entry.first == *edges.begin(); });
        // Fixes the direction of an open chain by its lowest edge, which has to run along. After
        // this turn the chain may start at the higher of its two end vertices.
        if (smallest->second == DirAgainst) reverseOrdering(chain, vertices);
    }
    return closed;
}

void DomAdj::reverseOrdering(EdgeChain& chain, std::vector<int>& vertices)
{
    std::reverse(chain.begin(), chain.end());
    for (auto& entry : chain) entry.second = static_cast<Direction>(-entry.second);
    if (vertices.empty()) return;
    // Equal sizes mean a closed loop, whose first vertex stays the start: 4, 7, 9 becomes 4, 9, 7.
    // An open chain has one vertex more and is reversed as a whole.
    if (vertices.size() == chain.size())
        std::reverse(vertices.begin() + 1, vertices.end());
    else
        std::reverse(vertices.begin(), vertices.end());
}

// Returns three parallel rows with one column per entry: the edge, its direction as a number, and
// the vertex where the walk enters it.
std::vector<std::vector<int>> DomAdj::getEdgeLoopWithVertex(const EdgeChain& loop) const
{
    const AdjLists& edgeVertices = getAdjForDimPair(1, 0, MergeVoidRegions);
    std::vector<std::vector<int>> rows(3);
    for (const auto& [e, d] : loop) {
        rows[0].push_back(e);
        rows[1].push_back(d);
        rows[2].push_back(endWithSign(twoEnds(listAt(edgeVertices, e)), d));
    }
    return rows;
}

// Both lists turn by the same shift so that vertices[i] remains the start of loop[i]. With
// vertices 4, 7, 9 and vertex 9 the shift is 2 and the result 9, 4, 7. An open chain is refused
// because its sizes differ.
void DomAdj::rotateEdgeLoop(int vertex, EdgeChain& loop, std::vector<int>& vertices)
{
    const auto at = std::find(vertices.begin(), vertices.end(), vertex);
    if (vertices.size() != loop.size() || at == vertices.end())
        assertionFailure(__LINE__, "Vertex not on the closed loop");
    const auto shift = at - vertices.begin();
    std::rotate(vertices.begin(), at, vertices.end());
    std::rotate(loop.begin(), loop.begin() + shift, loop.end());
}

void DomAdj::getAdjPosNeg(const std::pair<int, int>& a, const std::pair<int, int>& b, int& pos, int& neg)
{
    if (a.second == 1 && b.second == -1) {
        pos = a.first;
        neg = b.first;
    } else if (a.second == -1 && b.second == 1) {
        neg = a.first;
        pos = b.first;
    } else {
        throw vnbase::Exception(SOURCE, __LINE__, "Internal_geometry_error", "Signs +1 and -1 expected");
    }
}

// The result follows the order of a, and an entity listed twice there appears twice in out.
bool DomAdj::getCommonEntities(const AdjList& a, const AdjList& b, std::vector<int>& out)
{
    out.clear();
    for (const auto& entry : a)
        if (std::any_of(b.begin(), b.end(), [&](const auto& other) { return other.first == entry.first; }))
            out.push_back(entry.first);
    return !out.empty();
}

// Two neighbours that use a shared entity with opposite signs are oriented alike: 1 times -1 gives
// -1, and the negated product is 1. Each shared entity must give the same product, and having none
// in common is also an error.
Direction DomAdj::getRelativeDirection(const AdjList& a, const AdjList& b)
{
    bool common = false;
    int product = 0;
    for (const auto& [x, s] : a)
        for (const auto& [y, t] : b) {
            if (x != y) continue;
            if (common && s * t != product)
                throw vnbase::Exception(SOURCE, __LINE__, "Normal_directions_are_inconsistent");
            common = true;
            product = s * t;
        }
    if (!common) throw vnbase::Exception(SOURCE, __LINE__, "Normal_directions_are_inconsistent");
    return static_cast<Direction>(-product);
}

Direction DomAdj::getDirection(const AdjList& list, int entity)
{
    for (const auto& [x, sign] : list)
        if (x == entity) return static_cast<Direction>(sign);
    throw vnbase::Exception(SOURCE, __LINE__, "Internal_geometry_error", "Entity not in the list");
}

}  // namespace vngeom
