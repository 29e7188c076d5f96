#include "geomvirtual.h"
#include "standinkernel.h"
#include "stubkit/recorder.h"
#include "thrown.h"
#include "tqtolvexgeom/parttables.h"
#include "tqtolvexgeom/tolvex3part.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GeomVirtualCreateTest : public StandInKernelTest {};

TEST_F(GeomVirtualCreateTest, ThreeDimensionalVirtualGeometryOverAnEmptyKernelPart)
{
    const std::shared_ptr<GeomVirtual> v = GeomVirtual::createGeomVirtual(3);
    const Geom& g = v->geomVirtual();
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{"ITolvexGeomUtil::createEmptyPart(3)"}));
    EXPECT_EQ(g.getClassID(), "Geom3Virtual");
    EXPECT_TRUE(g.isVirtualGeom());
    EXPECT_EQ(g.getNumVtx(), 0);
    EXPECT_EQ(g.getNumDom(), 0);

    const auto block = Tolvex3Part::fromTables(tqtolvexgeom::blockTables({0, 0, 0}, {1, 2, 3}));
    v->initVirtual(block);
    EXPECT_EQ(&v->geomRealConstRef(), static_cast<const GeomReal*>(block.get()));
    EXPECT_EQ(g.getNumVtx(), 8);
    EXPECT_EQ(g.getNumEdg(), 12);
    EXPECT_EQ(g.getNumDom(), 1);
    EXPECT_EQ(g.getType(), block->getType());
}

TEST_F(GeomVirtualCreateTest, TwoDimensionalVirtualGeometryIsNotYetAvailable)
{
    EXPECT_EQ(thrownBy([] { GeomVirtual::createGeomVirtual(2); }).getMessage(0), "Not_yet_implemented");
}

}  // namespace
