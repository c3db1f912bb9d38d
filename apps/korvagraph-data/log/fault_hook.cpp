/*
 * Turns an exception nothing caught into one report before the process aborts. The terminate
 * handler first takes the stack, then describes the exception in flight with the help of that
 * stack, and hands both to the reporter, which picks the log or standard error. The stack comes
 * first because the description names its front frame as the place of failure. Installation
 * happens once per process.
 */
#include "apps/korvagraph-data/log/fault_hook.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "apps/korvagraph-data/log/app_logger.h"
#include "apps/korvagraph-data/options/start_options.h"
#include "base/log.h"

namespace kg::data {

namespace {

// The stack is cut to its innermost 64 frames; outer callers beyond that are not reported.
constexpr int kMaxFrames = 64;

// "binary(mangled+0x1f) [0x…]" with the mangled name readable.
std::string demangled_frame(const char* frame) {
    // For example, "app(_Z3foov+0x1f) [0x1]" becomes "app(foo()+0x1f) [0x1]". A frame without a
    // symbol, such as "app(+0x1f)", comes back unchanged.
    const std::string text(frame);
    // The plus is searched from the parenthesis on, so the pluses in a path such as
    // "libstdc++.so.6" are passed over.
    const std::size_t open = text.find('('), plus = text.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    // The demangler allocates its result with malloc, hence the release through free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !name) return text;
    return text.substr(0, open + 1) + name.get() + text.substr(plus);
}

// A frame of the C++ runtime (the throw and the terminate machinery).
bool runtime_frame(const std::string& frame) {
    return frame.find("libstdc++") != std::string::npos || frame.find("libgcc") != std::string::npos;
}

// Where it failed: the frame below the runtime's throw and terminate (the
// code that threw), else the first frame.
std::string failure_location(const std::vector<std::string>& backtrace) {
    return backtrace.empty() ? std::string() : backtrace.front();
}

std::string exception_text() {
    // Null when terminate was reached without an exception, for instance by a direct call of
    // std::terminate.
    const std::exception_ptr current = std::current_exception();
    if (!current) return "the program ended on an unexpected failure";
    // The type is read apart from the message, so that a thrown value that is no std::exception is
    // still named: `throw 5` gives "int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::string type_name = type ? type->name() : "an exception";
    if (type) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
        if (status == 0 && name) type_name = name.get();
    }
    // An exception_ptr gives no access to its object; rethrowing it here is the way to reach
    // what().
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return type_name + ": " + e.what();
    } catch (...) {
        return type_name;
    }
}

[[noreturn]] void on_terminate() {
    // One report even when a second thread fails meanwhile.
    static std::mutex once;
    // Held until the abort, so a second failing thread waits here and cannot mix its report into
    // the first.
    std::lock_guard held(once);
    const std::vector<std::string> backtrace = capture_backtrace();
    report_fault(current_failure_description(backtrace), backtrace);
    // A terminate handler must not return.
    std::abort();
}

}  // namespace

std::vector<std::string> capture_backtrace() {
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    std::vector<std::string> out;
    if (count <= 0) return out;
    // backtrace_symbols gives one allocated block that holds the strings too, so freeing the array
    // frees them all. When it gives null, each frame becomes "?".
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    for (int i = 0; i < count; ++i) out.push_back(symbols ? demangled_frame(symbols.get()[i]) : std::string("?"));
    // In a failure's hook the stack starts with the hook and the runtime's
    // terminate and throw: the frames from the one that threw are kept.
    const auto runtime = std::find_if(out.begin(), out.end(), runtime_frame);
    // Drops all up to the end of the first unbroken run of runtime frames. Without such a frame
    // the stack stays whole.
    if (runtime != out.end()) out.erase(out.begin(), std::find_if_not(runtime, out.end(), runtime_frame));
    return out;
}

std::string current_failure_description(const std::vector<std::string>& backtrace) {
    // Gives, for example, "std::runtime_error: bad (in thread main, at app(foo()+0x1f) [0x1])";
    // the ", at" part is left out when the backtrace is empty.
    std::string text = exception_text() + " (in thread " + current_thread_label();
    if (const std::string at = failure_location(backtrace); !at.empty()) text += ", at " + at;
    return text + ")";
}

std::string fault_report(std::string_view description, const std::vector<std::string>& backtrace) {
    std::string text = "internal error: " + std::string(description);
    if (backtrace.empty()) return text;
    text += "\nbacktrace:";
    for (const std::string& frame : backtrace) text += "\n  " + frame;
    return text;
}

void report_fault(std::string_view description, const std::vector<std::string>& backtrace) {
    const std::string report = fault_report(description, backtrace);
    if (log_enabled(LogLevel::Error, kLogTarget)) {
        log_error(kLogTarget, report);
    } else {
        const std::string line = "cellforge: " + report + "\n";
        (void)!std::fwrite(line.data(), 1, line.size(), stderr);
    }
    std::fflush(stderr);
}

void install_fault_hook() {
    static std::once_flag installed;
    std::call_once(installed, [] { std::set_terminate(on_terminate); });
}

}  // namespace kg::data
