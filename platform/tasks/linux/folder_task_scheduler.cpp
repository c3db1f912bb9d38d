#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/file_replace.h"
#include "base/utf8.h"
#include "platform/registry/registry.h"
#include "platform/tasks/tasks.h"

namespace kg::platform {

namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The UTF-16LE text of a task document after its byte-order mark.
std::string document_text(const std::string& bytes) {
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return utf16_to_utf8(units);
}

bool safe_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

Result<ToolRun> FolderTaskScheduler::run(const std::vector<std::string>& args) {
    const ToolRun missing{1, "ERROR: The system cannot find the file specified.\r\n"};
    if (args.size() < 3 || args[1] != "/TN" || !safe_name(args[2]))
        return ToolRun{1, "ERROR: Invalid syntax.\r\n"};
    std::error_code ec;
    const fs::path task = fs::path(folder_) / (args[2] + ".xml");
    if (args[0] == "/Query") return fs::is_regular_file(task, ec) ? ToolRun{} : missing;
    if (args[0] == "/Delete") return fs::remove(task, ec) ? ToolRun{} : missing;
    if (args[0] != "/Create" || args.size() < 5 || args[3] != "/XML")
        return ToolRun{1, "ERROR: Invalid syntax.\r\n"};
    const std::string bytes = read_all(args[4]);
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE')
        return ToolRun{1, "ERROR: The task XML is malformed.\r\n"};
    std::ifstream refuse(fs::path(folder_) / "refuse");
    std::string rule;
    std::string reason;
    if (std::getline(refuse, rule)) {
        std::getline(refuse, reason);
        if (rule != "logon" || document_text(bytes).find("<LogonTrigger") != std::string::npos)
            return ToolRun{1, reason + "\r\n"};
    }
    fs::create_directories(folder_, ec);
    if (!replace_file(task.string(), bytes).ok()) return ToolRun{1, "ERROR: Access is denied.\r\n"};
    return ToolRun{};
}

TaskScheduler& machine_task_scheduler() {
    static FolderTaskScheduler scheduler(stand_in_folder() + "/tasks");
    return scheduler;
}

}  // namespace kg::platform
