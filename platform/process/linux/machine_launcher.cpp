// Starting a program detached on Linux: the child forks the program's
// process and ends at once, so the program is nobody's child to collect and
// the caller waits only for that short-lived child. Everything the child
// needs is prepared before the fork (only async-signal-safe calls after it).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/process/process.h"

namespace kg::platform {

namespace {

class LinuxLauncher final : public ProcessLauncher {
public:
    Result<void> launch_detached(const LaunchRequest& request) override {
        if (request.program.empty() || request.program.front() != '/')
            return Error{"launch_failed", "the program is not given by a full path"};
        if (::access(request.program.c_str(), X_OK) != 0)
            return Error{"launch_failed", request.program + ": " + std::strerror(errno)};
        std::vector<std::string> words{request.program};
        words.insert(words.end(), request.args.begin(), request.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        const char* folder = request.working_folder.empty() ? nullptr : request.working_folder.c_str();

        const pid_t child = ::fork();
        if (child < 0) return Error{"launch_failed", std::string("fork: ") + std::strerror(errno)};
        if (child == 0) {
            ::setsid();
            if (::fork() != 0) ::_exit(0);
            if (folder && ::chdir(folder) != 0) ::_exit(127);
            const int null_fd = ::open("/dev/null", O_RDWR);
            if (null_fd >= 0) {
                ::dup2(null_fd, 0);
                ::dup2(null_fd, 1);
                ::dup2(null_fd, 2);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return {};
    }
};

}  // namespace

ProcessLauncher& machine_launcher() {
    static LinuxLauncher launcher;
    return launcher;
}

}  // namespace kg::platform
