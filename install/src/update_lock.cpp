#include "install/src/update_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace kg::setup {

UpdateLock& UpdateLock::operator=(UpdateLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

UpdateLock::~UpdateLock() {
    if (fd_ >= 0) ::close(fd_);
}

Result<UpdateLock> take_update_lock(const std::string& install_folder) {
    // The folder of an install whose files went missing is made again: the
    // update's new setup writes into it.
    std::error_code made;
    std::filesystem::create_directories(install_folder, made);
    const std::string path = install_folder + "/update.lock";
    // Only opened, never written (a lock needs no write access), and not
    // inherited by the new setup the run starts, which must not keep the
    // lock once this run has ended.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return failure(path + ": " + error_text(errno));
    UpdateLock lock(fd);
    struct stat info{};
    if (::fstat(fd, &info) != 0) return failure(path + ": " + error_text(errno));
    if (!S_ISREG(info.st_mode)) return failure(path + ": not a file; not updating");
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return failure("another update of " + std::string(display_name) + " is running; not updating");
        return failure(path + ": " + error_text(errno));
    }
    return lock;
}

}  // namespace kg::setup
