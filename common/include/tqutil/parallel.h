#pragma once

#include "tqutil/tqutil_export.h"

#include <memory>

namespace vnbase {

namespace detail {

class ParallelImpl;

// The block count getNumberBlocks gives for a thread count: about 24 log2(threads) - 32,
// at most four blocks per thread, at least 16.
TQUTIL_API int numberBlocksFor(int threads);

}  // namespace detail

// The settings of one parallel loop: thread count, minimum block size and spread switch.
// Copies share their settings. The first one made in the process binds the OpenMP threads
// (NODELOCK).
class TQUTIL_API Parallel {
public:
    Parallel();

    void setParallelOff(bool off);
    bool getParallelOff() const;

    // AVAILABLETHREADS().
    int getNumberCPUs() const;
    int getNumberThreads() const;
    // All available threads for more than 9999 work items when more than one is available,
    // else 1; stored and returned.
    int setNumberThreads(unsigned long workItems);
    int getNumberBlocks() const;
    void setBlockSizeMin(unsigned long minimum, bool spread);
    // At least 10000 work items and at least two available threads.
    bool isParallelizable(unsigned long workItems) const;

    // The contiguous share [begin, end) of n items for one thread; the non-empty shares of
    // threads 0 to threads - 1 tile [0, n) in thread order. Without a thread number the
    // calling OpenMP thread's is used, without a count the object's thread count.
    void optimalWork(unsigned long n, unsigned long& begin, unsigned long& end) const;
    void optimalWork(unsigned long n, int thread, unsigned long& begin, unsigned long& end) const;
    void optimalWork(unsigned long n, int thread, int threads, unsigned long& begin, unsigned long& end) const;

    // The same split over the total weight; item i, starting at the ascending offsets[i] in
    // [0, totalWeight), goes to the thread whose weight share holds its start.
    void optimalWork(unsigned long n, unsigned long totalWeight, const unsigned long* offsets, unsigned long& begin,
                     unsigned long& end) const;
    void optimalWork(unsigned long n, unsigned long totalWeight, int thread, const unsigned long* offsets,
                     unsigned long& begin, unsigned long& end) const;
    void optimalWork(unsigned long n, unsigned long totalWeight, int thread, int threads,
                     const unsigned long* offsets, unsigned long& begin, unsigned long& end) const;

    // omp_get_thread_num().
    int getPID() const;

private:
    std::shared_ptr<detail::ParallelImpl> impl_;
};

}  // namespace vnbase
