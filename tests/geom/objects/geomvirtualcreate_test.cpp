/*
 * Checks virtual geometry creation in two stages, for 2D and for 3D: creation alone leaves an
 * empty object that has asked the kernel for one empty part, and initVirtual then makes that same
 * object present the given part. The reference g is taken before initVirtual and read again after
 * it, so the later counts show a change in place.
 */
#include "tqgeom/geomreal.h"
#include "tqgeom/geomvirtual.h"
#include "../base/standinkernel.h"
#include "stubkit/recorder.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GeomVirtualCreateTest : public StandInKernelTest {};

// Per space dimension: the class, the stand-in part given to initVirtual and its counts.
TEST_F(GeomVirtualCreateTest, VirtualGeometryOverAnEmptyKernelPartThenTheGivenPart)
{
    struct Case {
        int sdim;
        const char* classId;
        std::shared_ptr<GeomReal> real;
        std::vector<int> counts;
    };
    const std::vector<Case> cases = {
        {2, "Geom2Virtual", Tolvex2Part::fromTables(tqtolvexgeom::rectangleTables(0, 0, 2, 1)), {4, 4, 1}},
        {3, "Geom3Virtual", Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 2, 3})), {8, 12, 1}},
    };
    for (const Case& c : cases) {
        // Building the case table has already made parts, so the call log is emptied here; only
        // what createGeomVirtual does is left to compare.
        tqstub::clear();
        const std::shared_ptr<GeomVirtual> v = GeomVirtual::createGeomVirtual(c.sdim);
        const Geom& g = v->geomVirtual();
        EXPECT_EQ(tqstub::calls(),
                  (std::vector<std::string>{"ITolvexGeomUtil::createEmptyPart(" + std::to_string(c.sdim) + ")"}));
        EXPECT_EQ(g.getClassID(), c.classId);
        EXPECT_EQ(g.getSDim(), c.sdim);
        EXPECT_TRUE(g.isVirtualGeom());
        EXPECT_EQ(g.getNumVtx(), 0) << c.sdim;
        EXPECT_EQ(g.getNumDom(), 0) << c.sdim;

        v->initVirtual(c.real);
        EXPECT_EQ(&v->geomRealConstRef(), c.real.get()) << c.sdim;
        EXPECT_EQ((std::vector<int>{g.getNumVtx(), g.getNumEdg(), g.getNumDom()}), c.counts) << c.sdim;
        EXPECT_EQ(g.getType(), c.real->geomReal().getType()) << c.sdim;
    }
}

}  // namespace
