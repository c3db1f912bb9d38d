#include "install/src/locations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <optional>
#include <string_view>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/file_replace.h"
#include "install/src/registry_store.h"
#include "platform/process/process.h"

namespace kg::setup {

namespace fs = std::filesystem;

Result<std::string> user_install_folder(const System& system) {
    std::optional<std::string> base = system.env("LOCALAPPDATA");
    if (!base) {
        // A relative XDG_DATA_HOME is none, as the data-folder rule says
        // (and as the registry's stand-in reads it).
        if (auto data = system.env("XDG_DATA_HOME"); data && data->starts_with('/')) base = *data;
        else if (auto home = system.env("HOME"); home && !home->empty()) base = *home + "/.local/share";
    }
    if (!base) return failure("LOCALAPPDATA is not set");
    return (fs::path(*base) / "Korvagraph" / "PowerPoint add-in").string();
}

bool path_is_under(const std::string& path, const std::string& base) {
    const fs::path p = fs::path(path).lexically_normal();
    const fs::path b = fs::path(base).lexically_normal();
    auto pi = p.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi) {
        if (bi->empty()) continue;  // a trailing separator: the path may end here
        if (pi == p.end() || *pi != *bi) return false;
        ++pi;
    }
    return true;
}

Result<std::string> machine_install_folder(const System& system, const RegistryStore& store) {
    auto folder = store.read_string(product_key_path(), "InstallFolder");
    if (!folder) return failure("the per-machine install has no InstallFolder");
    std::optional<std::string> base = system.env("ProgramW6432");
    if (!base) base = system.env("ProgramFiles");
    if (!base) base = "/opt";
    if (!path_is_under(*folder, *base))
        return failure("refusing " + *folder + ": the per-machine install lives under " + *base);
    return *folder;
}

Result<std::string> mcp_server_path(const System& system) {
    auto user = user_install_folder(system);
    if (!user.ok()) return user;
    const std::string u = *user + "/kg-pptx-mcp.exe";
    if (is_file(u)) return u;
    RegistryStore machine = machine_store(system.registry);
    if (auto folder = machine_install_folder(system, machine); folder.ok()) {
        const std::string m = *folder + "/kg-pptx-mcp.exe";
        if (is_file(m)) return m;
    }
    return u;
}

namespace {

// Carried images and files are read a piece at a time, so that an install
// holds a few megabytes beside the program whatever it carries.
constexpr std::size_t kPiece = std::size_t{4} << 20;

void release(const System& system, std::string_view piece) {
    if (system.release_carried) system.release_carried(piece);
}

}  // namespace

std::string carried_build_tag(const System& system) {
    return std::string(version_text) + "-" +
           sha256_hex(system.carried_addin, [&](std::string_view piece) { release(system, piece); }).substr(0, 8);
}

namespace {

// Whether the file holds exactly the carried bytes, compared a piece at a time.
bool holds_bytes(const System& system, const std::string& path, std::string_view bytes) {
    std::error_code ec;
    if (!is_file(path) || fs::file_size(path, ec) != bytes.size() || ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> buffer(std::min(kPiece, bytes.size()));
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const std::string_view piece = bytes.substr(at, kPiece);
        in.read(buffer.data(), static_cast<std::streamsize>(piece.size()));
        const bool same = in.gcount() == static_cast<std::streamsize>(piece.size()) &&
                          std::memcmp(buffer.data(), piece.data(), piece.size()) == 0;
        release(system, piece);
        if (!same) return false;
    }
    return true;
}

// A program file written whole through a temporary file renamed over it:
// a process that has the old file loaded keeps its bytes, and a failed
// write leaves the old file. The bytes go a piece at a time.
Result<void> write_bytes(const System& system, const std::string& path, std::string_view bytes) {
    remove_planted_link(path);
    auto replacement = FileReplacement::begin(path, 0755, run_temp_tag(system.pid));
    // A refusal that is no system error (a folder or a read-only file in the
    // file's place) says so itself; errno then means nothing.
    if (!replacement.ok() && replacement.error().code != "io_error") return replacement.error();
    int e = errno;
    if (replacement.ok()) {
        bool written = true;
        for (std::size_t at = 0; written && at < bytes.size(); at += kPiece) {
            const std::string_view piece = bytes.substr(at, kPiece);
            written = replacement->write(piece).ok();
            e = errno;
            release(system, piece);
        }
        if (written && replacement->commit().ok()) return {};
        e = errno;
    }
    return failure(path + ": " + error_text(e));
}

// A program file that may be running is renamed aside when it cannot be
// opened for writing (Linux lets a running program's file be written only
// when it is not busy: ETXTBSY).
void rename_aside(const System& system, const std::string& target, const std::string& folder,
                  std::string_view stem) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(target, ec))) return;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    fs::rename(target, folder + "/" + std::string(stem) + ".old-" + std::to_string(system.pid) + ".exe", ec);
}

}  // namespace

