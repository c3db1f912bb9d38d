// A program started as a child of this process and kept: its id, whether it
// still runs, and ending it. Its standard streams go to the null device; it
// inherits the environment and the working folder. Arguments go as a list,
// never through a shell.
#pragma once

#include <cstdint>
#include <memory>

#include "base/result.h"
#include "platform/process/process.h"

namespace kg::platform {

class ChildProcess {
public:
    virtual ~ChildProcess() = default;
    virtual std::uint32_t pid() const = 0;
    // False once the program has ended (it is collected then).
    virtual bool running() = 0;
    // Ends the program at once and collects it; nothing when it ended.
    virtual void terminate() = 0;
};

// Errors: "launch_failed" with the system's reason ("<program>: <reason>").
Result<std::unique_ptr<ChildProcess>> start_child_process(const LaunchRequest& request);

// Ties the child's life to this process's, as a job object that ends its
// programs when the job's last handle closes. Errors: "no_job" when the
// system has no such tie. (Linux: every child is tied from its start; the
// child is killed when this process ends.)
Result<void> tie_child_to_this_process(ChildProcess& child);

}  // namespace kg::platform
