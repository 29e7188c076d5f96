#pragma once

#include "blocktables.h"
#include "removedetailstesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

    std::shared_ptr<Tolvex3Part> real;
    std::shared_ptr<Geom3Virtual> geom;
    std::shared_ptr<vngeom::AutomaticVirtualProcess> process;
    vnbase::Prop output;
};

}  // namespace stepstesting
