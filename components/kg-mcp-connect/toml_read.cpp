/*
 * Turns TOML text into a tree of nodes by moving one cursor, p_, over the text, with one method
 * for each piece of the grammar. A header line looks up or makes its table and leaves table_
 * pointing at it; the key/value lines after it land there. Values nest by recursion between
 * read_value, array, inline_table and key_value, under shared limits on depth and on the number of
 * values. Parsing steps answer true or false, and the first failure is kept in error_ with its
 * line and column, so callers just pass false upwards.
 */
#include "components/kg-mcp-connect/toml_read.h"

#include <algorithm>
#include <optional>

#include "base/hex_digit.h"
#include "base/utf8.h"
#include "components/kg-mcp-connect/json5_read.h"
#include "components/kg-mcp-connect/toml_scalars.h"

namespace kg::mcp {

// The pointer leads into the entries vector, so adding a key to this table may invalidate it. A
// node that is no table has an empty index and yields null.
const TomlEntry* TomlNode::entry(std::string_view key) const {
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &entries[found->second];
}

const TomlNode* TomlNode::get(std::string_view key) const {
    const TomlEntry* e = entry(key);
    return e ? e->value.get() : nullptr;
}

namespace {

// [SECTION] the reader: one pass over the text, key/value pairs into the
// table the last header named.

struct KeyPart {
    // The name after quotes and escapes are resolved, so a and "a" are the same key.
    std::string name;
    std::size_t at;  // byte offset, for messages
};

bool is_bare_key_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Control characters no string or comment may hold (a tab may stand anywhere).
bool is_control(char c) {
    // Where char is signed, the bytes of non-ASCII characters are negative and would pass for
    // control characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
}

std::string in_quotes(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Good for one run, which moves root_ out. It keeps a view of the text, so the text must outlive
// it, and table_ may point at its own root_, so it must not be copied or moved.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    Result<TomlNode> run() {
        if (read_document()) return std::move(root_);
        // Reading error_ here relies on each false that reaches read_document having gone through
        // fail. The few helpers that answer false without an error (line_break, closing_quotes,
        // line_ending_backslash) are only asked as questions.
        return Error{"invalid_toml", *error_};
    }

private:
    std::string_view s_;
    std::size_t p_ = 0;
    std::size_t bom_ = 0;
    std::optional<std::string> error_;
    std::size_t values_ = 0;
    TomlNode root_;
    // Stays valid while tables grow, because nodes below the root are held by unique_ptr and only
    // the entries around them move.
    TomlNode* table_ = &root_;  // where key/value pairs go
    int table_depth_ = 0;
    std::size_t line_pos_ = 0, line_ = 1;  // lines counted up to line_pos_

    // --- places and failures

