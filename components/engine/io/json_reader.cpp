#include "components/engine/io/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "base/hex_digit.h"
#include "base/utf8.h"

namespace kg::sheet::io {

std::string JsonReadError::text() const {
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

bool JsonReader::fail_at(std::string message, std::size_t end) {
    if (!failed_) {
        failed_ = true;
        message_ = std::move(message);
        err_end_ = end > in_.size() ? in_.size() : end;
    }
    return false;
}

bool JsonReader::fail_at_next(std::string message) { return fail_at(std::move(message), pos_ + 1); }
bool JsonReader::fail_at_last(std::string message) { return fail_at(std::move(message), pos_); }

JsonReadError JsonReader::error() const {
    JsonReadError e;
    e.message = message_;
    for (std::size_t i = 0; i < err_end_; ++i) {
        if (in_[i] == '\n') {
            ++e.line;
            e.column = 0;
        } else {
            ++e.column;
        }
    }
    return e;
}

// ---- numbers

bool JsonReader::lex_number(JsonNumber& n) {
    std::size_t start = pos_;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    auto digit = [&](std::size_t i) { return i < in_.size() && in_[i] >= '0' && in_[i] <= '9'; };
    if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a value"), in_.size());
    if (!digit(pos_)) return fail_at_next("invalid number");
    if (in_[pos_] == '0') {
        ++pos_;
        if (digit(pos_)) return fail_at_next("invalid number");
    } else {
        while (digit(pos_)) ++pos_;
    }
    bool is_float = false;
    if (pos_ < in_.size() && in_[pos_] == '.') {
        is_float = true;
        ++pos_;
        if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a value"), in_.size());
        if (!digit(pos_)) return fail_at_next("invalid number");
        while (digit(pos_)) ++pos_;
    }
    if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
        is_float = true;
        ++pos_;
        if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) ++pos_;
        if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a value"), in_.size());
        if (!digit(pos_)) return fail_at_next("invalid number");
        while (digit(pos_)) ++pos_;
    }
    const char* first = in_.data() + start;
    const char* last = in_.data() + pos_;
    if (!is_float) {
        if (!negative) {
            auto r = std::from_chars(first, last, n.u);
            if (r.ec == std::errc()) {
                n.kind = JsonNumber::Kind::Unsigned;
                return true;
            }
        } else if (last - first == 2 && first[1] == '0') {
            // "-0" is a float
        } else {
            auto r = std::from_chars(first, last, n.i);
            if (r.ec == std::errc()) {
                n.kind = JsonNumber::Kind::Negative;
                return true;
            }
        }
    }
    n.kind = JsonNumber::Kind::Float;
    auto r = std::from_chars(first, last, n.f);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; only overflow is refused.
        std::string copy(first, last);
        n.f = std::strtod(copy.c_str(), nullptr);
        if (std::isinf(n.f)) return fail_at_last("number out of range");
    } else if (r.ec != std::errc()) {
        return fail_at_last("invalid number");
    }
    return true;
}

namespace {

std::string float_text(double f) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

std::string number_found(const JsonNumber& n) {
    switch (n.kind) {
    case JsonNumber::Kind::Unsigned: return "integer `" + std::to_string(n.u) + "`";
    case JsonNumber::Kind::Negative: return "integer `" + std::to_string(n.i) + "`";
    case JsonNumber::Kind::Float: break;
    }
    return "floating point `" + float_text(n.f) + "`";
}

std::string quoted_found(std::string_view text) {
    std::string s = "string \"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            s.push_back('\\');
            s.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            s += "\\u00";
            s.push_back(kHex[(c >> 4) & 15]);
            s.push_back(kHex[c & 15]);
        } else {
            s.push_back(c);
        }
    }
    s.push_back('"');
    return s;
}

}  // namespace

bool JsonReader::type_error_number(const JsonNumber& n, std::string_view expected) {
    return fail_at_last("invalid type: " + number_found(n) + ", expected " + std::string(expected));
}

