#pragma once

#include "tqutil/tqutil_export.h"

#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace serial_detail {

// An output stream buffer over a file descriptor it does not own; a failed write makes
// overflow and sync fail, and stays failed.
class TQUTIL_API DescriptorBuffer : public std::streambuf {
public:
    // Nothing is written for a negative descriptor.
    explicit DescriptorBuffer(int fd);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize n) override;
    int sync() override;

private:
    bool writeAll(const char* data, std::size_t n);
    bool drain();

    int fd_;
    bool failed_ = false;
    std::vector<char> buffer_;
};

// An output file written beside its target and moved over it only when complete and on the
// disk, so that a failed or interrupted write leaves the target as it was. A symbolic link is
// followed: its final target is replaced. Without replaceTarget the partial file is removed.
// The partial file is "<target>.<pid>-<n>.part"; those a dead process left are removed on opening.
// A target that exists and is no regular file (a pipe, a device) is written in place and never
// replaced: a pipe without a reader does not open, and a failed write fails finish.
class TQUTIL_API ReplacementFile {
public:
    // Creates the partial file with the target's permissions; false from isOpen when that fails.
    explicit ReplacementFile(const std::string& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    bool isOpen() const { return state_ != State::failed; }
    std::ostream& stream() { return stream_; }
    // Flushes the partial file to the disk and closes it; false when anything written was lost.
    bool finish();
    // Moves the finished file over the target and flushes the directory; false when either fails.
    bool replaceTarget();

private:
    enum class State { failed, writing, finished, replaced };

    std::filesystem::path target_;
    bool inPlace_;
    std::filesystem::path partial_;
    int fd_;
    State state_;
    DescriptorBuffer buffer_;
    std::ostream stream_;
};

}  // namespace serial_detail
