// A folder of the temporary folder for one fuzz process's files: named
// "<prefix>-<pid>", made once (mode 0700, only this user may enter it) and
// taken away when the process ends. A worker that a time-out, an
// out-of-memory or a crash ends leaves by _Exit, which runs no destructor,
// so each process, as it makes its folder and again as it ends, also takes
// away the folders of its prefix whose process is gone. A folder of a
// process still running is never touched.
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace kg::fuzz {

class ProcessFolder {
public:
    explicit ProcessFolder(std::string_view prefix)
        : prefix_(std::string(prefix) + "-"),
          path_(std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()))) {
        remove_folders_of_ended_processes();
        std::error_code ec;
        // A folder of this process id left by an earlier process of the same id.
        if (owned_folder(path_)) std::filesystem::remove_all(path_, ec);
        if (::mkdir(path_.c_str(), 0700) != 0)
            throw std::runtime_error("cannot make the fuzz folder " + path_.string());
    }
    ~ProcessFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        remove_folders_of_ended_processes();
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // A folder (not a link to one) this user owns.
    static bool owned_folder(const std::filesystem::path& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    }

    void remove_folders_of_ended_processes() const {
        std::error_code ec;
        std::filesystem::directory_iterator it(path_.parent_path(), ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() <= prefix_.size() || name.compare(0, prefix_.size(), prefix_) != 0) continue;
            const std::string_view digits = std::string_view(name).substr(prefix_.size());
            long pid = 0;
            const auto [rest, err] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
            if (err != std::errc() || rest != digits.data() + digits.size() || pid <= 0) continue;
            if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
            if (!owned_folder(it->path())) continue;
            std::error_code ignored;
            std::filesystem::remove_all(it->path(), ignored);
        }
    }

    std::string prefix_;
    std::filesystem::path path_;
};

}  // namespace kg::fuzz
