// Result<T, E>: a value or an error. Operations that can fail on outside input
// return one of these; nothing is thrown across a module boundary. The error
// type defaults to Error (a code and a message); a module whose callers need
// more (a position, a typed reason) names its own error record.
//
// KG_VERIFY(condition, "message") checks an internal rule. When the rule does
// not hold it returns an "internal_error" Error from the enclosing function
// (which must return a Result with the default error type, or Error itself)
// instead of aborting the host process, and tells the process-wide observer.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace kg {

// A short lower snake-case code ("invalid_json", "not_found") and an English
// message for people.
struct Error {
    std::string code;
    std::string message;

    friend bool operator==(const Error&, const Error&) = default;
};

template <class T, class E = Error>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(v_); }
    const T& value() const& { assert(ok()); return std::get<0>(v_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The value, or `fallback` when this holds an error.
    T value_or(T fallback) const& { return ok() ? std::get<0>(v_) : std::move(fallback); }

    const E& error() const& { assert(!ok()); return std::get<1>(v_); }
    E&& error() && { assert(!ok()); return std::get<1>(std::move(v_)); }

private:
    std::variant<T, E> v_;
};

// Result of an operation with nothing to return.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : error_(std::move(error)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const E& error() const { assert(!ok_); return error_; }

private:
    E error_{};
    bool ok_ = true;
};

// The Error that a failed internal check reports: code "internal_error" and
// the message with the place in the source, for the log.
Error internal_error(std::string_view message, const char* file, int line);

// Called with every internal error a KG_VERIFY reports (for logs and tests).
// Passing nullptr restores the default, which writes one line to stderr.
using InternalErrorObserver = void (*)(const Error&);
void set_internal_error_observer(InternalErrorObserver observer);

}  // namespace kg

#define KG_VERIFY(condition, message)                                   \
    do {                                                                \
        if (!(condition)) [[unlikely]]                                  \
            return ::kg::internal_error((message), __FILE__, __LINE__); \
    } while (false)
