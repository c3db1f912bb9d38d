// The add-in log: <home>/logs/pptx-com-addin.log, one record a line,
//   2025-03-07T09:05:02.041Z pid=8120 tid=8124 INFO disconnected
// The file is opened, appended to and closed for every line, so a line is on
// disk when write_log returns. A file above 1,048,576 bytes is renamed to
// pptx-com-addin.log.1 (replacing an older copy) before the next line.
// Logging never fails towards its caller: every file error is swallowed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kg::addin {

inline constexpr std::uintmax_t kLogRotateBytes = 1048576;

// Appends one record ("INFO", "WARN" or "ERROR") to the log in the home
// folder; nothing happens when there is no home folder.
void write_log(std::string_view level, std::string_view message);

// The same record written to a given file (with its rotation).
void write_log_to(const std::filesystem::path& file, std::string_view level, std::string_view message);

// <home>/logs/pptx-com-addin.log, absent without a home folder.
std::optional<std::filesystem::path> log_file_path();

// The rotated copy's name: the extension "log" becomes "log.1".
std::filesystem::path rotated_log_path(const std::filesystem::path& file);

// YYYY-MM-DDTHH:MM:SS.mmmZ in UTC; times before 1970 count as 1970.
std::string format_utc_timestamp(std::chrono::system_clock::time_point time);

}  // namespace kg::addin