bool JsonReader::type_error(std::string_view expected) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    std::string found;
    char c = peek();
    switch (c) {
    case '"': {
        std::string_view text;
        if (!read_string_view(text)) return false;
        found = quoted_found(text);
        break;
    }
    case 't':
    case 'f':
        if (!lex_literal(c == 't' ? "true" : "false")) return false;
        found = c == 't' ? "boolean `true`" : "boolean `false`";
        break;
    case 'n':
        if (!lex_literal("null")) return false;
        found = "null";
        break;
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    default: {
        if (c != '-' && (c < '0' || c > '9')) return fail_at_next("expected value");
        JsonNumber n;
        if (!lex_number(n)) return false;
        found = number_found(n);
    }
    }
    return fail_at_last("invalid type: " + found + ", expected " + std::string(expected));
}

bool JsonReader::lex_literal(std::string_view word) {
    ++pos_;  // first letter already seen
    for (std::size_t i = 1; i < word.size(); ++i) {
        if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a value"), in_.size());
        if (in_[pos_] != word[i]) return fail_at_next("expected ident");
        ++pos_;
    }
    return true;
}

bool JsonReader::read_bool(bool& out) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    char c = peek();
    if (c == 't' || c == 'f') {
        if (!lex_literal(c == 't' ? "true" : "false")) return false;
        out = c == 't';
        return true;
    }
    return type_error("a boolean");
}

bool JsonReader::take_null() {
    skip_ws();
    if (at_end() || peek() != 'n') return false;
    return lex_literal("null");
}

bool JsonReader::read_u64(std::uint64_t& out, std::uint64_t max, std::string_view word) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    char c = peek();
    if (c != '-' && (c < '0' || c > '9')) return type_error(word);
    JsonNumber n;
    if (!lex_number(n)) return false;
    if (n.kind == JsonNumber::Kind::Float) return type_error_number(n, word);
    if (n.kind == JsonNumber::Kind::Negative || n.u > max)
        return fail_at_last("invalid value: " + number_found(n) + ", expected " + std::string(word));
    out = n.u;
    return true;
}

bool JsonReader::read_i64(std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view word) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    char c = peek();
    if (c != '-' && (c < '0' || c > '9')) return type_error(word);
    JsonNumber n;
    if (!lex_number(n)) return false;
    if (n.kind == JsonNumber::Kind::Float) return type_error_number(n, word);
    bool in_range = n.kind == JsonNumber::Kind::Negative
                        ? n.i >= min
                        : n.u <= static_cast<std::uint64_t>(max);
    if (!in_range) return fail_at_last("invalid value: " + number_found(n) + ", expected " + std::string(word));
    out = n.kind == JsonNumber::Kind::Negative ? n.i : static_cast<std::int64_t>(n.u);
    return true;
}

bool JsonReader::read_f64(double& out, std::string_view word) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    char c = peek();
    if (c != '-' && (c < '0' || c > '9')) return type_error(word);
    JsonNumber n;
    if (!lex_number(n)) return false;
    switch (n.kind) {
    case JsonNumber::Kind::Unsigned: out = static_cast<double>(n.u); break;
    case JsonNumber::Kind::Negative: out = static_cast<double>(n.i); break;
    case JsonNumber::Kind::Float: out = n.f; break;
    }
    return true;
}

bool JsonReader::read_number(JsonNumber& out) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    char c = peek();
    if (c != '-' && (c < '0' || c > '9')) return fail_at_next("expected value");
    return lex_number(out);
}

bool JsonReader::read_f32(float& out) {
    double d = 0;
    if (!read_f64(d, "f32")) return false;
    // A number that rounds past a float's largest value has no float (the
    // conversion is undefined, and an infinity the writer cannot write): it
    // is refused as a number past a double's largest is. One above the
    // largest that still rounds to it (the largest's shortest text,
    // "3.4028235e38", reads so) is the largest.
    constexpr double kLargest = std::numeric_limits<float>::max();
    constexpr double kRoundsPastLargest = 0x1.ffffffp127;  // halfway to 2^128
    const double size = std::fabs(d);
    if (size >= kRoundsPastLargest) return fail_at_last("number out of range");
    out = static_cast<float>(size > kLargest ? std::copysign(kLargest, d) : d);
    return true;
}

// ---- strings

