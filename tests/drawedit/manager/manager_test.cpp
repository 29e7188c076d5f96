#include "drawedittestdoubles.h"
#include "sketchtestparts.h"
#include "tempdir.h"
#include "thrown.h"
#include "tqdrawedit/deoperationcreatecgsymbol.h"
#include "tqdrawedit/deoperationfillet.h"
#include "tqdrawedit/draweditmanager.h"
#include "tqutil/errorlog.h"
#include "tqutil/freedemupdatedata.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using M = DEEntityMarking;

class Manager : public ::testing::Test {
protected:
    DrawEditManager manager;
    RecordingOperationCallback callback;
};

// Reports the error level of every module into a file while it lives.
class ErrorLogCapture {
public:
    explicit ErrorLogCapture(const std::filesystem::path& path) : path_(path)
    {
        vnutil::ErrorLog* log = vnutil::ErrorLog::getInstance();
        log->setTargetToFile(path.string());
        log->flushAfterEachMessage(true);
        log->setReportLevel(vnutil::ErrorLog::error);
    }
    ~ErrorLogCapture()
    {
        vnutil::ErrorLog* log = vnutil::ErrorLog::getInstance();
        log->setReportLevel(vnutil::ErrorLog::none);
        log->closeTarget();
    }
    std::string text() const
    {
        std::ifstream in(path_);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

private:
    std::filesystem::path path_;
};

}  // namespace

TEST_F(Manager, Defaults)
{
    EXPECT_EQ(manager.revision, 0);
    EXPECT_FALSE(manager.supportsConstraints());
    EXPECT_TRUE(manager.isCompatible(FreeDEMUpdateData(1)));
    EXPECT_EQ(manager.getSketchStatus(), 0);
    EXPECT_EQ(manager.getOperation(), nullptr);
    EXPECT_EQ(manager.getNumExistingObjects(), 0);
    EXPECT_EQ(manager.getPlaneScreenMap().getPixelScale(0, 0), 0.0f);
    const std::shared_ptr<vnutil::DrawEditManagerUpdateData> changes = manager.getChanges();
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->kind, 1);
    EXPECT_EQ(changes->revision, 0);
    EXPECT_FALSE(manager.getChanges(false));
}

class ManagerLog : public TempDirTest {
protected:
    DrawEditManager manager;
    RecordingOperationCallback callback;
};

TEST_F(ManagerLog, ActivationReplacesAndDeactivationEndsWhateverTheMode)
{
    const ErrorLogCapture capture(file("log.txt"));
    manager.activateOperation(0, operationInput(callback));
    const DEOperation* first = manager.getOperation();
    manager.activateOperation(2, operationInput(callback));
    ASSERT_NE(manager.getOperation(), nullptr);
    EXPECT_EQ(manager.getOperation()->getMode(), 2);
    EXPECT_NE(manager.getOperation(), first);
    EXPECT_NE(capture.text().find("DEOperation has already been activated.\tdraweditmanager;642"), std::string::npos);

    const vnbase::Exception unknown = thrownBy([&] { manager.activateOperation(5, operationInput(callback)); });
    EXPECT_EQ(unknown.getMessage(0), "Internal_geometry_error");
    EXPECT_EQ(unknown.getDetail(0), "Unknown DEOperation to activate.");
    EXPECT_EQ(unknown.getLine(0), "658");
    EXPECT_EQ(manager.getOperation()->getMode(), 2);

    manager.deactivateOperation(0);
    EXPECT_EQ(manager.getOperation(), nullptr);
    EXPECT_NE(capture.text().find("Try to deactivate a wrong operation mode\tdraweditmanager;666"), std::string::npos);
    manager.deactivateOperation(0);
    EXPECT_EQ(manager.getOperation(), nullptr);
}

TEST_F(Manager, SketchActions)
{
    for (bool withOperation : {false, true}) {
        if (withOperation) manager.activateOperation(0, operationInput(callback));
        const vnbase::Exception e = thrownBy([&] { manager.runSketchAction(4, 0); });
        EXPECT_EQ(e.getMessage(0), "Unknown DEDrawSketchAction ID");
        EXPECT_EQ(e.getFile(0), "draweditmanager");
        EXPECT_EQ(e.getLine(0), "636");
        for (int action : {2, 3, 6, 7}) manager.runSketchAction(action, 1);
    }
}

TEST_F(Manager, OperationsKeepTheirInput)
{
    manager.activateOperation(1, operationInput(callback, 3, 405));
    const auto* create = dynamic_cast<const DEOperationCreateCGSymbol*>(manager.getOperation());
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->getMode(), 1);
    EXPECT_EQ(create->getSymbolChoice(), 3);
    EXPECT_EQ(create->getConstraintType(), 405);
    manager.activateOperation(3, operationInput(callback));
    EXPECT_NE(dynamic_cast<const DEOperationFillet*>(manager.getOperation()), nullptr);
}

