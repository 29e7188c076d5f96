/*
 * Judges whether collapsing edges leaves a valid topology. checkMeshControlForCollapse looks at
 * one edge and its direct neighbours; checkCollapseResult looks at the flagged edges together,
 * first from the side of the two-dimensional entities and then from the side of the edges that
 * stay. With report set a bad result throws; otherwise the edges behind it are added to undone,
 * which later steps read, so an undone edge counts as staying from then on.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/concomp.h"
#include "tqutil/exception.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>

namespace vngeom {

namespace {

constexpr const char* collapseMeshControlKey =
    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities";
constexpr const char* invalidCollapseKey = "The_operation_resulted_in_an_invalid_geometry";

[[noreturn]] void collapseCheckAssertion(int line)
{
    throw vnbase::Exception("virtualtopo", line, "TOLVEX_assertion_failure");
}

// A negative e turns into a huge unsigned value, so it reads as 0 like an index past the end.
bool flagOfEdge(const std::vector<int>& flags, int e)
{
    return static_cast<std::size_t>(e) < flags.size() ? flags[static_cast<std::size_t>(e)] : 0;
}

// Whether edge e collapses: flagged 1 and not undone.
bool isPlanned(const std::vector<int>& flags, const std::set<int>& undone, int e)
{
    return flagOfEdge(flags, e) == 1 && undone.count(e) == 0;
}

// The two vertices of an edge's list; "TOLVEX_assertion_failure" unless there are two.
std::pair<int, int> twoVertices(const DomAdj::AdjList& edgeVertices)
{
    if (edgeVertices.size() != 2)
        collapseCheckAssertion(__LINE__);
    return {edgeVertices[0].first, edgeVertices[1].first};
}

// Whether some vertex of the entity is no end of one of its edges.
bool hasInnerVertex(const DomAdj::AdjList& edges, const DomAdj::AdjList& vertices, const DomAdj::AdjLists& edgVtx)
{
    for (const auto& vertex : vertices) {
        bool onEdge = false;
        for (const auto& edge : edges)
            for (const auto& end : edgVtx[static_cast<std::size_t>(edge.first)])
                onEdge = onEdge || end.first == vertex.first;
        if (!onEdge)
            return true;
    }
    return false;
}

}  // namespace

std::string entityTypeName(int sdim, int d, bool lowerFirst)
{
    // The name depends on sdim just for d = 2: Face in 3D, Domain in 2D, empty for another sdim.
    std::string name = d == 0 ? "Vertex" : d == 1 ? "Edge" : d != 2 ? "Domain" : sdim == 3 ? "Face" : sdim == 2 ? "Domain" : "";
    if (lowerFirst && !name.empty())
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

bool VirtualTopo::checkMeshControlForCollapse(int e, const std::vector<int>& flags, const DomAdj& phys,
                                              const DomAdj& full, bool throwIfTouching) const
{
    if (touchesMeshControl(1, e, phys, full)) {
        if (throwIfTouching)
            throw vnbase::Exception("virtualtopo", __LINE__, collapseMeshControlKey, "Edge", e + 1);
        return false;
    }
    const DomAdj::AdjList& ends = phys.getAdjForDimPair(1, 0, MergeVoidRegions)[static_cast<std::size_t>(e)];
    // A closed edge, or one without two ends, has no two vertices to merge.
    if (ends.size() != 2 || ends[0].first == ends[1].first)
        return false;
    const DomAdj::AdjLists& vtxEdges = phys.getAdjForDimPair(0, 1, MergeVoidRegions);
    const DomAdj::AdjList& atB = vtxEdges[static_cast<std::size_t>(ends[1].first)];
    // Once the ends merge, another edge between them would join a vertex to itself. If edges 3 and
    // 5 both run between vertices 0 and 1, edge 3 may collapse only if 5 is flagged 1 too.
    for (const auto& [k, sign] : vtxEdges[static_cast<std::size_t>(ends[0].first)]) {
        const bool joinsBoth = std::any_of(atB.begin(), atB.end(), [k = k](const auto& x) { return x.first == k; });
        if (joinsBoth && k != e && flagOfEdge(flags, k) != 1)
            return false;
    }
    return true;
}

bool VirtualTopo::checkCollapseResult(const std::vector<int>& edgeFlags, const DomAdj& phys, const DomAdj& full,
                                      bool report, std::vector<int>& entityFlags, std::set<int>& undone) const
{
    const DomAdj::AdjLists& entEdges = phys.getAdjForDimPair(2, 1, IgnoreVoidRegions);
    const DomAdj::AdjLists& entVertices = phys.getAdjForDimPair(2, 0, IgnoreVoidRegions);
    const DomAdj::AdjLists& edgVtx = phys.getAdjForDimPair(1, 0, MergeVoidRegions);
    const std::string typeName = entityTypeName(sdim, 2, false);
    const std::string lowerName = entityTypeName(sdim, 2, true);
    const auto refuse = [&](int line, int i, const std::string& detail) {
        throw vnbase::Exception("virtualtopo", line, invalidCollapseKey, typeName, i + 1, detail);
    };
    bool collapses = false;
    for (std::size_t i = 0; i < entEdges.size(); ++i) {
        const DomAdj::AdjList& edges = entEdges[i];
        const int n = static_cast<int>(edges.size());
        int inner = 0, planned = 0;
        for (const auto& [x, sign] : edges) {
            // Sign 2 stands for an edge inside the entity, so n - inner is the number of boundary
            // edges. With four edges, one of them inner, planned 3 makes the entity a candidate
            // for vanishing, 2 would leave it a single boundary edge and counts as degenerate, and
            // 1 is accepted.
            if (sign == 2)
                ++inner;
            else if (isPlanned(edgeFlags, undone, x))
                ++planned;
        }
        const int index = static_cast<int>(i);
        // Has to come first: an entity with a single boundary edge and none planned would
        // otherwise match the degenerate case below, as 0 == 1 - 1.
        if (planned == 0)
            continue;
        if (planned == n - inner) {
            if (inner > 0 || hasInnerVertex(edges, entVertices[i], edgVtx)) {
                if (report)
                    refuse(__LINE__, index, "A collapsed " + lowerName + " contains interior entities.");
                // Takes back the whole boundary, and the entity itself is not flagged.
                for (const auto& [x, sign] : edges)
                    if (sign != 2)
                        undone.insert(x);
                continue;
            }
            // Throws whatever report says; mesh control is not handled by undoing edges.
            if (touchesMeshControl(2, index, phys, full))
                throw vnbase::Exception("virtualtopo", __LINE__, collapseMeshControlKey, typeName, index + 1);
            if (i >= entityFlags.size())
                collapseCheckAssertion(__LINE__);
            entityFlags[i] = 1;
            collapses = true;
        } else if (planned == n - inner - 1) {
            if (report)
                refuse(__LINE__, index, "The " + lowerName + " boundary was degenerated.");
            for (const auto& [x, sign] : edges)
                if (sign != 2 && flagOfEdge(edgeFlags, x) != 0)
                    undone.insert(x);
        }
    }

    const int numEdges = static_cast<int>(edgVtx.size());
    std::vector<std::pair<int, int>> joined;
    for (int e = 0; e < numEdges; ++e)
        if (flagOfEdge(edgeFlags, e) != 0 && undone.count(e) == 0)
            joined.push_back(twoVertices(edgVtx[static_cast<std::size_t>(e)]));
    std::vector<int> comp;
    // comp is used directly as an index into numComp slots, so these components count from 0.
    // Vertices with the same number end up as one vertex.
    const int numComp = conComp(comp, phys.getNumEnt(0), joined, true);
    std::vector<std::vector<int>> componentEdges;
    for (int e = 0; e < numEdges; ++e) {
        if (isPlanned(edgeFlags, undone, e))
            continue;
        // An edge that is closed already (one vertex entry) does not become closed.
        if (edgVtx[static_cast<std::size_t>(e)].size() == 1)
            continue;
        const auto [a, b] = twoVertices(edgVtx[static_cast<std::size_t>(e)]);
        // A staying edge whose ends share a component would become closed: with 0-1 and 1-2
        // collapsing, an edge 0-2 would start and end on one vertex.
        if (a == b || comp[static_cast<std::size_t>(a)] != comp[static_cast<std::size_t>(b)])
            continue;
        if (report)
            throw vnbase::Exception("virtualtopo", __LINE__, invalidCollapseKey, "Edge", e + 1, "Edge becomes closed.");
        // Built on the first closing edge and then reused. The components are not recomputed, so a
        // second closing edge in the same component undoes the same members and changes nothing.
        if (componentEdges.empty()) {
            componentEdges.resize(static_cast<std::size_t>(numComp));
            for (int k = 0; k < numEdges; ++k) {
                if (flagOfEdge(edgeFlags, k) == 0 || undone.count(k) != 0)
                    continue;
                const auto [p, q] = twoVertices(edgVtx[static_cast<std::size_t>(k)]);
                if (comp[static_cast<std::size_t>(p)] != comp[static_cast<std::size_t>(q)])
                    collapseCheckAssertion(__LINE__);
                componentEdges[static_cast<std::size_t>(comp[static_cast<std::size_t>(p)])].push_back(k);
            }
        }
        // The entire component is taken back, without working out which of its edges form the path
        // between a and b.
        const auto& members = componentEdges[static_cast<std::size_t>(comp[static_cast<std::size_t>(a)])];
        undone.insert(members.begin(), members.end());
    }
    return collapses;
}

}  // namespace vngeom
