// Reading a file that comes from outside (a state file, a stand-in's store,
// a log read back, a download) within a bound: a small one whole, never more
// than the bound and one byte, so a file that grew past it costs no more
// than the bound before it is refused; a large one a piece at a time, so it
// is never held whole. Only a regular file is read: the open does not wait
// (a FIFO with no writer would hold it for ever) and a folder, FIFO, device
// or socket is then refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg {

// A regular file open for reading and its size then, closed when it goes.
class RegularFile {
public:
    RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&&) = delete;
    ~RegularFile();
    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }

private:
    int fd_;
    std::uint64_t size_;
};

// Why a file could not be opened as a regular one: no such file, something
// else than a regular file (a folder, FIFO, device or socket), or another
// failure of the system (its error number in `system_error`).
struct RegularFileError {
    enum class Kind : std::uint8_t { NotFound, NotAFile, Failed };
    Kind kind = Kind::Failed;
    int system_error = 0;
};

// The file at `path` opened without waiting (a FIFO with no writer would
// hold a plain open for ever), then checked to be a regular file. Each
// caller words the error its users see.
Result<RegularFile, RegularFileError> open_regular_file(const std::string& path);

// The file's bytes when it holds at most `max_bytes`. Errors: "not_found"
// (no such file), "not_a_file" ("'PATH' is not a regular file"),
// "too_large" ("'PATH' is larger than N bytes"; a file whose size says so is
// refused before a byte is read), "io_error" (the path and the system's
// reason).
Result<std::string> read_file_within(const std::string& path, std::size_t max_bytes);

// The file's bytes handed to `piece` in order, at most `piece_bytes` (at
// least one) at a time; the bytes read in all. Errors as read_file_within's
// but "too_large".
Result<std::uint64_t> read_file_pieces(const std::string& path, std::size_t piece_bytes,
                                       const std::function<void(std::string_view)>& piece);

}  // namespace kg
