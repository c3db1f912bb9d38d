// Children on Linux: posix_spawn with the standard streams on /dev/null,
// collected with waitpid. Linux has no job object: a child dies with the
// thread that started it under PR_SET_PDEATHSIG, not with the process, so
// no tie is offered and the child relies on its pipes to end with us.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/process/child_process.h"

extern char** environ;

namespace kg::platform {

namespace {

class LinuxChildProcess final : public ChildProcess {
public:
    explicit LinuxChildProcess(pid_t pid) : pid_(pid) {}
    ~LinuxChildProcess() override {
        // A child that still runs is left running, as closing the system's
        // process handle leaves it; one that ended is collected.
        running();
    }
    std::uint32_t pid() const override { return std::uint32_t(pid_); }
    bool running() override {
        std::lock_guard lock(mutex_);
        if (done_) return false;
        int status = 0;
        const pid_t got = ::waitpid(pid_, &status, WNOHANG);
        if (got == pid_ || (got < 0 && errno == ECHILD)) done_ = true;
        return !done_;
    }
    void terminate() override {
        std::lock_guard lock(mutex_);
        if (done_) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        done_ = true;
    }

private:
    std::mutex mutex_;
    pid_t pid_;
    bool done_ = false;
};

}  // namespace

Result<std::unique_ptr<ChildProcess>> start_child_process(const LaunchRequest& request) {
    if (request.program.empty() || request.program.front() != '/')
        return Error{"launch_failed", request.program + ": the program is not given by a full path"};
    std::vector<std::string> words{request.program};
    words.insert(words.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, request.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return Error{"launch_failed", request.program + ": " + std::strerror(rc)};
    return std::unique_ptr<ChildProcess>(new LinuxChildProcess(pid));
}

Result<void> tie_child_to_this_process(ChildProcess&) {
    return Error{"no_job", "this system has no job objects"};
}

}  // namespace kg::platform
