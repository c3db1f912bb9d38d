// A sheet as a web page, the HTML flavour of copied cells (a styled table for other programs) and
// the reading of a table pasted from another program: its cell texts and
// the numbers the source recorded beside them, and the number format that
// a pasted cell's shown text implies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "components/core/cell_ref.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

inline constexpr std::size_t kMaxClipboardHtmlBytes = 4'194'304;
inline constexpr std::uint64_t kMaxClipboardHtmlCells = 10'000;
inline constexpr std::size_t kMaxPastedHtmlBytes = 16'777'216;
inline constexpr std::size_t kMaxPastedHtmlRowCells = 16'384;

// None when the plain text copied beside it is longer than 4 MiB, the range
// has more than 10,000 cells, the sheet does not exist or the table would
// pass 4 MiB. Hidden rows are left out; merges become spans clipped to the range.
std::optional<std::string> range_to_clipboard_html(const Workbook& workbook, std::uint32_t sheet, RangeRef range,
                                                   std::size_t plain_text_length);

inline constexpr std::uint64_t kMaxHtmlPageRows = 100'001;

// A whole HTML document holding the sheet's used range as one table, each
// cell's shown text escaped, with its bold, italic, colours and alignment
// inline and again as the attributes and tags (bgcolor, align, b, i, font)
// that spreadsheet programs read when importing a page; hidden rows left
// out, merges spanning their visible rows inside the used range. A sheet past the end gives empty text.
// Error "too_large" when the used range has more than kMaxHtmlPageRows rows.
kg::Result<std::string> sheet_to_html_page(const Workbook& workbook, std::uint32_t sheet);

// How a writer marks a cell's text direction: nothing, dir="auto" or dir="ltr".
enum class CellTextDirection : std::uint8_t { None, Auto, LeftToRight };

// A number: left-to-right on a right-to-left sheet, else nothing; any
// other value: auto on a right-to-left sheet, or when the shown text holds
// a Hebrew or Arabic character (U+0590-U+08FF, U+FB1D-U+FDFF, U+FE70-U+FEFF).
CellTextDirection cell_text_direction(const Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string_view shown);

// "&", "<", ">" and the double quote as entities.
std::string html_escape(std::string_view text);

struct ClipboardHtmlCell {
    std::string text;             // decoded, white space joined
    std::optional<double> number;  // from an x:num or sdval attribute
};
using PastedHtmlTable = std::vector<std::vector<ClipboardHtmlCell>>;

// The rows of the first table that holds rows; input over 16 MiB gives an
// empty table. Never fails: markup that ends early gives what was read.
PastedHtmlTable parse_html_clipboard_table(std::string_view html);

// The value of the named attribute (ASCII case ignored) in a tag's attribute text.
std::optional<std::string> html_attribute_value(std::string_view attributes, std::string_view name);

// Non-breaking spaces made plain, runs of white space made one space, ends trimmed.
std::string html_cell_text(std::string_view text);

// The number format that shows `number` as `shown` ("$1,234.50" with
// 1234.5 gives "\"$\"#,##0.00"), or none.
std::optional<std::string> number_format_from_display_text(std::string_view shown, double number,
                                                           DateSystem date_system);

}  // namespace kg::sheet
