#pragma once

#include <string>

// The stub implementation's call log, one line per call.
void stubLog(const std::string& line);
// Numbers written in full.
std::string stubNumber(double value);
std::string stubLogText();
void stubClearLog();
