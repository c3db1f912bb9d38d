/*
 * Keeps the process-wide record of what is switched off and turns caught exceptions into log
 * lines. The guard templates ask guard_area_off or guard_entry_off before running a body and, on a
 * throw, hand the exception to one of the report functions in detail. Those switch off first and
 * log second, and swallow whatever goes wrong on the way. Areas are atomics read without a lock,
 * while entry names sit in a set behind a mutex.
 */
#include "src-pptx-com-addin/host/guard.h"

#include <atomic>
#include <mutex>
#include <set>

#include "base/json.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {
namespace {

// Indexed by the numeric value of GuardArea (0 to 5), so a new area needs a larger array. Nonzero
// means off.
std::atomic<std::uint8_t> g_off[6];
std::atomic<bool> g_hook{false};
// The entries of the entry guard switched off, for the process (PowerPoint's
// and Excel's threads share it).
std::mutex g_entries_mutex;
// The transparent comparator lets find take a string_view without building a string for each
// guarded call.
std::set<std::string, std::less<>> g_entries_off;
// This thread's name for panic lines, a part of its session.
struct ThreadName {
    std::string name;
};

std::string thread_name() {
    ThreadSession* session = ThreadSession::current();
    return session ? session->part<ThreadName>().name : std::string();
}

// Panic must be caught ahead of the general handler, since it alone carries a file and line. Other
// exceptions get a bare "panicked:" heading. Both forms contain a newline, so one record spans at
// least two lines of the log.
std::string hook_description(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Panic& p) {
        return "panicked at " + std::string(p.where().file_name()) + ":" + std::to_string(p.where().line()) +
               ":\n" + p.what();
    } catch (...) {
        return "panicked:\n" + panic_payload_text(failure);
    }
}

}  // namespace

std::string_view guard_area_text(GuardArea area) {
    switch (area) {
        case GuardArea::startup: return "startup";
        case GuardArea::lifecycle: return "lifecycle";
        case GuardArea::ribbon: return "ribbon";
        case GuardArea::overlay: return "overlay";
        case GuardArea::automation: return "automation";
        case GuardArea::data_sheet: return "data_sheet";
    }
    return "startup";
}

bool guard_area_off(GuardArea area) { return g_off[static_cast<int>(area)].load() != 0; }

bool guard_entry_off(std::string_view entry) {
    std::lock_guard lock(g_entries_mutex);
    return g_entries_off.find(entry) != g_entries_off.end();
}

void reset_guard_areas_for_tests() {
    for (auto& f : g_off) f.store(0);
    std::lock_guard lock(g_entries_mutex);
    g_entries_off.clear();
}

void panic(const std::string& message, SourcePlace where) { throw Panic(message, where); }

std::string panic_payload_text(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s ? s : "non-string panic";
    } catch (...) {
        return "non-string panic";
    }
}

void install_panic_hook() { g_hook.store(true); }
void uninstall_panic_hook_for_tests() { g_hook.store(false); }
// On a thread without a session the name is dropped, and its panic lines say "unnamed".
void set_thread_name(std::string name) {
    if (ThreadSession* session = ThreadSession::current()) session->part<ThreadName>().name = std::move(name);
}

namespace detail {

namespace {

void write_panic_line(std::exception_ptr failure) {
    write_log("ERROR", "panic on thread " + (thread_name().empty() ? std::string("unnamed") : thread_name()) + ": " +
                           hook_description(failure));
}

// An empty `switched_off` marks the value guard, which leaves out the "is off for this session"
// ending.
void guard_report_lines(std::exception_ptr failure, std::string_view entry, std::string_view switched_off) {
    if (g_hook.load()) write_panic_line(failure);
    if (entry.empty()) return;
    std::string line = std::string(entry) + ": caught a panic (" + panic_payload_text(failure) + ")";
    if (!switched_off.empty()) line += "; " + std::string(switched_off) + " is off for this session";
    write_log("ERROR", line);
}

}  // namespace

// A null `area` is the value guard: nothing is switched off. Otherwise the flag is stored before
// any text is built, so the area stays off even if reporting throws.
void report_guarded_failure(std::exception_ptr failure, std::string_view entry, const GuardArea* area) {
    try {
        if (area) g_off[static_cast<int>(*area)].store(1);
        guard_report_lines(failure, entry, area ? guard_area_text(*area) : std::string_view());
    } catch (...) {
        // The guard's own report never fails towards the host.
    }
}

void report_thread_failure(std::exception_ptr failure) {
    try {
        write_panic_line(failure);
    } catch (...) {
        // The report never fails the thread.
    }
}

void report_entry_failure(std::exception_ptr failure, std::string_view entry) {
    try {
        {
            // The inner block releases the mutex before logging, so file writes don't hold up
            // other threads asking guard_entry_off. Emplacing a name already in the set changes
            // nothing.
            std::lock_guard lock(g_entries_mutex);
            g_entries_off.emplace(entry);
        }
        guard_report_lines(failure, entry, entry);
    } catch (...) {
        // The guard's own report never fails towards the host.
    }
}

}  // namespace detail

std::string automation_disabled_reply(std::string_view method) {
    Json reply = {
        {"ok", false},
        {"op", std::string(method)},
        {"error",
         {{"code", "disabled"},
          {"message", "automation is off for this session after an internal error; see the add-in log"}}}};
    return reply.dump();
}

}  // namespace kg::addin
