#include "install/src/update_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kg::setup {

SetupLock& SetupLock::operator=(SetupLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

SetupLock::~SetupLock() {
    // Only closed, never unlocked: a lock shared with a program this run
    // started stays taken while that program holds it.
    if (fd_ >= 0) ::close(fd_);
}

void SetupLock::lend(bool lent) {
    if (fd_ < 0) return;
    const int flags = ::fcntl(fd_, F_GETFD);
    if (flags >= 0) (void)::fcntl(fd_, F_SETFD, lent ? flags & ~FD_CLOEXEC : flags | FD_CLOEXEC);
}

namespace {

// A descriptor this process inherited on the same lock file that holds the
// lock (a lock on a file belongs to the open file, which the run that lent
// it shares with this one): taking it again through that descriptor
// succeeds, through any other it fails while the lock is held. -1 when
// there is none. Another lock of this same process on the file is none.
int inherited_holder(int own_fd, const struct stat& own) {
    std::vector<int> candidates;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        const int listing = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            int fd = -1;
            const auto [at, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
            if (error != std::errc() || at != name.data() + name.size() || fd == own_fd || fd == listing) continue;
            candidates.push_back(fd);
        }
        ::closedir(dir);
    }
    for (const int fd : candidates) {
        struct stat info{};
        if (::fstat(fd, &info) != 0 || info.st_dev != own.st_dev || info.st_ino != own.st_ino) continue;
        // A lock this process took itself is closed on exec; only a lent
        // one is not.
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags < 0 || (flags & FD_CLOEXEC) != 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        // Passed on no further (to the task tool, say).
        (void)::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
        return fd;
    }
    return -1;
}

}  // namespace

Result<SetupLock> take_lock_file(const std::string& path, const std::string& busy, std::string_view refusal) {
    // Only opened, never written (a lock needs no write access), and not
    // inherited by the programs the run starts unless it lends it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return failure(path + ": " + error_text(errno));
    SetupLock lock(fd);
    struct stat info{};
    if (::fstat(fd, &info) != 0) return failure(path + ": " + error_text(errno));
    if (!S_ISREG(info.st_mode)) return failure(path + ": not a file; " + std::string(refusal));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) return failure(path + ": " + error_text(errno));
        const int inherited = inherited_holder(fd, info);
        if (inherited < 0) return failure(busy);
        return SetupLock(inherited);
    }
    return lock;
}

Result<SetupLock> take_update_lock(const std::string& install_folder) {
    // The folder of an install whose files went missing is made again: the
    // update's new setup writes into it.
    std::error_code made;
    std::filesystem::create_directories(install_folder, made);
    return take_lock_file(install_folder + "/update.lock",
                          "another update of " + std::string(display_name) + " is running; not updating",
                          "not updating");
}

std::string install_lock_path(const std::string& folder, InstallScope scope) {
    return folder + (scope == InstallScope::User ? "/setup-user.lock" : "/setup-machine.lock");
}

Result<SetupLock> take_install_lock(const std::string& folder, const InstallLockNeed& need) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::string whose = need.scope == InstallScope::User ? "this user" : "this PC";
    return take_lock_file(install_lock_path(folder, need.scope),
                          "another setup of " + std::string(display_name) + " is running for " + whose + "; not " +
                              need.doing,
                          "not " + need.doing);
}

}  // namespace kg::setup
