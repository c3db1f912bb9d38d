/*
 * Finds the folder for downloads, cleans the proposed file name and saves the bytes under the
 * first free name. The folder comes from the first source that gives an absolute path. Saving
 * first claims a name by creating an empty file, then has that file replaced by the real content,
 * so two saves at the same time cannot settle on the same name.
 */
#include "apps/korvagraph-data/host/downloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "base/file_read.h"
#include "base/file_replace.h"
#include "base/utf8.h"

namespace kg::data {

namespace {

constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;
constexpr int kMaxNumbered = 999;

// An empty, relative or non-UTF-8 path counts as not set, so the caller goes on to its next
// source.
std::optional<std::string> absolute(const std::optional<std::string>& path) {
    if (!path || path->empty() || path->front() != '/' || !is_valid_utf8(*path)) return std::nullopt;
    return path;
}

// XDG_DOWNLOAD_DIR="…" of a user-dirs.dirs file.
std::optional<std::string> user_dirs_download(const std::string& file, const std::optional<std::string>& home) {
    const auto text = read_file_within(file, kMaxUserDirsBytes);
    if (!text.ok()) return std::nullopt;
    std::istringstream in(*text);
    std::string line;
    // The first line that starts with the key decides; a value there that cannot be used ends the
    // search instead of leading to a later line.
    while (std::getline(in, line)) {
        constexpr std::string_view key = "XDG_DOWNLOAD_DIR=\"";
        if (!line.starts_with(key)) continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) return std::nullopt;
        std::string value = line.substr(key.size(), end - key.size());
        if (value.starts_with("$HOME/")) {
            if (!home) return std::nullopt;
            // Position 5 is the slash after "$HOME", which is kept: with the home folder
            // "/home/u", "$HOME/Files" becomes "/home/u/Files".
            value = *home + value.substr(5);
        }
        return absolute(value);
    }
    return std::nullopt;
}

std::string numbered(const std::string& name, int n) {
    if (n == 0) return name;
    // Only the last extension is split off, so the number goes before it: "a.tar.gz" with 2
    // becomes "a.tar (2).gz".
    const std::filesystem::path p(name);
    const std::string stem = p.stem().string(), ext = p.extension().string();
    return stem + " (" + std::to_string(n) + ")" + ext;
}

}  // namespace

std::optional<std::string> downloads_folder(const EnvLookup& env) {
    if (auto dir = absolute(env("XDG_DOWNLOAD_DIR"))) return dir;
    const std::optional<std::string> home = absolute(env("HOME"));
    std::optional<std::string> config = absolute(env("XDG_CONFIG_HOME"));
    if (!config && home) config = *home + "/.config";
    if (config)
        if (auto dir = user_dirs_download(*config + "/user-dirs.dirs", home)) return dir;
    if (home) return *home + "/Downloads";
    return std::nullopt;
}

std::string download_file_name(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string out;
    // The cast matters where `char` is signed: bytes of UTF-8 sequences from 0x80 up would
    // otherwise be negative and be dropped as control characters.
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    // The limit counts bytes, and a longer name is replaced, not cut. With the longest suffix, "
    // (999)", a name reaches 206 bytes, below the 255 that common Linux file systems allow.
    if (!is_valid_utf8(out) || out.empty() || out == "." || out == ".." || out.size() > 200) return "download";
    return out;
}

Result<std::string> save_download(const std::string& folder, std::string_view name, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Error{"download_failed", folder + ": " + ec.message()};
    const std::string file = download_file_name(name);
    for (int n = 0; n <= kMaxNumbered; ++n) {
        const std::string path = (std::filesystem::path(folder) / numbered(file, n)).string();
        // The name is this download's once made here, exclusively: a file or
        // a link already there is passed over, never written through.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another number; other errors, such as a missing
            // permission, end the save at once.
            if (errno == EEXIST) continue;
            return Error{"download_failed", path + ": " + std::strerror(errno)};
        }
        ::close(fd);
        // If the content cannot be written, the empty file that claimed the name is removed again,
        // so no blank download stays behind.
        if (auto saved = replace_file(path, bytes); !saved) {
            ::unlink(path.c_str());
            return Error{"download_failed", saved.error().message};
        }
        return path;
    }
    return Error{"download_failed", folder + ": " + std::to_string(kMaxNumbered + 1) + " files named " + file + " are there already"};
}

}  // namespace kg::data
