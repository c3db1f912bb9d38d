/*
 * Writes each log record by opening, appending to and closing the file, with a size check before
 * each line. write_log finds the path from the home folder and passes it to write_log_to, which
 * does the work under one mutex. That mutex orders the threads of this process only; append mode
 * covers other processes.
 */
#include "src-pptx-com-addin/host/log.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <system_error>

#include "base/civil_date.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/host_clock.h"

namespace kg::addin {
namespace {

std::mutex g_log_mutex;

}  // namespace

std::string format_utc_timestamp(std::chrono::system_clock::time_point time) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    // A negative count would make the divisions below yield negative fields. For a time of day of
    // 32702 seconds they give 9 hours, 5 minutes and 2 seconds.
    if (ns < 0) ns = 0;
    const std::int64_t secs = ns / 1000000000;
    const std::int64_t millis = (ns % 1000000000) / 1000000;
    const std::int64_t days = secs / 86400;
    const std::int64_t sod = secs % 86400;
    const CivilDate date = civil_from_days(days);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(date.year),
                  date.month, date.day,
                  static_cast<long long>(sod / 3600), static_cast<long long>(sod / 60 % 60),
                  static_cast<long long>(sod % 60), static_cast<long long>(millis));
    return buf;
}

std::optional<std::filesystem::path> log_file_path() {
    auto home = home_folder();
    if (!home) return std::nullopt;
    return *home / "logs" / "pptx-com-addin.log";
}

std::filesystem::path rotated_log_path(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    return p.replace_extension(".log.1");
}

void write_log_to(const std::filesystem::path& file, std::string_view level, std::string_view message) {
    // A body that threw while holding the lock has already released it
    // (the guard unwinds), so a failed logger never silences later lines.
    std::lock_guard lock(g_log_mutex);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // For a missing file this sets `ec`, which skips the rotation; the open below then creates the
    // file. A failed rename is ignored too, and the line goes to the oversized file.
    auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kLogRotateBytes) std::filesystem::rename(file, rotated_log_path(file), ec);
    // One append-mode write per line, so that lines of two processes
    // sharing the file interleave only at line boundaries.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string line = format_utc_timestamp(host_clock().wall_now());
    line += " pid=" + std::to_string(static_cast<long long>(::getpid()));
    line += " tid=" + std::to_string(static_cast<long long>(::syscall(SYS_gettid)));
    line += ' ';
    line += level;
    line += ' ';
    line += message;
    line += '\n';
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

void write_log(std::string_view level, std::string_view message) {
    try {
        // The path lookup takes and releases the environment's mutex before the log mutex is
        // locked, so this call doesn't hold both.
        auto path = log_file_path();
        if (!path) return;
        write_log_to(*path, level, message);
    } catch (...) {
        // Logging never fails towards its caller.
    }
}

}  // namespace kg::addin
