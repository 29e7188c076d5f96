/*
 * Decides how many threads a job gets and which items each thread works on. optimalWork gives a
 * thread a half-open range [begin, end), either by splitting the items evenly or by splitting
 * their total weight and mapping the shares back to items. Both ways use splitRange and
 * BlockLayout, which derive a range from the thread's number without any exchange between threads.
 * The ranges fit together just if the threads use the same sizes and settings and the thread count
 * matches the team that runs.
 */
#include "tqutil/parallel.h"

#include "tqutil/availablethreads.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vnbase {

namespace detail {

class ParallelImpl {
public:
    bool parallelOff = false;
    int threads = AVAILABLETHREADS();
    unsigned long blockSizeMin = 1;
    bool spread = false;
};

}  // namespace detail

namespace {

constexpr unsigned long parallelWorkMin = 10000;

// NODELOCK's result once the first Parallel bound the threads.
std::atomic<int> threadsBound{0};

struct Range {
    unsigned long begin;
    unsigned long end;
};

// Blocks of n items for the threads: blocks 0 to k - 1 hold blk + extra items, block k the
// rest of the remainder, later blocks blk.
class BlockLayout {
public:
    // Needs n > 0 and threads >= 1, which splitRange ensures. For n = 19, 4 threads and a minimum
    // of 7: blk_ = 7, count_ = 2, remainder_ = 5, extra_ = 3 and fullExtra_ = 1, giving the blocks
    // [0, 10) and [10, 19).
    BlockLayout(unsigned long n, int threads, unsigned long blockSizeMin)
        : n_(n), blk_(std::max({n / threads, blockSizeMin, 1UL})),
          count_(std::min(std::max(n / blk_, 1UL), static_cast<unsigned long>(threads)))
    {
        // Happens when the minimum block size exceeds n. One block then takes all the items; the
        // unsigned subtraction below would wrap.
        if (count_ * blk_ > n) {
            single_ = true;
            return;
        }
        remainder_ = n - count_ * blk_;
        // Without a remainder extra_ would be 0, and it is a divisor below.
        if (remainder_ == 0) return;
        extra_ = (remainder_ + count_ - 1) / count_;
        fullExtra_ = remainder_ / extra_;
    }

    unsigned long count() const { return count_; }

    Range block(unsigned long j) const
    {
        if (single_) return {0, n_};
        const unsigned long start = j * blk_ + extra_ * std::min(j, fullExtra_) +
                                    (j > fullExtra_ ? remainder_ - fullExtra_ * extra_ : 0);
        const unsigned long size = blk_ + (j < fullExtra_    ? extra_
                                           : j == fullExtra_ ? remainder_ - fullExtra_ * extra_
                                                             : 0);
        const unsigned long end = std::min(start + size, n_);
        return {std::min(start, end), end};
    }

private:
    unsigned long n_;
    unsigned long blk_;
    unsigned long count_;
    bool single_ = false;
    unsigned long remainder_ = 0;
    unsigned long extra_ = 0;
    unsigned long fullExtra_ = 0;
};

// A thread count below 1 counts as 1; a negative thread number owns no block.
Range splitRange(unsigned long n, int thread, int threads, unsigned long blockSizeMin, bool spread)
{
    if (n == 0) return {0, 0};
    threads = std::max(threads, 1);
    if (thread < 0 || thread >= threads) return {n, n};
    const BlockLayout layout(n, threads, blockSizeMin);
    const unsigned long count = layout.count();
    const auto t = static_cast<unsigned long>(thread);
    unsigned long owned = t;
    if (spread && count != static_cast<unsigned long>(threads)) {
        // Spreads the blocks when there are fewer of them than threads: with 2 blocks and 4
        // threads, threads 0 and 2 own blocks 0 and 1. Thread 1 maps to the same block as thread 0
        // and gets an empty range at that block's end, which keeps the ranges in ascending order.
        owned = t * count / threads;
        if (t > 0 && (t - 1) * count / threads == owned) {
            const unsigned long end = layout.block(owned).end;
            return {end, end};
        }
    }
    if (owned >= count) return {n, n};
    return layout.block(owned);
}

unsigned long lowerBound(const unsigned long* offsets, unsigned long from, unsigned long n, unsigned long value)
{
    return static_cast<unsigned long>(std::lower_bound(offsets + from, offsets + n, value) - offsets);
}

// Gives an item to the share that contains its offset, so the offsets must ascend. With offsets 0,
// 5, 6, 12 and a total of 20, share [0, 10) takes items 0 to 2 and share [10, 20) takes item 3.
Range weightedRange(unsigned long n, unsigned long totalWeight, const unsigned long* offsets, Range share)
{
    if (share.begin == share.end) {
        const unsigned long at = share.end == totalWeight ? n : lowerBound(offsets, 0, n, share.end);
        return {at, at};
    }
    const unsigned long begin = share.begin == 0 ? 0 : lowerBound(offsets, 0, n, share.begin);
    // The last share ends at n without a search: trailing items of weight 0 have an offset equal
    // to the total, and a search would leave them out.
    const unsigned long end = share.end == totalWeight ? n : lowerBound(offsets, begin, n, share.end);
    return {begin, end};
}

}  // namespace

