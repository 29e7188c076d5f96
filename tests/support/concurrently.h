#pragma once

#include <latch>
#include <thread>
#include <vector>

// Runs call(k) for k = 0 .. n - 1 on n threads released together, and joins them.
template <typename Call>
void runConcurrently(int n, const Call& call)
{
    std::latch start(n);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        threads.emplace_back([&start, &call, k] {
            start.arrive_and_wait();
            call(k);
        });
    for (auto& thread : threads)
        thread.join();
}
