/*
 * Gives tests of rendering meshes a tessellated block and the checks they share. A test takes a
 * copy of the block's carrier to alter, turns an adjacency table into plain lists to edit, and
 * then compares null slots or the exception that was thrown.
 */
#pragma once

#include "tqdatacarrier/rendergeom3d.h"
#include "tqgeom/renderingmesh3d.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tessellation.h"
#include "tqtolvexgeom/tolvex3part.h"

#include "thrown.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The unit block and its tessellation.
struct BlockRender {
    std::shared_ptr<Tolvex3Part> part =
        Tolvex3Part::fromTables(tqtolvexgeom::blockTables(vnvec::DVec3(0, 0, 0), vnvec::DVec3(1, 1, 1)));
    // Built from part, so part must stay declared above it: members are initialized in declaration
    // order.
    std::shared_ptr<vndatacarrier::RenderGeom3D> carrier = tqtolvexgeom::tessellate(*part);
    // A block has 8 vertices, 12 edges and 6 faces.
    int counts[3] = {8, 12, 6};

    std::shared_ptr<vndatacarrier::RenderGeom3D> copy() const
    {
        // The cast gives null if the duplicate is of another type.
        return std::dynamic_pointer_cast<vndatacarrier::RenderGeom3D>(carrier->duplicate());
    }
};

// A table's lists, for changing and setting them again.
inline vndatacarrier::Adjacent::Lists listsOf(const vndatacarrier::Adjacent& table)
{
    // One list per entity from the start, so an entity without adjacents keeps an empty list and
    // later indices do not shift.
    vndatacarrier::Adjacent::Lists lists(static_cast<std::size_t>(table.getNumberOfEntities()));
    for (int i = 0; i < table.getNumberOfEntities(); ++i)
        for (int k = 0; k < table.getNumberOfAdjacents(i); ++k)
            lists[i].push_back({table.getAdjacents(i)[k], table.getSigns(i)[k]});
    return lists;
}

inline std::vector<std::pair<int, int>> entriesOf(const vndatacarrier::Adjacent& table, int i)
{
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < table.getNumberOfAdjacents(i); ++k)
        out.emplace_back(table.getAdjacents(i)[k], table.getSigns(i)[k]);
    return out;
}

inline void expectAssertion(const vnbase::Exception& e, const std::string& what)
{
    EXPECT_TRUE(e.is("TOLVEX_assertion_failure")) << what << ": " << e.toString();
    // Leaves this helper before getFile(0) is asked of an exception without depth; the calling
    // test goes on.
    ASSERT_GT(e.getDepth(), 0) << what;
    EXPECT_EQ(e.getFile(0), "renderingmesh3d") << what;
}

// The edge and face slots of mesh that are null are exactly those named.
inline void expectSlots(const vngeom::RenderingMesh3D& mesh, const std::set<int>& nullEdges,
                        const std::set<int>& nullFaces, const std::string& what)
{
    for (int e = 0; e < static_cast<int>(mesh.edges.size()); ++e)
        EXPECT_EQ(mesh.edges[e] == nullptr, nullEdges.contains(e)) << what << ", edge " << e;
    for (int f = 0; f < static_cast<int>(mesh.faces.size()); ++f)
        EXPECT_EQ(mesh.faces[f] == nullptr, nullFaces.contains(f)) << what << ", face " << f;
}
