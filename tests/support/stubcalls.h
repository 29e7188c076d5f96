#pragma once

#include "stubkit/recorder.h"

#include <string>
#include <vector>

// The recorded lines of op, in order.
inline std::vector<std::string> callsOf(const std::string& op)
{
    std::vector<std::string> found;
    for (const std::string& line : tqstub::calls())
        if (line.rfind(op + "(", 0) == 0)
            found.push_back(line);
    return found;
}

// The arguments of the first recorded call of op, the text between its parentheses; "<none>"
// when op was not called.
inline std::string argumentsOf(const std::string& op)
{
    const std::vector<std::string> found = callsOf(op);
    if (found.empty())
        return "<none>";
    return found.front().substr(op.size() + 1, found.front().size() - op.size() - 2);
}
