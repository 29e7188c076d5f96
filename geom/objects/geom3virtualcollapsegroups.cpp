/*
 * Works out what an edge collapse means for the faces and domains around it, on adjacency lists
 * alone. Each remaining face becomes the head of a group that spreads across removed edges into
 * collapsing faces, keeping track of their orientation. A domain collapses when its whole boundary
 * does, provided nothing lies inside it and no mesh control entity is touched. Results are
 * returned through flags and groups; the topology is only queried here.
 */
#include "tqgeom/geom3virtual.h"

#include "tqgeom/domadj.h"
#include "tqgeom/virtualtopo.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <vector>

// Which collapsing faces join which remaining faces, and which domains collapse with their faces.
namespace {

using G3vcgAdjLists = vngeom::DomAdj::AdjLists;

[[noreturn]] void g3vcgBroken(int line)
{
    throw vnbase::Exception("geom3virtual", line, "TOLVEX_assertion_failure");
}

// Entry i of values, an index outside refused.
template <typename T>
const T& g3vcgAt(const std::vector<T>& values, int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= values.size())
        g3vcgBroken(__LINE__);
    return values[static_cast<std::size_t>(i)];
}

bool g3vcgHasRemovedEdge(const vngeom::DomAdj::AdjList& faceEdges, const std::vector<int>& removedEdges)
{
    for (const auto& entry : faceEdges)
        if (g3vcgAt(removedEdges, entry.first) == 1)
            return true;
    return false;
}

// Grows group, which holds its remaining face, breadth first across the removed edges into the
// collapsing faces that are not visited yet.
void g3vcgGrowGroup(const std::vector<int>& removedEdges, const std::vector<int>& faceFlags,
                    const G3vcgAdjLists& edgeFaces, const G3vcgAdjLists& faceEdges, std::vector<char>& visited,
                    Geom3Virtual::EntGroups::value_type& group)
{
    // An edge enters crossed only once a collapsing face was reached over it. The directions map
    // holds the orientation each face was first given, which both prevents a second entry in the
    // group and exposes contradictions.
    std::set<int> crossed;
    std::map<int, vngeom::Direction> directions;
    // The group is also the queue and grows inside this loop, so it is walked by index and the
    // current face and direction are copied out; a reference or iterator would dangle when the
    // vector reallocates.
    for (std::size_t k = 0; k < group.size(); ++k) {
        const int f = group[k].first;
        const int dir = group[k].second;
        // Only a remaining face is marked. Collapsing faces stay unvisited, so one of them can be
        // taken up again by the group of another remaining face.
        if (g3vcgAt(faceFlags, f) == 0)
            visited[static_cast<std::size_t>(f)] = 1;
        for (const auto& [e, side] : g3vcgAt(faceEdges, f)) {
            if (g3vcgAt(removedEdges, e) == 0 || crossed.count(e) != 0)
                continue;
            const int d = side * dir;
            for (const auto& [g, otherSide] : g3vcgAt(edgeFaces, e)) {
                if (g == f || g3vcgAt(visited, g) != 0 || g3vcgAt(faceFlags, g) == 0)
                    continue;
                // Two faces oriented alike run their common edge in opposite senses. With d = 1
                // and otherSide = -1 the product gives 1, so g lies along; with both 1 it gives -1
                // and g lies against.
                const vngeom::Direction along = -(d * otherSide) == 1 ? vngeom::DirAlong : vngeom::DirAgainst;
                crossed.insert(e);
                // The emplace leaves an existing entry alone, so the first direction found for g
                // stands. Reaching g again with the other direction is an error if a remaining
                // face takes part; between two collapsing faces it is accepted.
                const auto [it, inserted] = directions.emplace(g, along);
                if (inserted)
                    group.emplace_back(g, along);
                else if (it->second != along && (faceFlags[static_cast<std::size_t>(f)] == 0 ||
                                                 faceFlags[static_cast<std::size_t>(g)] == 0))
                    g3vcgBroken(__LINE__);
            }
        }
    }
}

// Whether every boundary face entry of the domain (side not 2) collapses, with at least one.
bool g3vcgAllFacesCollapse(const vngeom::DomAdj::AdjList& domainFaces, const std::vector<int>& faceFlags)
{
    // Entries with side 2 have the domain on both sides and are left out of both counts. With
    // three boundary entries and two of them flagged the result is false, and a domain without
    // boundary entries never collapses.
    int boundary = 0, collapsing = 0;
    for (const auto& [f, side] : domainFaces) {
        if (side == 2)
            continue;
        ++boundary;
        if (g3vcgAt(faceFlags, f) != 0)
            ++collapsing;
    }
    return collapsing > 0 && collapsing == boundary;
}

