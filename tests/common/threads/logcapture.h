#pragma once

#include <string>
#include <vector>

// Sends the process-wide log at level info to a file of its own for its lifetime.
class LogCapture {
public:
    struct Line {
        std::string thread;
        std::string level;
        std::string module;
        std::string message;
        std::string position;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    int count(const std::string& message) const;
    // The level of the first line with that message, or "" when there is none.
    std::string levelOf(const std::string& message) const;
    // Index of the first line with that message, or -1.
    int indexOf(const std::string& message) const;

private:
    std::string m_path;
};