    std::size_t line_at(std::size_t pos) {
        if (pos < line_pos_) line_pos_ = 0, line_ = 1;
        line_ += static_cast<std::size_t>(std::count(s_.begin() + static_cast<std::ptrdiff_t>(line_pos_),
                                                     s_.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
        line_pos_ = pos;
        return line_;
    }

    bool fail(std::string what, std::size_t at) {
        if (error_) return false;
        at = std::min(at, s_.size());
        const std::size_t line = line_at(at);
        std::size_t start = 0;
        // At offset 0 there is nothing before to search, and at - 1 would wrap around to a search
        // of the whole text.
        if (const std::size_t newline = at == 0 ? std::string_view::npos : s_.rfind('\n', at - 1);
            newline != std::string_view::npos)
            start = newline + 1;
        // On the first line the byte-order mark takes up no column.
        if (start == 0) start = std::min(bom_, at);
        const std::size_t column = count_scalars(s_.substr(start, at - start)) + 1;
        error_ = what + " at line " + std::to_string(line) + ", column " + std::to_string(column);
        return false;
    }

    bool at_end() const { return p_ >= s_.size(); }
    // Past the end this gives '\0', which matches no syntax character, so lookahead needs no
    // bounds check. A real NUL in the text looks the same, hence the separate at_end() tests.
    char peek(std::size_t ahead = 0) const { return p_ + ahead < s_.size() ? s_[p_ + ahead] : '\0'; }
    // Near the end substr gives a shorter piece and the comparison is false. p_ must not pass the
    // size of the text, or substr throws.
    bool next_is(std::string_view t) const { return s_.substr(p_, t.size()) == t; }

    void skip_blanks() {
        while (peek() == ' ' || peek() == '\t') ++p_;
    }

    // Also called for tables that headers and dotted keys make: a.b = 1 in an empty document
    // counts two, the number and the table a.
    bool counted() {
        if (++values_ <= max_toml_values) return true;
        return fail("more than " + std::to_string(max_toml_values) + " values", p_);
    }

    // Checked before each descent, so it bounds the recursion and with it the stack that hostile
    // or broken nesting could use.
    bool depth_ok(int depth) {
        return depth <= max_config_depth || fail("nested more than " + std::to_string(max_config_depth) + " levels deep", p_);
    }

    // --- the document

    bool read_document() {
        if (s_.size() > max_config_bytes) return fail("the text is larger than 16 MiB", 0);
        // The whole text is checked first, so later steps can take a sequence length at p_ as
        // non-zero; string_char would not advance otherwise.
        for (std::size_t pos = 0; pos < s_.size();) {
            const std::size_t n = utf8_sequence_length(s_, pos);
            if (n == 0) return fail("invalid UTF-8", pos);
            pos += n;
        }
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") p_ = bom_ = 3;
        while (true) {
            skip_blanks();
            if (at_end()) return true;
            const char c = peek();
            if (c == '[') {
                if (!header()) return false;
            } else if (c != '#' && c != '\n' && c != '\r') {
                // A lone carriage return does not come here; line_end refuses it.
                if (!key_value(*table_, table_depth_, true)) return false;
            }
            // Run after headers and pairs too, so two pairs on one line are an error.
            if (!line_end()) return false;
        }
    }

    // White space, a comment, then the end of the line or of the text.
    bool line_end() {
        skip_blanks();
        if (peek() == '#' && !comment()) return false;
        if (at_end()) return true;
        if (next_is("\n")) return ++p_, true;
        if (next_is("\r\n")) return p_ += 2, true;
        return fail("unexpected character", p_);
    }

    bool comment() {
        // Stops before the line break and leaves it to the caller. A carriage return without a
        // line feed counts as a control character.
        for (++p_; !at_end() && peek() != '\n' && !next_is("\r\n"); ++p_)
            if (is_control(peek())) return fail("a control character in a comment", p_);
        return true;
    }

    // Blanks, comments and line breaks, as arrays allow between values.
    bool skip_blanks_and_lines() {
        while (true) {
            skip_blanks();
            if (peek() == '#') {
                if (!comment()) return false;
            } else if (next_is("\n")) {
                ++p_;
            } else if (next_is("\r\n")) {
                p_ += 2;
            } else {
                return true;
            }
        }
    }

    // --- keys

    bool key(std::vector<KeyPart>& parts) {
        // Ends on the first character after the key and its blanks, which the caller must check.
        // The key a."b.c" gives two parts, a and b.c, since a dot inside quotes belongs to the
        // name.
        while (true) {
            skip_blanks();
            KeyPart part{std::string(), p_};
            if (peek() == '"') {
                if (!basic_string(part.name)) return false;
            } else if (peek() == '\'') {
                if (!literal_string(part.name)) return false;
            } else if (is_bare_key_char(peek())) {
                while (is_bare_key_char(peek())) part.name += s_[p_++];
            } else {
                return fail("expected a key", p_);
            }
            parts.push_back(std::move(part));
            // Checked while reading, so an endless dotted key stops early; the call is there to
            // record the depth error.
            if (parts.size() > std::size_t(max_config_depth)) return depth_ok(max_config_depth + 1);
            skip_blanks();
            if (peek() != '.') return true;
            ++p_;
        }
    }

    static TomlEntry* find(TomlNode& table, std::string_view name) {
        const auto found = table.index.find(name);
        return found == table.index.end() ? nullptr : &table.entries[found->second];
    }

    // Does not look for duplicates: callers must have found the name missing, or the index would
    // keep the old position while a second entry is stored. The returned node keeps its address
    // when entries grows.
    TomlNode& add(TomlNode& table, std::string name, TomlLineSpan lines, TomlNode value) {
        // Must come before the push_back, which moves name away and changes the size used as
        // position.
        table.index.emplace(name, table.entries.size());
        table.entries.push_back(
            TomlEntry{std::move(name), {lines}, std::make_unique<TomlNode>(std::move(value))});
        return *table.entries.back().value;
    }

    static TomlNode table_of(TomlTableForm form) {
        TomlNode t;
        t.form = form;
        return t;
    }

    // A key/value pair into `table` (at `depth`): the dotted key's tables
    // are made or, when dotted keys made them too, extended.
    bool key_value(TomlNode& table, int depth, bool lines_matter) {
        // Pairs in inline tables get 0 for both lines; the outer pair that holds them carries the
        // real span.
        const std::size_t first_line = lines_matter ? line_at(p_) : 0;
        std::vector<KeyPart> parts;
        if (!key(parts)) return false;
        if (peek() != '=') return fail("expected '=' after a key", p_);
        ++p_;
        skip_blanks();
        TomlNode value;
        const int value_depth = depth + int(parts.size());
        if (!depth_ok(value_depth) || !read_value(value, value_depth)) return false;
        const TomlLineSpan lines{first_line, lines_matter ? line_at(p_) : 0};
        TomlNode* t = &table;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            TomlEntry* e = find(*t, parts[i].name);
            if (!e) {
                if (!counted()) return false;
                t = &add(*t, parts[i].name, lines, table_of(TomlTableForm::Dotted));
                continue;
            }
            if (!e->value->is_table()) return fail("the key " + in_quotes(parts[i].name) + " already holds a value", parts[i].at);
            // Only tables made by dotted keys are open here. After [a.b], a line b.c = 1 under [a]
            // is refused, because b has its own header.
            if (e->value->form != TomlTableForm::Dotted)
                return fail("the table " + in_quotes(parts[i].name) + " cannot be extended by dotted keys", parts[i].at);
            e->lines.push_back(lines);
            t = e->value.get();
        }
        if (t->entry(parts.back().name)) return fail("the key " + in_quotes(parts.back().name) + " is defined twice", parts.back().at);
        add(*t, parts.back().name, lines, std::move(value));
        return true;
    }

    // --- table headers

    bool header() {
        const std::size_t line = line_at(p_);
        const bool array = next_is("[[");
        p_ += array ? 2 : 1;
        std::vector<KeyPart> parts;
        if (!key(parts)) return false;
        if (!next_is(array ? "]]" : "]")) return fail(array ? "expected ']]' after a table's name" : "expected ']' after a table's name", p_);
        p_ += array ? 2 : 1;
        const TomlLineSpan lines{line, line};
        // Header names are absolute: the walk starts at the root, whatever table was current
        // before.
        TomlNode* t = &root_;
        int depth = 0;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            const KeyPart& part = parts[i];
            TomlEntry* e = find(*t, part.name);
            ++depth;
            if (!e) {
                if (!counted()) return false;
                t = &add(*t, part.name, lines, table_of(TomlTableForm::Implicit));
            } else if (e->value->is_table()) {
                if (e->value->form == TomlTableForm::Inline)
                    return fail("the inline table " + in_quotes(part.name) + " cannot be extended", part.at);
                t = e->value.get();
            } else if (e->value->kind == TomlKind::Array && e->value->of_tables) {
                // A header below an array of tables means its latest element, so [a.b] after [[a]]
                // puts b into that element. The list is never empty, as an element is pushed right
                // after it is made. The array and its element are two levels, hence the extra
                // ++depth.
                t = e->value->items.back().get();
                ++depth;
            } else {
                return fail("the key " + in_quotes(part.name) + " already holds a value", part.at);
            }
        }
        const KeyPart& last = parts.back();
        TomlEntry* e = find(*t, last.name);
        TomlNode fresh = table_of(TomlTableForm::Header);
        fresh.header_line = line;
        if (!counted() || !depth_ok(depth + (array ? 2 : 1))) return false;
        if (array) {
            TomlNode* list = nullptr;
            if (!e) {
                TomlNode made;
                made.kind = TomlKind::Array;
                made.of_tables = true;
                // The entry keeps the line of the first [[...]] header only; later elements are
                // placed by their own header_line.
                list = &add(*t, last.name, lines, std::move(made));
            } else if (e->value->kind == TomlKind::Array && e->value->of_tables) {
                list = e->value.get();
            } else {
                return fail("the key " + in_quotes(last.name) + " is not an array of tables", last.at);
            }
            list->items.push_back(std::make_unique<TomlNode>(std::move(fresh)));
            table_ = list->items.back().get();
            table_depth_ = depth + 2;
            return true;
        }
        if (!e) {
            table_ = &add(*t, last.name, lines, std::move(fresh));
        } else if (e->value->is_table() && e->value->form == TomlTableForm::Implicit) {
            e->value->form = TomlTableForm::Header;
            e->value->header_line = line;
            e->lines = {lines};
            table_ = e->value.get();
        } else {
            return fail("the table " + in_quotes(last.name) + " is defined twice", last.at);
        }
        table_depth_ = depth + 1;
        return true;
    }

