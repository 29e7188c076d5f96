/*
 * Compares the complete text that printAssocGraph writes to standard error with strings built from
 * three fixed frame lines. Each test fills the fixture's manager, prints it through a helper that
 * returns the captured text and the failure key together, and checks both. History sizes are asked
 * of the history itself, so the tests do not fix how those are worded.
 */
#include "managertesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using managertesting::countsOf;
using managertesting::failure;
using managertesting::identityHistory;
using managertesting::square;

const char* const nodesHeader = "=============== Associativity graph nodes ===================\n";
const char* const edgesHeader = "=============== Associativity graph edges ===================\n";
const char* const closing = "=============================================================\n";

// What the call writes to the standard error stream, and its failure key ("no failure").
std::pair<std::string, std::string> printed(const std::function<void()>& call)
{
    // The failure comes back as a key instead of an exception, so the capture begun here is also
    // ended when the call fails and the text written up to that point is kept.
    testing::internal::CaptureStderr();
    const std::string key = failure(call);
    return {testing::internal::GetCapturedStderr(), key};
}

std::string sizes(const AssocHistory& history)
{
    std::ostringstream out;
    history.sizeToStream(out);
    return out.str();
}

class GeomManagerPrint : public StandInKernelTest {
protected:
    const std::vector<int> counts = countsOf(*square(nullptr));
    GeomManager manager;
};

TEST_F(GeomManagerPrint, AnEmptyGraphPrintsItsFrame)
{
    const auto [text, key] = printed([&] { manager.printAssocGraph(); });
    EXPECT_EQ(key, "no failure");
    EXPECT_EQ(text, std::string(nodesHeader) + "Number of deleted entries = 0\n" + edgesHeader + closing);
}

TEST_F(GeomManagerPrint, NodesSortedByIdWithTheirEdges)
{
    manager.addAssoc({square(nullptr)}, {{2}}, {}, 0);
    manager.addAssoc({square(nullptr)}, {{9}}, {}, 0);
    manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    manager.addAssoc({square(identityHistory({0, 1}, counts))}, {{0, 7}}, {{2}, {1}}, 0);
    // The removed {9} leaves its key in the table, which is why the text below counts one deleted
    // entry.
    manager.removeAssoc({9});
    const std::string history = sizes(*manager.getAssocObject({0, 7}).history);
    ASSERT_FALSE(history.empty());

    const auto [text, key] = printed([&] { manager.printAssocGraph(); });
    EXPECT_EQ(key, "no failure");
    // The leading numbers are positions in ID order, and the edge lines use them too: [0 7] lists
    // its parents {2} and {1} in stored order as "2 1". The roots count 2, one reference from
    // their creation and one from the child.
    EXPECT_EQ(text, std::string(nodesHeader) + "0: [0 7] count = 1 " + history + "\n" +
                        "1: [1] count = 2\n"
                        "2: [2] count = 2\n"
                        "Number of deleted entries = 1\n" +
                        edgesHeader + "0: 2 1 \n1: \n2: \n" + closing);
    for (const std::vector<int>& id : std::vector<std::vector<int>>{{0, 7}, {1}, {2}})
        EXPECT_EQ(manager.getAssocObject(id).visitValue, 1) << "walked by the cycle check";
}

TEST_F(GeomManagerPrint, BrokenLinksAreReported)
{
    manager.addAssoc({square(nullptr)}, {{1}}, {}, 0);
    manager.addAssoc({square(identityHistory({0}, counts))}, {{2}}, {{1}}, 0);
    manager.addAssoc({square(identityHistory({0}, counts))}, {{3}}, {{1}}, 0);
    const std::string history = sizes(*manager.getAssocObject({2}).history);
    // {1} and {2} name each other; {3} names a parent that is not there.
    manager.getAssocObject({1}).parents = {{2}};
    manager.getAssocObject({3}).parents = {{9}};

    const auto [text, key] = printed([&] { manager.printAssocGraph(); });
    // [1] has no history, so the parent assigned by hand shows up as an error. Its count of 3 is
    // its creation plus the children {2} and {3}. The cycle line is already written when the
    // missing parent ends the call.
    EXPECT_EQ(text, std::string(nodesHeader) + "0: [1] count = 3 Error: Number of parents = 1\n" +
                        "1: [2] count = 1 " + history + "\n" + "2: [3] count = 1 " + history + "\n" +
                        "Number of deleted entries = 0\n" + edgesHeader + "0: 1 \n1: 0 \n2: (Missing parent [9]) \n" +
                        closing + "Cycle detected: [[1] [2]] [1]\n");
    EXPECT_EQ(key, "TOLVEX_assertion_failure") << "the missing parent, met by the cycle check";
}

}  // namespace