TEST_F(Manager, SelectionFilter)
{
    TestRenderObject object;
    DEVertex corner(&object, 0, M::None);
    corner.adjacentEdges = {0, 1};
    DEVertex auxiliaryCorner(&object, 1, M::Auxiliary);
    auxiliaryCorner.adjacentEdges = {0, 1};
    DEVertex end(&object, 2, M::None);
    end.adjacentEdges = {0};
    DEVertex junction(&object, 3, M::None);
    junction.adjacentEdges = {0, 1, 2};
    const auto straight = TestEdge::straight(object, {0, 0}, {1, 0});
    const auto arc = TestEdge::arc(object, {0, 0}, 1, 0, 1);
    struct FilterCase {
        int filter;
        const DEEntity* entity;
        bool allowed;
    };
    const FilterCase cases[] = {
        {0, straight.get(), true},      {0, arc.get(), true},        {0, &object, true},
        {2, straight.get(), true},      {2, arc.get(), false},       {4, straight.get(), false},
        {4, arc.get(), true},           {6, arc.get(), false},       {6, straight.get(), true},
        {2, &end, true},                {8, &corner, true},          {8, &auxiliaryCorner, false},
        {8, &end, false},               {8, &junction, false},       {8, straight.get(), false},
        {8, &object, false},            {1, arc.get(), true},
    };
    for (const FilterCase& c : cases) {
        manager.setSelectionFilter(c.filter);
        EXPECT_EQ(manager.isAllowedBySelectionFilter(*c.entity), c.allowed) << c.filter;
    }
    manager.setSelectionFilter(1);
    EXPECT_TRUE(manager.isSingleSelection());

    manager.setSelectionFilter(0);
    manager.activateOperation(3, operationInput(callback));
    EXPECT_TRUE(manager.isAllowedBySelectionFilter(*straight));
    manager.setSelectionFilter(0);
    EXPECT_FALSE(manager.isAllowedBySelectionFilter(*straight));
    EXPECT_TRUE(manager.isAllowedBySelectionFilter(corner));
}

TEST_F(Manager, ChangeListenersAndTheirMasks)
{
    auto all = std::make_shared<RecordingChangeListener>();
    auto none = std::make_shared<RecordingChangeListener>(0);
    TestRenderObject object;
    DEVertex vertex(&object, 0, M::None);
    manager.fireChange(7, &vertex, nullptr);

    manager.addChangeListener(none);
    manager.fireChange(7, &vertex, nullptr);
    const DEEntityChangeData data{4};
    manager.fireChange(3, &vertex, &data);
    manager.fireChange(4, nullptr, nullptr);
    ASSERT_EQ(none->calls.size(), 1u);
    EXPECT_EQ(none->calls[0], (RecordingChangeListener::Call{4, nullptr, -1}));

    manager.addChangeListener(all);
    manager.addChangeListener(all);
    const vnbase::Exception e = thrownBy([&] { manager.fireChange(7, &vertex, nullptr); });
    EXPECT_EQ(e.getMessage(0), "Unknown entity change type!");
    EXPECT_EQ(e.getFile(0), "draweditmanagerimpl");
    EXPECT_EQ(e.getLine(0), "136");
    manager.fireChange(3, &vertex, &data);
    manager.fireChange(2, &vertex, nullptr);
    const std::vector<RecordingChangeListener::Call> twice{{3, &vertex, 4}, {3, &vertex, 4}, {2, &vertex, -1},
                                                            {2, &vertex, -1}};
    EXPECT_EQ(all->calls, twice);
    for (int type : {0, 1}) manager.fireChange(type, &vertex, &data);
    EXPECT_EQ(all->calls.back(), (RecordingChangeListener::Call{1, &vertex, 4}));
    EXPECT_EQ(all->calls[all->calls.size() - 3], (RecordingChangeListener::Call{0, &vertex, 4}));

    manager.removeChangeListener(all);
    all->calls.clear();
    manager.fireChange(4, nullptr, nullptr);
    EXPECT_TRUE(all->calls.empty());
    EXPECT_EQ(none->calls.size(), 2u);
}

TEST_F(Manager, FreeDrawingRecordsFollowTheRevisionRule)
{
    auto listener = std::make_shared<RecordingChangeListener>();
    manager.addChangeListener(listener);
    manager.applyChanges(FreeDEMUpdateData(3));
    EXPECT_EQ(manager.revision, 3);
    manager.applyChanges(FreeDEMUpdateData(3));
    manager.applyChanges(FreeDEMUpdateData(2));
    EXPECT_EQ(listener->calls.size(), 1u);
    EXPECT_EQ(thrownBy([&] { manager.applyChanges(FreeDEMUpdateData(-1)); }).getMessage(0),
              "TOLVEX_assertion_failure");
}
