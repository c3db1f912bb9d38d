// Routines of the data, forecast, insert and review commands: list items of
// a list validation, sort keys of rows, table header texts, forecast
// positions, timeline dates and chart series, the conditional-format and
// allow-edit range listings, and the table-header scan.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "components/core/cell_ref.h"
#include "components/core/value.h"
#include "components/engine/lib/cmd_error.h"
#include "components/engine/lib/table_header_scan.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/functions/forecast/timeline.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

class OpenWorkbook;

// Split at ",", each piece trimmed, empty pieces left out.
std::vector<std::string> validation_list_items(std::string_view source);
// One sort level: what is compared ("values", "cellColor", "fontColor"; any
// other text orders nothing), an optional custom list, the sheet column (row
// sorts) or row (column sorts) holding the key, and the direction.
struct SortKey {
    std::string by = "values";
    std::optional<std::vector<std::string>> custom_list;
    std::uint32_t key_line = 0;
    bool descending = false;
};
// A line's key under one sort level: the cell's value and, for colour keys,
// the effective fill or font colour as 0xRRGGBB (0xFFFFFFFF when automatic;
// 0 for other keys).
struct SortKeyRecord {
    Value value;
    std::uint32_t color = 0;
    // A text value of a plain value key, lower-cased once (UTF-8 of the
    // lower-case code points), so that comparing the bytes orders texts as
    // compare_text_ci does without folding them again at every comparison.
    std::optional<std::string> folded = std::nullopt;
};
// The first eight bytes of a text's folded form (SortKeyRecord::folded),
// big-endian and padded with zero bytes, and whether the whole folded form
// fits them and holds no zero byte; texts whose first eight bytes are ASCII
// are not folded into a string.
struct SortFoldedPrefix {
    std::uint64_t word = 0;
    bool whole = false;
};
SortFoldedPrefix sort_folded_prefix(std::string_view text);
SortFoldedPrefix sort_folded_prefix_of_folded(std::string_view folded);
// The records of the lines of a sort in one block: line i's record under
// key j is records[i * key_count + j]; (*this)[i] is line i's records.
struct SortLineKeys {
    std::size_t key_count = 0;
    std::vector<SortKeyRecord> records;
    std::size_t line_count() const { return key_count == 0 ? 0 : records.size() / key_count; }
    const SortKeyRecord* line(std::size_t i) const { return records.data() + i * key_count; }
    std::size_t size() const { return line_count(); }
    bool empty() const { return line_count() == 0; }
    std::span<const SortKeyRecord> operator[](std::size_t i) const { return {line(i), key_count}; }
};
// For each row first..last of a row sort, its record under each key in
// order. With `columns` the lines are the columns first..last of a sort left
// to right, a key's line then being a row. Each key's line is read in one
// walk along it.
SortLineKeys sort_row_keys(const Workbook& workbook, std::uint32_t sheet, const std::vector<SortKey>& keys,
                           std::uint32_t first_row, std::uint32_t last_row, bool columns = false);
// The order of two records under one key, direction included (empty values
// stay after the others in both directions).
Ordering compare_sort_key(const SortKey& key, const SortKeyRecord& x, const SortKeyRecord& y, bool match_case);
// The order of two lines, each with one record per key in key order: the
// first key whose records differ decides (compare_sort_key); lines equal
// under every key are Equal, so a stable sort keeps their order.
Ordering compare_sort_lines(std::span<const SortKey> keys, bool match_case, std::span<const SortKeyRecord> a,
                            std::span<const SortKeyRecord> b);
// At the first character where two texts differ, the text whose character
// is lower case (ASCII a-z, or the Unicode Lowercase property from U+00AA
// on) sorts first; when both or neither are, and when no character
// differs, the texts tie.
Ordering cmp_case_tiebreak(std::string_view a, std::string_view b);

// The index of the first list entry equal to the value's text regardless of
// ASCII case; the largest unsigned value when the value is not a text or
// not listed.
std::uint64_t position_ci(const std::vector<std::string>& list, const Value& value);

// Display texts of the header cells first..last (errors as their literal).
std::vector<std::string> table_header_texts(const Sheet& sheet, std::uint32_t row, std::uint32_t first_col,
                                            std::uint32_t last_col);
std::vector<CellRef> forecast_positions_in_column(std::uint32_t col, std::uint32_t first_row, std::uint32_t last_row);
std::vector<CellRef> forecast_positions_in_row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col);
// The forecast command's helpers. A series label: the display text of the
// cell's value when the range starts with labels and the cell holds one,
// else the default ("Timeline", "Values").
std::string forecast_series_label(const Sheet& sheet, bool labels_first, std::optional<CellRef> cell,
                                  std::string_view default_text);
// A number argument that may be written as a number or as a text typed as
// into a cell (a date gives its serial number); none when absent, null or
// blank.
kg::Result<std::optional<double>, CmdError> arg_number_or_date(const kg::Json& args, bool date1904,
                                                               std::string_view key);
// The number-format code that applies at the cell (shared, not copied);
// "General" without a cell.
SharedText cell_number_format_code(const Workbook& workbook, std::uint32_t sheet, std::optional<CellRef> cell);
// The cells of a one-column (top to bottom) or one-row (left to right)
// range of at most 10,001 cells; a single cell counts as a column.
kg::Result<std::vector<CellRef>, CmdError> forecast_line_cells(const RangeRef& range);
// The timeline's values n = first..last steps after its last point; the
// error is the first n whose date cannot be formed.
kg::Result<std::vector<double>, std::uint32_t> forecast_timeline_dates(const Timeline& timeline, std::uint32_t first,
                                                                       std::uint32_t last);
// One series per result column of a forecast table (timeline in column A,
// headers in row 1, data from row 2); the confidence bounds after the
// third column are lines when asked.
std::vector<Series> forecast_chart_series(std::string_view sheet_ref, std::uint32_t first_col, std::uint32_t last_col,
                                          std::uint32_t last_row, bool bounds_as_lines);
// [{ranges: [A1 texts], rule}] of the sheet's conditional formats, in order.
kg::Json cf_rules_json(const std::vector<CondFormat>& formats);
// [{title, range, password, unlocked}] of the sheet's allow-edit ranges.
kg::Json edit_ranges_json(const Sheet& sheet, const OpenWorkbook& document);


}  // namespace kg::sheet
