#include "base/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/random_text.h"

namespace kg {

namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kMaxNameTries = 16;

Error io_error(const std::string& what, const std::string& path, int err) {
    return Error{"io_error", "can't " + what + " '" + path + "': " + std::strerror(err)};
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// 16 random hex digits for a temporary name (zeros when the system has no
// random bytes: the name is still created exclusively).
std::string random_suffix() { return random_hex(8).value_or(std::string(16, '0')); }

}  // namespace

Result<std::string> resolve_file_links(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return io_error("read the link", current, errno);
        if (static_cast<std::size_t>(n) >= target.size()) {
            return Error{"io_error", "can't read the link '" + current + "': its target is too long"};
        }
        target.resize(static_cast<std::size_t>(n));
        current = (target.empty() || target[0] == '/') ? target : folder_of(current) + "/" + target;
    }
    return Error{"link_loop", "'" + path + "' leads through more than 40 symbolic links"};
}

namespace {

// Writes the whole of `bytes` at fd; the errno of a failure, 0 when done.
int write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A file this process may write but does not own (a colleague's file in a
// shared folder, writable by the group): a renamed copy would take this
// process's owner, so the bytes, complete in memory, are written into the
// file itself. The owner, group and mode stay the file's own.
Result<void> rewrite_in_place(const std::string& path, const std::string& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return io_error("write", path, errno);
    int err = write_all(fd, bytes);
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        errno = err;
        return io_error("write", path, err);
    }
    return {};
}

// A read-only file is never replaced, whoever asks: an office program
// refuses to save over it, and so does this, even for the administrator,
// who the system would let write anything.
bool read_only(const std::string& target, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

}  // namespace

Result<FileReplacement> FileReplacement::begin(const std::string& path, unsigned new_file_mode) {
    auto resolved = resolve_file_links(path);
    if (!resolved.ok()) return resolved.error();
    const std::string target = *resolved;

    struct stat old {};
    bool had_file = false;
    if (::lstat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            return Error{"not_regular_file", "'" + path + "' is not a regular file; nothing was written"};
        }
        had_file = true;
        if (read_only(target, old)) return Error{"read_only", "'" + path + "' is read-only; it was not replaced"};
    } else if (errno != ENOENT) {
        return io_error("look at", path, errno);
    }

    // A fresh name in the target's folder, created exclusively: an existing
    // file or link of that name is never opened.
    const std::string stem = folder_of(target) + "/." + name_of(target) + ".";
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < kMaxNameTries && fd < 0; ++attempt) {
        temp = stem + random_suffix() + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(new_file_mode & 07777));
        if (fd < 0 && errno != EEXIST) return io_error("write", path, errno);
    }
    if (fd < 0) return io_error("write", path, EEXIST);

    // Messages name the user's file: the temporary one is this save's own
    // business and is gone when the message is read.
    FileReplacement out(path, target, temp, fd);
    if (had_file) {
        // Owner first: changing the owner may clear set-id bits, which the
        // mode then restores where allowed. Either may be refused to an
        // unprivileged process for a file it does not own; the permission
        // bits must hold, so their failure fails the save.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) { /* keep our group */ }
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
            const int err = errno;
            out.abandon();
            return io_error("set the permissions of", path, err);
        }
    }
    return out;
}

FileReplacement::FileReplacement(FileReplacement&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)), temp_(std::move(other.temp_)), fd_(other.fd_),
      failed_(other.failed_) {
    other.fd_ = -1;
    other.temp_.clear();
}

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept {
    if (this != &other) {
        abandon();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temp_ = std::move(other.temp_);
        fd_ = other.fd_;
        failed_ = other.failed_;
        other.fd_ = -1;
        other.temp_.clear();
    }
    return *this;
}

FileReplacement::~FileReplacement() { abandon(); }

void FileReplacement::abandon() {
    const int reason = errno;  // kept for the caller of the step that failed
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    errno = reason;
}

Result<void> FileReplacement::write(std::string_view bytes) {
    if (fd_ < 0 || failed_) return Error{"io_error", "can't write '" + path_ + "': the save has already ended"};
    if (const int err = write_all(fd_, bytes); err != 0) {
        failed_ = true;
        abandon();
        errno = err;
        return io_error("write", path_, err);
    }
    return {};
}

Result<void> FileReplacement::commit() {
    if (fd_ < 0 || failed_) return Error{"io_error", "can't write '" + path_ + "': the save has already ended"};
    const std::string temp = temp_;
    if (::fsync(fd_) != 0) {
        const int err = errno;
        abandon();
        return io_error("flush", path_, err);
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        const int err = errno;
        abandon();
        return io_error("close", path_, err);
    }
    if (::rename(temp.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        abandon();
        return io_error("replace", path_, err);
    }
    temp_.clear();
    return {};
}

Result<void> replace_file(const std::string& path, std::string_view bytes, unsigned new_file_mode) {
    // Another user's file this process may write keeps its owner: it is
    // rewritten in place once the bytes are all here.
    if (::geteuid() != 0) {
        auto resolved = resolve_file_links(path);
        if (!resolved.ok()) return resolved.error();
        struct stat st {};
        if (::lstat(resolved->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid != ::geteuid()) {
            if (read_only(*resolved, st)) return Error{"read_only", "'" + path + "' is read-only; it was not replaced"};
            return rewrite_in_place(path, *resolved, bytes);
        }
    }
    auto save = FileReplacement::begin(path, new_file_mode);
    if (!save.ok()) return save.error();
    if (auto written = save->write(bytes); !written.ok()) return written;
    return save->commit();
}

}  // namespace kg
