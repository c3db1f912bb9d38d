// Windows Installer, reached as the installer reaches msiexec: one run with
// its arguments, answered with an exit code (0 and 3010 mean success).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace kg::platform {

// Errors: "launch_failed" when it cannot be started.
class WindowsInstaller {
public:
    virtual ~WindowsInstaller() = default;
    virtual Result<std::uint32_t> run(const std::vector<std::string>& args) = 0;
};

// Linux has no Windows Installer: the stand-in appends each request's
// arguments as one JSON array a line to "<folder>/requests.jsonl" and
// answers the number in "<folder>/exit-code" (0 without that file).
class RecordingWindowsInstaller final : public WindowsInstaller {
public:
    explicit RecordingWindowsInstaller(std::string folder) : folder_(std::move(folder)) {}
    Result<std::uint32_t> run(const std::vector<std::string>& args) override;

private:
    std::string folder_;
};

// The machine's: the stand-in in the user's data folder for stand-ins.
WindowsInstaller& machine_windows_installer();

}  // namespace kg::platform
