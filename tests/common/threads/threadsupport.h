#pragma once

#include "tqutil/thread.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <string>
#include <thread>

// A Thread that runs a function and records its exit.
class BodyThread : public vnthread::Thread {
public:
    BodyThread(const std::string& name, std::function<void()> body) : Thread(name), m_body(std::move(body)) {}

    void run() override { m_body(); }
    void onThreadExit() override
    {
        exitThread = pthread_self();
        exitName = currentThreadName();
        ++exits;
        exited.count_down();
    }

    std::latch exited{1};
    std::atomic<int> exits{0};
    pthread_t exitThread{};
    std::string exitName;

private:
    std::function<void()> m_body;
};

// Polls until the thread reaches the state; false after 20 s, so that a fault fails instead of hanging.
inline bool reachesStatus(const vnthread::Thread& thread, int status)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (thread.getStatus() != status) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
