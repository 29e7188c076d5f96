#pragma once

#include <omp.h>

// Runs call(k) for k = 0 .. n - 1 in an OpenMP region of up to n threads released together by a
// barrier (the object locks of the geometry kernel act only inside parallel regions).
template <typename Call>
void runConcurrently(int n, const Call& call)
{
#pragma omp parallel num_threads(n)
    {
        const int threads = omp_get_num_threads();
        const int self = omp_get_thread_num();
#pragma omp barrier
        for (int k = self; k < n; k += threads)
            call(k);
    }
}
