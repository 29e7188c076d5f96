/*
 * Drives the counters and compares their complete text reports. Evaluations are filed by key, and
 * the reported average divides the evaluations by the blocks in which their keys occurred, so
 * finishBlock has to follow the evaluations of a block. The parallel variant keeps one counter per
 * thread and merges them for its report.
 */
#include "tqutil/counter.h"
#include "tqutil/evaluationcounter.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <memory>
#include <sstream>

namespace {

// Gives the streamed report as one string, so order and line ends are compared too; a counter
// without entries gives an empty string.
template <typename C>
std::string counterReport(C& counter)
{
    std::ostringstream out;
    out << counter;
    return out.str();
}

}  // namespace

TEST(Counter, ChannelsKeepCurrentAndHighestValue)
{
    Counter counter;
    EXPECT_EQ(counterReport(counter), "");
    ++counter["b"];
    ++counter["b"];
    --counter["b"];
    // Channel a runs through 7, 2, 7 and 2, so its highest value is 7. Summing the increases would
    // give 12.
    counter["a"] += 7;
    counter["a"] -= 5;
    counter["a"] += 5;
    counter["a"] -= 5;
    // Back at 0, the channel is still listed with its maximum of 1. It comes before a because
    // upper case sorts first.
    ++counter["Z"];
    --counter["Z"];
    EXPECT_EQ(counter["b"].getCount(), 1u);
    EXPECT_EQ(counter["b"].getMax(), 2u);
    EXPECT_EQ(counterReport(counter), "Current (max) value of Z : 0 (1)\n"
                               "Current (max) value of a : 2 (7)\n"
                               "Current (max) value of b : 1 (2)\n");
    // The old entry shows that getCounters replaces the contents of the vector instead of
    // appending.
    std::vector<std::string> names{"old"};
    counter.getCounters(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Z", "a", "b"}));
}

TEST(EvaluationCounter, AveragePerBlockAndPointsPerOperator)
{
    EvaluationCounter counter;
    EXPECT_EQ(counterReport(counter), "");
    counter.countEval("sin", "k1", 10, false);
    counter.countEval("sin", "k1", 10, false);
    counter.finishBlock();
    // Closes a block without evaluations, which must not lower the average: sin has 3 evaluations
    // over k1 in one block and k2 in another, so 3 / 2 = 1.5.
    counter.finishBlock();
    counter.countEval("sin", "k2", 5, true);
    counter.countEval("cos", "k3", 1, false);
    // The key decides, not the name: k3 already belongs to cos, which gets 2 evaluations in one
    // block, and the new name does not appear.
    counter.countEval("renamed", "k3", 1, false);
    counter.finishBlock();
    EXPECT_EQ(counterReport(counter), "Operator cos was evaluated on average 2 times on identical arguments.\n"
                               "Total number of evaluation points: 2 real and 0 complex.\n"
                               "Operator sin was evaluated on average 1.5 times on identical arguments.\n"
                               "Total number of evaluation points: 20 real and 5 complex.\n");
    // No block has been finished for k4, so the average divides 1 by 0 and prints inf, while the
    // points are already counted.
    counter.countEval("tan", "k4", 3, false);
    EXPECT_EQ(counterReport(counter).substr(counterReport(counter).find("Operator tan")),
              "Operator tan was evaluated on average inf times on identical arguments.\n"
              "Total number of evaluation points: 3 real and 0 complex.\n");
    counter.reset();
    EXPECT_EQ(counterReport(counter), "");
    // Before the reset k1 belonged to sin; now it takes the new name, so keys are forgotten as
    // well.
    counter.countEval("exp", "k1", 2, true);
    counter.finishBlock();
    EXPECT_EQ(counterReport(counter), "Operator exp was evaluated on average 1 times on identical arguments.\n"
                               "Total number of evaluation points: 0 real and 2 complex.\n");
}

TEST(EvaluationCounter, AddSumsKeysAndTakesOtherName)
{
    EvaluationCounter first, second;
    first.countEval("f", "k", 1, false);
    first.finishBlock();
    second.countEval("g", "k", 2, false);
    second.countEval("g", "k", 2, false);
    second.finishBlock();
    // For the shared key this gives 1 + 2 evaluations over 1 + 1 blocks, so 1.5, and 1 + 4 points.
    // The name comes from the argument.
    first.add(second);
    EXPECT_EQ(counterReport(first), "Operator g was evaluated on average 1.5 times on identical arguments.\n"
                             "Total number of evaluation points: 5 real and 0 complex.\n");
}

TEST(EvaluationCounter, ParallelMergesThreadsInOrder)
{
    EvaluationCounterParallel counter;
    EXPECT_EQ(counterReport(counter), "");
    // Made inside the region, so it has a counter for each of its 3 threads.
    std::unique_ptr<EvaluationCounterParallel> perThread;
#pragma omp parallel num_threads(3)
    {
#pragma omp master
        // A master construct has no barrier of its own, so the explicit one keeps the other
        // threads from using the pointer before it is set.
        perThread = std::make_unique<EvaluationCounterParallel>();
#pragma omp barrier
        const int t = omp_get_thread_num();
        // Thread 1 records nothing, so the merge also has to cope with an empty counter.
        if (t != 1) {
            // Threads 0 and 2 use the same key under different names; merging in thread order lets
            // the later name, high, win.
            perThread->countEval(t == 0 ? "low" : "high", "shared", 1, false);
            perThread->countEval("only", "key" + std::to_string(t), 4, t == 2);
            perThread->finishBlock();
        }
    }
    EXPECT_EQ(counterReport(*perThread), "Operator high was evaluated on average 1 times on identical arguments.\n"
                                  "Total number of evaluation points: 2 real and 0 complex.\n"
                                  "Operator only was evaluated on average 1 times on identical arguments.\n"
                                  "Total number of evaluation points: 4 real and 4 complex.\n");
    perThread->reset();
    EXPECT_EQ(counterReport(*perThread), "");
}
