#include "tqtolvexgeom/initializetolvexgeom.h"
#include "tqtolvexgeom/tolvexgeomutil.h"

#include "serializable.h"
#include "stubkit/recorder.h"
#include "thrown.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(TolvexGeomStartUpTest, InstallsTheUtilitiesOnceAndRecordsEveryCall)
{
    tqstub::clear();
    const std::size_t factoriesBefore = vnbase::Serializable::factories.size();
    initializeTolvexGeom();
    const auto util = tolvexGeomUtil();
    const auto cad = cadGeomUtil();
    EXPECT_NE(dynamic_cast<const tqtolvexgeom::TolvexGeomUtil*>(util.get()), nullptr);
    EXPECT_NE(dynamic_cast<const tqtolvexgeom::CadGeomUtil*>(cad.get()), nullptr);
    EXPECT_EQ(vnbase::Serializable::factories.size(), factoriesBefore + 1);
    EXPECT_EQ(vnbase::Serializable::createEmpty("TolvexArc3")->getClassID(), "TolvexArc3");

    initializeTolvexGeom();
    EXPECT_EQ(tolvexGeomUtil(), util);
    EXPECT_EQ(cadGeomUtil(), cad);
    EXPECT_EQ(vnbase::Serializable::factories.size(), factoriesBefore + 1);
    EXPECT_EQ(tqstub::calls(), (std::vector<std::string>{"::initializeTolvexGeom()", "::initializeTolvexGeom()"}));
}

TEST(TolvexGeomUtilTest, SplineCreationIsRecordedAndRefused)
{
    initializeTolvexGeom();
    const auto util = tolvexGeomUtil();
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double ctrl[] = {0, 0, 1, 0.5, 2, 0.25, 3, 1e-17, 9, 9, 9, 9};
    const struct {
        std::function<void()> call;
        std::string line;
        std::string detail;
    } cases[] = {
        {[&] { util->createBSplineCurve2(3, 8, knots, ctrl, false); },
         "ITolvexGeomUtil::createBSplineCurve2(3, 8, [8: 0 0 0 0 1 1 1 1], [8: 0 0 1 0.5 2 0.25 3 1.0000000000000001e-17], "
         "false)",
         "ITolvexGeomUtil::createBSplineCurve2"},
        {[&] { util->createBSplineCurve3(3, 8, knots, ctrl, true); },
         "ITolvexGeomUtil::createBSplineCurve3(3, 8, [8: 0 0 0 0 1 1 1 1], [12: 0 0 1 0.5 2 0.25 3 1.0000000000000001e-17], "
         "true)",
         "ITolvexGeomUtil::createBSplineCurve3"},
        {[&] { util->createBSplineCurve2(3, 2, knots, ctrl, false); },
         "ITolvexGeomUtil::createBSplineCurve2(3, 2, [2: 0 0], [0:], false)", "ITolvexGeomUtil::createBSplineCurve2"},
    };
    for (const auto& c : cases) {
        tqstub::clear();
        const auto e = thrownBy(c.call);
        EXPECT_EQ(e.getMessage(0), "Unsupported_operation_on_this_type_of_object");
        EXPECT_EQ(e.getDetail(0), c.detail);
        EXPECT_EQ(tqstub::calls(), std::vector<std::string>{c.line});
    }
}

TEST(TolvexGeomUtilTest, ArmedFailuresFireOnceAfterTheCallIsRecorded)
{
    initializeTolvexGeom();
    const auto util = tolvexGeomUtil();
    const double knots[] = {0, 0, 1, 1};
    const double ctrl[] = {0, 0, 0, 1, 1, 1};
    tqstub::clear();
    tqstub::failOn("ITolvexGeomUtil::createBSplineCurve3", "vnbase");
    auto call = [&] { util->createBSplineCurve3(1, 4, knots, ctrl, false); };
    EXPECT_EQ(thrownBy(call).getMessage(0), "Stub_failure");
    EXPECT_EQ(thrownBy(call).getMessage(0), "Unsupported_operation_on_this_type_of_object");
    EXPECT_EQ(tqstub::calls().size(), 2u);

    tqstub::failOn("ITolvexGeomUtil::createBSplineCurve2", "std");
    EXPECT_THROW(util->createBSplineCurve2(1, 4, knots, ctrl, false), std::runtime_error);
}

}  // namespace
