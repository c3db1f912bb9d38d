// A1 reference parsing and printing.
#include "components/core/cell_ref.h"

#include <algorithm>
#include <charconv>

#include "base/ascii_text.h"
#include "components/core/value.h"

namespace kg::sheet {

namespace {

// ASCII letters only, whatever the locale.
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ref_digit(char c) { return c >= '0' && c <= '9'; }

// 1..1048576 written in ASCII digits (at most 7), as a zero-based row.
std::optional<std::uint32_t> parse_row_digits(std::string_view digits) {
    // The length cap also rules out overflow, since 9999999 fits easily in 32 bits.
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
        if (!is_ref_digit(c)) return std::nullopt;
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (v < 1 || v > kSheetRows) return std::nullopt;
    return v - 1;
}

std::string_view drop_dollar(std::string_view s) {
    if (!s.empty() && s.front() == '$') s.remove_prefix(1);
    return s;
}

}  // namespace

std::string column_letters(std::uint32_t col) {
    std::string out;
    // The letters have no zero digit, hence the n - 1 at each step. Column 27 gives n = 28, writes
    // 'B', goes on with n = 1 and writes 'A', which reversed is "AB". The 64-bit type keeps the +
    // 1 from wrapping.
    std::uint64_t n = std::uint64_t{col} + 1;
    while (n > 0) {
        out.push_back(static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<std::uint32_t> parse_column_letters(std::string_view text) {
    // Three letters reach at most 18278 ("ZZZ"), so v cannot overflow; the range test below then
    // cuts at "XFD", which is 16384 here and 16383 when returned.
    if (text.empty() || text.size() > 3) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : text) {
        if (!is_alpha(c)) return std::nullopt;
        v = v * 26 + static_cast<std::uint32_t>(ascii_upper(c) - 'A' + 1);
    }
    if (v < 1 || v > kSheetCols) return std::nullopt;
    return v - 1;
}

std::optional<A1CellParse> parse_cell_ref_a1(std::string_view text) {
    A1CellParse p;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') { p.col_absolute = true; ++i; }
    // The whole run of letters is taken before it is judged, so "ABCD1" is refused rather than
    // split after three letters. Digits work the same way: eight in a row fail instead of leaving
    // one in rest.
    std::size_t letters = i;
    while (i < text.size() && is_alpha(text[i])) ++i;
    auto col = parse_column_letters(text.substr(letters, i - letters));
    if (!col) return std::nullopt;
    if (i < text.size() && text[i] == '$') { p.row_absolute = true; ++i; }
    std::size_t digits = i;
    while (i < text.size() && is_ref_digit(text[i])) ++i;
    auto row = parse_row_digits(text.substr(digits, i - digits));
    if (!row) return std::nullopt;
    p.col = *col;
    p.row = *row;
    p.rest = text.substr(i);
    return p;
}

std::optional<CellRef> parse_cell_ref(std::string_view text) {
    auto p = parse_cell_ref_a1(text);
    if (!p || !p->rest.empty()) return std::nullopt;
    return CellRef{p->row, p->col};
}

std::optional<RangeRef> parse_range_ref(std::string_view text) {
    text = trim_unicode_space(text);
    // Splits at the first colon only; a second one stays in the right part, and no reader below
    // accepts it.
    auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        auto c = parse_cell_ref(text);
        if (!c) return std::nullopt;
        return RangeRef::cell(*c);
    }
    std::string_view left = text.substr(0, colon);
    std::string_view right = text.substr(colon + 1);
    if (auto a = parse_cell_ref(left)) {
        if (auto b = parse_cell_ref(right)) {
            // Rows and columns are ordered separately, so any two opposite corners work: "A5:C1"
            // becomes A1:C5.
            return RangeRef{{std::min(a->row, b->row), std::min(a->col, b->col)},
                            {std::max(a->row, b->row), std::max(a->col, b->col)}};
        }
    }
    auto c1 = parse_column_letters(drop_dollar(left));
    auto c2 = parse_column_letters(drop_dollar(right));
    // Both sides must be of the same kind, so "A:3" passes neither this test nor the row test
    // below.
    if (c1 && c2) return RangeRef::whole_columns(std::min(*c1, *c2), std::max(*c1, *c2));
    auto r1 = parse_row_digits(drop_dollar(left));
    auto r2 = parse_row_digits(drop_dollar(right));
    // parse_row_digits caps the length at 7 digits, which "0001048576"
    // would exceed; whole-row parts have no such length rule, so strip
    // leading zeros first.
    if (!r1 || !r2) {
        auto strip = [](std::string_view s) {
            s = drop_dollar(s);
            // The "x" stands for a part that is not all digits, and parse_row_digits refuses it.
            // The loop below keeps the last digit, so "000" becomes "0" and is refused as a row
            // too.
            if (s.empty() || !std::all_of(s.begin(), s.end(), is_ref_digit)) return std::string_view("x");
            while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
            return s;
        };
        r1 = parse_row_digits(strip(left));
        r2 = parse_row_digits(strip(right));
    }
    if (r1 && r2) return RangeRef::whole_rows(std::min(*r1, *r2), std::max(*r1, *r2));
    return std::nullopt;
}

void append_cell_ref_a1(std::string& out, CellRef cell) {
    char letters[8];
    std::size_t n = 0;
    // Letters come out last first and are appended in reverse. Seven are enough for any 32-bit
    // column, so the buffer bound cuts nothing off.
    for (std::uint64_t c = std::uint64_t{cell.col} + 1; c > 0 && n < sizeof letters; c = (c - 1) / 26)
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
    while (n > 0) out += letters[--n];
    char digits[24];
    // The row is widened before adding 1, so even the largest 32-bit value prints without
    // wrapping.
    out.append(digits, std::to_chars(digits, digits + sizeof digits, std::uint64_t{cell.row} + 1).ptr);
}

std::string cell_ref_to_a1(CellRef cell) {
    std::string out;
    append_cell_ref_a1(out, cell);
    return out;
}

std::string cell_to_absolute_a1(std::uint32_t row, std::uint32_t col) {
    return "$" + column_letters(col) + "$" + std::to_string(std::uint64_t{row} + 1);
}

std::string range_ref_to_a1(const RangeRef& range) {
    bool w = range.is_whole_columns();
    bool r = range.is_whole_rows();
    // The whole sheet is both whole rows and whole columns, so it skips these two short forms and
    // is printed by its corners at the end.
    if (r && !w) {
        return std::to_string(std::uint64_t{range.start.row} + 1) + ":" +
               std::to_string(std::uint64_t{range.end.row} + 1);
    }
    if (w && !r) return column_letters(range.start.col) + ":" + column_letters(range.end.col);
    if (!w && !r && range.start == range.end) return cell_ref_to_a1(range.start);
    return cell_ref_to_a1(range.start) + ":" + cell_ref_to_a1(range.end);
}

std::optional<RangeRef> range_intersection(const RangeRef& a, const RangeRef& b) {
    // Ends are inclusive, so ranges that share just one cell do meet: A1:B2 and B2:C3 give B2.
    // Both ranges must have start no greater than end, as parse_range_ref returns them.
    if (a.start.row > b.end.row || b.start.row > a.end.row || a.start.col > b.end.col ||
        b.start.col > a.end.col) {
        return std::nullopt;
    }
    return RangeRef{{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
                    {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
}

}  // namespace kg::sheet
