// Running a program to its end on Linux: fork, execv, and read its output
// and error output through pipes until both close, then collect it.
#include <cstdlib>
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

#include "platform/process/process.h"

// POSIX leaves this declaration to the program. It is a null-terminated array of "NAME=value"
// strings.
extern char** environ;

namespace kg::platform {

namespace {

// Takes the errno as a value, so a caller can save it before clean-up calls overwrite it. With an
// empty `what`, ENOENT reads "No such file or directory (os error 2)".
Error launch_error(const std::string& what, int error) {
    return Error{"launch_failed", what + std::strerror(error) + " (os error " + std::to_string(error) + ")"};
}

// Runs the program; `limits` adds environment variables and a time limit
// (past it the program is killed and the run fails with "timed_out").
Result<ProgramRun> run_child(const LaunchRequest& request, bool capture, const RunLimits& limits) {
    // execve does not search PATH, so a bare name is answered as not found; find_program_on_path
    // gives the full path.
    if (request.program.empty() || request.program.front() != '/')
        return launch_error("", ENOENT);
    // Checked before the fork because a failed exec in the child shows up here only as exit code
    // 127, without its reason.
    if (::access(request.program.c_str(), X_OK) != 0) return launch_error("", errno);
    std::vector<std::string> words{request.program};
    words.insert(words.end(), request.args.begin(), request.args.end());
    // The pointers lead into the strings of `words`, which must not change from here until the
    // exec. The same holds for envp and env_words. Both arrays are built before the fork, since
    // allocating in the child of a threaded process could deadlock.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The environment: the caller's, each added variable replacing its own.
    std::vector<std::string> env_words;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        // An entry without '=' counts whole as its name, because substr takes everything when find
        // gives npos.
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& [n, v] : limits.environment) replaced = replaced || n == name;
        if (!replaced) env_words.emplace_back(entry);
    }
    for (const auto& [n, v] : limits.environment) env_words.push_back(n + "=" + v);
    std::vector<char*> envp;
    for (std::string& w : env_words) envp.push_back(w.data());
    envp.push_back(nullptr);
    const char* folder = request.working_folder.empty() ? nullptr : request.working_folder.c_str();
    // A time limit turns capturing on even when the caller did not ask for it.
    capture = capture || limits.time_limit_ms > 0;

