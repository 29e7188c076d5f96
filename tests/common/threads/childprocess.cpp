/*
 * Starts the running executable again as a child process with a chosen environment and collects
 * its exit code and both output streams. Constructing a Child spawns the process with its streams
 * sent to two temporary files; wait reaps it first and reads the files afterwards, when the output
 * is complete. The files vanish with the Child, so results are copied out before that.
 */
#include "childprocess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// Entries look like NAME=value. The first test includes the equals sign and matches one variable
// exactly; the other two match by prefix.
bool isControlled(const std::string& entry)
{
    return entry.starts_with("ITBB_LEVEL=") || entry.starts_with("TOLVEX_") || entry.starts_with(childCaseVariable);
}

std::vector<std::string> childEnvironment(const std::string& caseName, const EnvSettings& settings)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!isControlled(*e)) env.emplace_back(*e);
    // Added after the filtering, so a controlled variable reaches the child only when settings
    // names it.
    for (const auto& [name, value] : settings) env.push_back(name + "=" + value);
    env.push_back(std::string(childCaseVariable) + "=" + caseName);
    return env;
}

// The result points into the strings of texts, which must stay alive and unchanged while it is
// used. The closing null ends the array for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (auto& t : texts) result.push_back(t.data());
    result.push_back(nullptr);
    return result;
}

// A temporary file that is gone when the object goes.
class CaptureFile {
public:
    CaptureFile() : path_("/tmp/tqchildXXXXXX")
    {
        // mkstemp writes the real name over the X characters in path_ and creates the file, so the
        // child can open it without O_CREAT.
        const int fd = mkstemp(path_.data());
        if (fd < 0) throw std::runtime_error("mkstemp failed");
        close(fd);
    }
    ~CaptureFile() { unlink(path_.c_str()); }
    const char* path() const { return path_.c_str(); }
    std::string contents() const
    {
        std::ifstream in(path_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

// A running child whose standard output and error go to capture files.
class Child {
public:
    Child(const std::string& caseName, const EnvSettings& settings)
    {
        std::vector<std::string> env = childEnvironment(caseName, settings);
        std::vector<std::string> args{"/proc/self/exe"};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.path(), O_WRONLY | O_TRUNC, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.path(), O_WRONLY | O_TRUNC, 0);
        const int spawned = posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, pointers(args).data(),
                                        pointers(env).data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns its error number directly. On a throw the capture files are already
        // built members, so they are still removed.
        if (spawned != 0) throw std::runtime_error("posix_spawn failed");
    }

    ChildResult wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        ChildResult result;
        // A child ended by a signal has no exit status and is reported as -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = out_.contents();
        result.err = err_.contents();
        return result;
    }

private:
    CaptureFile out_, err_;
    pid_t pid_ = 0;
};

}  // namespace

ChildResult runChildCase(const std::string& caseName, const EnvSettings& settings)
{
    return Child(caseName, settings).wait();
}

std::vector<ChildResult> runChildCases(const std::string& caseName, const std::vector<EnvSettings>& settings)
{
    std::vector<std::unique_ptr<Child>> children;
    // All children start before the first wait, so they overlap. Pointers keep vector growth from
    // copying a Child, whose destruction deletes its files.
    for (const EnvSettings& s : settings) children.push_back(std::make_unique<Child>(caseName, s));
    std::vector<ChildResult> results;
    for (auto& child : children) results.push_back(child->wait());
    return results;
}
