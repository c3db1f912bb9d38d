// Entry guards. Every entry the host calls (COM methods, ribbon callbacks,
// window procedures, hooks, timers) runs its body inside a guard, so that no
// failure (a thrown exception) travels back into the host.
//
//   run_guarded(area, entry, body)   the switching guard: the first failure
//       switches the whole area off for the process; afterwards every entry
//       of the area answers its fallback at once without running its body.
//   run_entry_guarded(area, entry, body)   the entry guard: like the
//       switching guard, but the first failure switches only this entry
//       off for the process; the area and its other entries go on. Used
//       for entries of the chart conversion that may fail alone (the watch
//       after a conversion, the overlay's Convert suggestion).
//   run_guarded_or(entry, default, body)   the value guard: a failure only
//       turns the answer into `default`.
//
// Log lines: ERROR "<entry>: caught a panic (<payload>); <area> is off for
// this session" (switching), ERROR "<entry>: caught a panic (<payload>);
// <entry> is off for this session" (entry) and ERROR "<entry>: caught a
// panic (<payload>)" (value); once the failure hook is installed, each
// failure first logs ERROR "panic on thread <name>: <description>".
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kg::addin {

enum class GuardArea : std::uint8_t { startup = 0, lifecycle = 1, ribbon = 2, overlay = 3, automation = 4, data_sheet = 5 };

std::string_view guard_area_text(GuardArea area);
bool guard_area_off(GuardArea area);
// Whether an entry of the entry guard was switched off by a failure.
bool guard_entry_off(std::string_view entry);
// Tests only: every area and every entry on again.
void reset_guard_areas_for_tests();

// Where a panic was raised: the file and line of the call. Built from the
// compiler's __builtin_FILE()/__builtin_LINE() (as default arguments they
// name the caller), which g++ and clang both have; std::source_location
// would do the same, but clang 14 with libstdc++ 12 (the fuzz build) lacks it.
class SourcePlace {
public:
    static constexpr SourcePlace current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return SourcePlace(file, line);
    }
    constexpr const char* file_name() const { return file_; }
    constexpr unsigned line() const { return line_; }

private:
    constexpr SourcePlace(const char* file, unsigned line) : file_(file), line_(line) {}
    const char* file_;
    unsigned line_;
};

// A failure raised on purpose by add-in code (a broken rule it cannot go on
// from). Carries where it was raised for the failure hook's line.
class Panic : public std::runtime_error {
public:
    Panic(const std::string& message, SourcePlace where) : std::runtime_error(message), where_(where) {}
    const SourcePlace& where() const { return where_; }

private:
    SourcePlace where_;
};

[[noreturn]] void panic(const std::string& message, SourcePlace where = SourcePlace::current());

// The failure's message when it carries text (an exception's what(), a
// thrown string), else "non-string panic".
std::string panic_payload_text(std::exception_ptr failure);

// Installs the process's failure hook once (later calls do nothing).
void install_panic_hook();
void uninstall_panic_hook_for_tests();

// This thread's name in the hook's line ("unnamed" until set).
void set_thread_name(std::string name);

namespace detail {
// Logs the hook's line (when installed) and the guard's line; for a
// switching guard, switches the area off first.
void report_guarded_failure(std::exception_ptr failure, std::string_view entry, const GuardArea* area);
// The same for the entry guard: switches the entry off first.
void report_entry_failure(std::exception_ptr failure, std::string_view entry);
// A worker thread's failure: the hook's line, also before the hook is
// installed (a worker has no guard that would log it).
void report_thread_failure(std::exception_ptr failure);
}  // namespace detail

namespace detail {
// Calls body unless skip, catching whatever it throws: the failure goes to
// on_failure and the answer is empty (false for a void body).
template <class Body, class OnFailure>
auto call_guarded(bool skip, Body&& body, OnFailure&& on_failure) {
    using R = std::invoke_result_t<Body>;
    using Out = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;
    if (skip) return Out{};
    try {
        if constexpr (std::is_void_v<R>) {
            body();
            return Out{true};
        } else {
            return Out{body()};
        }
    } catch (...) {
        on_failure(std::current_exception());
        return Out{};
    }
}
}  // namespace detail

template <class Body>
auto run_guarded(GuardArea area, std::string_view entry, Body&& body) {
    return detail::call_guarded(guard_area_off(area), std::forward<Body>(body), [&](std::exception_ptr failure) {
        detail::report_guarded_failure(failure, entry, &area);
    });
}

// Runs nothing (answers nothing) while the area or the entry is off.
template <class Body>
auto run_entry_guarded(GuardArea area, std::string_view entry, Body&& body) {
    return detail::call_guarded(guard_area_off(area) || guard_entry_off(entry), std::forward<Body>(body),
                                [&](std::exception_ptr failure) { detail::report_entry_failure(failure, entry); });
}

template <class T, class Body>
T run_guarded_or(std::string_view entry, T fallback, Body&& body) {
    try {
        return body();
    } catch (...) {
        detail::report_guarded_failure(std::current_exception(), entry, nullptr);
        return fallback;
    }
}

// A worker thread's body (or one round of a worker's loop) on a thread named
// `thread_name` for the panic line: a failure ends the body and is logged
// as ERROR "panic on thread <name>: <description>"; nothing escapes the
// thread. True when the body ran to its end.
template <class Body>
bool run_thread_body(std::string_view thread_name, Body&& body) {
    try {
        set_thread_name(std::string(thread_name));
        body();
        return true;
    } catch (...) {
        detail::report_thread_failure(std::current_exception());
        return false;
    }
}

// The automation object's answer while its area is off.
std::string automation_disabled_reply(std::string_view method);

}  // namespace kg::addin
