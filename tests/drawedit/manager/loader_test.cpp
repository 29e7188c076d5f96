#include "freedrawrecords.h"
#include "stubsketches.h"
#include "thrown.h"
#include "tqdrawedit/draweditmanager.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The handler library is opened once per process: each case runs in a fresh process of its own
// and exits 0 when every check passed.
namespace {

class HandlerLoading : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

[[noreturn]] void finish() { std::exit(::testing::Test::HasFailure() ? 1 : 0); }

void expectFailure(DrawEditManager& manager, const char* key)
{
    const vnbase::Exception e = thrownBy([&] { manager.applyChanges(ForeignCGRecord(1)); });
    EXPECT_TRUE(e.is(key)) << e.toString();
}

}  // namespace

TEST_F(HandlerLoading, NoLibraryAndNoFactory)
{
    EXPECT_EXIT(
        {
            DrawEditManager manager;
            const vnbase::Exception e = thrownBy([&] { manager.applyChanges(ForeignCGRecord(1)); });
            EXPECT_EQ(e.getMessage(0), "Internal_geometry_error");
            EXPECT_EQ(e.getDetail(0), "missing CG factory");
            EXPECT_EQ(e.getFile(0), "draweditmanager");
            EXPECT_EQ(e.getLine(0), "127");
            EXPECT_FALSE(manager.supportsConstraints());
            EXPECT_EQ(manager.revision, 0);
            finish();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HandlerLoading, MissingLibraryIsRetried)
{
    EXPECT_EXIT(
        {
            DrawEditManager::registerCGHLibrary("libtqcgh_absent.so");
            DrawEditManager manager;
            expectFailure(manager, "Failed_to_load_library");
            expectFailure(manager, "Failed_to_load_library");
            DrawEditManager::registerCGHLibrary("libtqcgh_stub.so");
            manager.applyChanges(*readStubRecord(1, {}));
            EXPECT_TRUE(manager.supportsConstraints());
            finish();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HandlerLoading, LibraryWithoutInitLibraryIsNotRetried)
{
    EXPECT_EXIT(
        {
            DrawEditManager::registerCGHLibrary("libtqvtune.so");
            DrawEditManager manager;
            expectFailure(manager, "Symbol_not_found");
            expectFailure(manager, "Internal_geometry_error");
            finish();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HandlerLoading, DroppedFactoryCountsAsMissing)
{
    EXPECT_EXIT(
        {
            DrawEditManager::registerCGHLibrary("libtqcgh_stub.so");
            readStubRecord(1, {});
            stubFunction<void()>("tqcgh_dropFactory")();
            DrawEditManager manager;
            const vnbase::Exception e = thrownBy([&] { manager.applyChanges(ForeignCGRecord(1)); });
            EXPECT_EQ(e.getDetail(0), "missing CG factory");
            finish();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HandlerLoading, FreeSketchAndSelectionOutliveAMissingHandler)
{
    EXPECT_EXIT(
        {
            DrawEditManager manager;
            manager.applyChanges(*FreeRecord(1).feature(2, {3}, PropertyBytes(9, 1, 0.0, 0.0, 1, 2.0, 0.0)));
            manager.markEntity(RDEntity{3, 0, DEEntityType::VertexPart}, DEEntityMarking::Selected, true,
                               vnvec::DVec2(0, 0));
            const ManagerState before(manager);
            expectFailure(manager, "Internal_geometry_error");
            EXPECT_EQ(ManagerState(manager), before);
            DrawEditManager::registerCGHLibrary("libtqcgh_absent.so");
            expectFailure(manager, "Failed_to_load_library");
            EXPECT_EQ(ManagerState(manager), before);
            DrawEditManager::registerCGHLibrary("libtqcgh_stub.so");
            manager.applyChanges(*readStubRecord(2, {}));
            EXPECT_TRUE(manager.supportsConstraints());
            EXPECT_EQ(manager.revision, 2);
            EXPECT_TRUE(manager.selectionState.selectedEntities.empty());
            finish();
        },
        ::testing::ExitedWithCode(0), "");
}
