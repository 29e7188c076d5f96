/*
 * Turns the properties of one virtual operation into a VirtualOpSelection: index lists become
 * vectors of 0/1 flags, and single values become members. parseOperation goes through the keys in
 * a fixed order and compares two adjacencies, one for the mesh and one for the virtual geometry,
 * to find selections that clash with mesh-control entities. Those clashes and bad indices end in
 * an exception, which leaves the selection partly filled. The remap members can later carry flags
 * over to another numbering.
 */
#include "tqgeom/virtualtopo.h"

#include "tqutil/exception.h"
#include "tqutil/prop.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vngeom {

namespace {

constexpr const char* PARSE_SOURCE = "virtualtopo";
constexpr const char* MESH_CONTROL_KEY =
    "Failed_to_update_mesh_control_entities_Move_the_operation_above_the_operations_defining_mesh_control_entities";

bool outside(int i, std::size_t n) { return i < 0 || static_cast<std::size_t>(i) >= n; }

// Returns a reference into lists, so the adjacency it came from has to outlive the use.
const DomAdj::AdjList& adjListOf(const DomAdj::AdjLists& lists, int i)
{
    if (outside(i, lists.size()))
        throw vnbase::Exception(PARSE_SOURCE, __LINE__, "TOLVEX_assertion_failure");
    return lists[static_cast<std::size_t>(i)];
}

// The indices of key, each refused with (invalidKey, param = index + 1) outside 0 .. n-1; flags
// gets flagCount zeros with 1 at every index. Returns whether some index was read.
bool readIndexFlags(const vnbase::Prop& prop, const char* key, std::size_t n, const char* invalidKey,
                    const char* param, std::size_t flagCount, std::vector<int>& flags, std::vector<int>& indices)
{
    // Cleared before the key is looked up, so an absent key gives flagCount zeros instead of an
    // earlier selection.
    flags.assign(flagCount, 0);
    indices.clear();
    if (!prop.got(key))
        return false;
    indices = prop.get<std::vector<int>>(key);
    for (int i : indices) {
        // The two limits can differ: n bounds what may be selected, flagCount is the length of the
        // vector. With n = 7, index 7 is refused and reported as 8.
        if (outside(i, n) || outside(i, flagCount))
            throw vnbase::Exception(PARSE_SOURCE, __LINE__, invalidKey, param, i + 1);
        flags[static_cast<std::size_t>(i)] = 1;
    }
    // A key that is present with an empty list counts as no selection.
    return !indices.empty();
}

void refuseMeshControl(const std::set<int>& offending, const char* param)
{
    // The whole set goes into the exception, so one refusal names all the clashing entities found,
    // numbered from 1.
    if (!offending.empty())
        throw vnbase::Exception(PARSE_SOURCE, __LINE__, MESH_CONTROL_KEY, param, offending);
}

// Only the exact value 1 counts here: 2 reads as false, whereas keepformesh accepts whatever is
// not zero.
bool flagOf(const vnbase::Prop& prop, const char* key) { return prop.got(key) && prop.getInt(key) == 1; }

// Moves flag k to position map[k] in a new vector of count entries; -1 drops it, and positions
// nothing maps to stay 0. With flags {0,1,1}, map {1,-1,0} and count 2 the result is {1,0}. The
// result is built apart, so a refused map leaves flags unchanged.
void remapFlags(std::vector<int>& flags, const std::vector<int>& map, int count)
{
    std::vector<int> out(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (std::size_t k = 0; k < std::min(map.size(), flags.size()); ++k) {
        if (map[k] == -1)
            continue;
        if (outside(map[k], out.size()))
            throw vnbase::Exception(PARSE_SOURCE, __LINE__, "TOLVEX_assertion_failure");
        out[static_cast<std::size_t>(map[k])] = flags[k];
    }
    flags = std::move(out);
}

// The face collapse and edge merge keys, read as given.
void readFaceCollapse(const vnbase::Prop& prop, VirtualOpSelection& sel)
{
    sel.hasCollFac = sel.hasCollFacRegions = false;
    if (prop.got("collfac")) {
        sel.collFac = prop.get<std::vector<int>>("collfac");
        sel.collFacToVtxTol = prop.getDouble("collfactovtxtol");
        sel.hasCollFac = true;
    }
    if (prop.got("collfacregions")) {
        sel.collFacRegions = prop.get<std::vector<int>>("collfacregions");
        sel.collFacNarrowTol = prop.getDouble("collfacnarrowtol");
        sel.hasCollFacRegions = true;
    }
    for (const auto& [key, list] :
         {std::pair{"mergedgkeep", &sel.mergEdgKeep}, std::pair{"mergedgremove", &sel.mergEdgRemove}})
        if (prop.got(key)) {
            *list = prop.get<std::vector<int>>(key);
            // hasCollFac is also set by the two edge merge lists, so a true value does not mean
            // that collfac itself was given.
            sel.hasCollFac = true;
        }
}

bool anySelected(const std::vector<int>& flags) { return std::find(flags.begin(), flags.end(), 1) != flags.end(); }

}  // namespace

void VirtualOpSelection::remapSelection(const std::vector<int>& map, int count)
{
    remapFlags(collEdg, map, count);
    remapFlags(compEdg, map, count);
}

void VirtualOpSelection::remapFaceSelection(const std::vector<int>& map, int count) { remapFlags(compFac, map, count); }

// Derived from ignoEdg, so it has to run again after a change to that vector; all zeros give
// false.
void VirtualOpSelection::updateHasIgnoEdg() { hasIgnoEdg = anySelected(ignoEdg); }

void VirtualOpSelection::updateHasIgnoVtx() { hasIgnoVtx = anySelected(ignoVtx); }

// An edge with more than two neighbours in the mesh adjacency but at most two in the virtual one
// fails at once: 3 against 2 gives false. With 3 against 3, or 2 against 2, the mesh entry of the
// edge decides.
bool VirtualTopo::isEdgeFreeOfMeshControl(int e, const DomAdj::AdjList& meshUp, const DomAdj::AdjList& virtUp) const
{
    if (meshUp.size() > 2 && virtUp.size() <= 2)
        return false;
    return !hasMeshGeomEntry(1, e);
}

void VirtualTopo::parseOperation(const vnbase::Prop& prop, const DomAdj& meshAdj, const DomAdj& virtAdj,
                                 VirtualOpSelection& sel) const
{
    // m[d] sizes the flag vectors, so they also have room for mesh entities that the virtual
    // adjacency does not list.
    std::vector<std::size_t> m(static_cast<std::size_t>(sdim + 1));
    for (int d = 0; d <= sdim; ++d)
        m[static_cast<std::size_t>(d)] = static_cast<std::size_t>(getNumMeshEnt(d));
    sel.keepForMesh = prop.got("keepformesh") && prop.getInt("keepformesh") != 0;
    std::vector<int> indices;

    const DomAdj::AdjLists& meshEdgFac = meshAdj.getAdjForDimPair(1, 2, MergeVoidRegions);
    const DomAdj::AdjLists& virtEdgFac = virtAdj.getAdjForDimPair(1, 2, MergeVoidRegions);
    // Bounded by the virtual edge count, so an edge known only to the mesh adjacency cannot be
    // ignored, though the flag vector still has m[1] entries.
    sel.hasIgnoEdg = readIndexFlags(prop, "ignoedg", virtEdgFac.size(), "Edge_index_is_not_valid", "Edge", m[1],
                                    sel.ignoEdg, indices);
    std::set<int> offending;
    for (int e : indices)
        if (!sel.keepForMesh && !isEdgeFreeOfMeshControl(e, adjListOf(meshEdgFac, e), adjListOf(virtEdgFac, e)))
            offending.insert(e + 1);
    refuseMeshControl(offending, "Edge");

    // Faces are selected apart from domains only in 3D; in 2D, dimension 2 is read through compdom
    // below.
    if (sdim == 3) {
        sel.hasCompFac =
            readIndexFlags(prop, "compfac", m[2], "Face_index_not_valid", "Face", m[2], sel.compFac, indices);
        sel.hasIgnoFac =
            readIndexFlags(prop, "ignofac", m[2], "Face_index_is_not_valid", "Face", m[2], sel.ignoFac, indices);
        offending.clear();
        // indices now holds the ignofac list, since each read overwrites the buffer; the compfac
        // list is not tested against mesh control.
        for (int f : indices)
            if (hasMeshGeomEntry(2, f))
                offending.insert(f + 1);
        if (!sel.keepForMesh)
            refuseMeshControl(offending, "Face");
    }

    // A vertex is marked when it touches mesh-control edges.
    const DomAdj::AdjLists& meshVtxEdg = meshAdj.getAdjForDimPair(0, 1, MergeVoidRegions);
    const DomAdj::AdjLists& virtVtxEdg = virtAdj.getAdjForDimPair(0, 1, MergeVoidRegions);
    const std::size_t nv = virtVtxEdg.size();
    // Fewer virtual than mesh edges at a vertex means that some of its edges exist only for the
    // mesh: 2 against 3 marks it, 3 against 3 does not. A vertex outside the virtual adjacency is
    // never marked.
    const auto marked = [&](int v) {
        return !outside(v, nv) &&
               virtVtxEdg[static_cast<std::size_t>(v)].size() < adjListOf(meshVtxEdg, v).size();
    };

    sel.hasIgnoVtx =
        readIndexFlags(prop, "ignovtx", nv, "Vertex_index_is_not_valid", "Vertex", m[0], sel.ignoVtx, indices);
    offending.clear();
    for (int v : indices)
        if (marked(v))
            offending.insert(v + 1);
    if (!sel.keepForMesh)
        refuseMeshControl(offending, "Point");

    sel.hasCompEdg =
        readIndexFlags(prop, "compedg", m[1], "Edge_index_is_not_valid", "Edge", m[1], sel.compEdg, indices);

    // An edge beyond the virtual adjacency is a mesh-control edge: its ends are read in the mesh one.
    const DomAdj::AdjLists& virtEdgVtx = virtAdj.getAdjForDimPair(1, 0, MergeVoidRegions);
    const DomAdj::AdjLists& meshEdgVtx = meshAdj.getAdjForDimPair(1, 0, MergeVoidRegions);
    sel.hasCollEdg =
        readIndexFlags(prop, "colledg", m[1], "Edge_index_is_not_valid", "Edge", m[1], sel.collEdg, indices);
    offending.clear();
    for (int e : indices) {
        const auto& ends = adjListOf(outside(e, virtEdgVtx.size()) ? meshEdgVtx : virtEdgVtx, e);
        if (std::any_of(ends.begin(), ends.end(), [&](const auto& end) { return marked(end.first); }))
            offending.insert(e + 1);
    }
    // Unlike the refusals for ignored entities, this one holds even when keepformesh is set.
    refuseMeshControl(offending, "Edge");

    sel.keepVtx = sel.removeVtx = -1;
    if (prop.got("mergvtx")) {
        const std::vector<int> pair = prop.get<std::vector<int>>("mergvtx");
        if (pair.size() != 2)
            throw vnbase::Exception(PARSE_SOURCE, __LINE__, "Invalid_property_value", "Property_name",
                                    std::string("mergvtx"));
        // Added as long long, so the largest int is reported as 2147483648 instead of overflowing.
        for (int v : pair)
            if (outside(v, nv))
                throw vnbase::Exception(PARSE_SOURCE, __LINE__, "Vertex_index_is_not_valid", "Vertex", std::to_string(v + 1LL));
        if (pair[0] == pair[1])
            throw vnbase::Exception(PARSE_SOURCE, __LINE__, "Vertex_is_selected_to_be_both_kept_and_removed");
        sel.keepVtx = pair[0];
        sel.removeVtx = pair[1];
        // The vertex merge is announced as an edge collapse, so hasCollEdg can be true while
        // collEdg holds only zeros.
        sel.hasCollEdg = true;
        // Only the removed vertex is tested; the kept one may touch mesh-control edges.
        if (marked(sel.removeVtx))
            throw vnbase::Exception(PARSE_SOURCE, __LINE__, MESH_CONTROL_KEY, "Point", sel.removeVtx + 1);
    }

    if (sdim == 3)
        readFaceCollapse(prop, sel);

    sel.hasCompDom = readIndexFlags(prop, "compdom", m[static_cast<std::size_t>(sdim)], "Domain_index_not_valid",
                                    "Domain", m[static_cast<std::size_t>(sdim)], sel.compDom, indices);
    sel.ignoreAdjacent = flagOf(prop, "ignoadj");
    sel.ignoreMerged = flagOf(prop, "ignomerged");
}

}  // namespace vngeom
