/*
 * Counts how often operators are evaluated on the same arguments and on how many points, and
 * prints averages by operator name. Evaluations gather in channels by key until finishBlock closes
 * the block. EvaluationCounterParallel keeps a separate EvaluationCounter per OpenMP thread
 * number, so counting takes no lock; reset and printing walk over all of them and must run while
 * no thread counts.
 */
#include "tqutil/evaluationcounter.h"

#include "tqutil/availablethreads.h"

#include <omp.h>

void EvaluationCounterChannel::countEval(const std::string& name, double points, bool isComplex)
{
    // The first evaluation names the channel; later names under the same key are ignored.
    if (evaluations_ == 0) operatorName_ = name;
    ++evaluations_;
    (isComplex ? complexPoints_ : realPoints_) += points;
    evaluatedInBlock_ = true;
}

void EvaluationCounterChannel::finishBlock()
{
    // A block counts just when it had an evaluation, so idle channels do not pull the average
    // down.
    if (evaluatedInBlock_) ++blocks_;
    evaluatedInBlock_ = false;
}

void EvaluationCounterChannel::add(const EvaluationCounterChannel& other)
{
    operatorName_ = other.operatorName_;
    evaluations_ += other.evaluations_;
    blocks_ += other.blocks_;
    realPoints_ += other.realPoints_;
    complexPoints_ += other.complexPoints_;
    evaluatedInBlock_ = evaluatedInBlock_ || other.evaluatedInBlock_;
}

void EvaluationCounter::countEval(const std::string& name, const std::string& key, double points, bool isComplex)
{
    channels_[key].countEval(name, points, isComplex);
}

void EvaluationCounter::finishBlock()
{
    for (auto& entry : channels_) entry.second.finishBlock();
}

void EvaluationCounter::add(const EvaluationCounter& other)
{
    for (const auto& [key, channel] : other.channels_) channels_[key].add(channel);
}

void EvaluationCounter::reset() { channels_.clear(); }

void EvaluationCounter::ostreamOperator(std::ostream& out)
{
    std::map<std::string, EvaluationCounterChannel> byOperator;
    // Channels with different keys but one operator name are summed: 4 evaluations in 2 blocks and
    // 2 in 1 block give 6 / 3 = 2 on average. A block not yet closed by finishBlock is missing
    // from the divisor.
    for (const auto& entry : channels_) byOperator[entry.second.operatorName_].add(entry.second);
    for (const auto& [name, total] : byOperator) {
        out << "Operator " << name << " was evaluated on average "
            << static_cast<double>(total.evaluations_) / static_cast<double>(total.blocks_)
            << " times on identical arguments." << std::endl;
        out << "Total number of evaluation points: " << total.realPoints_ << " real and " << total.complexPoints_
            << " complex." << std::endl;
    }
}

std::ostream& operator<<(std::ostream& out, EvaluationCounter& counter)
{
    counter.ostreamOperator(out);
    return out;
}

EvaluationCounterParallel::EvaluationCounterParallel() : threadCounters_(MAXAVAILABLETHREADS()) {}

// at() throws std::out_of_range when the thread number reaches the number of counters made at
// construction.
EvaluationCounter& EvaluationCounterParallel::own() { return threadCounters_.at(omp_get_thread_num()); }

void EvaluationCounterParallel::countEval(const std::string& name, const std::string& key, double points,
                                          bool isComplex)
{
    own().countEval(name, key, points, isComplex);
}

void EvaluationCounterParallel::add(const EvaluationCounter& other) { own().add(other); }

void EvaluationCounterParallel::finishBlock() { own().finishBlock(); }

void EvaluationCounterParallel::reset()
{
    for (EvaluationCounter& counter : threadCounters_) counter.reset();
}

void EvaluationCounterParallel::ostreamOperator(std::ostream& out)
{
    EvaluationCounter merged;
    for (const EvaluationCounter& counter : threadCounters_) merged.add(counter);
    merged.ostreamOperator(out);
}

std::ostream& operator<<(std::ostream& out, EvaluationCounterParallel& counter)
{
    counter.ostreamOperator(out);
    return out;
}
