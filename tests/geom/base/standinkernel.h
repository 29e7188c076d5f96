#pragma once

#include "stubkit/recorder.h"
#include "tqgeom/assochistory.h"
#include "tqgeom/geom.h"
#include "tqgeom/geomassoc.h"
#include "tqgeom/icadgeomutil.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/csgscripts.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<int, int>>;

// (column, signed row) of every entry of the map's block d to d.
inline Pairs entries(const vngeom::GeomAssoc& map, int d)
{
    Pairs out;
    map.maps[d][d].getSignedEntries(out);
    return out;
}

// The map of the object's history, which must have exactly one parent.
inline const vngeom::GeomAssoc& onlyParent(const Geom& g)
{
    const auto history = g.getAssocHistory();
    EXPECT_TRUE(history);
    EXPECT_EQ(history->getNParents(), 1);
    return *history->getParentMap(0);
}

// Tests that run geometry operations on the kernel stand-in: its utilities installed and the
// call record cleared before each test; scripts ended and the utilities before restored after.
class StandInKernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vngeom::initializeGeom();
        savedUtil_ = ITolvexGeomUtil::theTolvexGeomUtil;
        savedCad_ = ICadGeomUtil::theCadGeomUtil;
        ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
        ICadGeomUtil::theCadGeomUtil = std::make_shared<tqtolvexgeom::CadGeomUtil>();
        tqstub::clear();
    }
    void TearDown() override
    {
        tqtolvexgeom::clearScripts();
        ITolvexGeomUtil::theTolvexGeomUtil = savedUtil_;
        ICadGeomUtil::theCadGeomUtil = savedCad_;
    }

private:
    std::shared_ptr<ITolvexGeomUtil> savedUtil_;
    std::shared_ptr<ICadGeomUtil> savedCad_;
};
