// The formula tokenizer: one pass over the text, first matching rule wins.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>

#include "components/model/formula/token.h"

namespace kg::sheet {

namespace {

// Splits a formula into tokens with byte spans and renders tokens as text for messages and
// debugging. Tokenizer::run calls step until the text is used up; step picks a rule from the
// character at pos_ and hands digits to number and names to word. Each of them records its token
// through push, which also moves pos_, or returns an error that ends the run. Two pieces of state
// change how later characters read: the last token in out_ and the brace depth. The reads_as_
// helpers run the same tokenizer over a candidate name, so they agree with it by construction.
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Good for one run: run moves the token list out, and the position is not reset. It holds a view,
// so the text must outlive the object, while the tokens own their strings.
class Tokenizer {
public:
    Tokenizer(std::string_view text, bool localized) : s_(text), localized_(localized) {}

    // The loop ends because each successful step pushes a token that is at least one byte long.
    ParseResult<std::vector<SpannedToken>> run() {
        while (pos_ < s_.size()) {
            if (auto err = step()) return *err;
        }
        auto n = static_cast<std::uint32_t>(s_.size());
        // A default Token is already an Eof; its empty span sits at the end of the text.
        out_.push_back(SpannedToken{Token{}, n, n});
        return std::move(out_);
    }

private:
    // Code point at byte offset i (U+FFFD for ill-formed bytes), and its length.
    char32_t at(std::size_t i, std::size_t* len = nullptr) const {
        // Past the end both the character and its length are 0. A real NUL byte also gives 0, but
        // with length 1.
        if (i >= s_.size()) {
            if (len) *len = 0;
            return 0;
        }
        auto b = static_cast<unsigned char>(s_[i]);
        if (b < 0x80) {
            if (len) *len = 1;
            return b;
        }
        // The ICU macro moves j past the sequence it decoded, so the distance from i is the
        // character's length in bytes.
        int32_t j = static_cast<int32_t>(i);
        UChar32 c;
        U8_NEXT_OR_FFFD(reinterpret_cast<const uint8_t*>(s_.data()), j, static_cast<int32_t>(s_.size()), c);
        if (len) *len = static_cast<std::size_t>(j) - i;
        return static_cast<char32_t>(c);
    }
    bool has(std::size_t i) const { return i < s_.size(); }
    // Past the end this gives '\0', which lets callers look ahead without a bounds check of their
    // own.
    char byte(std::size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

    // The separator always becomes a Comma token, so both languages yield the same kinds.
    // Localized "{1\2;3}" gives Comma for "\" and Semicolon for ";", while in "F(1;2)" the ";"
    // gives Comma.
    char list_separator() const {
        if (!localized_) return ',';
        return brace_depth_ > 0 ? '\\' : ';';
    }
    char decimal_separator() const { return localized_ ? ',' : '.'; }

    // The one place where pos_ changes, so a token's exclusive end is always where the next one
    // starts. Tokens therefore cover the text without gaps.
    void push(Token t, std::size_t start, std::size_t end) {
        out_.push_back(SpannedToken{std::move(t), static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
        pos_ = end;
    }
    void push_simple(TokenKind k, std::size_t len) {
        Token t;
        t.kind = k;
        push(std::move(t), pos_, pos_ + len);
    }
    static ParseError error(std::string message, std::size_t at, ParseError::Mistake mistake = ParseError::Mistake::Other,
                            std::string found = {}) {
        return ParseError{std::move(message), static_cast<std::uint32_t>(at), ParseError::Kind::Syntax, mistake, std::move(found)};
    }

    // End of a run of word characters starting at i.
    std::size_t word_end(std::size_t i) const {
        while (has(i)) {
            std::size_t len;
            char32_t c = at(i, &len);
            // "\" is a word character elsewhere, but in localized braces it separates columns, so
            // "a\b" there is two words.
            if (localized_ && brace_depth_ > 0 && c == '\\') break;
            if (!is_formula_word_char(c)) break;
            i += len;
        }
        return i;
    }

    // Reads one token at pos_. nullopt means that a token was pushed; an error means that nothing
    // was.
    std::optional<ParseError> step() {
        const std::size_t p = pos_;
        std::size_t clen;
        const char32_t c = at(p, &clen);

        // 1. White space.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            std::size_t i = p;
            while (has(i) && (s_[i] == ' ' || s_[i] == '\t' || s_[i] == '\n' || s_[i] == '\r')) ++i;
            push_simple(TokenKind::Space, i - p);
            return std::nullopt;
        }
        // 2. String literal.
        if (c == '"') {
            std::string content;
            std::size_t i = p + 1;
            for (;;) {
                if (!has(i)) return error("unterminated text", p, ParseError::Mistake::UnterminatedText);
                if (s_[i] == '"') {
                    // A doubled quote stands for one: "a""b" has the content a"b. The span still
                    // covers the raw text with its outer quotes, so it is longer than the content.
                    if (byte(i + 1) == '"') {
                        content.push_back('"');
                        i += 2;
                        continue;
                    }
                    break;
                }
                content.push_back(s_[i]);
                ++i;
            }
            Token t;
            t.kind = TokenKind::Text;
            t.text = std::move(content);
            push(std::move(t), p, i + 1);
            return std::nullopt;
        }
        // 3. Spill operator or error literal.
        if (c == '#') {
            // "#" is the spill operator only when it touches a word, as in "A1#". In "A1 #" the
            // last token is a Space, and the "#" must then begin an error literal.
            if (!out_.empty() && out_.back().token.kind == TokenKind::Word && out_.back().end == p) {
                Token t;
                t.kind = TokenKind::Op;
                t.text = "#";
                push(std::move(t), p, p + 1);
                return std::nullopt;
            }
            std::string_view rest = s_.substr(p);
            // #CIRC! is an error a cell can show but not one formula text
            // can write.
            for (const CellError code : all_cell_errors()) {
                const std::string_view literal = cell_error_text(code);
                if (code == CellError::Circ) continue;
                // Compared as a prefix without regard to ASCII case, so more formula text may
                // follow the literal directly.
                if (rest.size() >= literal.size() && ascii_iequals(rest.substr(0, literal.size()), literal)) {
                    Token t;
                    t.kind = TokenKind::Error;
                    t.error = code;
                    push(std::move(t), p, p + literal.size());
                    return std::nullopt;
                }
            }
            return error("unknown error literal", p);
        }
        // 4. Quoted sheet name.
        if (c == '\'') {
            std::string name;
            std::size_t i = p + 1;
            for (;;) {
                if (!has(i)) return error("unterminated sheet name", p, ParseError::Mistake::UnterminatedSheetName);
                if (s_[i] == '\'') {
                    if (byte(i + 1) == '\'') {
                        name.push_back('\'');
                        i += 2;
                        continue;
                    }
                    break;
                }
                name.push_back(s_[i]);
                ++i;
            }
            std::size_t after = i + 1;
            // The quoted text counts as a sheet name only with "!" right behind the closing
            // apostrophe. The "!" belongs to the token's span but not to its text.
            if (byte(after) != '!' || !has(after)) return error("expected ! after sheet name", after);
            Token t;
            t.kind = TokenKind::Sheet;
            auto colon = name.find(':');
            if (colon != std::string::npos) {
                // 'Jan:Mar'! is split at the first colon into "Jan" and "Mar". The last name must
                // be copied out before resize cuts it off.
                t.last_sheet = name.substr(colon + 1);
                name.resize(colon);
            }
            t.text = std::move(name);
            push(std::move(t), p, after + 1);
            return std::nullopt;
        }
        // 5. Trim operators ".:" and ".:.".
        if (c == '.' && byte(p + 1) == ':') {
            Token t;
            t.kind = TokenKind::Trim;
            char after = byte(p + 3);
            // The second dot joins the operator only if "$", an ASCII digit or an ASCII letter
            // follows, which is how a reference can start. Otherwise just ".:" is taken and the
            // dot is left for the next step.
            if (byte(p + 2) == '.' && has(p + 3) &&
                (after == '$' || is_ascii_digit(static_cast<unsigned char>(after)) ||
                 is_ascii_alpha(static_cast<unsigned char>(after)))) {
                t.trim = TrimMode::All;
                push(std::move(t), p, p + 3);
            } else {
                t.trim = TrimMode::Leading;
                push(std::move(t), p, p + 2);
            }
            return std::nullopt;
        }
        // 6a. A linked workbook's number before a bare sheet name,
        // "[1]Data!A1": the sheet token carries "[1]Data" as its name, as a
        // quoted "'[1]My Data'!A1" does.
        if (c == '[' && (out_.empty() || out_.back().end != p || out_.back().token.kind != TokenKind::Word)) {
            std::size_t i = p + 1;
            while (has(i) && is_ascii_digit(static_cast<unsigned char>(s_[i]))) ++i;
            // i - p counts the "[" as well, so the limit of 10 allows at most nine digits; for
            // "[1]" it is 2. If any test here or below fails, nothing has been consumed and the
            // bracket is read as a structured reference.
            if (i > p + 1 && i - p <= 10 && byte(i) == ']' && has(i + 1)) {
                const std::size_t end = word_end(i + 1);
                if (end > i + 1 && byte(end) == '!' && has(end)) {
                    Token t;
                    t.kind = TokenKind::Sheet;
                    t.text = std::string(s_.substr(p, end - p));
                    push(std::move(t), p, end + 1);
                    return std::nullopt;
                }
            }
        }
        // 6. Bracket group of a structured reference.
        if (c == '[') {
            int depth = 0;
            std::size_t i = p;
            for (;;) {
                if (!has(i)) return error("unbalanced [", p);
                char b = s_[i];
                if (b == '\'') {
                    // The skip may jump past the end of the text; has() then fails and the group
                    // is reported as unbalanced.
                    i += 2;  // the next character, whatever it is, is literal
                    continue;
                }
                if (b == '[') ++depth;
                else if (b == ']' && --depth == 0) break;
                ++i;
            }
            // A skipped character may have been a multi-byte one; the
            // closing "]" found is always a real character boundary.
            Token t;
            t.kind = TokenKind::Struct;
            // Only the outer brackets are removed: "[[#All],[Qty]]" carries "[#All],[Qty]".
            // Apostrophes stay in the text, as parse_structured_ref needs them to tell escaped
            // brackets from real ones.
            t.text = std::string(s_.substr(p + 1, i - p - 1));
            push(std::move(t), p, i + 1);
            return std::nullopt;
        }
        // 7. Numbers.
        const char dec = decimal_separator();
        // A decimal separator starts a number only with a digit behind it: ".5", or ",5" in the
        // localized language. Other dots are left to the word rule.
        if (is_ascii_digit(c) || (c == static_cast<char32_t>(dec) && is_ascii_digit(static_cast<unsigned char>(byte(p + 1))))) {
            return number(p, dec);
        }
        // 8, 9. Braces and parentheses.
        if (c == '{') {
            push_simple(TokenKind::LBrace, 1);
            ++brace_depth_;
            return std::nullopt;
        }
        if (c == '}') {
            push_simple(TokenKind::RBrace, 1);
            // A stray "}" leaves the depth at 0. If it went negative, the next "{" would only
            // bring it back to 0 and its columns would be split by the wrong separator.
            if (brace_depth_ > 0) --brace_depth_;
            return std::nullopt;
        }
        if (c == '(') { push_simple(TokenKind::LParen, 1); return std::nullopt; }
        if (c == ')') { push_simple(TokenKind::RParen, 1); return std::nullopt; }
        // 10. The list (or column) separator.
        if (c == static_cast<char32_t>(list_separator())) {
            push_simple(TokenKind::Comma, 1);
            return std::nullopt;
        }
        // 11. Single-character operators.
        if (c == '%' || c == '&' || c == '*' || c == '+' || c == '-' || c == '/' || c == '=' || c == '@' || c == '^') {
            Token t;
            t.kind = TokenKind::Op;
            t.text = std::string(1, static_cast<char>(c));
            push(std::move(t), p, p + 1);
            return std::nullopt;
        }
        // 12. Colon, trailing trim, semicolon.
        if (c == ':') {
            char after = byte(p + 2);
            // ":." is a trailing trim only if a reference can start after the dot, as in "A1:.B5";
            // otherwise the colon stands alone.
            if (byte(p + 1) == '.' && has(p + 2) &&
                (after == '$' || is_ascii_digit(static_cast<unsigned char>(after)) ||
                 is_ascii_alpha(static_cast<unsigned char>(after)))) {
                Token t;
                t.kind = TokenKind::Trim;
                t.trim = TrimMode::Trailing;
                push(std::move(t), p, p + 2);
            } else {
                push_simple(TokenKind::Colon, 1);
            }
            return std::nullopt;
        }
        // Reached only when ";" is not the list separator: in the plain language, or inside
        // localized braces.
        if (c == ';') { push_simple(TokenKind::Semicolon, 1); return std::nullopt; }
        // 13. Comparison operators.
        if (c == '<' || c == '>') {
            char next = byte(p + 1);
            Token t;
            t.kind = TokenKind::Op;
            // The two-character operators are tried first, or "<=" would come out as "<" and "=".
            if ((c == '<' && (next == '=' || next == '>')) || (c == '>' && next == '=')) {
                t.text = std::string(s_.substr(p, 2));
                push(std::move(t), p, p + 2);
            } else {
                t.text = std::string(1, static_cast<char>(c));
                push(std::move(t), p, p + 1);
            }
            return std::nullopt;
        }
        // 14. Words.
        if (is_formula_word_char(c) && !(localized_ && brace_depth_ > 0 && c == '\\')) {
            return word(p);
        }
        // 15. Nothing else.
        const std::string character(s_.substr(p, clen));
        return error("unexpected character `" + character + "`", p, ParseError::Mistake::UnexpectedCharacter, character);
    }

    // Reads a Number, or a Word when the digits are the first row of a row range. In "1:3" the "1"
    // becomes a Word, then come a Colon and, as no range follows it, the Number 3.
    std::optional<ParseError> number(std::size_t p, char dec) {
        std::size_t i = p;
        while (has(i) && is_ascii_digit(static_cast<unsigned char>(s_[i]))) ++i;
        // Row-range check: "1:3", "1:$3", "1.:3", "1:.3".
        if (i > p) {
            std::size_t j = i;
            if (byte(j) == ':') j += 1;
            else if (byte(j) == '.' && byte(j + 1) == ':') j += 2;
            if (j != i) {
                // Steps over the dot of a trim operator and a "$", looking for the digit of the
                // second row. For "1.:.3" this yields Word "1" and leaves ".:." to the trim rule;
                // without the check the first dot would be read as a decimal point.
                if (byte(j) == '.') ++j;
                if (byte(j) == '$') ++j;
                if (has(j) && is_ascii_digit(static_cast<unsigned char>(s_[j]))) {
                    Token t;
                    t.kind = TokenKind::Word;
                    t.text = std::string(s_.substr(p, i - p));
                    push(std::move(t), p, i);
                    return std::nullopt;
                }
            }
        }
        // Digits after the separator are optional, so "1." is the number 1.
        if (byte(i) == dec && has(i)) {
            ++i;
            while (has(i) && is_ascii_digit(static_cast<unsigned char>(s_[i]))) ++i;
        }
        if (byte(i) == 'e' || byte(i) == 'E') {
            std::size_t j = i + 1;
            if (byte(j) == '+' || byte(j) == '-') ++j;
            // The exponent is taken only when it has a digit. In "1e+A" i stays before the "e",
            // giving the Number 1 followed by a Word "e".
            if (has(j) && is_ascii_digit(static_cast<unsigned char>(s_[j]))) {
                while (has(j) && is_ascii_digit(static_cast<unsigned char>(s_[j]))) ++j;
                i = j;
            }
        }
        std::string taken(s_.substr(p, i - p));
        // from_chars accepts only "." whatever the locale, so the separator is replaced in a copy;
        // `taken` keeps the user's spelling for error messages.
        std::string text = taken;
        for (char& ch : text) {
            if (ch == dec) ch = '.';
        }
        double v = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            // Too small reads as zero. Too large has no double: an infinity
            // would print back as "0" and change the formula, so refuse it.
            auto e = text.find_first_of("eE");
            // The replacement kept the length, so an offset in `text` also fits the source at p.
            // "1e-400" has "-" behind its "e" and becomes 0, while "1e400" is refused.
            bool tiny = e != std::string::npos && byte(p + e + 1) == '-';
            if (!tiny) return error("bad number `" + taken + "`", p);
            v = 0.0;
        } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
            // from_chars has to use up the whole text; a partly read number is an error, not a
            // shorter number.
            return error("bad number `" + taken + "`", p);
        }
        Token t;
        t.kind = TokenKind::Number;
        t.number = v;
        push(std::move(t), p, i);
        return std::nullopt;
    }

