#pragma once

#include "blocktables.h"
#include "unitfacedblocks.h"
#include "removedetailstesting.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One remove-details step run on a virtual geometry over the stand-in's table parts, with an
// empty process set up by hand and the part's tessellation as display triangulation.
namespace stepstesting {

using tqtolvexgeom::PartTables;
using vnvec::DVec3;

// The 10 x 4 x 0.1 plate in the void: its sides are the bottom (0) and the top (1), its rim the
// faces 2 .. 5.
inline PartTables plateTables() { return tqtolvexgeom::blockTables(DVec3(0, 0, 0), DVec3(10, 4, 0.1)); }

// The plate with a 10 x 4 x 3 block (domain 2) on its top face.
inline PartTables coveredPlateTables() { return blocktesting::stackedBlocks(DVec3(10, 4, 0.1), {3}); }

// The plate between two 10 x 4 x 3 blocks: domain 2 (index 1) with the bottom face 1 and the top
// face 6, its rim the faces 7 .. 10.
inline PartTables sandwichedPlateTables() { return blocktesting::stackedBlocks(DVec3(10, 4, 3), {0.1, 3}); }

using geom3virtualtesting::unitFacedBoxTables;

// The cube [0, side]^3 (domain 1) with the corners 0 .. corners - 1 (corner k at side times the
// bits x 1, y 2, z 4 of k) cut off cut deep along their edges: faces 0 .. 5 the sides (x = 0,
// x = side, y = 0, y = side, z = 0, z = side), then one triangle per cut corner.
inline PartTables cutCornersCubeTables(double side, double cut, int corners)
{
    std::vector<DVec3> points;
    std::map<std::pair<int, int>, int> pointOf;
    // The corner itself (axis -1) or, when it is cut, its cut point on the edge along the axis.
    const auto point = [&](int corner, int axis) {
        const bool isCut = corner < corners;
        const auto [at, added] = pointOf.emplace(std::pair{corner, isCut ? axis : -1}, static_cast<int>(points.size()));
        if (added) {
            std::array<double, 3> c{};
            for (int k = 0; k < 3; ++k) c[k] = (corner >> k & 1) * side;
            if (isCut)
                c[axis] += (corner >> axis & 1) ? -cut : cut;
            points.emplace_back(c[0], c[1], c[2]);
        }
        return at->second;
    };
    std::vector<std::vector<int>> loops;
    for (int axis = 0; axis < 3; ++axis)
        for (int level : {0, 1}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<int, 4> ring{};
            const std::pair<int, int> steps[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) ring[k] = level << axis | steps[k].first << u | steps[k].second << v;
            std::vector<int> loop;
            for (int k = 0; k < 4; ++k) {
                const int previous = ring[(k + 3) % 4], corner = ring[k], next = ring[(k + 1) % 4];
                // The bit in which two corners of the ring differ is the axis of their edge.
                loop.push_back(point(corner, std::countr_zero(static_cast<unsigned>(corner ^ previous))));
                if (corner < corners)
                    loop.push_back(point(corner, std::countr_zero(static_cast<unsigned>(corner ^ next))));
            }
            loops.push_back(std::move(loop));
        }
    for (int corner = 0; corner < corners; ++corner)
        loops.push_back({point(corner, 0), point(corner, 1), point(corner, 2)});
    return geom3virtualtesting::planeFacesTables(points, std::move(loops), true);
}

// The entities of b (without finite voids) appended to those of a, its domains numbered after a's.
inline PartTables joinedTables(PartTables a, const PartTables& b)
{
    const int vertices = static_cast<int>(a.vertices.size()), edges = static_cast<int>(a.edges.size()),
              faces = static_cast<int>(a.faces.size()), domains = a.numDomains;
    const auto region = [domains](int r) { return r > 0 ? r + domains : r; };
    for (PartTables::Vertex vertex : b.vertices) {
        vertex.region = region(vertex.region);
        if (vertex.face >= 0)
            vertex.face += faces;
        a.vertices.push_back(vertex);
    }
    for (PartTables::Edge edge : b.edges) {
        edge.start += vertices;
        edge.end += vertices;
        edge.region = region(edge.region);
        a.edges.push_back(edge);
    }
    for (PartTables::Face face : b.faces) {
        for (auto& [edge, code] : face.edges) edge += edges;
        face.up = region(face.up);
        face.down = region(face.down);
        a.faces.push_back(face);
    }
    a.numDomains += b.numDomains;
    return a;
}

struct StepRun {
    explicit StepRun(PartTables tables)
        : real(Tolvex3Part::fromTables(std::move(tables))), geom(geom3virtualtesting::virtualOver(real)),
          process(vngeom::AutomaticVirtualProcess::createProcess())
    {
        process->maxAbsSize = 1.0;
        atStage(2);
    }

