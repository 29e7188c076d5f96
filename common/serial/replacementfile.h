#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace serial_detail {

// An output file written beside its target and moved over it only when complete, so that a
// failed write leaves the target as it was. A symbolic link is followed: its final target is
// replaced. Without commit the partial file is removed.
class ReplacementFile {
public:
    // Opens the partial file with the target's permissions; false from isOpen when that fails.
    ReplacementFile(const std::string& target, std::ios_base::openmode mode);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isOpen() const { return stream_.is_open(); }
    std::ofstream& stream() { return stream_; }
    // Flushes and closes the partial file; false when anything written was lost.
    bool finish();
    // Moves the finished file over the target; false when that fails.
    bool replaceTarget();

private:
    std::filesystem::path target_;
    std::filesystem::path partial_;
    std::ofstream stream_;
    bool created_ = false;
    bool replaced_ = false;
};

}  // namespace serial_detail
