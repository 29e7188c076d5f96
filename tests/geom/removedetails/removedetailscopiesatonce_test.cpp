#include "tqgeom/geom3virtual.h"

#include "removedetailstesting.h"
#include "stepstesting.h"
#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqutil/runinfo.h"
#include "unitfacedblocks.h"
#include "virtualopcases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using removedetailstesting::Process;
using removedetailstesting::ProcessPtr;

constexpr int rdcaCopies = 3;

// A virtual geometry over a fresh real part, the mesh source that renders it and the source the
// process is given (none for a part of the kernel).
struct RdcaInput {
    std::shared_ptr<Geom3Virtual> geometry;
    std::shared_ptr<GeomMesh> source;
    std::shared_ptr<GeomMesh> processSource;
};

struct RdcaCase {
    const char* name;
    std::function<RdcaInput()> fresh;
    vnbase::Prop options;
    // The records the run writes.
    std::size_t records;
};

// What one remove-details run over a copy leaves.
struct RdcaOutcome {
    int calls = 0;
    int next = 0;
    std::vector<std::string> records;
    std::vector<int> counts;
    std::vector<std::vector<std::string>> removed;
    std::uint64_t checksum = 0;
    std::string inconsistency;

    bool operator==(const RdcaOutcome&) const = default;
};

// The run over geometry as the Java side drives it, from a run state of its own.
RdcaOutcome rdcaRun(const std::shared_ptr<Geom3Virtual>& geometry, const RdcaInput& input, const RdcaCase& c)
{
    vnutil::RunInfo run;
    run.initRun(nullptr, nullptr, false, false);
    vnbase::Prop opts = c.options;
    const ProcessPtr process = Process::createProcess(*geometry, input.processSource, opts);
    RdcaOutcome out;
    std::tie(out.calls, out.next) =
        removedetailstesting::runAsTheJavaSide(geometry, *input.source, process, run, 100, &out.records);
    out.counts = {geometry->getNumVtx(), geometry->getNumEdg(), geometry->getNumFac(), geometry->getNumDom()};
    out.removed = *process->getRemovedDetailsInfo();
    out.checksum = geometry->calculateCheckSum();
    out.inconsistency = virtualopcases::inconsistency(*geometry);
    return out;
}

RdcaInput rdcaStored(const char* name)
{
    initializeTolvexGeom();
    const auto g = geom3virtual_cast(virtualopcases::loadCase(name));
    const auto source = std::dynamic_pointer_cast<GeomMesh>(g->geomRealPtr());
    return {g, source, source};
}

// A cube of 8 x 8 x 8 unit faces beside a 0.5-cube and a 10 x 4 x 0.1 plate.
RdcaInput rdcaFacetedCubeWithDetails()
{
    using tqtolvexgeom::blockTables;
    using vnvec::DVec3;
    stepstesting::PartTables tables = blocktesting::unitFacedBlockTables(8, 8, 8);
    tables = stepstesting::joinedTables(tables, blockTables(DVec3(18, 0, 0), DVec3(18.5, 0.5, 0.5)));
    tables = stepstesting::joinedTables(tables, blockTables(DVec3(28, 0, 0), DVec3(38, 4, 0.1)));
    const auto part = Tolvex3Part::fromTables(tables);
    return {geom3virtualtesting::virtualOver(part), part, nullptr};
}

// The options with the kinds named turned off.
vnbase::Prop rdcaWithout(vnbase::Prop opts, std::initializer_list<const char*> kinds)
{
    for (const char* kind : kinds) opts.initString(kind, "off");
    return opts;
}

class RemoveDetailsCopiesAtOnce : public removedetailstesting::RemoveDetailsTest {};

// Remove details on several duplicateVirt copies over one fresh real part, each run on its own
// plain thread, all released together, the first queries of each meeting on the real part's
// empty caches: every copy ends as the same run over a geometry of its own, and the real part and
// the copied geometry stay as they were.
TEST_F(RemoveDetailsCopiesAtOnce, EveryCopyEndsAsItsRunAlone)
{
    const RdcaCase cases[] = {
        {"faceted cube with details", rdcaFacetedCubeWithDetails,
         rdcaWithout(removedetailstesting::options("", 0.2), {"narrowfaceregions"}), 5},
        {"plate with a chamfer strip", [] { return rdcaStored("platechamfer.tvxtxt"); },
         removedetailstesting::options("on", 0, 0.3), 1},
        {"plate with a hole, narrow regions", [] { return rdcaStored("platehole.tvxtxt"); },
         rdcaWithout(removedetailstesting::options("on", 0, 0.45), {"smallfaces", "sliverfaces"}), 1},
    };
    for (const RdcaCase& c : cases) {
        SCOPED_TRACE(c.name);
        RdcaOutcome alone;
        std::uint64_t templateChecksum = 0, realChecksum = 0;
        {
            const RdcaInput input = c.fresh();
            templateChecksum = input.geometry->calculateCheckSum();
            realChecksum = input.source->calculateCheckSum();
            alone = rdcaRun(input.geometry, input, c);
        }
        ASSERT_EQ(alone.next, 0);
        EXPECT_EQ(alone.records.size(), c.records);
        EXPECT_EQ(alone.inconsistency, "");

        const RdcaInput input = c.fresh();
        std::vector<std::shared_ptr<Geom3Virtual>> copies;
        for (int i = 0; i < rdcaCopies; ++i)
            copies.push_back(geom3virtual_cast(input.geometry->duplicateVirt()));
        std::vector<RdcaOutcome> seen(copies.size());
        std::latch start(rdcaCopies);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < copies.size(); ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[i] = rdcaRun(copies[i], input, c);
            });
        for (std::thread& t : threads)
            t.join();
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i]->geomRealPtr(), input.geometry->geomRealPtr()) << i;
            EXPECT_TRUE(seen[i] == alone) << i << ": " << seen[i].records.size() << " records, "
                                          << testing::PrintToString(seen[i].counts) << " against "
                                          << alone.records.size() << ", " << testing::PrintToString(alone.counts);
        }
        EXPECT_EQ(input.geometry->calculateCheckSum(), templateChecksum);
        EXPECT_EQ(input.source->calculateCheckSum(), realChecksum);
    }
}

}  // namespace
