// Reading and writing the bracket text of structured references.
#include "components/model/formula/structured_ref.h"

#include <vector>

namespace kg::sheet {

namespace {

// Turns the inside of a table reference's brackets into a StructuredRef and prints one back as
// text. parse_structured_ref trims the text, splits it into bracket groups when it starts with
// "[", and sorts each group into an item (parse_table_item) or a column (parse_struct_column).
// print_structured_ref does the reverse with table_item_text and escape_struct_column, choosing
// the shortest bracket form the reader takes back as the same reference. Reader and printer depend
// on each other: a change to trimming, escaping or the accepted forms on one side needs the same
// change on the other.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim_ws(std::string_view s) {
    // White space here is the formula's own: ASCII and Unicode spaces alike.
    s = trim_unicode_space(s);
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

std::string unexpected(std::string_view what) { return "unexpected `" + std::string(what) + "` in structured reference"; }

// Column names as the parser stores them: parse_struct_column's result or
// its message.
using ColumnOrError = ParseResult<std::string>;

}  // namespace

std::string_view table_item_text(TableItem item) {
    switch (item) {
    case TableItem::All: return "#All";
    case TableItem::Data: return "#Data";
    case TableItem::Headers: return "#Headers";
    case TableItem::Totals: return "#Totals";
    case TableItem::ThisRow: return "#This Row";
    }
    // Reached only by a value outside the listed enumerators, as each of those returns above.
    return "#All";
}

// The whole trimmed text must match, inner space included: "#this  row" with two spaces is no
// item. An escaped "'#All" does not match either, which is how a column really called "#All" stays
// a column.
std::optional<TableItem> parse_table_item(std::string_view s) {
    std::string t = ascii_lower(trim_ws(s));
    if (t == "#all") return TableItem::All;
    if (t == "#data") return TableItem::Data;
    if (t == "#headers") return TableItem::Headers;
    if (t == "#totals") return TableItem::Totals;
    if (t == "#this row") return TableItem::ThisRow;
    return std::nullopt;
}

// Drops each escaping apostrophe and keeps the character after it as is: "a'[b" gives "a[b" and
// "It''s" gives "It's". An empty input gives an empty name, not an error.
ParseResult<std::string> parse_struct_column(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\'') {
            // The pre-increment consumes the escaped character here, so the bracket test below
            // never sees it.
            if (i + 1 < s.size()) out.push_back(s[++i]);
            continue;  // a final lone apostrophe is dropped
        }
        if (c == '[' || c == ']') return ParseError{unexpected(s), 0};
        out.push_back(c);
    }
    return out;
}

// Items and columns are collected in text order, and the first and last column are set only at the
// end. For "[#Headers],[Qty]:[Price]" the groups are "#Headers", "Qty" and "Price", giving one
// item, first column "Qty" and last column "Price".
ParseResult<StructuredRef> parse_structured_ref(std::string_view table, std::string_view text) {
    using R = ParseResult<StructuredRef>;
    auto fail = [](std::string m) { return R(ParseError{std::move(m), 0}); };
    StructuredRef ref;
    ref.table = std::string(table);
    std::string_view t = trim_ws(text);
    std::vector<std::string> columns;

    // The result is inverted compared with the parsers: a value is the error message, and nullopt
    // means the column was added.
    auto add_column = [&](std::string_view s) -> std::optional<std::string> {
        auto c = parse_struct_column(s);
        if (!c) return c.error().message;
        columns.push_back(std::move(c).value());
        return std::nullopt;
    };

    // Text not starting with "[" is one bare part: "@" with an optional column, an item, or a
    // column name. Empty text matches none of them and yields a reference to the table with no
    // items or columns.
    if (t.empty() || t.front() != '[') {
        if (!t.empty() && t.front() == '@') {
            ref.items.push_back(TableItem::ThisRow);
            std::string_view rest = trim_ws(t.substr(1));
            // "@[Unit Price]" and "@Qty" both end up as a plain name here. One pair of brackets is
            // removed; any unescaped bracket left inside is refused by parse_struct_column.
            if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
            if (!rest.empty()) {
                if (auto err = add_column(rest)) return fail(*err);
            }
        } else if (auto item = parse_table_item(t)) {
            ref.items.push_back(*item);
        } else if (!t.empty()) {
            if (auto err = add_column(t)) return fail(*err);
        }
    } else {
        int depth = 0;
        bool escape = false;
        // `item` gathers the text of the open group, `between` what stands outside the groups.
        std::string item, between;
        std::vector<std::string> parts;
        for (char c : t) {
            if (escape) {
                item.push_back(c);
                escape = false;
            } else if (c == '\'') {
                if (depth > 0) {
                    // The apostrophe stays in the group's text because parse_struct_column decodes
                    // it later. Here it only keeps the next character from changing the depth:
                    // "[a']b]" is one group, "a']b", which becomes column "a]b".
                    item.push_back(c);
                    escape = true;
                } else {
                    between.push_back(c);
                }
            } else if (c == '[') {
                if (depth == 0) {
                    std::string_view b = trim_ws(between);
                    // Ahead of a group only nothing, a single ":" or a single "," may stand, white
                    // space aside.
                    if (!(b.empty() || b == ":" || b == ",")) return fail(unexpected(b));
                    between.clear();
                    depth = 1;
                } else {
                    ++depth;
                    item.push_back(c);
                }
            } else if (c == ']') {
                if (depth == 0) return fail("unexpected `]` in structured reference");
                if (--depth == 0) {
                    parts.push_back(std::move(item));
                    // A moved-from string has unspecified content, so it is cleared before the
                    // next group starts.
                    item.clear();
                } else {
                    item.push_back(c);
                }
            } else if (depth > 0) {
                item.push_back(c);
            } else {
                between.push_back(c);
            }
        }
        if (depth > 0) return fail("unclosed `[` in structured reference");
        for (const auto& p : parts) {
            // Items are tried first, so an unescaped "#Data" is never taken as a column name.
            if (auto it = parse_table_item(p)) {
                ref.items.push_back(*it);
            } else if (auto err = add_column(p)) {
                return fail(*err);
            }
        }
        std::string_view rest = trim_ws(between);
        if (!rest.empty()) {
            // Text after the last group is accepted in one form only: "[#This Row],Qty", a bare
            // column after the lone this-row item. The name may hold none of the special
            // characters, so it needs no unescaping and is stored as it stands.
            bool this_row_only = ref.items.size() == 1 && ref.items[0] == TableItem::ThisRow && columns.empty();
            std::string_view name = rest.front() == ',' ? trim_ws(rest.substr(1)) : std::string_view();
            if (this_row_only && rest.front() == ',' && !name.empty() &&
                name.find_first_of("#',:[]") == std::string_view::npos) {
                columns.emplace_back(name);
            } else {
                return fail(unexpected(rest));
            }
        }
    }
    if (columns.size() > 2) return fail("a structured reference names at most two columns");
    if (!columns.empty()) ref.first_column = columns[0];
    if (columns.size() == 2) ref.last_column = columns[1];
    return R(std::move(ref));
}