int detail::numberBlocksFor(int threads)
{
    int blocks = 1;
    // Grows by about 24 blocks per doubling of the threads; the 0.1 keeps a whole result from
    // being truncated to one less. 8 threads give 40 here, which the next step turns into 8 *
    // min(5, 4) = 32.
    if (threads >= 2) blocks = static_cast<int>(34.62468098133512 * std::log(threads) - 32.0 + 0.1);
    if (blocks > threads) blocks = threads * std::min(blocks / threads, 4);
    return std::max(blocks, 16);
}

Parallel::Parallel()
{
    if (threadsBound.load(std::memory_order_relaxed) == 0)
        threadsBound.store(NODELOCK(), std::memory_order_relaxed);
    impl_ = std::make_shared<detail::ParallelImpl>();
}

void Parallel::setParallelOff(bool off) { impl_->parallelOff = off; }

bool Parallel::getParallelOff() const { return impl_->parallelOff; }

int Parallel::getNumberCPUs() const { return AVAILABLETHREADS(); }

int Parallel::getNumberThreads() const { return impl_->threads; }

int Parallel::setNumberThreads(unsigned long workItems)
{
    const int available = AVAILABLETHREADS();
    impl_->threads = workItems >= parallelWorkMin && available > 1 ? available : 1;
    return impl_->threads;
}

int Parallel::getNumberBlocks() const { return detail::numberBlocksFor(impl_->threads); }

void Parallel::setBlockSizeMin(unsigned long minimum, bool spread)
{
    impl_->blockSizeMin = minimum;
    impl_->spread = spread;
}

bool Parallel::isParallelizable(unsigned long workItems) const
{
    return workItems >= parallelWorkMin && AVAILABLETHREADS() >= 2;
}

void Parallel::optimalWork(unsigned long n, unsigned long& begin, unsigned long& end) const
{
    optimalWork(n, omp_get_thread_num(), impl_->threads, begin, end);
}

void Parallel::optimalWork(unsigned long n, int thread, unsigned long& begin, unsigned long& end) const
{
    optimalWork(n, thread, impl_->threads, begin, end);
}

void Parallel::optimalWork(unsigned long n, int thread, int threads, unsigned long& begin, unsigned long& end) const
{
    const Range range = splitRange(n, thread, threads, impl_->blockSizeMin, impl_->spread);
    begin = range.begin;
    end = range.end;
}

void Parallel::optimalWork(unsigned long n, unsigned long totalWeight, const unsigned long* offsets,
                           unsigned long& begin, unsigned long& end) const
{
    optimalWork(n, totalWeight, omp_get_thread_num(), impl_->threads, offsets, begin, end);
}

void Parallel::optimalWork(unsigned long n, unsigned long totalWeight, int thread, const unsigned long* offsets,
                           unsigned long& begin, unsigned long& end) const
{
    optimalWork(n, totalWeight, thread, impl_->threads, offsets, begin, end);
}

void Parallel::optimalWork(unsigned long n, unsigned long totalWeight, int thread, int threads,
                           const unsigned long* offsets, unsigned long& begin, unsigned long& end) const
{
    Range range{0, 0};
    // The minimum block size counts weight here, not items. A total weight of 0 gives an empty
    // range whatever n is.
    if (totalWeight != 0)
        range = weightedRange(n, totalWeight, offsets,
                              splitRange(totalWeight, thread, threads, impl_->blockSizeMin, impl_->spread));
    begin = range.begin;
    end = range.end;
}

int Parallel::getPID() const { return omp_get_thread_num(); }

}  // namespace vnbase