void remove_planted_link(const std::string& path) {
    struct stat info{};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) (void)::unlink(path.c_str());
}

std::string run_temp_tag(std::uint32_t pid) { return "run-" + std::to_string(pid); }

namespace {

// The digits of a process id at the start of `text`, and where they end.
std::optional<std::uint32_t> leading_pid(std::string_view text, std::size_t& end) {
    std::uint32_t pid = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || at == text.data()) return std::nullopt;
    end = static_cast<std::size_t>(at - text.data());
    return pid;
}

}  // namespace

// What a run ended part way (killed, or the machine went down) left beside
// a file and never got to remove: the copy it kept to put the file back,
// "<name>.rollback-<pid>", the temporary file such a copy was written
// through, ".<name>.rollback-<pid>.….tmp", and the temporary file of its own
// write of the file, ".<name>.run-<pid>.….tmp". Only those of a process no
// longer running go; a run going on beside this one keeps its own.
void delete_copies_of_ended_runs(const std::string& path, std::uint32_t own_pid) {
    const fs::path file(path);
    const std::string kept = file.filename().string() + ".rollback-";
    const std::string temporaries[] = {"." + kept, "." + file.filename().string() + ".run-"};
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string_view rest;
        bool whole = true;  // the id ends the name
        if (name.starts_with(kept)) {
            rest = std::string_view(name).substr(kept.size());
        } else if (const auto* t = std::find_if(std::begin(temporaries), std::end(temporaries),
                                                [&](const std::string& p) { return name.starts_with(p); });
                   t != std::end(temporaries) && name.ends_with(".tmp")) {
            rest = std::string_view(name).substr(t->size());
            whole = false;
        } else {
            continue;
        }
        std::size_t digits = 0;
        const auto pid = leading_pid(rest, digits);
        if (!pid || *pid == own_pid || platform::process_running(*pid)) continue;
        if (whole ? digits != rest.size() : rest.substr(digits, 1) != ".") continue;
        std::error_code ignored;
        if (fs::is_regular_file(it->symlink_status(ignored))) fs::remove(it->path(), ignored);
    }
}


Result<void> copy_file_replacing(const std::string& source, const std::string& target, int& os_error,
                                 std::string_view temp_tag) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        os_error = errno ? errno : ENOENT;
        return failure(source + ": " + error_text(os_error));
    }
    remove_planted_link(target);
    auto replacement = FileReplacement::begin(target, 0755, temp_tag);
    if (!replacement.ok()) {
        os_error = replacement.error().code == "io_error" ? errno : 0;
        return replacement.error();
    }
    std::vector<char> buffer(kPiece);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        if (!replacement->write(std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount()))).ok()) {
            os_error = errno;
            return failure(target + ": " + error_text(os_error));
        }
    }
    if (in.bad()) {
        os_error = EIO;
        return failure(source + ": " + error_text(os_error));
    }
    if (auto committed = replacement->commit(); !committed.ok()) {
        os_error = errno;
        return committed;
    }
    return {};
}

namespace {

// Makes each missing folder of the path with mode 0755 less the file mode
// mask: never one that others may write, whatever the mask.
Result<void> make_folders(const fs::path& path) {
    fs::path at;
    for (const fs::path& part : path) {
        at /= part;
        if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) return failure(at.string() + ": " + error_text(errno));
    }
    return {};
}

