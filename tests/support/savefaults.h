#pragma once

// The faults a save must survive: a full disk and a process killed midway.
#include "thrown.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What save returns while the file system refuses the bytes beyond a small size limit (as a
// full disk does; the signal is ignored, so the write fails).
template <typename Save>
auto onAFullDisk(Save&& save)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = save();
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

// What save throws on a full disk.
inline vnbase::Exception thrownOnAFullDisk(const std::function<void()>& save)
{
    return onAFullDisk([&] { return thrownBy(save); });
}

// Runs save in a child process until the save calls the stall it is given, then kills the
// child with SIGKILL; returns the child's process id, or 0 after a failed assertion.
inline pid_t killedWhileSaving(const std::function<void(const std::function<void()>& stall)>& save)
{
    int ready[2];
    if (pipe(ready) != 0) {
        ADD_FAILURE() << "pipe";
        return 0;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork";
        return 0;
    }
    if (child == 0) {
        const std::function<void()> stall = [&] {
            char byte = 1;
            if (::write(ready[1], &byte, 1) == 1)
                for (;;) pause();
        };
        try {
            save(stall);
        } catch (...) {
        }
        _exit(1);
    }
    close(ready[1]);
    char byte = 0;
    const bool stalled = ::read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    const bool reaped = waitpid(child, &status, 0) == child;
    EXPECT_TRUE(stalled && reaped && WIFSIGNALED(status));
    return stalled && reaped ? child : 0;
}
