/*
 * Replays cancel and stop requests first on a bare implementation object and then through handler
 * objects that forward to whichever implementation is registered for the process. The table test
 * compares the flag, the address words and the stop levels after each sequence. The fixture tests
 * work on a newly registered implementation, because active handlers share its state and leftovers
 * would carry over from one test to the next. A handler has to be switched on with active before
 * its requests count.
 */
#include "tqutil/cancelstophandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using vnutil::CancelStopHandler;
using vnutil::CancelStopHandlerImpl;

namespace {

using Step = std::function<void(CancelStopHandlerImpl&)>;

Step stopAt(int level)
{
    return [level](CancelStopHandlerImpl& h) { h.stop(level); };
}
const Step cancel = [](CancelStopHandlerImpl& h) { h.cancel(); };
const Step clearTrue = [](CancelStopHandlerImpl& h) { h.clear(true); };
const Step clearFalse = [](CancelStopHandlerImpl& h) { h.clear(false); };

// Levels -1 to 3 for which isStopped answers true, as a string of 0/1.
std::string stoppedLevels(const CancelStopHandlerImpl& h)
{
    // The first character stands for level -1. After stop(2) the result is 11110: levels -1 to 2
    // answer true and level 3 does not.
    std::string levels;
    for (int level = -1; level <= 3; ++level) levels += h.isStopped(level) ? '1' : '0';
    return levels;
}

// Registers a fresh default implementation for the test and restores the previous one.
class RegisteredHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fetched before the new registration, which replaces it; TearDown could not put it back
        // otherwise.
        previous_ = CancelStopHandler::getCancelStopHandler();
        auto fresh = std::make_shared<CancelStopHandlerImpl>();
        CancelStopHandler::registerCancelStopHandler(fresh);
    }
    void TearDown() override { CancelStopHandler::registerCancelStopHandler(previous_); }

private:
    std::shared_ptr<CancelStopHandlerImpl> previous_;
};

}  // namespace

TEST(CancelStopHandlerImpl, RequestSequences)
{
    // Steps run in order on a new handler. In the row with stop(3) and then stop(0) the result is
    // 11000, not 11111: the latest level counts, not the highest.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool cancelled;
        std::string stopped;  // levels -1..3
    } const cases[] = {
        {"new", {}, false, "00000"},
        {"stop 2", {stopAt(2)}, false, "11110"},
        {"stop -1", {stopAt(-1)}, false, "10000"},
        {"later stop replaces the level", {stopAt(3), stopAt(0)}, false, "11000"},
        {"cancel drops a stop", {stopAt(1), cancel}, true, "00000"},
        {"stop after cancel keeps both", {cancel, stopAt(0)}, true, "11000"},
        {"clear(true) after both", {cancel, stopAt(3), clearTrue}, false, "00000"},
        {"clear(false) after both", {stopAt(3), cancel, stopAt(1), clearFalse}, false, "00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CancelStopHandlerImpl handler;
        for (const auto& step : c.steps) step(handler);
        // Set between the steps and the checks, so the expectations also require that it alters
        // neither the flag nor the level.
        handler.setCheckCount(7);
        EXPECT_EQ(handler.isCancelled(), c.cancelled);
        // The word behind adrCancel mirrors the flag as 1 or 0, while the one behind adrNoCancel
        // stays 0 even after a cancel.
        EXPECT_EQ(*handler.adrCancel(), c.cancelled ? 1 : 0);
        EXPECT_EQ(*handler.adrNoCancel(), 0);
        EXPECT_EQ(stoppedLevels(handler), c.stopped);
    }
}

TEST_F(RegisteredHandler, InactiveHandlerIgnoresRequestsAndReportsNothing)
{
    CancelStopHandler active;
    active.active(true, false);
    CancelStopHandler inactive;
    // This handler was not activated, so neither request may reach the state that the active one
    // reads.
    inactive.cancel();
    inactive.stop(0);
    EXPECT_FALSE(active.isCancelled());
    EXPECT_FALSE(active.isStopped(0));

    active.cancel();
    active.stop(5);
    EXPECT_FALSE(inactive.isCancelled());
    for (int level = -1; level <= 5; ++level) EXPECT_FALSE(inactive.isStopped(level));
    // The shared state is cancelled by now, yet the inactive handler gives out another address
    // whose word reads 0, so code polling that pointer sees no request.
    const int* word = inactive.adrCancel();
    EXPECT_EQ(*word, 0);
    EXPECT_NE(word, active.adrCancel());

    // Switching off again hands out the quiet word too.
    active.active(false, false);
    EXPECT_FALSE(active.isCancelled());
    EXPECT_EQ(active.adrCancel(), word);
}

TEST_F(RegisteredHandler, ActiveHandlersShareOneStateAndActivationClearsIt)
{
    CancelStopHandler first, second;
    first.active(true, true);
    second.active(true, false);
    EXPECT_EQ(first.adrCancel(), second.adrCancel());

    first.cancel();
    EXPECT_TRUE(second.isCancelled());
    EXPECT_EQ(*second.adrCancel(), 1);
    second.stop(1);
    EXPECT_TRUE(first.isStopped(1));
    EXPECT_FALSE(first.isStopped(2));

    CancelStopHandler third;
    // Activating a further handler wipes requests made through the first two. Level -1 is probed
    // because a stop at -1 or at a higher level would show there.
    third.active(true, true);
    EXPECT_FALSE(first.isCancelled());
    EXPECT_FALSE(first.isStopped(-1));
    EXPECT_EQ(*first.adrCancel(), 0);
}

namespace {

// Reports every level stopped and refuses to be cancelled.
class AlwaysStopped : public CancelStopHandlerImpl {
public:
    bool isStopped(int) const override { return true; }
    void cancel() override {}
};

}  // namespace

TEST_F(RegisteredHandler, ReplacementReachesExistingHandlersAtOnce)
{
    CancelStopHandler handler;
    handler.active(true, false);
    // Only compared later, not read through: it comes from the implementation about to be
    // replaced.
    const int* before = handler.adrCancel();

    std::shared_ptr<CancelStopHandlerImpl> replacement = std::make_shared<AlwaysStopped>();
    CancelStopHandler::registerCancelStopHandler(replacement);
    EXPECT_EQ(CancelStopHandler::getCancelStopHandler(), replacement);
    // The handler was activated before the swap and left alone since, so it has to find the new
    // implementation by itself. Level 100 was not requested and is true only through the override.
    EXPECT_TRUE(handler.isStopped(100));
    handler.cancel();
    EXPECT_FALSE(handler.isCancelled());
    EXPECT_NE(handler.adrCancel(), before);
}
