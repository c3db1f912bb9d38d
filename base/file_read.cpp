/*
 * Opens regular files and reads them through a descriptor that RegularFile owns and closes. Both
 * readers go through open_regular, which turns the kind of failure into a worded Error, and then
 * loop over read_some until it returns 0. One gathers the bytes into a string under a limit; the
 * other passes them on from a single reused buffer.
 */
#include "base/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace kg {

namespace {

Error read_error(const std::string& path, int err) {
    return Error{"io_error", "can't read '" + path + "': " + std::strerror(err)};
}

// The messages of read_file_within and read_file_pieces.
Error open_error(const std::string& path, const RegularFileError& error) {
    switch (error.kind) {
    case RegularFileError::Kind::NotFound: return Error{"not_found", "'" + path + "' does not exist"};
    case RegularFileError::Kind::NotAFile: return Error{"not_a_file", "'" + path + "' is not a regular file"};
    case RegularFileError::Kind::Failed: break;
    }
    return read_error(path, error.system_error);
}

Result<RegularFile> open_regular(const std::string& path) {
    auto file = open_regular_file(path);
    if (!file.ok()) return open_error(path, file.error());
    return std::move(*file);
}

// Up to `want` bytes at `into`; 0 at the end of the file.
Result<std::size_t> read_some(const std::string& path, const RegularFile& file, char* into, std::size_t want) {
    while (true) {
        const ssize_t got = ::read(file.fd(), into, want);
        if (got >= 0) return static_cast<std::size_t>(got);
        // A read interrupted by a signal before it got any bytes is simply tried again; other
        // failures end the read.
        if (errno != EINTR) return read_error(path, errno);
    }
}

Error too_large(const std::string& path, std::size_t max_bytes) {
    return Error{"too_large", "'" + path + "' is larger than " + std::to_string(max_bytes) + " bytes"};
}

}  // namespace

// The source is left with -1, so its destructor skips the close and the descriptor is closed once.
RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

RegularFile::~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
}

// O_NONBLOCK lets the open of a FIFO return at once (and is nothing to a
// regular file's reads); fstat then says what it is.
Result<RegularFile, RegularFileError> open_regular_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        return RegularFileError{err == ENOENT ? RegularFileError::Kind::NotFound : RegularFileError::Kind::Failed, err};
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        return RegularFileError{RegularFileError::Kind::Failed, err};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return RegularFileError{RegularFileError::Kind::NotAFile, 0};
    }
    // From here the returned object owns the descriptor; the failure returns above have to close
    // it themselves.
    return RegularFile(fd, static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)));
}

Result<std::string> read_file_within(const std::string& path, std::size_t max_bytes) {
    auto file = open_regular(path);
    if (!file.ok()) return file.error();
    if (file->size() > max_bytes) return too_large(path, max_bytes);
    // Room for what the file says it holds; a file that grows meanwhile is
    // still read no further than the bound and a byte.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(file->size()) + 1);
    char piece[1 << 16];
    while (bytes.size() <= max_bytes) {
        // Asks for at most one byte past the bound, which is enough to tell a full file from an
        // oversized one. With max_bytes 10, a file of 10 bytes gets one more read that returns 0
        // and is accepted; an 11th byte ends the loop and is refused below.
        auto got = read_some(path, *file, piece, std::min(sizeof piece, max_bytes + 1 - bytes.size()));
        if (!got.ok()) return got.error();
        if (*got == 0) break;
        bytes.append(piece, *got);
    }
    if (bytes.size() > max_bytes) return too_large(path, max_bytes);
    return bytes;
}

Result<std::uint64_t> read_file_pieces(const std::string& path, std::size_t piece_bytes,
                                       const std::function<void(std::string_view)>& piece) {
    auto file = open_regular(path);
    if (!file.ok()) return file.error();
    // A size of 0 would make read return 0, which the loop takes for the end of the file.
    const std::size_t size = std::max<std::size_t>(piece_bytes, 1);
    const auto buffer = std::make_unique<char[]>(size);
    std::uint64_t total = 0;
    while (true) {
        auto got = read_some(path, *file, buffer.get(), size);
        if (!got.ok()) return got.error();
        if (*got == 0) return total;
        total += *got;
        // The view is good only during this call, as the next read overwrites the buffer. Pieces
        // already handed over are not taken back if a later read fails.
        piece(std::string_view(buffer.get(), *got));
    }
}

}  // namespace kg
