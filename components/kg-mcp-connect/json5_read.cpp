#include "components/kg-mcp-connect/json5_read.h"

#include <charconv>
#include <cctype>
#include <cstdint>

#include "base/hex_digit.h"
#include "base/utf8.h"

namespace kg::mcp {

namespace {

// Rewrites JSON5 text as standard JSON text for the bounded JSON parser.
class Json5Rewriter {
public:
    explicit Json5Rewriter(std::string_view text) : in_(text) {}

    Result<std::string> run() {
        if (in_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        while (true) {
            if (auto skipped = skip_space(); !skipped.ok()) return skipped.error();
            if (pos_ >= in_.size()) break;
            const char c = in_[pos_];
            if (c == ',') {
                if (comma_ || out_.empty() || out_.back() == '[' || out_.back() == '{' || out_.back() == ':')
                    return fail("unexpected comma");
                comma_ = true;
                ++pos_;
            } else if (c == ']' || c == '}') {
                comma_ = false;  // a trailing comma is dropped
                out_ += c;
                ++pos_;
            } else if (c == '{' || c == '[' || c == ':') {
                flush_comma();
                out_ += c;
                ++pos_;
            } else if (c == '"' || c == '\'') {
                flush_comma();
                if (auto s = string(c); !s.ok()) return s.error();
            } else if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
                flush_comma();
                if (auto n = number(); !n.ok()) return n.error();
            } else if (is_identifier_start(c)) {
                flush_comma();
                identifier();
            } else {
                return fail("unexpected character");
            }
        }
        flush_comma();
        return std::move(out_);
    }

private:
    std::string_view in_;
    std::size_t pos_ = 0;
    std::string out_;
    bool comma_ = false;

    void flush_comma() {
        if (comma_) out_ += ',';
        comma_ = false;
    }

    Error fail(std::string_view what) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < pos_ && i < in_.size(); ++i) {
            if (in_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return Error{"invalid_json5", std::string(what) + " at line " + std::to_string(line) + ", column " +
                                          std::to_string(column)};
    }

    static bool is_identifier_start(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    static bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

    Result<void> skip_space() {
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++pos_;
            } else if (in_.substr(pos_).starts_with("\xC2\xA0") || in_.substr(pos_).starts_with("\xE2\x80\xA8") ||
                       in_.substr(pos_).starts_with("\xE2\x80\xA9") || in_.substr(pos_).starts_with("\xEF\xBB\xBF")) {
                pos_ += static_cast<unsigned char>(c) == 0xC2 ? 2 : 3;
            } else if (in_.substr(pos_).starts_with("//")) {
                while (pos_ < in_.size() && in_[pos_] != '\n' && in_[pos_] != '\r') ++pos_;
            } else if (in_.substr(pos_).starts_with("/*")) {
                const auto end = in_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) return fail("unterminated comment");
                pos_ = end + 2;
            } else {
                break;
            }
        }
        return {};
    }

    void append_escape(std::uint32_t cp) {
        static constexpr char hex[] = "0123456789abcdef";
        out_ += "\\u00";
        out_ += hex[(cp >> 4) & 0xF];
        out_ += hex[cp & 0xF];
    }

    Result<void> string(char quote) {
        ++pos_;
        out_ += '"';
        while (true) {
            if (pos_ >= in_.size()) return fail("unterminated string");
            const char c = in_[pos_];
            if (c == quote) {
                ++pos_;
                break;
            }
            if (c == '\n' || c == '\r') return fail("line break in a string");
            if (c == '"') {
                out_ += "\\\"";
                ++pos_;
                continue;
            }
            if (c != '\\') {
                out_ += c;
                ++pos_;
                continue;
            }
            if (pos_ + 1 >= in_.size()) return fail("unterminated string");
            const char e = in_[pos_ + 1];
            pos_ += 2;
            switch (e) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '/': out_ += '/'; break;
                case 'b': out_ += "\\b"; break;
                case 'f': out_ += "\\f"; break;
                case 'n': out_ += "\\n"; break;
                case 'r': out_ += "\\r"; break;
                case 't': out_ += "\\t"; break;
                case 'v': append_escape(0x0B); break;
                case '0':
                    if (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') return fail("bad escape");
                    append_escape(0);
                    break;
                case 'x': {
                    std::uint32_t v = 0;
                    if (pos_ + 2 > in_.size()) return fail("bad escape");
                    auto [p, ec] = std::from_chars(in_.data() + pos_, in_.data() + pos_ + 2, v, 16);
                    if (ec != std::errc() || p != in_.data() + pos_ + 2) return fail("bad escape");
                    pos_ += 2;
                    if (v < 0x20 || v == 0x7F) append_escape(v);
                    else if (v == '"' || v == '\\') { out_ += '\\'; out_ += static_cast<char>(v); }
                    else append_utf8(out_, static_cast<char32_t>(v));
                    break;
                }
                case 'u':
                    out_ += "\\u";  // four hex digits follow; the JSON parser checks them
                    break;
                case '\n': break;  // a line continuation
                case '\r':
                    if (pos_ < in_.size() && in_[pos_] == '\n') ++pos_;
                    break;
                default:
                    if (e >= '1' && e <= '9') return fail("bad escape");
                    if (e == '\'') out_ += '\'';
                    else out_ += e;
            }
        }
        out_ += '"';
        return {};
    }