    // Takes the longest run of word characters and lets the character behind it decide the kind:
    // sheet prefix, function, boolean, or plain word. The tests run in that order, so "TRUE(" is a
    // function and "TRUE!" a sheet.
    std::optional<ParseError> word(std::size_t p) {
        std::size_t end = word_end(p);
        std::string_view w = s_.substr(p, end - p);
        Token t;
        // 14.1: "first:last!" is a 3-D sheet prefix, except right after a
        // sheet prefix: in "Sheet1!A1:Sheet1!B2" the word after "Sheet1!" is
        // a reference, and two prefixes in a row could never parse.
        const bool after_sheet = !out_.empty() && out_.back().token.kind == TokenKind::Sheet && out_.back().end == p;
        if (byte(end) == ':' && !after_sheet) {
            std::size_t e2 = word_end(end + 1);
            // "Jan:Mar!A1" becomes one Sheet token that ends after the "!". "A1:B2" has no "!"
            // behind its second word and falls through, leaving the colon for the next step.
            if (e2 > end + 1 && byte(e2) == '!' && has(e2)) {
                t.kind = TokenKind::Sheet;
                t.text = std::string(w);
                t.last_sheet = std::string(s_.substr(end + 1, e2 - end - 1));
                push(std::move(t), p, e2 + 1);
                return std::nullopt;
            }
        }
        if (byte(end) == '!' && has(end)) {
            t.kind = TokenKind::Sheet;
            t.text = std::string(w);
            push(std::move(t), p, end + 1);
            return std::nullopt;
        }
        if (byte(end) == '(' && has(end)) {
            t.kind = TokenKind::Func;
            t.text = std::string(w);
            // The "(" is part of the Func token; no LParen follows for a call.
            push(std::move(t), p, end + 1);
            return std::nullopt;
        }
        // With "[" behind it the word is a table's name, so "TRUE[Qty]" keeps a Word.
        if ((ascii_iequals(w, "TRUE") || ascii_iequals(w, "FALSE")) && byte(end) != '[') {
            t.kind = TokenKind::Bool;
            t.boolean = ascii_iequals(w, "TRUE");
            push(std::move(t), p, end);
            return std::nullopt;
        }
        // A dot is a word character, so in "A1.:.B5" the run is "A1.". The token gives the dot
        // back by ending one byte early, and the next step then reads ".:." as a trim operator.
        if (w.size() >= 2 && w.back() == '.' && byte(end) == ':' && is_ref_like(w.substr(0, w.size() - 1))) {
            t.kind = TokenKind::Word;
            t.text = std::string(w.substr(0, w.size() - 1));
            push(std::move(t), p, end - 1);
            return std::nullopt;
        }
        t.kind = TokenKind::Word;
        t.text = std::string(w);
        push(std::move(t), p, end);
        return std::nullopt;
    }

