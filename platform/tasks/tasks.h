// The scheduled tasks of the machine, reached as the installer reaches
// Windows' task tool: one run of the tool with its arguments ("/Create"
// "/TN" <name> "/XML" <file> "/F", "/Query" "/TN" <name>, "/Delete" "/TN"
// <name> "/F"), answered with an exit code and the tool's error text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace kg::platform {

struct ToolRun {
    std::uint32_t exit_code = 0;
    std::string err;  // the tool's error output
};

// Errors: "launch_failed" when the tool cannot be started (the system's
// text followed by " (os error <n>)").
class TaskScheduler {
public:
    virtual ~TaskScheduler() = default;
    virtual Result<ToolRun> run(const std::vector<std::string>& args) = 0;
};

// Linux has no task scheduler: the stand-in keeps each created task's
// document as "<folder>/<task name>.xml" (what was asked, for people and
// tests to read). A file "<folder>/refuse" makes it refuse documents: its
// text "logon" refuses those with a sign-in trigger, any other text every
// creation; the refusal's error text is the file's second line.
class FolderTaskScheduler final : public TaskScheduler {
public:
    explicit FolderTaskScheduler(std::string folder) : folder_(std::move(folder)) {}
    Result<ToolRun> run(const std::vector<std::string>& args) override;

private:
    std::string folder_;
};

// The machine's: the stand-in in the user's data folder for stand-ins.
TaskScheduler& machine_task_scheduler();

}  // namespace kg::platform
