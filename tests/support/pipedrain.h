#pragma once

#include <cstddef>
#include <string>
#include <thread>
#include <utility>

#include <unistd.h>

// Reads a descriptor to its end on a thread of its own from construction on, so that a writer
// into a pipe is never held up by a full pipe buffer.
class PipeDrain {
public:
    explicit PipeDrain(int fd)
        : thread_([this, fd] {
              char chunk[65536];
              for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
                  received_.append(chunk, static_cast<std::size_t>(n));
          })
    {
    }
    PipeDrain(const PipeDrain&) = delete;
    PipeDrain& operator=(const PipeDrain&) = delete;
    ~PipeDrain()
    {
        if (thread_.joinable()) thread_.join();
    }

    // Everything read, once every writer has closed its end.
    std::string take()
    {
        thread_.join();
        return std::move(received_);
    }

private:
    std::string received_;
    std::thread thread_;
};
