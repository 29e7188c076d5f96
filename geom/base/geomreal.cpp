/*
 * Converts the association maps of geometry operations into plain per-entity tables and back. The
 * forward direction reads signed entries, removes the exterior domain from the numbering, and
 * stores an output and a direction for each input. With several parents an input may have several
 * outputs, so edge lists are put into chain order and, on request, turned to run from the image of
 * the start vertex to the image of the end vertex. That last step reads the vertex tables, so it
 * runs after all dimensions of the parents are filled.
 */
#include "tqgeom/geomreal.h"

#include "basefailures.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqutil/exception.h"

#include <map>
#include <set>

using namespace base_detail;

namespace {

using vngeom::Direction;
using vngeom::DomAdj;
using Chain = DomAdj::EdgeChain;

[[noreturn]] void geomrealAssertionFailure(int line) { throw vnbase::Exception(GEOMREAL_SOURCE, line, "TOLVEX_assertion_failure"); }

// The map of a history entry with one diagonal map per dimension 0 .. sdim.
const vngeom::GeomAssoc& parentMap(const AssocHistory& history, int parent, int sdim)
{
    const vngeom::GeomAssoc& map = *history.getParentMap(parent);
    // Each parent must have as many dimensions as the first one, since the callers size their
    // tables by sdim.
    if (static_cast<int>(map.maps.size()) != sdim + 1)
        geomrealAssertionFailure(__LINE__);
    return map;
}

// Calls out(input, output, direction) for every entry of the map of dimension d, in entry
// order, in the plain numbering: at the top dimension the exterior input is skipped and labels
// move down by one, so that a domain mapped onto the exterior has output -1.
template <typename Out>
void forEachEntry(const vngeom::GeomAssoc& map, int d, Out out)
{
    const int sdim = static_cast<int>(map.maps.size()) - 1;
    const int shift = d == sdim ? 1 : 0;
    std::vector<std::pair<int, int>> entries;
    map.maps[d][d].getSignedEntries(entries);
    for (const auto& [input, label] : entries) {
        if (input < shift)
            continue;
        // Example at the top dimension: input 3 with label 2 is reported as input 2 with output 1.
        // Below it nothing shifts, and a negative label encodes a reversed entity by its
        // complement, so -4 means output 3 against.
        const int shifted = label - shift;
        if (label >= 0)
            out(input - shift, shifted, vngeom::DirAlong);
        else
            out(input - shift, ~shifted, vngeom::DirAgainst);
    }
}

// The output edges of one input edge as chains of the result, one per connected piece in
// component order, each turned to start as the list gives its first edge.
Chain chainOrder(const Chain& list, const DomAdj& resultAdj)
{
    std::set<int> edges;
    std::map<int, Direction> given;
    for (const auto& [edge, dir] : list) {
        edges.insert(edge);
        // emplace keeps the first direction if an edge occurs more than once in the list.
        given.emplace(edge, dir);
    }
    std::map<int, int> component;
    const int n = resultAdj.getMfdConComp(1, edges, component);
    std::vector<std::set<int>> pieces(n);
    for (const auto& [edge, c] : component)
        pieces[c - 1].insert(edge);
    Chain ordered;
    for (const auto& piece : pieces) {
        Chain chain;
        std::vector<int> vertices;
        resultAdj.getConsecutiveEdges(piece, chain, vertices);
        // The ordering may come back running the other way. Comparing its first edge with the
        // given direction of that edge decides whether the whole piece is reversed.
        if (!chain.empty() && chain.front().second != given.at(chain.front().first))
            DomAdj::reverseOrdering(chain, vertices);
        ordered.insert(ordered.end(), chain.begin(), chain.end());
    }
    return ordered;
}

// Start and end vertex of an edge from its two vertex entries.
std::pair<int, int> startEnd(const DomAdj::AdjList& ends)
{
    if (ends.size() != 2)
        geomrealAssertionFailure(__LINE__);
    // The entry with value 1 is the start vertex, and the two entries may come in either order.
    if (ends[0].second == 1)
        return {ends[0].first, ends[1].first};
    return {ends[1].first, ends[0].first};
}

// The single output of a vertex, or -1 when it has none.
int soleOutput(const Chain& outputs)
{
    if (outputs.empty())
        return -1;
    if (outputs.size() != 1)
        geomrealAssertionFailure(__LINE__);
    return outputs.front().first;
}

// Turns the output edges of one input edge to run from s, the image of its start, to t, the
// image of its end.
void orientList(Chain& list, int s, int t, const DomAdj::AdjLists& resultEdgeVertices)
{
    // Each output edge that touches s or t votes on the current sense, and edges in the middle of
    // the chain do not vote. Example with s = 2 and t = 9: edges running 2 to 5 and 5 to 9 agree,
    // while 9 to 5 and 5 to 2 disagree and cause a reversal.
    bool agrees = false, disagrees = false;
    for (const auto& [edge, dir] : list) {
        if (edge < 0 || edge >= static_cast<int>(resultEdgeVertices.size()))
            geomrealAssertionFailure(__LINE__);
        auto [first, second] = startEnd(resultEdgeVertices[edge]);
        if (dir == vngeom::DirAgainst)
            std::swap(first, second);
        // If s equals t, as for a closed edge, any contact counts as agreement and the list keeps
        // its direction.
        if (first == s || second == t)
            agrees = true;
        else if (first == t || second == s)
            disagrees = true;
    }
    if (agrees && disagrees)
        throw vnbase::Exception(GEOMREAL_SOURCE, __LINE__, "Internal_geometry_error");
    // No output edge touches either vertex image, so the orientation cannot be decided.
    if (!agrees && !disagrees)
        geomrealAssertionFailure(__LINE__);
    if (!disagrees)
        return;
    if (list.size() == 1) {
        // Negation works because the two directions have opposite values; the order of a single
        // edge needs no change.
        list.front().second = static_cast<Direction>(-list.front().second);
        return;
    }
    std::vector<int> noVertices;
    DomAdj::reverseOrdering(list, noVertices);
}

void orientEdges(std::vector<std::vector<Chain>>& mapping, const DomAdj& parentAdj,
                 const DomAdj::AdjLists& resultEdgeVertices)
{
    const DomAdj::AdjLists& edgeVertices = parentAdj.getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    std::vector<Chain>& edges = mapping[1];
    for (std::size_t e = 0; e < edges.size(); ++e) {
        if (edges[e].empty())
            continue;
        if (e >= edgeVertices.size())
            geomrealAssertionFailure(__LINE__);
        const auto [start, end] = startEnd(edgeVertices[e]);
        const int s = soleOutput(mapping[0].at(start));
        const int t = soleOutput(mapping[0].at(end));
        // Edges are left as they are if either end vertex has no output, because there is nothing
        // to compare with.
        if (s >= 0 && t >= 0)
            orientList(edges[e], s, t, resultEdgeVertices);
    }
}

}  // namespace

