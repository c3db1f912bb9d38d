#include "base/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kg {

Result<std::string> read_file_within(const std::string& path, std::size_t max_bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return Error{"not_found", "'" + path + "' does not exist"};
        return Error{"io_error", "can't read '" + path + "': " + std::strerror(err)};
    }
    std::string bytes;
    struct stat info{};
    // Room for what the file says it holds, never more than the bound allows.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), max_bytes) + 1);
    char piece[1 << 16];
    while (bytes.size() <= max_bytes) {
        const std::size_t want = std::min(sizeof piece, max_bytes + 1 - bytes.size());
        const ssize_t got = ::read(fd, piece, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int err = errno;
            ::close(fd);
            return Error{"io_error", "can't read '" + path + "': " + std::strerror(err)};
        }
        if (got == 0) break;
        bytes.append(piece, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (bytes.size() > max_bytes)
        return Error{"too_large", "'" + path + "' is larger than " + std::to_string(max_bytes) + " bytes"};
    return bytes;
}

}  // namespace kg
