#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace vnbase::detail {

// Ends a started argument list when the scope is left.
class VaListEnd {
public:
    explicit VaListEnd(va_list& args) : args_(args) {}
    VaListEnd(const VaListEnd&) = delete;
    VaListEnd& operator=(const VaListEnd&) = delete;
    ~VaListEnd() { va_end(args_); }

private:
    va_list& args_;
};

// Reads n pairs of zero-terminated strings, the first of each pair into first, the second
// into second, with room for n reserved in each.
inline void readStringPairs(va_list& args, int n, std::vector<std::string>& first, std::vector<std::string>& second)
{
    first.reserve(static_cast<std::size_t>(n));
    second.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        first.emplace_back(va_arg(args, const char*));
        second.emplace_back(va_arg(args, const char*));
    }
}

inline void readStrings(va_list& args, int n, std::vector<std::string>& out)
{
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.emplace_back(va_arg(args, const char*));
}

}  // namespace vnbase::detail
