#pragma once

#include "dxftesting.h"

#include "stubkit/recorder.h"
#include "tqgeom/geom2edg.h"
#include "tqgeom/geom2part.h"
#include "tqgeom/initializegeom.h"
#include "tqgeom/itolvexgeomutil.h"
#include "tqtolvexgeom/tolvex2part.h"
#include "tqtolvexgeom/tolvexgeomutil.h"
#include "tqutil/initializeutil.h"

#include <memory>
#include <vector>

namespace dxftesting {

// Reads DXF text with the kernel stand-in installed and its call record cleared.
class DxfStandInTest : public DxfTest {
protected:
    void SetUp() override
    {
        DxfTest::SetUp();
        vnutil::initializeUtil();
        vngeom::initializeGeom();
        // Holding the previous object keeps it alive until TearDown puts it back, so later tests
        // find the global as it was.
        saved_ = ITolvexGeomUtil::theTolvexGeomUtil;
        ITolvexGeomUtil::theTolvexGeomUtil = std::make_shared<tqtolvexgeom::TolvexGeomUtil>();
        tqstub::clear();
    }
    void TearDown() override
    {
        ITolvexGeomUtil::theTolvexGeomUtil = saved_;
        DxfTest::TearDown();
    }

private:
    std::shared_ptr<ITolvexGeomUtil> saved_;
};

inline const tqtolvexgeom::PartTables& tables(const std::shared_ptr<Geom>& g)
{
    // Throws std::bad_cast for a geometry of another type; g must not be null.
    return dynamic_cast<const Tolvex2Part&>(*g).getTables();
}

inline std::vector<vnvec::DVec2> vertices(const std::shared_ptr<Geom>& g)
{
    std::vector<vnvec::DVec2> out;
    for (const auto& v : tables(g).vertices)
        out.emplace_back(v.coord[0], v.coord[1]);
    return out;
}

// The point of the edge's curve at t.
inline vnvec::DVec2 edgePoint(const std::shared_ptr<Geom>& g, int edge, double t)
{
    vnvec::DVec2 p;
    // Just the point is wanted, so the other outputs are null.
    geom2part_cast(g)->getEdg(edge)->eval(t, 0, &p, nullptr, nullptr, nullptr);
    return p;
}

}  // namespace dxftesting
