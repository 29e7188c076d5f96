#include "replacementfile.h"

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace serial_detail {

namespace {

std::filesystem::path resolved(const std::filesystem::path& target)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(target, error)) return target;
    std::filesystem::path final = std::filesystem::canonical(target, error);
    return error ? target : final;
}

// A name beside the target that no other save of this or another process uses at the same time.
std::filesystem::path partialName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name = target;
    name += "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".part";
    return name;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& target, std::ios_base::openmode mode)
    : target_(resolved(target)), partial_(partialName(target_))
{
    stream_.open(partial_, mode | std::ios_base::out | std::ios_base::trunc);
    created_ = stream_.is_open();
    if (!created_) return;
    std::error_code error;
    const auto status = std::filesystem::status(target_, error);
    if (!error && std::filesystem::exists(status))
        std::filesystem::permissions(partial_, status.permissions(), error);
}

ReplacementFile::~ReplacementFile()
{
    if (replaced_ || !created_) return;
    if (stream_.is_open()) stream_.close();
    std::error_code error;
    std::filesystem::remove(partial_, error);
}

bool ReplacementFile::finish()
{
    stream_.flush();
    const bool written = stream_.good();
    stream_.close();
    return written && !stream_.fail();
}

bool ReplacementFile::replaceTarget()
{
    std::error_code error;
    std::filesystem::rename(partial_, target_, error);
    replaced_ = !error;
    return replaced_;
}

}  // namespace serial_detail
