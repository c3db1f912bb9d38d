#include <charconv>
#include <filesystem>
#include <fstream>

#include "base/json.h"
#include "platform/msi/msi.h"
#include "platform/registry/registry.h"

namespace kg::platform {

Result<std::uint32_t> RecordingWindowsInstaller::run(const std::vector<std::string>& args) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::ofstream log(folder_ + "/requests.jsonl", std::ios::binary | std::ios::app);
    log << dump_compact(Json(args)) << "\n";
    if (!log.flush()) return Error{"launch_failed", "Access is denied. (os error 5)"};
    std::ifstream code_file(folder_ + "/exit-code");
    std::string text;
    std::uint32_t code = 0;
    if (std::getline(code_file, text)) std::from_chars(text.data(), text.data() + text.size(), code);
    return code;
}

WindowsInstaller& machine_windows_installer() {
    static RecordingWindowsInstaller installer(stand_in_folder() + "/msi");
    return installer;
}

}  // namespace kg::platform
