#include "base/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <climits>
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

// "." + name + "." + [tag + "."] + 16 hex digits + ".tmp": a name near the
// system's limit of 255 bytes is shortened in the temporary name (cut before
// a UTF-8 continuation byte), so a long file name still saves.
std::string temp_stem(const std::string& target, std::string_view tag) {
    const std::size_t kAdded = 1 + 1 + (tag.empty() ? 0 : tag.size() + 1) + 16 + 4;
    std::string name = name_of(target);
    if (name.size() + kAdded > NAME_MAX) {
        std::size_t keep = NAME_MAX - kAdded;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
        name.resize(keep);
    }
    return folder_of(target) + "/." + name + "." + (tag.empty() ? std::string() : std::string(tag) + ".");
}

}  // namespace

bool link_may_be_followed(const LinkOwners& owners) {
    const bool shared_folder = (owners.folder_mode & S_ISVTX) != 0 && (owners.folder_mode & S_IWOTH) != 0;
    return !shared_folder || owners.link_uid == owners.follower_uid || owners.link_uid == owners.folder_uid;
}

Result<std::string> resolve_file_links(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // The kernel's rule for links in shared folders, applied here too:
        // the rename below would otherwise replace whatever file a link
        // another user planted points at.
        struct stat folder {};
        if (::stat(folder_of(current).c_str(), &folder) != 0) return io_error("look at", current, errno);
        if (!link_may_be_followed({st.st_uid, folder.st_uid, folder.st_mode, ::geteuid()})) {
            return Error{"link_refused", "'" + path +
                                             "' is a link another user left in a shared folder; it was not "
                                             "followed and nothing was written"};
        }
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

// Creates a fresh temporary file beside `target` (exclusively, without
// following links); its descriptor and name, or the errno.
int create_beside(const std::string& target, unsigned mode, std::string& temp, std::string_view tag = {}) {
    const std::string stem = temp_stem(target, tag);
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        temp = stem + random_suffix() + ".tmp";
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 07777));
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -errno;
    }
    return -EEXIST;
}

// A file this process may write but does not own (a colleague's file in a
// shared folder, writable by the group): a renamed copy would take this
// process's owner, so the bytes are written into the file itself. A full
// copy is written beside it first: a disk too full (or a size limit too
// small) for the new bytes fails there, with the file untouched; should the
// rewrite still fail, the complete copy replaces the file (it is then this
// user's), or the old bytes go back. The file is never left half-written.
Result<void> rewrite_in_place(const std::string& path, const std::string& target, std::string_view bytes,
                              std::string_view temp_tag) {
    std::string reserve;
    const int rfd = create_beside(target, 0600, reserve, temp_tag);
    if (rfd < 0) {
        return Error{"io_error", "can't save '" + path + "' safely: no copy can be written beside it (" +
                                     std::strerror(-rfd) + "); it was not changed"};
    }
    int err = write_all(rfd, bytes);
    if (err == 0 && ::fsync(rfd) != 0) err = errno;
    if (::close(rfd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(reserve.c_str());
        errno = err;
        return io_error("write", path, err);
    }

    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        ::unlink(reserve.c_str());
        errno = err;
        return io_error("write", path, err);
    }
    // The old bytes, for the case where neither the rewrite nor the copy
    // can take the file's place.
    struct stat st {};
    std::string old_bytes;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        old_bytes.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t n = ::pread(fd, old_bytes.data(), old_bytes.size(), 0);
        old_bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    err = write_all(fd, bytes);
    if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (err == 0) {
        if (::close(fd) != 0) err = errno;
        ::unlink(reserve.c_str());
        if (err != 0) {
            errno = err;
            return io_error("write", path, err);
        }
        return {};
    }
    // The rewrite failed part-way: the complete copy takes the file's
    // place; where the folder refuses that (a shared folder's sticky bit),
    // the old bytes are put back.
    if (::rename(reserve.c_str(), target.c_str()) != 0) {
        ::unlink(reserve.c_str());
        if (::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, old_bytes) == 0) {
            if (::ftruncate(fd, static_cast<off_t>(old_bytes.size())) != 0) { /* reported below */ }
        }
        ::close(fd);
        errno = err;
        return io_error("write", path, err);
    }
    ::close(fd);
    return {};
}

// A read-only file is never replaced, whoever asks: an office program
// refuses to save over it, and so does this, even for the administrator,
// who the system would let write anything.
bool read_only(const std::string& target, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0;
}

}  // namespace

Result<FileReplacement> FileReplacement::begin(const std::string& path, unsigned new_file_mode,
                                               std::string_view temp_tag) {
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
    std::string temp;
    const int fd = create_beside(target, new_file_mode, temp, temp_tag);
    if (fd < 0) return io_error("write", path, -fd);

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

bool replace_file_rewrites_in_place(const std::string& path) {
    if (::geteuid() == 0) return false;
    auto resolved = resolve_file_links(path);
    if (!resolved.ok()) return false;
    struct stat st {};
    return ::lstat(resolved->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid != ::geteuid();
}

Result<void> replace_file(const std::string& path, std::string_view bytes, unsigned new_file_mode,
                          std::string_view temp_tag) {
    // Another user's file this process may write keeps its owner: it is
    // rewritten in place once the bytes are all here.
    if (::geteuid() != 0) {
        auto resolved = resolve_file_links(path);
        if (!resolved.ok()) return resolved.error();
        struct stat st {};
        if (::lstat(resolved->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid != ::geteuid()) {
            if (read_only(*resolved, st)) return Error{"read_only", "'" + path + "' is read-only; it was not replaced"};
            return rewrite_in_place(path, *resolved, bytes, temp_tag);
        }
    }
    auto save = FileReplacement::begin(path, new_file_mode, temp_tag);
    if (!save.ok()) return save.error();
    if (auto written = save->write(bytes); !written.ok()) return written;
    return save->commit();
}

}  // namespace kg