    // --- values

    bool read_value(TomlNode& out, int depth) {
        if (!counted()) return false;
        const char c = peek();
        if (c == '"' || c == '\'') {
            out.kind = TomlKind::String;
            // Three quotes are tested first, since "" followed by something else is just an empty
            // string.
            const bool multi_line = next_is(std::string(3, c));
            if (multi_line) return multi_line_string(out.text, c);
            return c == '"' ? basic_string(out.text) : literal_string(out.text);
        }
        if (c == '[') return array(out, depth);
        if (c == '{') return inline_table(out, depth);
        const std::size_t start = p_;
        // Gathers the whole run before judging it. In 1979-05-27 07:32:00 the space comes after
        // ten characters and a digit follows, so date and time stay one value.
        while (is_toml_bare_value_char(peek())) {
            ++p_;
            // A date and a time may stand apart by one space.
            if (peek() == ' ' && p_ - start == 10 && peek(1) >= '0' && peek(1) <= '9' &&
                is_toml_full_date(s_.substr(start, 10)))
                ++p_;
        }
        if (p_ == start) return fail("expected a value", p_);
        if (!read_toml_bare_value(s_.substr(start, p_ - start), out)) return fail("invalid value", start);
        return true;
    }

    bool array(TomlNode& out, int depth) {
        out.kind = TomlKind::Array;
        ++p_;
        while (true) {
            if (!skip_blanks_and_lines()) return false;
            // Tested at the top of the loop, which accepts both an empty array and a comma after
            // the last item.
            if (peek() == ']') return ++p_, true;
            auto item = std::make_unique<TomlNode>();
            if (!depth_ok(depth + 1) || !read_value(*item, depth + 1)) return false;
            out.items.push_back(std::move(item));
            if (!skip_blanks_and_lines()) return false;
            if (peek() == ',') {
                ++p_;
            } else if (peek() == ']') {
                return ++p_, true;
            } else {
                return fail("expected ',' or ']' in an array", p_);
            }
        }
    }

