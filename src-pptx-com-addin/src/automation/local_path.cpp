#include "src-pptx-com-addin/src/automation/local_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "base/try.h"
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

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool is_render_name(std::string_view name) {
    if (!name.ends_with(".png")) return false;
    name.remove_suffix(4);
    if (name.starts_with("chart-")) return all_digits(name.substr(6));
    if (!name.starts_with("slide-")) return false;
    name.remove_prefix(6);
    const std::size_t dash = name.find('-');
    return dash != std::string_view::npos && all_digits(name.substr(0, dash)) && all_digits(name.substr(dash + 1));
}

void remove_old_renders(const std::string& folder, std::size_t keep, std::int64_t now_seconds) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) return;
    DIR* listing = ::fdopendir(dir);
    if (!listing) {
        ::close(dir);
        return;
    }
    struct Render {
        std::int64_t seconds;
        long nanoseconds;
        std::string name;
    };
    std::vector<Render> renders;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!is_render_name(name)) continue;
        // Only a plain file of this user's under one of our names: never a
        // link, a folder or a file someone else left here.
        struct stat info {};
        if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        renders.push_back({info.st_mtim.tv_sec, info.st_mtim.tv_nsec, std::string(name)});
    }
    // Newest first; the name settles equal times so the choice is stable.
    std::sort(renders.begin(), renders.end(), [](const Render& a, const Render& b) {
        return std::tie(b.seconds, b.nanoseconds, b.name) < std::tie(a.seconds, a.nanoseconds, a.name);
    });
    for (std::size_t i = 0; i < renders.size(); ++i)
        if (i >= keep || now_seconds - renders[i].seconds > kRenderMaxAgeSeconds)
            ::unlinkat(dir, renders[i].name.c_str(), 0);
    ::closedir(listing);  // closes dir too
}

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
    // The folder test looks at the path as the system resolves it: ".." and
    // "." taken out ("/tmp/../proc/self/environ" is /proc), and links
    // followed as far as they exist.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(normal, ec);
    std::vector<std::string> forms{normal};
    if (!ec) {
        forms.push_back(absolute.lexically_normal().string());
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ec);
        if (!ec) forms.push_back(resolved.string());
    }
    for (const std::string& form : forms)
        for (std::string_view system : {"/dev", "/proc", "/sys"})
            if (under(form, system)) return refuse("system device folders are not files");
    const std::size_t slash = normal.find_last_of('/');
    const std::string_view file = std::string_view(normal).substr(slash == std::string::npos ? 0 : slash + 1);
    if (is_device_name(file)) return refuse("a device name is not a file");
    return {};
}

namespace {

OpResult<std::filesystem::path> system_temporary_folder() {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return op_error_new("io", "no temporary folder: " + ec.message());
    return temp;
}

}  // namespace

OpResult<std::string> render_folder_in(const std::filesystem::path& temp) {
    const std::string folder = (temp / ("kg-pptx-mcp-" + std::to_string(::geteuid()))).string();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return op_error_new("io", "could not create " + folder + ": " + std::strerror(errno));
    // Made by this user before, or by someone else under this user's name:
    // only a real folder of this user that no one else may enter is used.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return op_error_new("io", "could not create " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return op_error_new("not_allowed", folder + " is not a private folder of this user; no picture is written there");
    return folder;
}

OpResult<std::string> temporary_picture_path(std::string_view prefix) {
    KG_TRY_ASSIGN(const std::filesystem::path temp, system_temporary_folder());
    return temporary_picture_path_in(temp, prefix);
}

OpResult<std::string> temporary_picture_path_in(const std::filesystem::path& temp, std::string_view prefix) {
    KG_TRY_ASSIGN(const std::string folder, render_folder_in(temp));
    // Callers read a render from its path when they like, so none is removed
    // when handed back; the folder is bounded here instead, room made for
    // the one about to be written.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
    remove_old_renders(folder, kKeptRenders - 1, now);
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = since.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    return folder + "/" + std::string(prefix) + std::to_string(ns) + ".png";
}

}  // namespace kg::addin