    std::string_view s_;
    bool localized_;
    // Byte offset of the next unread character; on a character boundary whenever step starts.
    std::size_t pos_ = 0;
    // Number of open "{"; read by list_separator and word_end in localized text.
    int brace_depth_ = 0;
    std::vector<SpannedToken> out_;
};

// Quotes a string with Rust-like escapes. Bytes from 0x80 up pass through unchanged, so UTF-8 text
// stays readable.
std::string quoted_debug(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\0': out += "\\0"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                static const char* hex = "0123456789abcdef";
                out += "\\u{";
                if (c >= 0x10) out += hex[c >> 4];
                out += hex[c & 15];
                out += "}";
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Indexed by the enumerator's value, so the names must stay in the order of TokenKind; a new kind
// needs its name at the same place.
constexpr std::string_view kTokenKindNames[] = {
    "Number", "Text", "Bool", "Error", "Word", "Sheet", "Func", "Struct", "Op", "LParen",
    "RParen", "LBrace", "RBrace", "Comma", "Semicolon", "Colon", "Trim", "Space", "Eof",
};
// Indexed by the value of CellError in the same way, and bound to its order.
constexpr std::string_view kErrorNames[] = {
    "Null", "Div0", "Value", "Ref", "Name", "Num", "NA", "GettingData", "Spill", "Calc", "Circ",
};

}  // namespace

ParseResult<std::vector<SpannedToken>> tokenize_formula(std::string_view text, bool localized) {
    return Tokenizer(text, localized).run();
}

// The tokenizer knows only TRUE and FALSE, even in localized text. There "VERDADERO" arrives as a
// Word, and a caller that wants the boolean has to ask here.
std::optional<bool> parse_localized_bool(std::string_view word) {
    if (ascii_iequals(word, "VERDADERO")) return true;
    if (ascii_iequals(word, "FALSO")) return false;
    return std::nullopt;
}

bool is_formula_word_char(char32_t c) {
    if (c < 0x80) {
        return is_ascii_alpha(c) || is_ascii_digit(c) || c == '$' || c == '.' || c == '?' || c == '\\' || c == '_';
    }
    // Ill-formed bytes arrive as U+FFFD, which is neither alphabetic nor numeric, so they end a
    // word and are reported as unexpected characters.
    auto u = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
    auto cat = u_charType(u);
    return cat == U_DECIMAL_DIGIT_NUMBER || cat == U_LETTER_NUMBER || cat == U_OTHER_NUMBER;
}

bool reads_as_one_word(std::string_view text) {
    auto tokens = tokenize_formula(text, false);
    if (!tokens.ok()) return false;
    const auto& t = tokens.value();
    // Two tokens are the word and the closing Eof. "A B" gives four, "TRUE" gives a Bool, and
    // empty text gives only Eof; all of these return false.
    return t.size() == 2 && t[0].token.kind == TokenKind::Word && t[0].token.text == text;
}

bool reads_as_function_name(std::string_view text) {
    auto tokens = tokenize_formula(std::string(text) + "(", false);
    if (!tokens.ok()) return false;
    const auto& t = tokens.value();
    // "SUM(" is one Func token plus Eof, as the parenthesis belongs to the Func.
    return t.size() == 2 && t[0].token.kind == TokenKind::Func && t[0].token.text == text;
}

// "$AB$12" loses its first "$", has two letters, skips the second "$" and ends in digits, so it
// passes. "ABCD1" fails on its four letters, "A1B" on the letter after the digit.
bool is_ref_like(std::string_view t) {
    if (!t.empty() && t.front() == '$') t.remove_prefix(1);
    if (t.empty()) return false;
    std::size_t i = 0;
    while (i < t.size() && is_ascii_alpha(static_cast<unsigned char>(t[i]))) ++i;
    // No letters: a row such as "12" or "$12", which must be digits to its end.
    if (i == 0) {
        for (char c : t) {
            if (!is_ascii_digit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }
    if (i > 3) return false;
    if (i == t.size()) return true;
    if (t[i] == '$') ++i;
    // A "$" after the letters promises a row, so "A$" is refused while "A" alone was accepted
    // above.
    if (i == t.size()) return false;
    for (; i < t.size(); ++i) {
        if (!is_ascii_digit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

std::string number_debug_text(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    char buf[64];
    double a = std::fabs(x);
    // Within these bounds fixed notation stays short enough for the buffer. to_chars writes 2 as
    // "2", which then gets ".0" so that it still reads as a floating-point value.
    if (a == 0 || (a >= 1e-4 && a < 1e16)) {
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
        std::string s(buf, r.ptr);
        if (s.find('.') == std::string::npos) s += ".0";
        return s;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    std::string exp = s.substr(e + 1);
    bool neg = exp.front() == '-';
    // to_chars writes a sign and at least two exponent digits. "1e+16" becomes "1e16" and
    // "1.5e-05" becomes "1.5e-5"; the loop below always leaves one digit.
    if (exp.front() == '+' || exp.front() == '-') exp.erase(exp.begin());
    while (exp.size() > 1 && exp.front() == '0') exp.erase(exp.begin());
    return mantissa + "e" + (neg ? "-" : "") + exp;
}

std::string token_debug_text(const Token& t) {
    std::string name(kTokenKindNames[static_cast<int>(t.kind)]);
    switch (t.kind) {
    case TokenKind::Number: return name + "(" + number_debug_text(t.number) + ")";
    case TokenKind::Text:
    case TokenKind::Word:
    case TokenKind::Func:
    case TokenKind::Struct:
    case TokenKind::Op: return name + "(" + quoted_debug(t.text) + ")";
    case TokenKind::Bool: return name + (t.boolean ? "(true)" : "(false)");
    case TokenKind::Error: return name + "(" + std::string(kErrorNames[static_cast<int>(t.error)]) + ")";
    case TokenKind::Sheet:
        // The last sheet is printed even when there is none, as None, which tells "Jan!" from
        // "Jan:Mar!".
        return name + "(" + quoted_debug(t.text) + ", " +
               (t.last_sheet ? "Some(" + quoted_debug(*t.last_sheet) + ")" : std::string("None")) + ")";
    case TokenKind::Trim:
        return name + (t.trim == TrimMode::Leading ? "(Leading)" : t.trim == TrimMode::Trailing ? "(Trailing)" : "(All)");
    default: return name;
    }
}

std::string describe_token(const Token& t) {
    switch (t.kind) {
    case TokenKind::RParen: return "`)`";
    case TokenKind::Comma: return "`,`";
    case TokenKind::Eof: return "end of formula";
    // Kinds without a wording of their own fall back to the debug text, so a colon is described as
    // "Colon".
    default: return token_debug_text(t);
    }
}

}  // namespace kg::sheet