    // The detail scale of the stage (0, 1, 2) while its steps run.
    void atStage(int stage)
    {
        process->stage = stage + 1;
        process->opIndex = 0;
    }
    // The part's tessellation held for the level. The volume measure reads the solid-to-sheet
    // table by solid, while the tessellation's table leads with the outside: the table is given
    // by domain, so that a domain's volume is its own also beside a second domain.
    void withRender(int level = 13)
    {
        removedetailstesting::RenderPtr render = removedetailstesting::renderOf(*real);
        process->setRenderDrawGeom(render, level);
    }
    // Only the listed entities of dimension dim, and those of dimensions below, are selected.
    void select(int dim, const std::vector<int>& entities)
    {
        process->selDim = dim;
        process->selFlags.assign(4, {});
        for (int d = 0; d < 4; ++d)
            process->selFlags[static_cast<std::size_t>(d)].assign(static_cast<std::size_t>(geom->getNumEnt(d)),
                                                                   {false, d < dim});
        for (int e : entities)
            process->selFlags[static_cast<std::size_t>(dim)][static_cast<std::size_t>(e)].second = true;
    }
    bool run(vngeom::RemoveDetailsOperation&& step) { return step.run(*process, *geom, output); }

    // The record's name and its "input" entities (1-based).
    void expectRecord(const std::string& name, const std::vector<int>& oneBased, int hasError = 0) const
    {
        ASSERT_TRUE(output.got("VirtOpName"));
        EXPECT_EQ(output.getString("VirtOpName"), name);
        EXPECT_EQ(output.getInt("hasError"), hasError);
        EXPECT_EQ(output.getVectorString("VirtOpSelections"), std::vector<std::string>{"input"});
        EXPECT_EQ(output.get<std::vector<std::vector<int>>>("VirtOpSelectionEntities"),
                  std::vector<std::vector<int>>{oneBased});
    }
    void expectNoRecord() const { EXPECT_FALSE(output.got("VirtOpName")); }
    // The vertex, edge, face and domain counts of the geometry.
    std::array<int, 4> counts() const
    {
        return {geom->getNumVtx(), geom->getNumEdg(), geom->getNumFac(), geom->getNumDom()};
    }

    std::shared_ptr<Tolvex3Part> real;
    std::shared_ptr<Geom3Virtual> geom;
    std::shared_ptr<vngeom::AutomaticVirtualProcess> process;
    vnbase::Prop output;
};

// A collapse step on the tables: the entities its record lists (1-based; none when it records
// nothing) and the vertex, edge, face and domain counts it leaves.
struct CollapseCase {
    const char* name;
    PartTables tables;
    std::vector<int> collapsed;
    std::array<int, 4> counts;
};

// The run of the step finds details and writes the case's record of the name, or none.
inline void expectCollapse(StepRun& r, vngeom::RemoveDetailsOperation&& step, const std::string& name,
                           const CollapseCase& c)
{
    EXPECT_EQ(r.run(std::move(step)), !c.collapsed.empty()) << c.name;
    EXPECT_TRUE(r.process->anyDetailFound) << c.name;
    if (c.collapsed.empty())
        r.expectNoRecord();
    else
        r.expectRecord(name, c.collapsed);
    EXPECT_EQ(r.counts(), c.counts) << c.name;
}

}  // namespace stepstesting
