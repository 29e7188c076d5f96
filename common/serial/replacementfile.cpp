/*
 * Writes output to a partial file beside the target and renames it over the target, so that the
 * target changes in a single step. ReplacementFile resolves links, picks a partial name and opens
 * the descriptor, and its stream writes through a DescriptorBuffer on that descriptor. The caller
 * writes to the stream, then calls finish, then replaceTarget; state_ enforces this order and
 * tells the destructor what is left to close or remove. An existing target that is not a regular
 * file is written in place instead, with no partial file and no rename.
 */
#include "tqutil/replacementfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace serial_detail {

namespace {

// One mebibyte (1048576 bytes), small enough that a whole buffer can be counted by pbump's int.
constexpr std::size_t BUFFER_SIZE = std::size_t{1} << 20;

// A rename over a symbolic link would replace the link and not the file it leads to, so the link
// is followed first. A link that cannot be followed, such as a dangling one, is kept as the target
// itself.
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
    // The process id keeps processes apart and the atomic counter keeps saves within one process
    // apart: the first save of "a.dat" by process 4711 goes to "a.dat.4711-0.part".
    static std::atomic<unsigned> counter{0};
    std::filesystem::path name = target;
    std::string suffix = ".";
    suffix += std::to_string(getpid());
    suffix += '-';
    suffix += std::to_string(counter++);
    suffix += ".part";
    name += suffix;
    return name;
}

// Empty text is no number, so a name with nothing before or after the dash is not taken for a
// partial file.
bool isNumber(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a partial name of the target ("<target>.<pid>-<n>.part"), or 0.
pid_t writerOf(const std::string& name, const std::string& targetName)
{
    constexpr std::string_view suffix = ".part";
    const std::string_view view(name);
    // The length is checked first, which keeps the index and the substr calls below in range. For
    // target "a.dat" and name "a.dat.4711-0.part", 17 characters against 11, the middle is
    // "4711-0" and the result 4711.
    if (view.size() <= targetName.size() + 1 + suffix.size() || view.substr(0, targetName.size()) != targetName ||
        view[targetName.size()] != '.' || view.substr(view.size() - suffix.size()) != suffix)
        return 0;
    const std::string_view middle =
        view.substr(targetName.size() + 1, view.size() - targetName.size() - 1 - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || !isNumber(middle.substr(0, dash)) || !isNumber(middle.substr(dash + 1)))
        return 0;
    pid_t pid = 0;
    // Digits too large for a pid_t end in an error and give 0, which leaves the file alone.
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + dash, pid);
    return error == std::errc() ? pid : 0;
}