// One of the folders that hold the installed programs, as it stands: a real
// folder (the install folder and the one above it may be links the user
// made, and are judged by what they lead to; a link in place of the
// versions folder or a build folder is refused, never followed), this
// user's, and one no other account may write (which could put its own
// program in the add-in's place).
Result<void> check_program_folder(const std::string& folder, bool may_be_link) {
    struct stat info{};
    if (::lstat(folder.c_str(), &info) != 0) return failure(folder + ": " + error_text(errno));
    if (S_ISLNK(info.st_mode)) {
        if (!may_be_link) return failure(folder + " is a link; it is not followed and nothing was installed");
        if (::stat(folder.c_str(), &info) != 0) return failure(folder + ": " + error_text(errno));
    }
    if (!S_ISDIR(info.st_mode)) return failure(folder + " is not a folder; nothing was installed");
    if (info.st_uid != ::geteuid()) return failure(folder + " belongs to another user; nothing was installed");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return failure(folder + ": other users may write it; nothing was installed");
    return {};
}

}  // namespace

Result<void> prepare_program_folders(const std::string& install_folder, const std::string& build_folder) {
    const std::string product = fs::path(install_folder).parent_path().string();
    if (auto made = make_folders(fs::path(product).parent_path()); !made.ok()) return made;
    // Each folder made where missing, then looked at before the next is made in it.
    const std::pair<std::string, bool> folders[] = {
        {product, true}, {install_folder, true}, {install_folder + "/versions", false}, {build_folder, false}};
    for (const auto& [folder, may_be_link] : folders) {
        if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return failure(folder + ": " + error_text(errno));
        if (auto checked = check_program_folder(folder, may_be_link); !checked.ok()) return checked;
    }
    return {};
}

Result<void> install_carried_addin(const System& system, const std::string& build_folder) {
    const std::string dll = build_folder + "/kg_ppt_addin.dll";
    if (!holds_bytes(system, dll, system.carried_addin))
        if (auto written = write_bytes(system, dll, system.carried_addin); !written.ok()) return written;
    // The data-sheet program the add-in starts from its own folder.
    const std::string data = build_folder + "/" + std::string(kDataSheetProgramFile);
    if (system.carried_data_sheet.empty() || holds_bytes(system, data, system.carried_data_sheet)) return {};
    return write_bytes(system, data, system.carried_data_sheet);
}

void delete_leftovers(const std::string& install_folder, std::string_view prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(install_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        // Looked at as it stands: a link to a folder is a link, and goes.
        std::error_code ignored;
        const auto status = it->symlink_status(ignored);
        if (fs::is_symlink(status) || fs::is_regular_file(status)) fs::remove(it->path(), ignored);
    }
}

Result<void> place_setup_copy(const System& system, const std::string& running_program,
                              const std::string& install_folder) {
    const std::string target = install_folder + "/setup.exe";
    delete_leftovers(install_folder, "setup.old-");
    if (same_file(running_program, target)) return {};
    rename_aside(system, target, install_folder, "setup");
    // Copied a piece at a time: the program carries the add-in and the data
    // sheet, and read whole it would be held twice over.
    int e = 0;
    if (auto copied = copy_file_replacing(running_program, target, e, run_temp_tag(system.pid)); !copied.ok()) {
        if (same_bytes(running_program, target)) return {};
        return failure("could not copy setup to " + target + ": " + (e ? error_text(e) : copied.error().message));
    }
    return {};
}

Result<std::string> install_mcp_server(const System& system, const std::string& install_folder) {
    delete_leftovers(install_folder, "kg-pptx-mcp.old-");
    const std::string target = install_folder + "/kg-pptx-mcp.exe";
    if (holds_bytes(system, target, system.carried_mcp)) return target;
    rename_aside(system, target, install_folder, "kg-pptx-mcp");
    auto written = write_bytes(system, target, system.carried_mcp);
    if (!written.ok()) return written.error();
    return target;
}

}  // namespace kg::setup