GeomReal::~GeomReal() = default;

void GeomReal::getRealOpSingleInputAssoc(const AssocHistory& history, Mapping& out)
{
    const vngeom::GeomAssoc& map = *history.getParentMap(0);
    const int sdim = static_cast<int>(map.maps.size()) - 1;
    std::vector<int> nIn;
    map.getNumInputEnt(nIn);
    out.assign(sdim + 1, {});
    for (int d = 0; d <= sdim; ++d) {
        // Inputs without an entry keep -1, the same value a domain mapped onto the exterior gets.
        // If an input has several entries, the last one stays.
        out[d].assign(nIn[d], {-1, vngeom::DirAlong});
        forEachEntry(map, d, [&](int input, int output, Direction dir) { out[d][input] = {output, dir}; });
    }
}

void GeomReal::getRealOpMultipleInputAssoc(const AssocHistory& history,
                                           const std::vector<std::shared_ptr<vngeom::DomAdj>>& parentAdj,
                                           const vngeom::DomAdj& resultAdj, bool orient, MultiMapping& out)
{
    const int nParents = history.getNParents();
    // The first parent fixes the dimension, so the history needs at least one parent.
    const int sdim = static_cast<int>(history.getParentMap(0)->maps.size()) - 1;
    out.assign(nParents, {});
    for (int p = 0; p < nParents; ++p) {
        const vngeom::GeomAssoc& map = parentMap(history, p, sdim);
        std::vector<int> nIn;
        map.getNumInputEnt(nIn);
        out[p].assign(sdim + 1, {});
        for (int d = 0; d <= sdim; ++d) {
            auto& lists = out[p][d];
            lists.assign(nIn[d], {});
            forEachEntry(map, d, [&](int input, int output, Direction dir) { lists[input].emplace_back(output, dir); });
            if (d != 1)
                continue;
            // Only edges form chains; the lists of other dimensions stay in entry order.
            for (Chain& list : lists)
                if (list.size() > 1)
                    list = chainOrder(list, resultAdj);
        }
    }
    if (!orient || sdim < 1)
        return;
    // The parent adjacencies are needed for orientation alone, so without orient the vector may be
    // empty or hold null pointers.
    if (static_cast<int>(parentAdj.size()) < nParents)
        geomrealAssertionFailure(__LINE__);
    const DomAdj::AdjLists& resultEdgeVertices = resultAdj.getAdjForDimPair(1, 0, vngeom::MergeVoidRegions);
    for (int p = 0; p < nParents; ++p) {
        if (!parentAdj[p])
            geomrealAssertionFailure(__LINE__);
        orientEdges(out[p], *parentAdj[p], resultEdgeVertices);
    }
}

// The reverse of forEachEntry for unsigned images: image[d][k] is the output of entity k, and
// nOut[d] is the number of outputs without the exterior.
std::shared_ptr<vngeom::GeomAssoc> GeomReal::geomAssocFromMapping(const std::vector<std::vector<int>>& image,
                                                                 const std::vector<int>& nOut)
{
    if (image.empty() || nOut.size() != image.size())
        geomrealAssertionFailure(__LINE__);
    const int sdim = static_cast<int>(image.size()) - 1;
    auto map = std::make_shared<vngeom::GeomAssoc>(sdim);
    for (int d = 0; d < sdim; ++d)
        map->setAssocMap(d, image[d], nOut[d]);
    // Slot 0 is the exterior, which maps to itself. Example: domain images {1, -1, 0} become {0,
    // 2, 0, 1}, so -1 ends up at the exterior.
    std::vector<int> domains(image[sdim].size() + 1, 0);
    for (std::size_t k = 0; k < image[sdim].size(); ++k)
        domains[k + 1] = image[sdim][k] + 1;
    map->setAssocMap(sdim, domains, nOut[sdim] + 1);
    return map;
}
// Duplicates the wrapped geometry on the first call only. Later calls return the same copy, so
// changes made through the reference accumulate there.
GeomReal& GeomRealCopyWrapper::ensureCopy()
{
    if (!copy_)
        copy_ = geomreal_cast(get().geomReal().duplicate());
    return *copy_;
}
