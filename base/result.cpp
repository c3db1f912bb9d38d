#include "base/result.h"

#include <atomic>
#include <cstdio>
#include <string_view>

namespace kg {
namespace {

void write_to_stderr(const Error& error) {
    std::fprintf(stderr, "%s: %s\n", error.code.c_str(), error.message.c_str());
}

std::atomic<InternalErrorObserver> g_observer{&write_to_stderr};

// The file name without its folders: messages stay the same wherever the
// source tree was checked out.
std::string_view file_name(const char* file) {
    std::string_view path(file ? file : "");
    auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

Error internal_error(std::string_view message, const char* file, int line) {
    Error error{"internal_error", std::string(message)};
    error.message += " (";
    error.message += file_name(file);
    error.message += ':';
    error.message += std::to_string(line);
    error.message += ')';
    g_observer.load()(error);
    return error;
}

void set_internal_error_observer(InternalErrorObserver observer) {
    g_observer.store(observer ? observer : &write_to_stderr);
}

}  // namespace kg
