// The reading state of the native JSON workbook: one pass over the whole text
// in memory, no tree of the document. Readers take the state positioned before
// a value and leave it after the value; on a fault they record one message and
// the byte it names and return false, and every caller passes that on.
//
// Records come as an object keyed by field name or as an array of the fields
// in declaration order (`read_record`); enumerations as a string naming a
// variant or a one-key object holding its content. Containers read through
// these helpers nest at most 127 deep; skipped values (unknown keys) are only
// checked for syntax, without a depth limit and without recursion.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg::sheet::io {

// A reading fault: the message and its place (line from 1, column in bytes).
struct JsonReadError {
    std::string message;
    std::uint64_t line = 1;
    std::uint64_t column = 0;
    // "<message> at line <L> column <C>"
    std::string text() const;
};

enum class FieldKind : std::uint8_t {
    Required,   // absent from either form: an error
    Optional,   // may be left out of the object form only (then none)
    Defaulted,  // may be left out of both forms; the target keeps its default
};

struct FieldSpec {
    std::string_view key;
    FieldKind kind = FieldKind::Required;
};

// A JSON number as lexed: an unsigned or negative integer literal, or a float.
struct JsonNumber {
    enum class Kind : std::uint8_t { Unsigned, Negative, Float } kind = Kind::Unsigned;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
};

class JsonReader {
public:
    static constexpr std::uint8_t kStartDepth = 128;

    explicit JsonReader(std::string_view input) : in_(input) {}

    // ---- state
    void skip_ws() {
        while (pos_ < in_.size()) {
            char c = in_[pos_];
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r') break;
            ++pos_;
        }
    }
    bool at_end() const { return pos_ >= in_.size(); }
    char peek() const { return in_[pos_]; }
    std::size_t pos() const { return pos_; }
    // Back to a place read before (a value held until its kind is known).
    void seek(std::size_t pos) { pos_ = pos; }

    // ---- faults (all return false)
    // At the byte about to be read (the end of the input when there is none).
    bool fail_at_next(std::string message);
    // At the last byte read.
    bool fail_at_last(std::string message);
    bool fail_at(std::string message, std::size_t end);
    bool failed() const { return failed_; }
    JsonReadError error() const;

    // ---- scalars
    bool read_string(std::string& out);
    // A string into a view that stays valid until the next string read.
    bool read_string_view(std::string_view& out);
    bool read_bool(bool& out);
    bool read_u64(std::uint64_t& out, std::uint64_t max, std::string_view word);
    bool read_i64(std::int64_t& out, std::int64_t min, std::int64_t max, std::string_view word);
    template <class T>
    bool read_uint(T& out, std::string_view word) {
        std::uint64_t v = 0;
        if (!read_u64(v, static_cast<std::uint64_t>(static_cast<T>(-1)), word)) return false;
        out = static_cast<T>(v);
        return true;
    }
    bool read_f64(double& out, std::string_view word = "f64");
    bool read_f32(float& out);
    // Any JSON number, in the representation its literal gives.
    bool read_number(JsonNumber& out);
    // Skips whitespace; true (and consumes it) when the next value is `null`.
    // A misspelt literal sets the fault; check failed() after a false.
    bool take_null();
    // Any well-formed JSON value, checked for syntax only.
    bool skip_value();

    // The fault for a value of the wrong kind: reads what stands there to
    // name it ("invalid type: <found>, expected <expected>").
    bool type_error(std::string_view expected);
    bool type_error_number(const JsonNumber& n, std::string_view expected);

    // ---- containers
    // Skips whitespace and opens `open` ('[' or '{'), taking one depth level;
    // a different value gives the type error with `expected`.
    bool open(char open, std::string_view expected);
    // Array elements: true when one more follows (separator consumed).
    bool next_element(bool first, bool& more);
    // Closes an array or object opened with `open`, giving the level back.
    bool close_array();
    // Object members: true when one more follows; `key` then holds it and the
    // ':' is consumed.
    bool next_member(bool first, bool& more, std::string_view& key);
    void leave() { ++depth_; }

