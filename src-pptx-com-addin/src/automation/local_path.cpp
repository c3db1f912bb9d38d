#include "src-pptx-com-addin/src/automation/local_path.h"

#include <chrono>
#include <filesystem>
#include <string>

#include "base/unicode_text.h"

namespace kg::addin {

namespace {

bool is_device_name(std::string_view file) {
    const std::string stem = ascii_lower(file.substr(0, file.find('.')));
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' && stem[3] <= '9';
}

bool under(std::string_view path, std::string_view folder) {
    return path == folder || (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

}  // namespace

OpResult<void> check_local_path(std::string_view key, std::string_view path) {
    const auto refuse = [&](std::string_view why) {
        return op_error_new("not_allowed", std::string(key) + " must be a local file path: " + std::string(why));
    };
    if (path.empty()) return refuse("it is empty");
    if (path.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");
    if (path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\'))
        return refuse("network and device paths are not files here");
    if (path.find("://") != std::string_view::npos) return refuse("addresses are not files");
    std::string normal(path);
    for (char& c : normal)
        if (c == '\\') c = '/';
    for (std::string_view system : {"/dev", "/proc", "/sys"})
        if (under(normal, system)) return refuse("system device folders are not files");
    const std::size_t slash = normal.find_last_of('/');
    const std::string_view file = std::string_view(normal).substr(slash == std::string::npos ? 0 : slash + 1);
    if (is_device_name(file)) return refuse("a device name is not a file");
    return {};
}

OpResult<std::string> temporary_picture_path(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) / "kg-pptx-mcp";
    std::filesystem::create_directories(folder, ec);
    if (ec) return op_error_new("io", "could not create " + folder.string() + ": " + ec.message());
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = since.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return (folder / (std::string(prefix) + std::to_string(ns) + ".png")).string();
}

}  // namespace kg::addin
