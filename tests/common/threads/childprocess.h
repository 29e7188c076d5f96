#pragma once

#include <string>
#include <utility>
#include <vector>

// Values a process caches once are tested in a fresh copy of this test program, which runs
// only one case of childcases.cpp and exits with its result.
struct ChildResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using EnvSettings = std::vector<std::pair<std::string, std::string>>;

// The environment of the child is this process's, without ITBB_LEVEL and the TOLVEX_
// variables, plus settings.
ChildResult runChildCase(const std::string& caseName, const EnvSettings& settings);

// One child per entry of settings, all running at once; the results in the same order.
std::vector<ChildResult> runChildCases(const std::string& caseName, const std::vector<EnvSettings>& settings);

// The variable that names the case a child runs.
inline constexpr const char* childCaseVariable = "TQ_TEST_CHILD_CASE";
