// Starting another program detached: the caller never waits for it and
// keeps nothing of it. Arguments go as a list, never through a shell.
#pragma once

#include <atomic>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/env_lookup.h"
#include "base/result.h"

namespace kg::platform {

// Creation flags a Windows implementation passes on (ignored on Linux).
inline constexpr std::uint32_t CREATE_NO_WINDOW = 0x08000000;
inline constexpr std::uint32_t BELOW_NORMAL_PRIORITY_CLASS = 0x00004000;
inline constexpr std::uint32_t DETACHED_PROCESS = 0x00000008;

struct LaunchRequest {
    std::string program;              // a full path
    std::vector<std::string> args;    // without the program itself
    std::string working_folder;       // empty: the caller's
    std::uint32_t creation_flags = 0;

    friend bool operator==(const LaunchRequest&, const LaunchRequest&) = default;
};

// Errors: "launch_failed" with the system's reason.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    virtual Result<void> launch_detached(const LaunchRequest& request) = 0;
};

// Notes each request and starts nothing; refuses with `refusal` when set.
class RecordingLauncher final : public ProcessLauncher {
public:
    Result<void> launch_detached(const LaunchRequest& request) override;
    std::vector<LaunchRequest> launched() const;
    void refuse_with(std::optional<Error> refusal);

private:
    mutable std::mutex mutex_;
    std::vector<LaunchRequest> launched_;
    std::optional<Error> refusal_;
};

// The machine's launcher.
ProcessLauncher& machine_launcher();

// A program run to its end.
struct ProgramRun {
    std::uint32_t exit_code = 0;  // a program ended by a signal gives 128 + the signal
    std::string out;              // what it wrote, when captured
    std::string err;
};

// Runs a program and waits for it: no input; its output and error output
// captured (`capture`) or the caller's. Errors: "launch_failed" when it
// cannot be started, with the system's reason and its errno in `code`
// position of the message ("<reason> (os error <n>)").
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    virtual Result<ProgramRun> run(const LaunchRequest& request, bool capture) = 0;
};

// The machine's runner.
ProgramRunner& machine_runner();

// What a limited run adds: environment variables (each replacing the
// caller's of that name) and a time limit in milliseconds (0: none).
struct RunLimits {
    std::vector<std::pair<std::string, std::string>> environment;
    int time_limit_ms = 0;
    // When set, looked at every 0.1 s: once true the program is killed.
    const std::atomic<bool>* cancel = nullptr;
};
// Runs a program to its end, its output and error output captured, within
// the limits. Errors: "launch_failed" as above; "timed_out" when it ran past
// the time limit, "cancelled" when the cancel flag was set (it is killed
// then).
Result<ProgramRun> run_program_limited(const LaunchRequest& request, const RunLimits& limits);

// The full path of a program found in the search path (PATH of `env`; unset:
// /usr/bin:/bin), or empty. Only absolute folders count: a relative entry
// would run a program of whatever folder the caller happens to be in.
std::string find_program_on_path(const std::string& name, const EnvLookup& env = process_env());

// The executable names of the processes running now (no paths); one that
// has ended is not among them, even before its parent has collected it.
std::vector<std::string> running_program_names();

// Whether the process of that id is running now (one that has ended is not,
// even before its parent has collected it).
bool process_running(std::uint32_t pid);

// Asks this user's running processes of that executable name to end (a close
// request), or ends them with their child processes (`force`); gives how
// many were asked. A name of a program's image ("Claude.exe") also matches
// the process without its ".exe".
int end_programs_named(const std::string& image_name, bool force);

}  // namespace kg::platform