    // Tables dotted keys made inside an inline table close with it.
    static void close_inline(TomlNode& table) {
        table.form = TomlTableForm::Inline;
        for (TomlEntry& e : table.entries)
            if (e.value->is_table() && e.value->form == TomlTableForm::Dotted) close_inline(*e.value);
    }

    bool inline_table(TomlNode& out, int depth) {
        out.kind = TomlKind::Table;
        // Stays open while its pairs are read and is closed at the brace. So {a.b = 1, a.c = 2} is
        // accepted, while {a = {b = 1}, a.c = 2} is not, as the inner a is already Inline.
        out.form = TomlTableForm::Dotted;
        ++p_;
        skip_blanks();
        if (peek() == '}') return ++p_, close_inline(out), true;
        while (true) {
            // Only blanks are skipped around pairs, so a line break between them is an error, and
            // so is a comma before the closing brace, where a key is expected.
            if (!key_value(out, depth, false)) return false;
            skip_blanks();
            if (peek() == ',') {
                ++p_;
            } else if (peek() == '}') {
                ++p_;
                close_inline(out);
                return true;
            } else {
                return fail("expected ',' or '}' in an inline table", p_);
            }
        }
    }

    // --- strings

    // The escape whose backslash is at p_, appended to out.
    bool escape(std::string& out) {
        const char c = peek(1);
        // The two strings pair by position: n is at index 2 of from, and index 2 of to is the line
        // feed.
        static constexpr std::string_view from = "btnfr\"\\", to = "\b\t\n\f\r\"\\";
        if (const auto i = from.find(c); c != '\0' && i != std::string_view::npos) {
            out += to[i];
            p_ += 2;
            return true;
        }
        if (c == 'u' || c == 'U') {
            const std::size_t digits = c == 'u' ? 4 : 8;
            char32_t value = 0;
            for (std::size_t i = 0; i < digits; ++i) {
                const char h = peek(2 + i);
                const std::optional<int> d = kg::hex_digit_value(h);
                if (!d) return fail("invalid escape", p_ + 1);
                // Eight hex digits fill the 32 bits exactly, so this cannot overflow.
                value = value * 16 + char32_t(*d);
            }
            // Refuses surrogates and values above 10FFFF, which have no UTF-8 form.
            if (!is_scalar_value(value)) return fail("escape of a value that is no character", p_ + 1);
            append_utf8(out, value);
            p_ += 2 + digits;
            return true;
        }
        return fail("invalid escape", p_ + 1);
    }