// The entities of the lower dimension that the entries of upper name through upperToLower,
// sorted, each once.
std::vector<int> g3vcgLowerOf(const vngeom::DomAdj::AdjList& upper, const G3vcgAdjLists& upperToLower)
{
    std::vector<int> lower;
    for (const auto& entry : upper)
        for (const auto& below : g3vcgAt(upperToLower, entry.first))
            lower.push_back(below.first);
    // The sorting is not only for removing duplicates: g3vcgAllIn searches the result by
    // bisection.
    std::sort(lower.begin(), lower.end());
    lower.erase(std::unique(lower.begin(), lower.end()), lower.end());
    return lower;
}

// The allowed numbers must be sorted ascending. An empty list of entries passes.
bool g3vcgAllIn(const vngeom::DomAdj::AdjList& entries, const std::vector<int>& allowed)
{
    for (const auto& entry : entries)
        if (!std::binary_search(allowed.begin(), allowed.end(), entry.first))
            return false;
    return true;
}

// A face inside the domain, an edge on none of its faces or a vertex on none of its edges.
bool g3vcgHasInteriorEntities(const vngeom::DomAdj& adj, std::size_t domain)
{
    const vngeom::VoidRegionHandling merged = vngeom::MergeVoidRegions;
    // The row is read without a check here, so domain must be a valid row of the (3, 2) list;
    // determineCollDomFromFac takes it from that list's own size.
    const vngeom::DomAdj::AdjList& faces = adj.getAdjForDimPair(3, 2, merged)[domain];
    for (const auto& entry : faces)
        if (entry.second == 2)
            return true;
    const vngeom::DomAdj::AdjList& edges = g3vcgAt(adj.getAdjForDimPair(3, 1, merged), static_cast<int>(domain));
    const vngeom::DomAdj::AdjList& vertices = g3vcgAt(adj.getAdjForDimPair(3, 0, merged), static_cast<int>(domain));
    // An edge of the domain that bounds none of its faces lies free inside it, and so does a
    // vertex that ends none of its edges. Such entities would have no place to go when the domain
    // vanishes.
    return !g3vcgAllIn(edges, g3vcgLowerOf(faces, adj.getAdjForDimPair(2, 1, merged))) ||
           !g3vcgAllIn(vertices, g3vcgLowerOf(edges, adj.getAdjForDimPair(1, 0, merged)));
}

}  // namespace

void Geom3Virtual::determineCompositeFac(const std::vector<int>& removedEdges, const std::vector<int>& faceFlags,
                                         const vngeom::DomAdj::AdjLists& edgeFaces,
                                         const vngeom::DomAdj::AdjLists& faceEdges, EntGroups& compositeFaces)
{
    // Heads are taken in ascending order and a remaining face is never drawn into another group,
    // so the group index is the face's number after the collapse. With flags {0, 1, 0} and face 1
    // joined to face 0 by a removed edge, the groups are {0, 1} and {2}.
    compositeFaces.clear();
    std::vector<char> visited(faceEdges.size(), 0);
    for (std::size_t i = 0; i < faceEdges.size(); ++i) {
        const int face = static_cast<int>(i);
        if (visited[i] != 0 || g3vcgAt(faceFlags, face) == 1)
            continue;
        compositeFaces.push_back({{face, vngeom::DirAlong}});
        // Without a removed edge the group cannot grow, so the search and its containers are
        // spared.
        if (g3vcgHasRemovedEdge(faceEdges[i], removedEdges))
            g3vcgGrowGroup(removedEdges, faceFlags, edgeFaces, faceEdges, visited, compositeFaces.back());
        visited[i] = 1;
    }
}

void Geom3Virtual::determineCollDomFromFac(const std::vector<int>& faceFlags, const vngeom::DomAdj& adjPhysics,
                                           const vngeom::DomAdj& adjMesh, std::vector<int>& domains) const
{
    const G3vcgAdjLists& domainFaces = adjPhysics.getAdjForDimPair(3, 2, vngeom::MergeVoidRegions);
    // Flags already set on entry are kept, since this function only ever sets entries to 1.
    domains.resize(static_cast<std::size_t>(getNumDom()), 0);
    // Row 0 belongs to the exterior and is skipped; row i describes domain i - 1, which is why
    // flags and mesh control use the number less one while messages use i. The second bound
    // protects the write into domains.
    for (std::size_t i = 1; i < domainFaces.size() && i <= domains.size(); ++i) {
        if (!g3vcgAllFacesCollapse(domainFaces[i], faceFlags))
            continue;
        const int domain = static_cast<int>(i);
        // Both refusals come before the domain is flagged, and collapseEdg calls this function
        // ahead of collapseEdges, so they stop the operation before that second pass.
        if (g3vcgHasInteriorEntities(adjPhysics, i))
            throw vnbase::Exception("geom3virtual", __LINE__, "The_operation_resulted_in_an_invalid_geometry",
                                    "Domain", domain, "A collapsed domain contains interior entities.");
        if (topo->touchesMeshControl(3, domain - 1, adjPhysics, adjMesh))
            throw vnbase::Exception("geom3virtual", __LINE__,
                                    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_"
                                    "operations_defining_mesh_control_entities",
                                    "Domain", domain);
        domains[i - 1] = 1;
    }
}