    // A record in object or array form. `read_field(i)` reads field i's value.
    template <class F>
    bool read_record(std::string_view name, std::span<const FieldSpec> fields, F&& read_field);
    // A list: `read_item()` per element.
    template <class F>
    bool read_list(F&& read_item);
    // A map keyed by unsigned integers in quotes: `read_item(key)` per member.
    template <class F>
    bool read_index_map(std::uint64_t max, std::string_view word, F&& read_item);
    // A map keyed by texts: `read_item(key)` per member.
    template <class F>
    bool read_text_map(F&& read_item);
    // An array of exactly n elements ("an array of length n" in errors).
    template <class F>
    bool read_fixed_array(std::size_t n, F&& read_item);
    // A pair [a, b]: read_first() then read_second().
    template <class F, class G>
    bool read_pair(F&& read_first, G&& read_second);

    // ---- enumerations
    // A variant without content: the string or {"Name": null}.
    bool read_unit_enum(std::span<const std::string_view> names, std::size_t& index);
    // The start of any enumeration value: `index` is the variant, `with_content`
    // tells whether its content follows (object form, after the ':'); then
    // read the content and call `end_enum_content`. `has_data(i)` tells which
    // variants carry data (for the plain form) and `data_word(i)` its kind
    // ("newtype variant", "tuple variant", "struct variant").
    template <class HasData>
    bool begin_enum(std::span<const std::string_view> names, HasData&& data_word, std::size_t& index,
                    bool& with_content);
    bool end_enum_content();
    bool unknown_variant(std::string_view text, std::span<const std::string_view> names);

    // After the top-level value: only whitespace may follow.
    bool finish();

private:
    // Past the ',' before the next item of the container that `close` (']'
    // or '}') ends: `more` false at its end, the close left to read.
    bool next_item(bool first, char close, bool& more);
    // A member's key at the '"' and the ':' after it.
    bool read_member_key(std::string_view& key, bool check_utf8);
    bool lex_number(JsonNumber& n);
    bool lex_literal(std::string_view word);
    bool scan_string(std::string_view& out, bool check_utf8);
    bool read_hex4(std::uint32_t& out);

    std::string_view in_;
    std::size_t pos_ = 0;
    std::uint8_t depth_ = kStartDepth;
    std::string scratch_;
    bool failed_ = false;
    std::string message_;
    std::size_t err_end_ = 0;
};

// ---- templates

template <class F>
bool JsonReader::read_record(std::string_view name, std::span<const FieldSpec> fields, F&& read_field) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    char c = peek();
    if (c != '{' && c != '[') return type_error(std::string("struct ").append(name));
    if (!open(c, "")) return false;
    if (c == '[') {
        bool more = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!next_element(i == 0, more)) return false;
            if (!more) {
                ++pos_;  // the ']'
                for (std::size_t j = i; j < fields.size(); ++j) {
                    if (fields[j].kind == FieldKind::Defaulted) continue;
                    return fail_at_last("invalid length " + std::to_string(j) + ", expected struct " +
                                        std::string(name) + " with " + std::to_string(fields.size()) +
                                        (fields.size() == 1 ? " element" : " elements"));
                }
                leave();
                return true;
            }
            if (!read_field(i)) return false;
        }
        return close_array();
    }
    std::bitset<64> seen;
    bool more = false;
    std::string_view key;
    for (bool first = true;; first = false) {
        if (!next_member(first, more, key)) return false;
        if (!more) break;
        std::size_t i = 0;
        while (i < fields.size() && fields[i].key != key) ++i;
        if (i == fields.size()) {
            if (!skip_value()) return false;
            continue;
        }
        if (seen[i]) return fail_at_last("duplicate field `" + std::string(fields[i].key) + "`");
        seen[i] = true;
        if (!read_field(i)) return false;
    }
    ++pos_;  // the '}'
    leave();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!seen[i] && fields[i].kind == FieldKind::Required)
            return fail_at_last("missing field `" + std::string(fields[i].key) + "`");
    return true;
}

template <class F>
bool JsonReader::read_list(F&& read_item) {
    if (!open('[', "a sequence")) return false;
    bool more = false;
    for (bool first = true;; first = false) {
        if (!next_element(first, more)) return false;
        if (!more) break;
        if (!read_item()) return false;
    }
    return close_array();
}