    Result<void> number() {
        std::string sign;
        if (in_[pos_] == '+' || in_[pos_] == '-') {
            if (in_[pos_] == '-') sign = "-";
            ++pos_;
        }
        if (pos_ < in_.size() && is_identifier_start(in_[pos_])) {
            const std::size_t start = pos_;
            while (pos_ < in_.size() && is_identifier_char(in_[pos_])) ++pos_;
            const std::string_view word = in_.substr(start, pos_ - start);
            if (word == "Infinity" || word == "NaN") return fail("Infinity and NaN are not supported");
            return fail("unexpected word");
        }
        if (in_.substr(pos_).starts_with("0x") || in_.substr(pos_).starts_with("0X")) {
            pos_ += 2;
            const std::size_t start = pos_;
            while (pos_ < in_.size() && kg::is_hex_digit(in_[pos_])) ++pos_;
            std::uint64_t v = 0;
            auto [p, ec] = std::from_chars(in_.data() + start, in_.data() + pos_, v, 16);
            if (start == pos_ || ec != std::errc() || p != in_.data() + pos_) return fail("bad hexadecimal number");
            out_ += sign + std::to_string(v);
            return {};
        }
        std::string digits;
        const std::size_t start = pos_;
        while (pos_ < in_.size() && (std::isdigit(static_cast<unsigned char>(in_[pos_])) || in_[pos_] == '.' ||
                                     in_[pos_] == 'e' || in_[pos_] == 'E' ||
                                     ((in_[pos_] == '+' || in_[pos_] == '-') && pos_ > start &&
                                      (in_[pos_ - 1] == 'e' || in_[pos_ - 1] == 'E'))))
            ++pos_;
        digits = std::string(in_.substr(start, pos_ - start));
        if (digits.empty()) return fail("bad number");
        if (digits.front() == '.') digits.insert(0, "0");
        if (const auto dot = digits.find('.'); dot != std::string::npos &&
                                               (dot + 1 == digits.size() || !std::isdigit(static_cast<unsigned char>(digits[dot + 1]))))
            digits.insert(dot + 1, "0");
        out_ += sign + digits;
        return {};
    }

    void identifier() {
        const std::size_t start = pos_;
        while (pos_ < in_.size() && is_identifier_char(in_[pos_])) ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        // A word followed by ':' is a key, whatever it spells.
        std::size_t look = pos_;
        while (look < in_.size() && (in_[look] == ' ' || in_[look] == '\t' || in_[look] == '\r' || in_[look] == '\n'))
            ++look;
        const bool key = look < in_.size() && in_[look] == ':';
        if (!key && (word == "true" || word == "false" || word == "null")) {
            out_ += word;
            return;
        }
        out_ += '"';
        out_ += word;  // Infinity, NaN or a stray word as a value: the JSON parser refuses a string there only by
        out_ += '"';   // context, so mark them below
        if (!key) bad_word_ = true;
    }

public:
    bool bad_word_ = false;
};

}  // namespace

Result<Json> parse_json5(std::string_view text) {
    if (text.size() > max_config_bytes) return Error{"json_too_large", "the file is larger than 16 MiB"};
    Json5Rewriter rewriter(text);
    auto rewritten = rewriter.run();
    if (!rewritten.ok()) return rewritten.error();
    if (rewriter.bad_word_) return Error{"invalid_json5", "a word without quotes where a value belongs"};
    return parse_json(*rewritten, JsonLimits{max_config_bytes * 2, max_config_depth});
}

}  // namespace kg::mcp