// The inverse of parse_struct_column: "C#" becomes "C'#". With "#" escaped, a name that looks like
// an item is read back as a column.
std::string escape_struct_column(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '\'' || c == '[' || c == ']' || c == '#') out.push_back('\'');
        out.push_back(c);
    }
    return out;
}

std::string print_structured_ref(const StructuredRef& ref, bool at_shorthand) {
    std::string out = ref.table;
    // The "@" form can stand for exactly one item, this row; with a second item the reference is
    // spelled out.
    const bool shorthand = at_shorthand && ref.items.size() == 1 && ref.items[0] == TableItem::ThisRow;
    auto item_part = [](TableItem it) {
        std::string part(1, '[');
        part.append(table_item_text(it));
        part.push_back(']');
        return part;
    };
    if (!ref.first_column) {
        if (ref.items.empty()) return out + "[]";
        if (shorthand) return out + "[@]";
        if (ref.items.size() == 1) return out + item_part(ref.items[0]);
        out += "[";
        for (std::size_t i = 0; i < ref.items.size(); ++i) {
            if (i) out += ",";
            out += item_part(ref.items[i]);
        }
        return out + "]";
    }
    const std::string first = escape_struct_column(*ref.first_column);
    const std::string& raw = *ref.first_column;
    // The reader trims white space (tabs, line breaks, Unicode spaces too)
    // around a bare column: one with space at an edge keeps its brackets.
    const bool edge_space = trim_ws(raw).size() != raw.size();
    if (!ref.last_column) {
        // An empty column name has no shorthand ("[@[]]" reads as "[@]"):
        // it takes the long form below.
        if (shorthand && !raw.empty()) {
            // "Qty" prints as "[@Qty]", "Unit Price" as "[@[Unit Price]]".
            bool bracket = edge_space || raw.find_first_of(" #',:[]") != std::string::npos;
            return out + (bracket ? "[@[" + first + "]]" : "[@" + first + "]");
        }
        if (ref.items.empty()) {
            // A bare name that is empty, has space at an edge, or starts
            // with "@" (which would read as this row) keeps its inner
            // brackets.
            bool bracket = raw.empty() || edge_space || raw.front() == '@';
            return out + (bracket ? "[[" + first + "]]" : "[" + first + "]");
        }
    }
    // Long form, for items with a column or for two columns: "[[#Headers],[Qty]:[Price]]", or
    // "[[Qty]:[Price]]" without items. Each item can be followed by a comma because a column
    // always comes after it here.
    out += "[";
    for (TableItem it : ref.items) out += item_part(it) + ",";
    out += "[" + first + "]";
    if (ref.last_column) out += ":[" + escape_struct_column(*ref.last_column) + "]";
    return out + "]";
}

}  // namespace kg::sheet
