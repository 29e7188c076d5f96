/*
 * Points the process-wide error log at a file of its own for each capture and reads it back as
 * tab-separated fields. Every query parses the file anew, so it sees what was logged up to that
 * call.
 */
#include "logcapture.h"

#include "tqutil/errorlog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using vnutil::ErrorLog;

namespace {

// Needs a running test, since current_test_info is null outside one. The process id keeps parallel
// runs apart, and slashes, as in parameterised test names, would otherwise act as directories.
std::string uniquePath()
{
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) c = c == '/' ? '_' : c;
    return testing::TempDir() + "threads_log_" + std::to_string(getpid()) + "_" + name;
}

}  // namespace

LogCapture::LogCapture() : m_path(uniquePath())
{
    ErrorLog* log = ErrorLog::getInstance();
    log->closeTarget();
    log->setReportLevel(ErrorLog::info);
    // Without flushing, lines could miss messages still buffered while the log is open.
    log->flushAfterEachMessage(true);
    EXPECT_TRUE(log->setTargetToFile(m_path));
}

LogCapture::~LogCapture()
{
    ErrorLog::getInstance()->closeTarget();
    std::remove(m_path.c_str());
}

std::vector<LogCapture::Line> LogCapture::lines() const
{
    std::vector<Line> result;
    std::ifstream in(m_path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        Line line;
        // A line with fewer tabs leaves its remaining fields empty.
        std::getline(fields, line.thread, '\t');
        std::getline(fields, line.level, '\t');
        std::getline(fields, line.module, '\t');
        std::getline(fields, line.message, '\t');
        std::getline(fields, line.position, '\t');
        result.push_back(line);
    }
    return result;
}

int LogCapture::count(const std::string& message) const
{
    int n = 0;
    for (const Line& line : lines()) n += line.message == message ? 1 : 0;
    return n;
}

std::string LogCapture::levelOf(const std::string& message) const
{
    for (const Line& line : lines()) {
        if (line.message == message) return line.level;
    }
    return "";
}

int LogCapture::indexOf(const std::string& message) const
{
    // One snapshot serves the whole search, and comparing two indices shows which message was
    // logged first.
    const std::vector<Line> all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].message == message) return static_cast<int>(i);
    }
    return -1;
}
