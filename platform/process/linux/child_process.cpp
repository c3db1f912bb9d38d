// Children on Linux. A job object's tie (the program ends when this
// process ends) is PR_SET_PDEATHSIG, which fires when the *thread* that
// started the child ends: every child is therefore started by one launcher
// thread that lives as long as the process. Between fork and exec the
// child makes only async-signal-safe calls; an exec that fails reports its
// errno through a close-on-exec pipe.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/process/child_process.h"

namespace kg::platform {

namespace {

class LinuxChildProcess final : public ChildProcess {
public:
    explicit LinuxChildProcess(pid_t pid) : pid_(pid) {}
    ~LinuxChildProcess() override { running(); }  // a child that ended is collected; one that runs is left running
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

// fork and exec on the calling thread: the child's pid, or the errno.
struct SpawnOutcome {
    pid_t pid = -1;
    int err = 0;
};
SpawnOutcome spawn_tied(const LaunchRequest& request) {
    std::vector<std::string> words{request.program};
    words.insert(words.end(), request.args.begin(), request.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return {-1, errno};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        return {-1, err};
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);  // the parent is gone already
        const int null_fd = ::open("/dev/null", O_RDWR);
        if (null_fd >= 0) {
            ::dup2(null_fd, 0);
            ::dup2(null_fd, 1);
            ::dup2(null_fd, 2);
            if (null_fd > 2) ::close(null_fd);
        }
        ::execv(argv[0], argv.data());
        const int err = errno;
        (void)!::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int err = 0;
    ssize_t n = 0;
    do {
        n = ::read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == sizeof err) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {-1, err};
    }
    return {pid, 0};
}

// The launcher thread and its queue, never destroyed (the thread outlives
// static destruction).
struct ChildLauncher {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
};

ChildLauncher& child_launcher() {
    static ChildLauncher* launcher = [] {
        auto* l = new ChildLauncher;
        std::thread([l] {
            for (;;) {
                std::function<void()> job;
                {
                    std::unique_lock lock(l->mutex);
                    l->wake.wait(lock, [&] { return !l->jobs.empty(); });
                    job = std::move(l->jobs.front());
                    l->jobs.pop_front();
                }
                job();
            }
        }).detach();
        return l;
    }();
    return *launcher;
}

}  // namespace

Result<std::unique_ptr<ChildProcess>> start_child_process(const LaunchRequest& request) {
    if (request.program.empty() || request.program.front() != '/')
        return Error{"launch_failed", request.program + ": the program is not given by a full path"};
    std::promise<SpawnOutcome> done;
    auto got = done.get_future();
    ChildLauncher& launcher = child_launcher();
    {
        std::lock_guard lock(launcher.mutex);
        launcher.jobs.push_back([&] { done.set_value(spawn_tied(request)); });
    }
    launcher.wake.notify_one();
    auto spawned = got.get();
    if (spawned.pid < 0) return Error{"launch_failed", request.program + ": " + std::strerror(spawned.err)};
    return std::unique_ptr<ChildProcess>(new LinuxChildProcess(spawned.pid));
}

Result<void> tie_child_to_this_process(ChildProcess&) {
    // Every child of start_child_process is tied from its start.
    return {};
}

}  // namespace kg::platform
