#pragma once

#include "tqutil/tqutil_export.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The evaluations of one evaluation key: how often, in how many blocks of identical
// arguments, and over how many real and complex points.
class TQUTIL_API EvaluationCounterChannel {
public:
    EvaluationCounterChannel() = default;

    // The first evaluation names the operator; later names are ignored.
    void countEval(const std::string& name, double points, bool isComplex);
    // Closes the block of identical arguments; counts it when the channel was evaluated in it.
    void finishBlock();
    // Sums other in; other's operator name replaces this one's.
    void add(const EvaluationCounterChannel& other);

private:
    friend class EvaluationCounter;

    std::string operatorName_;
    unsigned long evaluations_ = 0;
    unsigned long blocks_ = 0;
    double realPoints_ = 0;
    double complexPoints_ = 0;
    bool evaluatedInBlock_ = false;
};

// Counts operator evaluations per evaluation key. One thread at a time.
class TQUTIL_API EvaluationCounter {
public:
    void countEval(const std::string& name, const std::string& key, double points, bool isComplex);
    void finishBlock();
    void add(const EvaluationCounter& other);
    void reset();
    // Per operator name, all its keys summed: the average evaluations per block and the points.
    void ostreamOperator(std::ostream& out);

private:
    std::map<std::string, EvaluationCounterChannel> channels_;
};

TQUTIL_API std::ostream& operator<<(std::ostream& out, EvaluationCounter& counter);

// One EvaluationCounter per OpenMP thread number, as many as MAXAVAILABLETHREADS() gave at
// construction; counting touches only the calling thread's, so a region's threads count
// without locks. reset and the report run while nobody counts.
class TQUTIL_API EvaluationCounterParallel {
public:
    EvaluationCounterParallel();

    void countEval(const std::string& name, const std::string& key, double points, bool isComplex);
    void add(const EvaluationCounter& other);
    // Closes the calling thread's block only.
    void finishBlock();
    void reset();
    // The report of all threads' counts merged in thread order.
    void ostreamOperator(std::ostream& out);

private:
    EvaluationCounter& own();

    std::vector<EvaluationCounter> threadCounters_;
};

TQUTIL_API std::ostream& operator<<(std::ostream& out, EvaluationCounterParallel& counter);
