/*
 * Filters log records by target and level, formats them as UTC lines and sends them to standard
 * error and a size-capped file. The logger is installed before the log file is open, so early
 * lines wait in the sink's pending list; opening the file rotates the older ones and writes the
 * waiting lines first, while disabling it discards them. The sink is shared between threads and is
 * touched under `mutex_`. Once the sink is closed, records go on to standard error alone.
 */
#include "apps/korvagraph-data/log/app_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "base/ascii_text.h"
#include "base/civil_date.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "platform/thread/thread.h"

namespace kg::data {

namespace {

// The position in the table is the level: "off" is 0, "warn" 2, "trace" 5. The order must agree
// with the values of `LogLevel`, since `enabled` compares the two as numbers.
std::optional<std::uint8_t> parse_level(std::string_view text) {
    static constexpr std::string_view names[] = {"off", "error", "warn", "info", "debug", "trace"};
    for (std::uint8_t i = 0; i < 6; ++i)
        if (ascii_iequals(text, names[i])) return i;
    return std::nullopt;
}

// Stops at the largest value instead of wrapping, as a wrapped total would look small and slip
// under the size cap.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

}  // namespace

// The highest level that some target can pass, which `init_logging` gives to `install_logger`:
// "warn,net=debug" has 4, although the default is 2.
std::uint8_t LogFilter::max_level() const {
    std::uint8_t m = default_level;
    for (const LogDirective& d : directives) m = std::max(m, d.level);
    return m;
}

bool target_matches(std::string_view name, std::string_view target) {
    // A trailing star compares the bare prefix, so "kg*" matches "kgx" too. Without it the name
    // must match whole or be followed by "::": "kg" matches "kg" and "kg::data", not "kgx".
    if (!name.empty() && name.back() == '*') return target.starts_with(name.substr(0, name.size() - 1));
    if (target == name) return true;
    return target.size() > name.size() + 1 && target.starts_with(name) && target.substr(name.size(), 2) == "::";
}

bool LogFilter::enabled(LogLevel level, std::string_view target) const {
    const LogDirective* best = nullptr;
    for (const LogDirective& d : directives)
        if (target_matches(d.name, target) && (!best || d.name.size() >= best->name.size())) best = &d;
    const std::uint8_t wanted = best ? best->level : default_level;
    // `Off` has the value 0 and would pass the comparison at every wanted level, so it is ruled
    // out by itself.
    return level != LogLevel::Off && static_cast<std::uint8_t>(level) <= wanted;
}

LogFilter parse_log_filter(std::string_view text) {
    text = trim_ascii_space(text);
    if (text.empty()) text = kDefaultLogFilter;
    LogFilter filter;
    std::size_t start = 0;
    // After the last piece `start` is one past the size, which ends the loop. A comma at the end
    // gives one more, empty piece, which is skipped.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view piece = trim_ascii_space(text.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) continue;
        if (const std::size_t eq = piece.find('='); eq != std::string_view::npos) {
            const std::string_view name = trim_ascii_space(piece.substr(0, eq));
            const auto level = parse_level(trim_ascii_space(piece.substr(eq + 1)));
            // A directive with an empty name or an unknown level is left out without a message.
            if (!name.empty() && level) filter.directives.push_back({std::string(name), *level});
        } else if (const auto level = parse_level(piece)) {
            // When several bare levels are given, the last one stands.
            filter.default_level = *level;
        } else {
            // A bare word that is no level is taken as a target name, with everything up to trace
            // (5) let through.
            filter.directives.push_back({std::string(piece), 5});
        }
    }
    return filter;
}

std::string log_file_path(const std::string& folder, int n) {
    const std::string name = n == 0 ? "cellforge.log" : "cellforge." + std::to_string(n) + ".log";
    return (std::filesystem::path(folder) / name).string();
}

// The callers hold the logger's mutex; this function takes no lock of its own.
void write_log_text(LogSink& sink, std::string_view text) {
    if (sink.closed || !sink.file) return;
    std::string notice;
    const std::uint64_t total = saturating_add(sink.written, text.size());
    // A text that exactly fills the cap is still written: with a cap of 100 and 90 written, 10
    // bytes fit and 11 do not. The text that would pass it is replaced by the notice, which may
    // itself run a little over the cap. `notice` is declared outside this block because `text`
    // points into it until the write below.
    if (total > sink.size_cap) {
        sink.closed = true;
        notice = "log file reached " + std::to_string(sink.size_cap) + " bytes; later records go to standard error only\n";
        text = notice;
    } else {
        sink.written = total;
    }
    // Each text is flushed at once, so it does not sit in the stream's buffer if the process dies.
    // After a failed write the sink is also marked closed, or `log` would start to collect pending
    // lines again.
    if (std::fwrite(text.data(), 1, text.size(), sink.file) != text.size() || std::fflush(sink.file) != 0) {
        std::fclose(sink.file);
        sink.file = nullptr;
        sink.closed = true;
    }
}