bool JsonReader::read_hex4(std::uint32_t& out) {
    out = 0;
    for (int k = 0; k < 4; ++k) {
        if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a string"), in_.size());
        char c = in_[pos_];
        const std::optional<int> d = kg::hex_digit_value(c);
        if (!d) return fail_at_next("invalid escape");
        out = out * 16 + static_cast<std::uint32_t>(*d);
        ++pos_;
    }
    return true;
}

// Reads the string at pos_ (which is '"'); the view points into the input
// when the string has no escapes, else into the scratch buffer.
bool JsonReader::scan_string(std::string_view& out, bool check_utf8) {
    ++pos_;
    std::size_t start = pos_;
    bool escaped = false;
    std::size_t run = start;
    for (;;) {
        if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a string"), in_.size());
        auto c = static_cast<unsigned char>(in_[pos_]);
        if (c == '"') {
            if (escaped) {
                scratch_.append(in_.data() + run, pos_ - run);
                out = scratch_;
            } else {
                out = in_.substr(start, pos_ - start);
            }
            ++pos_;
            return true;
        }
        if (c < 0x20) return fail_at_next("control character (\\u0000-\\u001F) found while parsing a string");
        if (c == '\\') {
            if (!escaped) {
                scratch_.clear();
                escaped = true;
            }
            scratch_.append(in_.data() + run, pos_ - run);
            ++pos_;
            if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a string"), in_.size());
            char e = in_[pos_++];
            switch (e) {
            case '"': scratch_.push_back('"'); break;
            case '\\': scratch_.push_back('\\'); break;
            case '/': scratch_.push_back('/'); break;
            case 'b': scratch_.push_back('\b'); break;
            case 'f': scratch_.push_back('\f'); break;
            case 'n': scratch_.push_back('\n'); break;
            case 'r': scratch_.push_back('\r'); break;
            case 't': scratch_.push_back('\t'); break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!read_hex4(cp)) return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF) return fail_at_last("lone leading surrogate in hex escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (pos_ + 1 >= in_.size() || in_[pos_] != '\\' || in_[pos_ + 1] != 'u') {
                        if (pos_ >= in_.size()) return fail_at(std::string("EOF while parsing a string"), in_.size());
                        return fail_at_next("unexpected end of hex escape");
                    }
                    pos_ += 2;
                    std::uint32_t lo = 0;
                    if (!read_hex4(lo)) return false;
                    if (lo < 0xDC00 || lo > 0xDFFF) return fail_at_last("lone leading surrogate in hex escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                }
                append_utf8(scratch_, cp);
                break;
            }
            default: --pos_; return fail_at_next("invalid escape");
            }
            run = pos_;
            continue;
        }
        if (c >= 0x80 && check_utf8) {
            std::size_t n = utf8_sequence_length(in_, pos_);
            if (n == 0) return fail_at_next("invalid unicode code point");
            pos_ += n;
            continue;
        }
        ++pos_;
    }
}

bool JsonReader::read_string_view(std::string_view& out) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    if (peek() != '"') return type_error("a string");
    return scan_string(out, true);
}

bool JsonReader::read_string(std::string& out) {
    std::string_view v;
    if (!read_string_view(v)) return false;
    out.assign(v);
    return true;
}

// ---- containers

bool JsonReader::open(char open, std::string_view expected) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    if (peek() != open) return type_error(expected);
    if (--depth_ == 0) return fail_at_next("recursion limit exceeded");
    ++pos_;
    return true;
}

bool JsonReader::next_item(bool first, char close, bool& more) {
    const bool list = close == ']';
    skip_ws();
    if (at_end()) return fail_at_next(list ? "EOF while parsing a list" : "EOF while parsing an object");
    if (peek() == close) {
        more = false;
        return true;
    }
    if (!first) {
        if (peek() != ',') return fail_at_next(list ? "expected `,` or `]`" : "expected `,` or `}`");
        ++pos_;
        skip_ws();
        if (at_end()) return fail_at_next("EOF while parsing a value");
        if (peek() == close) return fail_at_next("trailing comma");
    }
    more = true;
    return true;
}

bool JsonReader::next_element(bool first, bool& more) { return next_item(first, ']', more); }