// Signal 0 sends nothing and only checks for the process. A process of another user fails with
// EPERM and still runs, so ESRCH alone counts as gone. Ids of 0 and below would address process
// groups and are ruled out first.
bool processIsGone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the partial files of the target that processes no longer running left behind.
void removeStalePartials(const std::filesystem::path& target)
{
    const std::string targetName = target.filename().string();
    std::filesystem::path directory = target.parent_path();
    if (directory.empty()) directory = ".";
    std::error_code error;
    // Errors go to the code instead of being thrown: a directory that cannot be listed just ends
    // the clearing, and the save goes on.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const pid_t writer = writerOf(it->path().filename().string(), targetName);
        if (writer != getpid() && processIsGone(writer)) {
            std::error_code ignored;
            // The removal may fail, for instance because another process removed the same file
            // first.
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

// Creates the partial file, with the target's permissions when the target exists.
int createPartial(const std::filesystem::path& partial, const std::filesystem::path& target)
{
    struct stat status;
    const bool exists = stat(target.c_str(), &status) == 0;
    // A target with mode 0664 under a umask of 022 would come out of open as 0644; the fchmod
    // below brings back 0664. Without a target the umask alone decides what remains of 0666.
    const mode_t mode = exists ? (status.st_mode & 07777) : 0666;
    // O_EXCL refuses a name that already exists, even as a link, so the save never writes into a
    // file it did not create.
    const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // The umask may have taken bits the target has.
    if (fd >= 0 && exists && fchmod(fd, mode) != 0) {
        close(fd);
        unlink(partial.c_str());
        return -1;
    }
    return fd;
}

// Whether the target exists and is anything but a regular file.
bool isSpecialFile(const std::filesystem::path& target)
{
    // stat fails for a missing target, which therefore counts as an ordinary file still to be
    // made.
    struct stat status;
    return stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

// Opens a special target for writing in place; a pipe without a reader fails rather than wait.
int openInPlace(const std::filesystem::path& target)
{
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Blocking mode is restored after the open, because writeAll would take the EAGAIN of a slow
    // reader for a failure.
    if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int openOutput(const std::filesystem::path& partial, const std::filesystem::path& target, bool inPlace)
{
    if (inPlace) return openInPlace(target);
    removeStalePartials(target);
    return createPartial(partial, target);
}

// The rename is an entry in the directory, so the directory itself must be synced for the new name
// to outlast a crash.
bool syncDirectory(const std::filesystem::path& file)
{
    std::filesystem::path directory = file.parent_path();
    if (directory.empty()) directory = ".";
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    // close stands first in the condition so that it runs even when the sync failed.
    return close(fd) == 0 && synced;
}

// write(2) with SIGPIPE held off for the calling thread: a pipe whose reader has gone fails the
// write with EPIPE instead of ending the process. A SIGPIPE pending before is left pending.
ssize_t writeWithoutSigpipe(int fd, const char* data, std::size_t n)
{
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = write(fd, data, n);
    const int error = errno;
    // The failed write has left a SIGPIPE pending on this thread. It must be taken off before the
    // old mask returns, or it would be delivered then. The zero timeout means the wait only
    // collects what is already there.
    if (written < 0 && error == EPIPE && !wasPending) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // writeAll decides by errno, which the signal calls above may have changed.
    errno = error;
    return written;
}

}  // namespace

// A negative descriptor starts out failed and without a buffer, so each write is refused.
DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd), failed_(fd < 0), buffer_(fd < 0 ? 0 : BUFFER_SIZE)
{
    if (!buffer_.empty()) setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// write may take only part of the data: if it takes 4 of 10 bytes, the loop goes on with the other
// 6. An interrupted call is repeated, while a result of 0 counts as failure so that the loop
// cannot spin. A failure is permanent.
bool DescriptorBuffer::writeAll(const char* data, std::size_t n)
{
    while (!failed_ && n > 0) {
        const ssize_t written = writeWithoutSigpipe(fd_, data, n);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed_ = true;
            break;
        }
        data += written;
        n -= static_cast<std::size_t>(written);
    }
    return !failed_;
}

// The buffer is emptied even when the write failed; failed_ then keeps the loss known. Callers
// check failed_ before calling.
bool DescriptorBuffer::drain()
{
    const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    if (failed_ || !drain()) return traits_type::eof();
    // End-of-file as the argument asks for the flush alone, with no character to store, and
    // success must be some other value than end-of-file.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

// Data that does not fit makes the waiting bytes go out first, which keeps the order. With 1000000
// bytes waiting, 48576 are free, so a block of 100000 drains the buffer and then starts it afresh.
// A block of the buffer's size or more goes straight to the descriptor without a copy.
std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize n)
{
    if (failed_) return 0;
    const auto count = static_cast<std::size_t>(n);
    if (count <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, count);
        pbump(static_cast<int>(count));
        return n;
    }
    if (!drain()) return 0;
    if (count < buffer_.size()) {
        std::memcpy(pptr(), data, count);
        pbump(static_cast<int>(count));
        return n;
    }
    return writeAll(data, count) ? n : 0;
}

// A flush of the stream ends here, and -1 makes the stream bad, which finish looks at.
int DescriptorBuffer::sync() { return !failed_ && drain() ? 0 : -1; }

// Each initializer uses members set before it, so the members must be declared in this same order.
ReplacementFile::ReplacementFile(const std::string& target)
    : target_(resolved(target)),
      inPlace_(isSpecialFile(target_)),
      partial_(inPlace_ ? target_ : partialName(target_)),
      fd_(openOutput(partial_, target_, inPlace_)),
      state_(fd_ < 0 ? State::failed : State::writing),
      buffer_(fd_),
      stream_(&buffer_)
{
    // With a bad stream, output is dropped and no write is tried on the missing descriptor.
    if (state_ == State::failed) stream_.setstate(std::ios_base::badbit);
}

// The descriptor is still open only in the writing state. A file written in place is never
// unlinked, since partial_ is then the target itself; after a failed rename the state is still
// finished, so the partial file goes.
ReplacementFile::~ReplacementFile()
{
    if (state_ == State::writing) close(fd_);
    if (!inPlace_ && (state_ == State::writing || state_ == State::finished)) unlink(partial_.c_str());
}

// Works once. The state becomes finished even when the result is false, as it records that the
// descriptor is closed; the caller must go by the result before replacing the target.
bool ReplacementFile::finish()
{
    if (state_ != State::writing) return false;
    stream_.flush();
    // A pipe or a device has nothing to flush to a disk.
    const bool written = stream_.good() && (inPlace_ || fsync(fd_) == 0);
    // close can report a late write error, so its result counts too.
    const bool closed = close(fd_) == 0;
    state_ = State::finished;
    return written && closed;
}

// False does not always mean the old target is still there: when only the directory sync fails,
// the rename has already happened and the state is replaced.
bool ReplacementFile::replaceTarget()
{
    if (state_ != State::finished) return false;
    if (inPlace_) {
        state_ = State::replaced;
        return true;
    }
    if (std::rename(partial_.c_str(), target_.c_str()) != 0) return false;
    state_ = State::replaced;
    return syncDirectory(target_);
}

}  // namespace serial_detail