    // One character of a string's text at p_ (a whole UTF-8 sequence).
    bool string_char(std::string& out) {
        if (is_control(peek())) return fail("a control character in a string", p_);
        const std::size_t n = utf8_sequence_length(s_, p_);
        out.append(s_.substr(p_, n));
        p_ += n;
        return true;
    }

    bool basic_string(std::string& out) {
        const std::size_t start = p_++;
        while (true) {
            // Reported at the opening quote, since the place where the text ran out says little
            // about which string is open.
            if (at_end() || peek() == '\n') return fail("a string without its closing quote", start);
            if (peek() == '"') return ++p_, true;
            if (!(peek() == '\\' ? escape(out) : string_char(out))) return false;
        }
    }

    bool literal_string(std::string& out) {
        const std::size_t start = p_++;
        while (true) {
            if (at_end() || peek() == '\n') return fail("a string without its closing quote", start);
            if (peek() == '\'') return ++p_, true;
            if (!string_char(out)) return false;
        }
    }

    // A line break at p_ into out (CRLF as a line feed); false when none
    // stands there.
    bool line_break(std::string& out) {
        const std::size_t n = next_is("\n") ? 1 : next_is("\r\n") ? 2 : 0;
        if (n == 0) return false;
        out += '\n';
        p_ += n;
        return true;
    }

    // The closing quotes of a multi-line string at p_: one or two quotes
    // before the three are the string's own.
    bool closing_quotes(char quote, std::string& out) {
        // Five is the longest valid run: two quotes of content and three that close. Four quotes
        // add one to the string; a sixth is left over and fails as an unexpected character. Fewer
        // than three are read as plain text.
        std::size_t run = 0;
        while (run < 5 && peek(run) == quote) ++run;
        if (run < 3) return false;
        out.append(run - 3, quote);
        p_ += run;
        return true;
    }

    // A backslash that ends its line (blanks may follow it): the line break
    // and the white space after it are no part of the string.
    bool line_ending_backslash() {
        std::size_t q = p_ + 1;
        while (q < s_.size() && (s_[q] == ' ' || s_[q] == '\t')) ++q;
        // p_ is untouched here, so the caller can still try the same backslash as an escape.
        if (s_.substr(q, 1) != "\n" && s_.substr(q, 2) != "\r\n") return false;
        p_ = q;
        std::string dropped;
        // Eats any number of blank lines, up to the next text.
        while (true) {
            skip_blanks();
            if (!line_break(dropped)) return true;
        }
    }

    // A multi-line string: a line break right after the opening quotes is
    // no part of it; a basic one ('"') reads escapes and line-ending
    // backslashes, a literal one (\') takes its text as it stands.
    bool multi_line_string(std::string& out, char quote) {
        const std::size_t start = p_;
        p_ += 3;
        std::string ignored;
        line_break(ignored);
        while (true) {
            if (at_end()) return fail("a multi-line string without its closing quotes", start);
            if (closing_quotes(quote, out)) return true;
            // Must come before string_char, which would refuse the line feed as a control
            // character.
            if (line_break(out)) continue;
            if (quote == '"' && peek() == '\\') {
                if (!line_ending_backslash() && !escape(out)) return false;
                continue;
            }
            if (!string_char(out)) return false;
        }
    }
};

}  // namespace

// The tree owns its strings, so the text need not outlive this call.
Result<TomlNode> read_toml(std::string_view text) { return Reader(text).run(); }

}  // namespace kg::mcp