bool JsonReader::close_array() {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a list");
    if (peek() == ',') {
        ++pos_;
        skip_ws();
        if (!at_end() && peek() == ']') return fail_at_next("trailing comma");
        return fail_at_next("trailing characters");
    }
    if (peek() != ']') return fail_at_next("trailing characters");
    ++pos_;
    leave();
    return true;
}

bool JsonReader::next_member(bool first, bool& more, std::string_view& key) {
    if (!next_item(first, '}', more)) return false;
    if (!more) return true;
    return read_member_key(key, true);
}

bool JsonReader::read_member_key(std::string_view& key, bool check_utf8) {
    if (peek() != '"') return fail_at_next("key must be a string");
    if (!scan_string(key, check_utf8)) return false;
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing an object");
    if (peek() != ':') return fail_at_next("expected `:`");
    ++pos_;
    return true;
}

// ---- skipping: an explicit stack, so depth costs no native stack.
bool JsonReader::skip_value() {
    std::string stack;  // '[' or '{' per open container
    bool need_value = true;
    for (;;) {
        skip_ws();
        if (need_value) {
            if (at_end()) return fail_at_next("EOF while parsing a value");
            char c = peek();
            if (c == '[' || c == '{') {
                ++pos_;
                stack.push_back(c);
                skip_ws();
                if (at_end()) return fail_at_next(c == '[' ? "EOF while parsing a list" : "EOF while parsing an object");
                if (peek() == (c == '[' ? ']' : '}')) {
                    ++pos_;
                    stack.pop_back();
                    need_value = false;
                    if (stack.empty()) return true;
                    continue;
                }
                if (c == '{') {
                    std::string_view k;
                    if (!read_member_key(k, false)) return false;
                }
                continue;
            }
            if (c == '"') {
                std::string_view s;
                if (!scan_string(s, false)) return false;
            } else if (c == 't' || c == 'f' || c == 'n') {
                if (!lex_literal(c == 't' ? "true" : c == 'f' ? "false" : "null")) return false;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                JsonNumber n;
                if (!lex_number(n)) return false;
            } else {
                return fail_at_next("expected value");
            }
            need_value = false;
            if (stack.empty()) return true;
            continue;
        }
        // After a value inside a container.
        char open = stack.back();
        if (at_end()) return fail_at_next(open == '[' ? "EOF while parsing a list" : "EOF while parsing an object");
        char c = peek();
        if (c == (open == '[' ? ']' : '}')) {
            ++pos_;
            stack.pop_back();
            if (stack.empty()) return true;
            continue;
        }
        if (c != ',') return fail_at_next(open == '[' ? "expected `,` or `]`" : "expected `,` or `}`");
        ++pos_;
        skip_ws();
        if (at_end()) return fail_at_next("EOF while parsing a value");
        if (peek() == ']' || peek() == '}') return fail_at_next("trailing comma");
        if (open == '{') {
            std::string_view k;
            if (!read_member_key(k, false)) return false;
        }
        need_value = true;
    }
}

// ---- enumerations

bool JsonReader::unknown_variant(std::string_view text, std::span<const std::string_view> names) {
    std::string m = "unknown variant `" + std::string(text) + "`, ";
    if (names.empty()) {
        m += "there are no variants";
    } else if (names.size() == 1) {
        m += "expected `" + std::string(names[0]) + "`";
    } else if (names.size() == 2) {
        m += "expected `" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
    } else {
        m += "expected one of ";
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) m += ", ";
            m += "`" + std::string(names[i]) + "`";
        }
    }
    return fail_at_last(std::move(m));
}

bool JsonReader::end_enum_content() {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing an object");
    if (peek() != '}') return fail_at_next("expected value");
    ++pos_;
    leave();
    return true;
}

bool JsonReader::read_unit_enum(std::span<const std::string_view> names, std::size_t& index) {
    bool with_content = false;
    if (!begin_enum(names, [](std::size_t) { return std::string_view(); }, index, with_content)) return false;
    if (!with_content) return true;
    if (!take_null()) return failed() ? false : type_error("unit");
    return end_enum_content();
}

bool JsonReader::finish() {
    skip_ws();
    if (!at_end()) return fail_at_next("trailing characters");
    return true;
}

}  // namespace kg::sheet::io
