#include "components/engine/io/workbook_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/file_replace.h"
#include "components/engine/io/workbook_json.h"

namespace kg::sheet::io {
namespace {

kg::Error io_error(const std::string& path) {
    return kg::Error{errno == ENOENT ? "not_found" : "io_error", path + ": " + std::strerror(errno)};
}

}  // namespace

kg::Result<std::string> read_file_bytes_limited(const std::string& path) {
    // Non-blocking, so that a FIFO or device named by outside input cannot
    // hang the open; only regular files are read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return io_error(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        kg::Error e = io_error(path);
        ::close(fd);
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return kg::Error{"io_error", path + ": not a regular file"};
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxWorkbookFileBytes) {
        ::close(fd);
        return kg::Error{"file_too_large", "files larger than 2 GB aren't supported"};
    }
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            kg::Error e = io_error(path);
            ::close(fd);
            return e;
        }
        if (n == 0) break;  // the file shrank while being read
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

kg::Result<Workbook> load_workbook_json_file(const std::string& path) {
    auto text = read_file_bytes_limited(path);
    if (!text.ok()) return text.error();
    auto wb = read_workbook_json(*text);
    if (!wb.ok()) return kg::Error{"invalid_workbook_json", wb.error().text()};
    Workbook out = std::move(*wb);
    out.styles.rebuild_index();
    if (out.sheets.empty()) return new_workbook();
    return out;
}

kg::Result<void> save_workbook_json_file(const Workbook& workbook, const std::string& path) {
    auto text = write_workbook_json(workbook);
    if (!text.ok()) return text.error();
    return kg::replace_file(path, *text);
}

}  // namespace kg::sheet::io
