#include "tqextlib/externallib.h"

#include "stubkit/canned.h"
#include "stubkit/recorder.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <map>
#include <mutex>

namespace {

// Records "ExternalLib::name(args...)", which throws when a failure is armed, and gives the
// recorded name, under which results are canned.
template <typename... Args>
std::string noted(const char* name, const Args&... args)
{
    std::string op = "ExternalLib::";
    op += name;
    tqstub::record(op, args...);
    return op;
}

// The paths set per handle, keyed by the handle's bits so that every value, NaN included, is a key.
class PathTable {
public:
    void set(double handle, const std::string& path)
    {
        std::lock_guard lock(mutex_);
        paths_[std::bit_cast<std::uint64_t>(handle)] = path;
    }

    bool has(double handle) const
    {
        std::lock_guard lock(mutex_);
        return paths_.count(std::bit_cast<std::uint64_t>(handle)) > 0;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::uint64_t, std::string> paths_;
};

PathTable& paths()
{
    static PathTable table;
    return table;
}

std::string shortest(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

int ExternalLib::init(double handle, const std::string& text)
{
    return tqstub::cannedNumber<int>(noted("init", handle, text), 0);
}

int ExternalLib::setPath(double handle, const std::string& path)
{
    const std::string op = noted("setPath", handle, path);
    paths().set(handle, path);
    return tqstub::cannedNumber<int>(op, 0);
}

int ExternalLib::reset(double handle, int mode) { return tqstub::cannedNumber<int>(noted("reset", handle, mode), 0); }

std::string ExternalLib::getLastError(double handle)
{
    const std::string op = noted("getLastError", handle);
    if (!paths().has(handle)) return "no library for handle " + shortest(handle);
    return tqstub::result(op).value_or("");
}

int ExternalLib::eval(double handle, double x) { return tqstub::cannedNumber<int>(noted("eval", handle, x), 0); }