template <class F, class G>
bool JsonReader::read_pair(F&& read_first, G&& read_second) {
    if (!open('[', "a tuple of size 2")) return false;
    bool more = false;
    if (!next_element(true, more)) return false;
    if (!more) {
        ++pos_;
        return fail_at_last("invalid length 0, expected a tuple of size 2");
    }
    if (!read_first()) return false;
    if (!next_element(false, more)) return false;
    if (!more) {
        ++pos_;
        return fail_at_last("invalid length 1, expected a tuple of size 2");
    }
    if (!read_second()) return false;
    return close_array();
}

template <class F>
bool JsonReader::read_fixed_array(std::size_t n, F&& read_item) {
    std::string word = "an array of length " + std::to_string(n);
    if (!open('[', word)) return false;
    bool more = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!next_element(i == 0, more)) return false;
        if (!more) {
            ++pos_;
            return fail_at_last("invalid length " + std::to_string(i) + ", expected " + word);
        }
        if (!read_item(i)) return false;
    }
    return close_array();
}

template <class F>
bool JsonReader::read_text_map(F&& read_item) {
    if (!open('{', "a map")) return false;
    bool more = false;
    std::string_view key;
    for (bool first = true;; first = false) {
        if (!next_member(first, more, key)) return false;
        if (!more) break;
        if (!read_item(std::string(key))) return false;
    }
    ++pos_;
    leave();
    return true;
}

template <class F>
bool JsonReader::read_index_map(std::uint64_t max, std::string_view word, F&& read_item) {
    if (!open('{', "a map")) return false;
    bool more = false;
    for (bool first = true;; first = false) {
        if (!next_item(first, '}', more)) return false;
        if (!more) break;
        if (peek() != '"') return fail_at_next("key must be a string");
        ++pos_;
        if (at_end()) return fail_at_next("EOF while parsing a string");
        char c = peek();
        if (c != '-' && (c < '0' || c > '9'))
            return fail_at_next("invalid value: expected key to be a number in quotes");
        JsonNumber n;
        if (!lex_number(n)) return false;
        if (n.kind == JsonNumber::Kind::Float) return type_error_number(n, word);
        if (n.kind == JsonNumber::Kind::Negative || n.u > max)
            return fail_at_last("invalid value: integer `" +
                                (n.kind == JsonNumber::Kind::Negative ? std::to_string(n.i) : std::to_string(n.u)) +
                                "`, expected " + std::string(word));
        if (at_end()) return fail_at_next("EOF while parsing a string");
        if (peek() != '"') return fail_at_next("expected `\"`");
        ++pos_;
        skip_ws();
        if (at_end()) return fail_at_next("EOF while parsing an object");
        if (peek() != ':') return fail_at_next("expected `:`");
        ++pos_;
        if (!read_item(n.u)) return false;
    }
    ++pos_;
    leave();
    return true;
}

template <class DataWord>
bool JsonReader::begin_enum(std::span<const std::string_view> names, DataWord&& data_word, std::size_t& index,
                            bool& with_content) {
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing a value");
    auto find = [&](std::string_view text) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) {
                index = i;
                return true;
            }
        return unknown_variant(text, names);
    };
    if (peek() == '"') {
        std::string_view text;
        if (!read_string_view(text) || !find(text)) return false;
        std::string_view word = data_word(index);
        if (!word.empty()) return fail_at_last("invalid type: unit variant, expected " + std::string(word));
        with_content = false;
        return true;
    }
    if (peek() != '{') return fail_at_next("expected value");
    if (!open('{', "")) return false;
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing an object");
    if (peek() == '}') return fail_at_next("expected value");
    if (peek() != '"') return fail_at_next("key must be a string");
    std::string_view text;
    if (!read_string_view(text) || !find(text)) return false;
    skip_ws();
    if (at_end()) return fail_at_next("EOF while parsing an object");
    if (peek() != ':') return fail_at_next("expected `:`");
    ++pos_;
    with_content = true;
    return true;
}

}  // namespace kg::sheet::io
