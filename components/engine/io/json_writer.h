// The pretty printer of the native JSON workbook: objects and arrays with one
// member or element a line, two spaces an indent level, ": " after keys.
// Texts keep their UTF-8 bytes; only '"', '\\' and control characters are
// escaped. Reals are written in their shortest round-trip form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::sheet::io {

// Appends the shortest text that reads back to the same value at that
// precision; whole numbers keep ".0"; exponent form outside [1e-5, 1e16) for
// doubles and [1e-6, 1e13) for floats ("1e+16", "2.5e-7"); "null" for NaN and
// infinities.
void append_f64(std::string& out, double x);
void append_f32(std::string& out, float x);
// A JSON string with the escapes of the workbook file.
void append_json_string(std::string& out, std::string_view text);

// Where the text goes past the buffer: `drain` takes each full piece (and
// answers false to stop), so a large text never sits in memory whole; a
// text that would pass `max_bytes` stops before it does.
struct JsonSink {
    std::uint64_t max_bytes = UINT64_MAX;
    std::function<bool(std::string_view)> drain;  // none: everything stays in the buffer
};

class JsonWriter {
public:
    explicit JsonWriter(std::string& out, JsonSink sink = {}) : out_(out), sink_(std::move(sink)) {}

    // The text would have passed `max_bytes`; what follows is not written.
    bool overflowed() const { return overflowed_; }
    // `drain` refused a piece.
    bool drain_failed() const { return drain_failed_; }
    // Hands what the buffer holds to `drain`; false when stopped.
    bool flush();

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // The next member's key; the value follows with one of the calls below.
    void key(std::string_view name);

    void null();
    void boolean(bool b);
    void u64(std::uint64_t n);
    void i64(std::int64_t n);
    void f64(double x);
    void f32(float x);
    void string(std::string_view text);

private:
    void open(char bracket);
    void close(char bracket);
    void before_value();
    void newline_indent(std::size_t depth);
    // After each write: the bound checked, a full buffer drained.
    void settle();
    bool stopped() const { return overflowed_ || drain_failed_; }

    std::string& out_;
    JsonSink sink_;
    std::uint64_t drained_ = 0;  // bytes handed to `drain`
    bool overflowed_ = false, drain_failed_ = false;
    std::vector<std::uint32_t> counts_;  // members written, per open container
    bool after_key_ = false;
};

}  // namespace kg::sheet::io
