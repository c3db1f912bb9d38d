/*
 * Plays the task tool on a folder: a task exists when its XML file does, so no list is kept in
 * memory and tasks outlast the process. Query and delete only touch that file. Create reads the
 * document within a size bound, checks its byte-order mark, consults the "refuse" file and only
 * then stores it. Every refusal comes back as exit code 1 with an error text, not as a failed
 * Result.
 */
#include <filesystem>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/utf8.h"
#include "platform/registry/registry.h"
#include "platform/tasks/tasks.h"

namespace kg::platform {

namespace {

namespace fs = std::filesystem;

// A task document the installer writes is a few KiB; the refusal rule two
// short lines.
constexpr std::size_t kMaxTaskDocumentBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxRefuseRuleBytes = 4096;

// The first line of a text and the rest up to its next line break.
std::pair<std::string, std::string> two_lines(std::string_view text) {
    // "logon\nERROR: no\n" gives "logon" and "ERROR: no"; without a line break the second part is
    // empty.
    const auto first_end = text.find('\n');
    if (first_end == std::string_view::npos) return {std::string(text), {}};
    const std::string_view rest = text.substr(first_end + 1);
    return {std::string(text.substr(0, first_end)), std::string(rest.substr(0, rest.find('\n')))};
}

// The UTF-16LE text of a task document after its byte-order mark.
std::string document_text(const std::string& bytes) {
    // Starts past the two mark bytes and joins pairs low byte first; an odd last byte is dropped.
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return utf16_to_utf8(units);
}

// The name becomes a file name in the folder, so a slash, as in "../x", is refused.
bool safe_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

}  // namespace

Result<ToolRun> FolderTaskScheduler::run(const std::vector<std::string>& args) {
    const ToolRun missing{1, "ERROR: The system cannot find the file specified.\r\n"};
    // Arguments are matched by position; a trailing "/F" is accepted but not looked at.
    if (args.size() < 3 || args[1] != "/TN" || !safe_name(args[2]))
        return ToolRun{1, "ERROR: Invalid syntax.\r\n"};
    std::error_code ec;
    const fs::path task = fs::path(folder_) / (args[2] + ".xml");
    if (args[0] == "/Query") return fs::is_regular_file(task, ec) ? ToolRun{} : missing;
    if (args[0] == "/Delete") return fs::remove(task, ec) ? ToolRun{} : missing;
    if (args[0] != "/Create" || args.size() < 5 || args[3] != "/XML")
        return ToolRun{1, "ERROR: Invalid syntax.\r\n"};
    auto document = read_file_within(args[4], kMaxTaskDocumentBytes);
    // Only the size has its own message. Other read failures leave bytes empty and are reported as
    // malformed below.
    if (!document.ok() && document.error().code == "too_large")
        return ToolRun{1, "ERROR: The task XML is larger than 1 MiB.\r\n"};
    const std::string bytes = document.ok() ? std::move(*document) : std::string();
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE')
        return ToolRun{1, "ERROR: The task XML is malformed.\r\n"};
    // Read anew at each create, so the rule can change between calls.
    if (auto refuse = read_file_within((fs::path(folder_) / "refuse").string(), kMaxRefuseRuleBytes);
        refuse.ok() && !refuse->empty()) {
        const auto [rule, reason] = two_lines(*refuse);
        if (rule != "logon" || document_text(bytes).find("<LogonTrigger") != std::string::npos)
            return ToolRun{1, reason + "\r\n"};
    }
    fs::create_directories(folder_, ec);
    // Stores the bytes as they came, not the converted text.
    if (!replace_file(task.string(), bytes).ok()) return ToolRun{1, "ERROR: Access is denied.\r\n"};
    return ToolRun{};
}

TaskScheduler& machine_task_scheduler() {
    static FolderTaskScheduler scheduler(stand_in_folder() + "/tasks");
    return scheduler;
}

}  // namespace kg::platform
