#include "stublog.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex logLock;
std::string logText;

}  // namespace

void stubLog(const std::string& line)
{
    const std::lock_guard guard(logLock);
    logText += line;
    logText += '\n';
}

std::string stubNumber(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string stubLogText()
{
    const std::lock_guard guard(logLock);
    return logText;
}

void stubClearLog()
{
    const std::lock_guard guard(logLock);
    logText.clear();
}
