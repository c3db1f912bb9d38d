/*
 * Logs each request as a line of JSON, then answers with an exit code read from a file in the same
 * folder.
 */
#include <charconv>
#include <filesystem>
#include <fstream>

#include "base/file_read.h"
#include "base/json.h"
#include "platform/msi/msi.h"
#include "platform/registry/registry.h"

namespace kg::platform {

Result<std::uint32_t> RecordingWindowsInstaller::run(const std::vector<std::string>& args) {
    std::error_code ec;
    // ec is not looked at: a folder that cannot be made shows up as the failed flush below.
    std::filesystem::create_directories(folder_, ec);
    std::ofstream log(folder_ + "/requests.jsonl", std::ios::binary | std::ios::app);
    log << dump_compact(Json(args)) << "\n";
    if (!log.flush()) return Error{"launch_failed", "Access is denied. (os error 5)"};
    // The exit code a test asks for: a number, read no further than a line.
    const auto text = read_file_within(folder_ + "/exit-code", 64);
    // Stays 0 when the file cannot be read or does not begin with a number. "1603\n" gives 1603,
    // as parsing stops at the newline.
    std::uint32_t code = 0;
    if (text.ok()) std::from_chars(text->data(), text->data() + text->size(), code);
    return code;
}

WindowsInstaller& machine_windows_installer() {
    static RecordingWindowsInstaller installer(stand_in_folder() + "/msi");
    return installer;
}

}  // namespace kg::platform
