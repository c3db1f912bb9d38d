// The logging facade of the programs that log through one process-wide
// logger (the data-sheet program and the libraries it runs): every record
// carries a level, a target (the module path of the code that logs, such as
// "korvagraph_data::graphics") and a message. A library logs through
// `log_record`; the program installs the one logger once, at start. Until a
// logger is installed, and for records the logger does not take, logging
// costs one atomic load.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace kg {

// The facade's levels: a record passes when its level number is at most the
// level chosen for its target. Off is a filter level only.
enum class LogLevel : std::uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE" ("OFF" for Off).
std::string_view log_level_name(LogLevel level);

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string_view target;
    std::string_view message;
};

class Logger {
public:
    virtual ~Logger() = default;
    virtual bool enabled(LogLevel level, std::string_view target) const = 0;
    virtual void log(const LogRecord& record) = 0;
    virtual void flush() {}
};

// Installs the process-wide logger and the facade's quick maximum level.
// Only the first call takes effect: a later one leaves the first logger in
// force and returns false. The logger must live until the process ends.
bool install_logger(Logger* logger, LogLevel max_level);
// The installed logger, or null.
Logger* installed_logger();
// Whether a record of that level and target would be taken.
bool log_enabled(LogLevel level, std::string_view target);
// Logs through the installed logger when it takes the record.
void log_record(LogLevel level, std::string_view target, std::string_view message);

inline void log_error(std::string_view target, std::string_view message) { log_record(LogLevel::Error, target, message); }
inline void log_warn(std::string_view target, std::string_view message) { log_record(LogLevel::Warn, target, message); }
inline void log_info(std::string_view target, std::string_view message) { log_record(LogLevel::Info, target, message); }

}  // namespace kg