std::string format_log_line(LogLevel level, std::string_view thread, std::string_view target,
                            std::string_view message, std::int64_t unix_ms) {
    // Times before 1970 are shown as the epoch, which keeps the divisions below free of negative
    // remainders. For example 90'061'001 ms is day 1 with 3'661'001 ms left, written as
    // 1970-01-02T01:01:01.001Z.
    if (unix_ms < 0) unix_ms = 0;
    const std::int64_t days = unix_ms / 86'400'000;
    std::int64_t rest = unix_ms % 86'400'000;
    const CivilDate date = civil_from_days(days);
    const int hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    const int minute = static_cast<int>(rest / 60'000);
    rest %= 60'000;
    const int second = static_cast<int>(rest / 1000);
    const int millis = static_cast<int>(rest % 1000);
    // One newline at the end of the message is dropped, since the line gets its own.
    if (message.ends_with('\n')) message.remove_suffix(1);
    char head[64];
    std::snprintf(head, sizeof head, "%04lld-%02d-%02dT%02d:%02d:%02d.%03dZ %-5s [",
                  static_cast<long long>(date.year), date.month, date.day, hour,
                  minute, second, millis, std::string(log_level_name(level)).c_str());
    std::string line = head;
    // Only the fixed-size head goes through the buffer; the parts of free length are appended to
    // the string and are not cut.
    line.append(thread).append("] ").append(target).append(": ").append(message).push_back('\n');
    return line;
}

std::string current_thread_label() {
    const std::string& name = platform::current_thread_name();
    if (!name.empty()) return name;
    return platform::is_main_thread() ? "main" : "?";
}

AppLogger::AppLogger(LogFilter filter) : filter_(std::move(filter)) {
    echo_ = [](std::string_view line) { (void)!std::fwrite(line.data(), 1, line.size(), stderr); };
}

AppLogger::~AppLogger() {
    if (sink_.file) std::fclose(sink_.file);
}

bool AppLogger::enabled(LogLevel level, std::string_view target) const { return filter_.enabled(level, target); }

void AppLogger::set_size_cap(std::uint64_t cap) {
    std::lock_guard lock(mutex_);
    sink_.size_cap = cap;
}

void AppLogger::log(const LogRecord& record) {
    if (!enabled(record.level, record.target)) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    const std::string line = format_log_line(record.level, current_thread_label(), record.target, record.message, ms);
    // The echo runs before the lock is taken, so a slow standard error does not hold up threads
    // that write to the file; lines of different threads can therefore stand in another order
    // there than in the file.
    if (echo_) echo_(line);
    std::lock_guard lock(mutex_);
    if (sink_.file) {
        write_log_text(sink_, line);
    } else if (!sink_.closed) {
        // When the list is full the earliest lines are kept and later ones only counted;
        // `open_log_file` reports the count.
        if (sink_.pending.size() < kMaxPendingLogLines) sink_.pending.push_back(line);
        else sink_.dropped = saturating_add(sink_.dropped, 1);
    }
}

Result<std::string> AppLogger::open_log_file(const std::string& logs_folder) {
    // The lock is held to the end, so a record logged meanwhile lands after the pending lines.
    std::lock_guard lock(mutex_);
    const auto fail = [&](int error) { return Error{"log_file", logs_folder + ": " + std::strerror(error)}; };
    std::error_code ec;
    std::filesystem::create_directories(logs_folder, ec);
    if (ec) return Error{"log_file", logs_folder + ": " + ec.message()};
    // The older file moves first: log 1 becomes log 2, replacing the former one, then the current
    // log becomes log 1. In the other order the current log would overwrite log 1. A missing file
    // is normal on the first starts.
    for (int n = 1; n >= 0; --n) {
        const std::string from = log_file_path(logs_folder, n), to = log_file_path(logs_folder, n + 1);
        if (std::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) return fail(errno);
    }
    const std::string path = log_file_path(logs_folder, 0);
    // The rotation moved any earlier file away, so the log is always a new
    // file (never one planted in its place), readable by the user alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return fail(errno);
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        // Saved first, because `close` may change `errno`.
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
    // An earlier file is closed only once the new one is open, so a failure above leaves the sink
    // as it was.
    if (sink_.file) std::fclose(sink_.file);
    sink_.file = file;
    sink_.path = path;
    sink_.written = 0;
    sink_.closed = false;
    // The waiting lines count towards the size cap like others. The note on dropped lines follows
    // them, as the dropped ones came later than those kept.
    for (const std::string& line : sink_.pending) write_log_text(sink_, line);
    sink_.pending.clear();
    if (sink_.dropped != 0) {
        write_log_text(sink_, std::to_string(sink_.dropped) + " earlier log lines were dropped before the log file was opened\n");
        sink_.dropped = 0;
    }
    return path;
}

void AppLogger::disable_log_file() {
    std::lock_guard lock(mutex_);
    sink_.pending.clear();
    sink_.dropped = 0;
    // With the sink closed, `log` neither writes nor collects lines; the echo goes on.
    sink_.closed = true;
}

AppLogger* init_logging() {
    const char* value = std::getenv(kLogFilterVariable);
    // A value that is not valid UTF-8 is treated like an unset one, which gives the default
    // filter.
    std::string_view text = value && is_valid_utf8(value) ? std::string_view(value) : std::string_view();
    LogFilter filter = parse_log_filter(text);
    // Read before the filter is moved into the logger.
    const std::uint8_t max_level = filter.max_level();
    static AppLogger* logger = nullptr;
    // A repeated call gives null, not the logger already made, so the caller must keep the first
    // result.
    if (logger || installed_logger()) return nullptr;
    auto* made = new AppLogger(std::move(filter));  // lives until the process ends
    if (!install_logger(made, static_cast<LogLevel>(max_level))) {
        delete made;
        return nullptr;
    }
    logger = made;
    return made;
}

void log_without_file(AppLogger& logger) { logger.disable_log_file(); }

}  // namespace kg::data
