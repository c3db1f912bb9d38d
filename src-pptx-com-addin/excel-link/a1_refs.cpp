/*
 * Reads and writes A1 references, converting between the one-based text and zero-based row and
 * column numbers. Parsing a refers-to text first splits off the sheet name, then reads one or two
 * corner cells and sorts them into a range. The writers build on each other: the refers-to form
 * joins the quoted sheet name to the absolute form, and the display form strips the dollar signs
 * from it. Nothing here keeps state.
 */
#include "src-pptx-com-addin/excel-link/a1_refs.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::addin::excel {
namespace {

// The size of an Excel worksheet; the last column is XFD.
constexpr std::uint32_t kMaxRow = 1048576;
constexpr std::uint32_t kMaxColumn = 16384;

std::string_view drop_leading_equals(std::string_view t) {
    while (!t.empty() && t.front() == '=') t.remove_prefix(1);
    return t;
}

std::string a1_corner(std::uint32_t row, std::uint32_t column) {
    // Widened before adding 1 so that the largest 32-bit row cannot wrap to 0.
    return "$" + a1_column_letters(column) + "$" + std::to_string(std::uint64_t(row) + 1);
}

RefersToError invalid(std::string_view text) { return {RefersToError::Kind::Invalid, std::string(text)}; }

}  // namespace

std::optional<A1Cell> parse_a1_cell(std::string_view text) {
    text = trim_unicode_space(text);
    if (text.empty()) return std::nullopt;
    std::uint64_t column = 0;
    int letters = 0;
    std::uint64_t row = 0;
    int digits = 0;
    for (char c : text) {
        // Dollar signs carry no position, so $B$2 and B2 give the same cell.
        if (c == '$') continue;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            // Letters must come before the digits, which rejects "2B" and "A1B".
            if (digits > 0) return std::nullopt;
            // Letters count from A = 1 with no zero digit: "AB" gives 1 * 26 + 2 = 28, returned as
            // zero-based 27.
            column = column * 26 + std::uint64_t(ascii_upper(c) - 'A' + 1);
            // Checked after each letter, so a long text is refused before the 64-bit value could
            // wrap; the row below is treated likewise.
            if (column > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
            ++letters;
        } else if (c >= '0' && c <= '9') {
            row = row * 10 + std::uint64_t(c - '0');
            if (row > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || letters < 1 || letters > 3) return std::nullopt;
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn) return std::nullopt;
    return A1Cell{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)};
}

Result<SheetRange, RefersToError> parse_refers_to(std::string_view text) {
    std::string_view t = trim_unicode_space(drop_leading_equals(trim_unicode_space(text)));
    // Tested before any splitting, so a reference whose target is gone is reported as deleted and
    // not as malformed.
    if (t.find("#REF!") != std::string_view::npos) return RefersToError{RefersToError::Kind::Deleted, {}};
    std::string sheet;
    std::string_view area;
    if (!t.empty() && t.front() == '\'') {
        std::size_t i = 1;
        bool closed = false;
        while (i < t.size()) {
            if (t[i] == '\'') {
                // A doubled quote stands for one quote inside the name, so 'It''s'!A1 yields the
                // sheet It's; a single one ends the name.
                if (i + 1 < t.size() && t[i + 1] == '\'') {
                    sheet += '\'';
                    i += 2;
                    continue;
                }
                closed = true;
                break;
            }
            sheet += t[i++];
        }
        // i is at the closing quote here, and the exclamation mark must follow directly. The
        // length test has to precede the access to t[i + 1].
        if (!closed || sheet.empty() || i + 1 >= t.size() || t[i + 1] != '!') return invalid(text);
        area = t.substr(i + 2);
    } else {
        const auto bang = t.find('!');
        if (bang == std::string_view::npos || bang == 0) return invalid(text);
        sheet = std::string(t.substr(0, bang));
        area = t.substr(bang + 1);
    }
    // Refuses lists of several areas and a sheet name repeated in the second corner.
    if (area.find(',') != std::string_view::npos || area.find('!') != std::string_view::npos) return invalid(text);
    const auto colon = area.find(':');
    const std::string_view a = colon == std::string_view::npos ? area : area.substr(0, colon);
    // Without a colon both corners are the same text, which makes a one-cell range.
    const std::string_view b = colon == std::string_view::npos ? area : area.substr(colon + 1);
    const auto first = parse_a1_cell(a);
    const auto second = parse_a1_cell(b);
    if (!first || !second) return invalid(text);
    SheetRange range;
    range.sheet = std::move(sheet);
    // The corners may come in any order: E9:B2 gives the same range as B2:E9.
    range.first_row = std::min(first->row, second->row);
    range.last_row = std::max(first->row, second->row);
    range.first_column = std::min(first->column, second->column);
    range.last_column = std::max(first->column, second->column);
    return range;
}

std::string quote_link_sheet_name(std::string_view sheet) {
    // UTF-8 validity is settled before the loop decodes characters. An empty name, or one starting
    // with a digit, is quoted as well.
    bool plain = !sheet.empty() && !(sheet.front() >= '0' && sheet.front() <= '9') && is_valid_utf8(sheet);
    for (std::size_t pos = 0; plain && pos < sheet.size();) {
        const char32_t c = next_scalar(sheet, pos);
        // Letters and digits of any script stay unquoted; a space or hyphen forces quotes.
        plain = c == U'.' || c == U'_' || u_isalpha(static_cast<UChar32>(c)) || u_isdigit(static_cast<UChar32>(c));
    }
    if (plain) return std::string(sheet);
    std::string out = "'";
    for (char c : sheet) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string a1_column_letters(std::uint32_t column) {
    std::string out;
    std::uint64_t c = column;
    for (;;) {
        out.insert(out.begin(), char('A' + c % 26));
        if (c < 26) break;
        // The minus 1 makes up for the missing zero digit: 27 writes B, becomes 27 / 26 - 1 = 0,
        // then writes A in front, giving "AB".
        c = c / 26 - 1;
    }
    return out;
}

std::string absolute_a1_range(const SheetRange& range) {
    std::string out = a1_corner(range.first_row, range.first_column);
    if (range.first_row != range.last_row || range.first_column != range.last_column)
        out += ":" + a1_corner(range.last_row, range.last_column);
    return out;
}

std::string range_display_text(const SheetRange& range) {
    std::string out = range.sheet + "!";
    for (char c : absolute_a1_range(range))
        if (c != '$') out += c;
    return out;
}

std::string range_refers_to(const SheetRange& range) {
    return "=" + quote_link_sheet_name(range.sheet) + "!" + absolute_a1_range(range);
}

}  // namespace kg::addin::excel