    // The -1 marks an end that was not opened, so the clean-up after a half-failed pair closes
    // just what exists.
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    // Close-on-exec keeps the original pipe ends out of the started program; the copies dup2 makes
    // on 1 and 2 do not carry the flag and survive.
    if (capture && (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0)) {
        const int e = errno;
        for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
            if (fd >= 0) ::close(fd);
        return launch_error("pipe: ", e);
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int e = errno;
        if (capture)
            for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
        return launch_error("fork: ", e);
    }
    if (child == 0) {
        if (folder && ::chdir(folder) != 0) ::_exit(127);
        // Reading standard input gives end of file at once, so the program cannot wait for typing.
        // Without capture, its output goes where this process's output goes.
        const int null_fd = ::open("/dev/null", O_RDONLY);
        if (null_fd >= 0) ::dup2(null_fd, 0);
        if (capture) {
            ::dup2(out_pipe[1], 1);
            ::dup2(err_pipe[1], 2);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The steady clock is used so that a change of the system time cannot stretch or cut the
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.time_limit_ms);
    bool timed_out = false;
    bool cancelled = false;
    const auto cancel_asked = [&] { return limits.cancel && limits.cancel->load(); };
    ProgramRun result;
    if (capture) {
        ::close(out_pipe[1]);
        ::close(err_pipe[1]);
        // Both pipes are watched together: reading one to its end first could hang, with the
        // program blocked on the other once that is full. This process's write ends had to be
        // closed before, or end of file would not come.
        pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        int open_count = 2;
        char buffer[4096];
        while (open_count > 0) {
            // Without a cancel flag or a limit, poll waits for as long as it takes; with a flag it
            // wakes every 100 ms to look at it again.
            int wait_ms = limits.cancel ? 100 : -1;
            if (cancel_asked()) {
                cancelled = true;
                break;
            }
            if (limits.time_limit_ms > 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
                if (left <= 0) {
                    timed_out = true;
                    break;
                }
                // With 40 ms left the wait is 40 ms; with 10 s left it is 1 s, or 100 ms when
                // there is a cancel flag.
                wait_ms = static_cast<int>(std::min<long long>(left, limits.cancel ? 100 : 1000));
            }
            if (::poll(fds, 2, wait_ms) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (int i = 0; i < 2; ++i) {
                // A closed writer is reported in revents as a hang-up, though only POLLIN was
                // asked for; the read then returns 0 and the pipe is closed.
                if (fds[i].fd < 0 || fds[i].revents == 0) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                // Reading goes on past the cap so that the program does not block on a full pipe.
                // The size is tested before a whole chunk is added, so a sink can end up to 4095
                // bytes above 1 MiB.
                if (n > 0) {
                    // Output past 1 MiB is dropped: only the text of an error is wanted.
                    if (sinks[i]->size() < (1u << 20)) sinks[i]->append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    ::close(fds[i].fd);
                    // poll skips negative descriptors, and the clean-up after the loop sees that
                    // this one is closed.
                    fds[i].fd = -1;
                    --open_count;
                }
            }
        }
        // Pipes are still open here only when the loop was left early.
        for (const pollfd& p : fds)
            if (p.fd >= 0) ::close(p.fd);
    }
    // Output closed early (a program that closes its streams and goes on)
    // still ends within the limit.
    int status = 0;
    // Collects the child in one of two ways. With a limit or a cancel flag it asks without
    // blocking and sleeps 10 ms between tries; otherwise, or once the child has been killed, it
    // blocks. The kill cannot hit a stranger, as the pid stays reserved until waitpid has
    // collected it.
    for (;;) {
        if (!timed_out && limits.time_limit_ms > 0 && std::chrono::steady_clock::now() >= deadline) timed_out = true;
        if (!cancelled && cancel_asked()) cancelled = true;
        if (timed_out || cancelled) ::kill(child, SIGKILL);
        const bool polling = limits.time_limit_ms > 0 || limits.cancel;
        const pid_t got = ::waitpid(child, &status, timed_out || cancelled || !polling ? 0 : WNOHANG);
        if (got == child) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return launch_error("waitpid: ", errno);
        }
        ::usleep(10000);
    }
    // Cancelling is reported first when both it and the limit have struck. Output read so far is
    // dropped in either case.
    if (cancelled) return Error{"cancelled", request.program + " was ended: the program is closing"};
    if (timed_out)
        return Error{"timed_out", request.program + " did not end within " + std::to_string(limits.time_limit_ms / 1000) + " s"};
    // A program ended by a signal gets 128 plus its number, as shells report it: SIGTERM, 15,
    // gives 143.
    if (WIFEXITED(status)) result.exit_code = static_cast<std::uint32_t>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status)) result.exit_code = 128u + static_cast<std::uint32_t>(WTERMSIG(status));
    return result;
}

class LinuxRunner final : public ProgramRunner {
public:
    Result<ProgramRun> run(const LaunchRequest& request, bool capture) override { return run_child(request, capture, {}); }
};

}  // namespace

Result<ProgramRun> run_program_limited(const LaunchRequest& request, const RunLimits& limits) {
    return run_child(request, true, limits);
}

// One runner, made at the first call and shared by all callers; it holds no state of its own.
ProgramRunner& machine_runner() {
    static LinuxRunner runner;
    return runner;
}

