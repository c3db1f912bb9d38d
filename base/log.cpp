/*
 * Holds one logger pointer and a maximum level in atomics; records above that level are dropped
 * before the logger is touched.
 */
#include "base/log.h"

namespace kg {

namespace {

std::atomic<Logger*> g_logger{nullptr};
// Zero is Off, so until a logger is installed each record stops at the level check.
std::atomic<std::uint8_t> g_max_level{0};

}  // namespace

std::string_view log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::Off: return "OFF";
        case LogLevel::Error: return "ERROR";
        case LogLevel::Warn: return "WARN";
        case LogLevel::Info: return "INFO";
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Trace: return "TRACE";
    }
    // Reached only by a value outside the enum.
    return "TRACE";
}

bool install_logger(Logger* logger, LogLevel max_level) {
    if (!logger) return false;
    Logger* expected = nullptr;
    // Swaps only from null, so of several threads installing at once exactly one wins.
    if (!g_logger.compare_exchange_strong(expected, logger)) return false;
    g_max_level.store(static_cast<std::uint8_t>(max_level));
    return true;
}

Logger* installed_logger() { return g_logger.load(); }

bool log_enabled(LogLevel level, std::string_view target) {
    if (level == LogLevel::Off || static_cast<std::uint8_t>(level) > g_max_level.load(std::memory_order_relaxed))
        return false;
    // The relaxed level read orders nothing, so the pointer is still checked for null.
    Logger* logger = g_logger.load();
    return logger && logger->enabled(level, target);
}

void log_record(LogLevel level, std::string_view target, std::string_view message) {
    if (level == LogLevel::Off || static_cast<std::uint8_t>(level) > g_max_level.load(std::memory_order_relaxed))
        return;
    // enabled() is not asked here: log() gets every record within the maximum level, whatever its
    // target.
    if (Logger* logger = g_logger.load()) logger->log(LogRecord{level, target, message});
}

}  // namespace kg
