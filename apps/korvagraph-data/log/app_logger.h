// The program's one logger. It filters records by a filter text (from the
// environment variable CELLFORGE_LOG), formats each accepted record as one
// line, echoes every line to standard error and writes it to `cellforge.log`
// in the log folder; the files of the two previous runs stay as
// `cellforge.1.log` and `cellforge.2.log`. A file grows to at most 16 MiB.
// Lines logged before the file opens are held (at most 512) and written
// first when it opens.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "base/result.h"

namespace kg::data {

inline constexpr const char* kLogFilterVariable = "CELLFORGE_LOG";
inline constexpr const char* kDefaultLogFilter = "warn,cellforge*=info";
inline constexpr std::size_t kMaxPendingLogLines = 512;
inline constexpr std::uint64_t kLogFileSizeCap = 16u << 20;

struct LogDirective {
    std::string name;  // a final "*" makes it a prefix pattern
    std::uint8_t level = 0;
    friend bool operator==(const LogDirective&, const LogDirective&) = default;
};

struct LogFilter {
    std::uint8_t default_level = 1;  // ERROR
    std::vector<LogDirective> directives;  // in the order of the filter text
    std::uint8_t max_level() const;
    bool enabled(LogLevel level, std::string_view target) const;
    friend bool operator==(const LogFilter&, const LogFilter&) = default;
};

// The filter of a filter text (already trimmed; empty gives the default text).
LogFilter parse_log_filter(std::string_view text);
bool target_matches(std::string_view name, std::string_view target);
// `cellforge.log` for n = 0, else `cellforge.<n>.log`, in the folder.
std::string log_file_path(const std::string& folder, int n);

// The file state, shared by every thread that logs (under the logger's mutex).
struct LogSink {
    std::FILE* file = nullptr;
    std::string path;
    std::vector<std::string> pending;
    std::uint64_t dropped = 0;
    std::uint64_t written = 0;
    std::uint64_t size_cap = kLogFileSizeCap;
    bool closed = false;
};

// Writes a line to the open file under the size cap (the sink's lock held).
void write_log_text(LogSink& sink, std::string_view text);

class AppLogger final : public Logger {
public:
    explicit AppLogger(LogFilter filter);
    ~AppLogger() override;

    bool enabled(LogLevel level, std::string_view target) const override;
    void log(const LogRecord& record) override;
    void flush() override {}

    // Creates the folder, rotates the two previous files and opens a fresh
    // `cellforge.log`; gives its path, or the folder and the system's message.
    Result<std::string> open_log_file(const std::string& logs_folder);
    // From now on records reach standard error only.
    void disable_log_file();

    // Tests: the standard-error echo goes here instead, and the clock.
    void set_echo(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }
    void set_size_cap(std::uint64_t cap);
    const LogFilter& filter() const { return filter_; }

private:
    LogFilter filter_;
    mutable std::mutex mutex_;
    LogSink sink_;
    std::function<void(std::string_view)> echo_;
};

// The line of one record: "2026-12-29T08:52:39.123Z WARN  [main] target: message\n".
std::string format_log_line(LogLevel level, std::string_view thread, std::string_view target,
                            std::string_view message, std::int64_t unix_ms);
// The calling thread's label: the name it was started with (platform/thread);
// "main" for the program's first thread, else "?".
std::string current_thread_label();

// Builds the filter from the environment, creates the process-wide logger and
// installs it; none when a logger was installed before.
AppLogger* init_logging();
// Records go to standard error only (no preference folder, no preferences,
// or the PowerPoint-host mode).
void log_without_file(AppLogger& logger);

}  // namespace kg::data