namespace {

// Whether the process /proc/<id> has ended: gone, or a zombie its parent has
// not collected yet (which keeps its name in /proc until then; an init that
// collects orphans only every few seconds keeps it there that long).
bool process_ended(const std::string& id) {
    std::ifstream stat("/proc/" + id + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The name stands in parentheses and may hold spaces and parentheses itself, so the fields are
    // counted from the last one: "42 (a) b) Z 1" gives the state Z.
    const auto close = line.rfind(')');
    char state = 0;
    return close != std::string::npos && std::sscanf(line.c_str() + close + 1, " %c", &state) == 1 &&
           (state == 'Z' || state == 'X');
}

}  // namespace

bool process_running(std::uint32_t pid) { return pid != 0 && !process_ended(std::to_string(pid)); }

std::vector<std::string> running_program_names() {
    std::vector<std::string> names;
    DIR* dir = ::opendir("/proc");
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string id = entry->d_name;
        // Only the all-digit entries of /proc are processes.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm("/proc/" + id + "/comm");
        std::string name;
        // A process can vanish between the listing and this read; it is then left out. Names
        // repeat when several processes share one.
        if (std::getline(comm, name) && !process_ended(id)) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

namespace {

std::vector<int> children_of(int parent) {
    std::vector<int> children;
    DIR* dir = ::opendir("/proc");
    if (!dir) return children;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string id = entry->d_name;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + id + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        int ppid = 0;
        char state = 0;
        // The state and the parent's id are the first two fields after the name: "42 (sh) S 7" is
        // a child of 7. Only direct children are found, by a new pass over /proc on each call.
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            children.push_back(std::stoi(id));
    }
    ::closedir(dir);
    return children;
}

// Children go first: once their parent has ended they are handed to another process, and
// children_of could no longer find them.
void end_tree(int pid, int signal) {
    for (int child : children_of(pid)) end_tree(child, signal);
    ::kill(pid, signal);
}

}  // namespace

int end_programs_named(const std::string& image_name, bool force) {
    std::string bare = image_name;
    // "a.exe" becomes "a", while a bare ".exe" stays as it is.
    if (bare.size() > 4 && bare.ends_with(".exe")) bare.resize(bare.size() - 4);
    const uid_t me = ::getuid();
    int asked = 0;
    DIR* dir = ::opendir("/proc");
    if (!dir) return 0;
    std::vector<int> matching;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string id = entry->d_name;
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm("/proc/" + id + "/comm");
        std::string name;
        // The kernel keeps only 15 characters of a name in comm, so "spreadsheet-editor" has to be
        // matched as "spreadsheet-edi". Two programs that share those 15 characters both match.
        if (!std::getline(comm, name) || (name != image_name && name != bare.substr(0, 15))) continue;
        if (process_ended(id)) continue;  // nothing left to ask
        struct stat info {};
        // Processes of other users are passed over.
        if (::stat(("/proc/" + id).c_str(), &info) != 0 || info.st_uid != me) continue;
        matching.push_back(std::stoi(id));
    }
    ::closedir(dir);
    // Signals go out after the scan is complete. Forcing ends each match with its descendants,
    // whereas the polite SIGTERM goes to the match alone. The result counts matches, not the
    // descendants ended along with them.
    for (int pid : matching) {
        if (pid == ::getpid()) continue;
        if (force) end_tree(pid, SIGKILL);
        else ::kill(pid, SIGTERM);
        ++asked;
    }
    return asked;
}

std::string find_program_on_path(const std::string& name, const EnvLookup& env) {
    const std::optional<std::string> path = env("PATH");
    // The fallback serves only an unset PATH; one that is set but empty finds nothing.
    std::string_view rest = path ? std::string_view(*path) : std::string_view("/usr/bin:/bin");
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // Empty and relative entries are skipped, so a result is a full path such as run_child
        // demands: "/a::b:/c" tries only /a and /c.
        if (dir.empty() || dir.front() != '/') continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        std::error_code ec;
        // Directories can carry the execute permission too, so access alone would accept one. The
        // error_code form makes an unreadable entry count as no match instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

}  // namespace kg::platform
