/*
 * Turns a sequence of value, key and bracket calls into indented JSON text, appended to a buffer
 * the caller owns. A value call first writes the separator and indent its place needs, then its
 * own text, and ends in settle(), which enforces the size bound and hands full pieces to the
 * drain. A stack of counts, one per open container, decides on commas and line breaks. Once the
 * bound is passed or the drain refuses, the writer stays stopped and later output is dropped, so
 * the caller has to check both flags at the end.
 */
#include "components/engine/io/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace kg::sheet::io {
namespace {

// Lays out the shortest scientific digits of a number ("d.ddde±x" from
// to_chars) in the file's notation.
void append_real(std::string& out, const char* sci, std::size_t len, int plain_min_exp, int plain_max_exp) {
    std::string_view s(sci, len);
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    std::size_t e_pos = s.find('e');
    std::string_view mantissa = s.substr(0, e_pos);
    int exp = 0;
    // from_chars accepts a leading '-' but not a '+', so the plus is stepped over.
    std::from_chars(s.data() + e_pos + 1 + (s[e_pos + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits.push_back(c);
    // The sign goes out before the zero test, so negative zero keeps it and reads "-0.0".
    if (negative) out.push_back('-');
    if (digits == "0") {
        out += "0.0";
        return;
    }
    // `exp` is the power of ten of the first digit. With digits "12", exp -4 gives "0.00012" and
    // exp 3 gives "1200.0"; digits "12345" with exp 3 are split into "1234.5".
    if (exp >= plain_min_exp && exp < plain_max_exp) {
        int n = static_cast<int>(digits.size());
        if (exp < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exp - 1), '0');
            out += digits;
        } else if (exp + 1 >= n) {
            out += digits;
            out.append(static_cast<std::size_t>(exp + 1 - n), '0');
            out += ".0";
        } else {
            out.append(digits, 0, static_cast<std::size_t>(exp + 1));
            out.push_back('.');
            out.append(digits, static_cast<std::size_t>(exp + 1), std::string::npos);
        }
        return;
    }
    out.push_back(digits[0]);
    if (digits.size() > 1) {
        out.push_back('.');
        out.append(digits, 1, std::string::npos);
    }
    out.push_back('e');
    out.push_back(exp < 0 ? '-' : '+');
    // The exponent is written again from the integer, which drops the padding zero of to_chars:
    // "2.5e-07" becomes "2.5e-7".
    char buf[8];
    auto r = std::to_chars(buf, buf + sizeof buf, exp < 0 ? -exp : exp);
    out.append(buf, r.ptr);
}

}  // namespace

void append_f64(std::string& out, double x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    append_real(out, buf, static_cast<std::size_t>(r.ptr - buf), -5, 16);
}

// Uses the float overload of to_chars on purpose: 0.7f gives "0.7", while widening to double first
// would give 0.699999988079071.
void append_f32(std::string& out, float x) {
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    append_real(out, buf, static_cast<std::size_t>(r.ptr - buf), -6, 13);
}

// Copies unescaped stretches in one go and stops only at bytes that need an escape. The unsigned
// cast matters: where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for
// control characters.
void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t run = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    out.append(text.data() + run, text.size() - run);
    out.push_back('"');
}

// settle() drains only from 1 MiB up, so a writer with a drain needs this call after the last
// value to deliver the rest. Without a drain the text stays in the buffer and the result is true.
bool JsonWriter::flush() {
    if (stopped()) return false;
    if (sink_.drain && !out_.empty()) {
        if (!sink_.drain(out_)) {
            drain_failed_ = true;
            out_.clear();
            return false;
        }
        drained_ += out_.size();
        out_.clear();
    }
    return true;
}

void JsonWriter::settle() {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    if (stopped()) {
        out_.clear();
        return;
    }
    // Tested before draining, so the piece that crosses the bound is never handed over. A total
    // equal to `max_bytes` still passes. Text that was in the caller's buffer beforehand counts
    // too.
    if (drained_ + out_.size() > sink_.max_bytes) {
        overflowed_ = true;
        out_.clear();
        return;
    }
    if (out_.size() >= kPiece) flush();
}

void JsonWriter::newline_indent(std::size_t depth) {
    out_.push_back('\n');
    out_.append(depth * 2, ' ');
}

// After a key, the comma and indent are already out, so only the flag is cleared. At top level
// nothing is written. Otherwise this is an array element, and the count before the increment tells
// whether a comma is due.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (counts_.empty()) return;
    if (counts_.back()++ > 0) out_.push_back(',');
    newline_indent(counts_.size());
}

// Needs an open object, and exactly one value or container must follow before the next key or the
// close.
void JsonWriter::key(std::string_view name) {
    if (counts_.back()++ > 0) out_.push_back(',');
    newline_indent(counts_.size());
    append_json_string(out_, name);
    out_ += ": ";
    after_key_ = true;
    settle();
}

void JsonWriter::open(char bracket) {
    // Must come before the push, so that the new container is counted in its parent and not in
    // itself.
    before_value();
    out_.push_back(bracket);
    counts_.push_back(0);
    settle();
}

// An empty container closes on its line: "{}", "[]".
void JsonWriter::close(char bracket) {
    bool any = counts_.back() > 0;
    // Popped before the indent is written, which puts the bracket at the parent's level.
    counts_.pop_back();
    if (any) newline_indent(counts_.size());
    out_.push_back(bracket);
    settle();
}

void JsonWriter::begin_object() { open('{'); }
void JsonWriter::end_object() { close('}'); }
void JsonWriter::begin_array() { open('['); }
void JsonWriter::end_array() { close(']'); }

void JsonWriter::null() {
    before_value();
    out_ += "null";
    settle();
}

void JsonWriter::boolean(bool b) {
    before_value();
    out_ += b ? "true" : "false";
    settle();
}

void JsonWriter::u64(std::uint64_t n) {
    before_value();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out_.append(buf, r.ptr);
    settle();
}

void JsonWriter::i64(std::int64_t n) {
    before_value();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    out_.append(buf, r.ptr);
    settle();
}

void JsonWriter::f64(double x) {
    before_value();
    append_f64(out_, x);
    settle();
}

void JsonWriter::f32(float x) {
    before_value();
    append_f32(out_, x);
    settle();
}

void JsonWriter::string(std::string_view text) {
    before_value();
    // A long text is checked before it is copied: at least its own bytes.
    if (stopped() || drained_ + out_.size() + text.size() > sink_.max_bytes) {
        // Also reached when the writer had stopped earlier; a refusal by the drain is then not
        // reported as an overflow as well.
        overflowed_ = overflowed_ || !drain_failed_;
        out_.clear();
        return;
    }
    // Quotes and escapes come on top of the length tested above, so settle() may still find the
    // bound passed: 9 plain bytes take 11.
    append_json_string(out_, text);
    settle();
}

}  // namespace kg::sheet::io
