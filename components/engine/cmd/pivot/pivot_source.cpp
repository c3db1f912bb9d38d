/*
 * Turns a source text into a sheet index and rectangle, then reads that rectangle into field
 * names, formats, type flags and records. The text is tried as a table name, then as an A1 range,
 * then as a defined name whose formula goes through the same resolution again. Reading starts from
 * the resolved rectangle: the size limit comes first, then the header row, then the rows below,
 * and the per-field flags are settled last because they depend on whole columns. Nothing is kept
 * between calls, and every failure returns a message instead of a partial source.
 */
#include "components/engine/cmd/pivot/pivot_source.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "components/model/display/cell_text.h"
#include "components/model/workbook/sheet_access.h"
#include "components/numfmt/number_format.h"

namespace kg::sheet {
namespace {

constexpr int kMaxNameDepth = 4;
constexpr std::uint64_t kMaxSourceCells = 10'000'000;
constexpr std::string_view kBadReference = "The reference isn't valid.";
constexpr std::string_view kNoHeaderRow = "The table needs a header row to be used as a PivotTable source.";
constexpr std::string_view kTooLarge = "The source range is too large for a PivotTable.";
constexpr std::string_view kBadFieldName =
    "The PivotTable field name is not valid. To create a PivotTable, you must use data that is organized as a list "
    "with labeled columns.";

using Resolved = kg::Result<std::pair<std::uint32_t, RangeRef>, std::string>;

Resolved bad_reference() { return std::string(kBadReference); }

// 'Bob''s' -> Bob's; a bare name stays as it is.
std::string unquote_sheet_name(std::string_view text) {
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // quote.
    if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::string(text);
    std::string out;
    const std::string_view inner = text.substr(1, text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        // Skips the second quote of a doubled pair, so Bob''s yields one quote and not two.
        if (inner[i] == '\'' && i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
    }
    return out;
}

bool whole_columns(const RangeRef& r) { return r.start.row == 0 && r.end.row == kLastRow; }
bool whole_rows(const RangeRef& r) { return r.start.col == 0 && r.end.col == kLastCol; }

// One date section among several is enough, whichever values that section applies to.
bool format_has_date_section(std::string_view code) {
    const NumberFormatPtr format = compile_number_format_cached(code);
    for (const FormatSection& section : format->sections) {
        if (section.kind == SectionKind::DateTime) return true;
    }
    return false;
}

}  // namespace

Resolved resolve_pivot_source_range(const Workbook& workbook, std::string_view source, std::uint32_t default_sheet,
                                    int depth) {
    std::string_view text = trim_unicode_space(source);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    text = trim_unicode_space(text);
    // Depth starts at 0 and grows by one per defined name, so a chain of four names ending in a
    // range resolves and a fifth name is refused. This also ends names that refer to themselves or
    // to each other.
    if (text.empty() || depth > kMaxNameDepth) return bad_reference();

    if (const auto table_at = find_table_by_name(workbook, text)) {
        const Table& table = workbook.sheet(table_at->first).tables[table_at->second];
        if (!table.header_row) return std::string(kNoHeaderRow);
        RangeRef range = table.range;
        // The totals row would otherwise be read as one more record. The row test keeps a one-row
        // table from ending above its start.
        if (table.totals_row && range.end.row > range.start.row) --range.end.row;
        return std::pair{static_cast<std::uint32_t>(table_at->first), range};
    }

    std::uint32_t sheet = default_sheet;
    std::string_view ref = text;
    // The last `!` separates sheet from range, so a `!` inside a quoted sheet name stays part of
    // that name.
    const std::size_t bang = text.rfind('!');
    const bool has_sheet = bang != std::string_view::npos;
    if (has_sheet) {
        const auto index = sheet_index_by_name(workbook, unquote_sheet_name(text.substr(0, bang)));
        if (!index) return bad_reference();
        sheet = static_cast<std::uint32_t>(*index);
        ref = text.substr(bang + 1);
    }

    if (const auto parsed = parse_range_ref(ref)) {
        // The default sheet comes from the caller unchecked, so the index is tested before the
        // sheet is used.
        if (sheet >= workbook.sheet_count()) return bad_reference();
        RangeRef range = *parsed;
        // Whole columns or rows are cut to the used cells: A:C on a sheet used in B2:D10 becomes
        // B2:C10, which makes row 2 the header row. No overlap, as with F:G there, is a bad
        // reference.
        if (whole_columns(range) || whole_rows(range)) {
            const auto used = sheet_used_range(workbook.sheet(sheet));
            if (!used) return bad_reference();
            const RangeRef cut{{std::max(range.start.row, used->start.row), std::max(range.start.col, used->start.col)},
                               {std::min(range.end.row, used->end.row), std::min(range.end.col, used->end.col)}};
            if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return bad_reference();
            range = cut;
        }
        return std::pair{sheet, range};
    }
    // Text with a sheet prefix must be a range; it is never looked up as a defined name.
    if (has_sheet) return bad_reference();
    if (const DefinedName* name = find_defined_name(workbook, text, default_sheet)) {
        return resolve_pivot_source_range(workbook, name->formula, default_sheet, depth + 1);
    }
    return bad_reference();
}

std::vector<std::string> unique_pivot_field_names(const std::vector<std::string>& headers) {
    std::unordered_map<std::string, std::uint64_t> counters;
    std::unordered_set<std::string> taken;
    std::vector<std::string> names;
    names.reserve(headers.size());
    for (const std::string& header : headers) {
        const std::string key = ascii_lower(header);
        std::string candidate = header;
        // The counter belongs to the header's lower-case text and outlives the loop step, so later
        // repeats go on from the last number tried. The loop still tests each candidate against
        // all names taken: Sales2, Sales, sales gives Sales2, Sales, sales3, because sales2 is
        // already used.
        auto [counter, fresh] = counters.try_emplace(key, 2);
        while (taken.count(ascii_lower(candidate)) != 0) {
            candidate = header + std::to_string(counter->second);
            ++counter->second;
        }
        taken.insert(ascii_lower(candidate));
        names.push_back(std::move(candidate));
    }
    return names;
}

kg::Result<PivotSource, std::string> read_pivot_source(const Workbook& workbook, std::string_view source_text,
                                                       std::uint32_t default_sheet) {
    auto resolved = resolve_pivot_source_range(workbook, source_text, default_sheet);
    if (!resolved.ok()) return std::move(resolved).error();
    const auto [sheet_index, range] = *resolved;
    if (sheet_index >= workbook.sheet_count()) return std::string(kBadReference);
    // Widened to 64 bits before the arithmetic so that the product can't wrap. The header row
    // counts towards the limit, and a source of exactly the limit passes.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    if (rows * cols > kMaxSourceCells) return std::string(kTooLarge);

    const Sheet& sheet = workbook.sheet(sheet_index);
    PivotSource out;
    out.sheet = sheet_index;
    out.range = range;
    std::vector<std::string> headers;
    for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
        // Names come from the displayed text, so a number or date in the header row is named as it
        // appears. A single blank header fails the whole read.
        std::string header(trim_unicode_space(cell_display_text(workbook, sheet_index, range.start.row, c)));
        if (header.empty()) return std::string(kBadFieldName);
        headers.push_back(std::move(header));
        if (range.end.row > range.start.row) {
            // The first row below the header supplies the format for the whole field, even if that
            // row is blank and yields no record.
            out.formats.push_back(
                workbook.styles.get(effective_style_id(sheet, range.start.row + 1, c)).number_format());
        } else {
            out.formats.emplace_back("General");
        }
    }
    out.names = unique_pivot_field_names(headers);

    std::vector<bool> seen(cols, false);
    // Starts true and is cleared by the first value that isn't a number; `seen` later corrects
    // columns that had no value at all.
    out.numeric.assign(cols, true);
    for (std::uint64_t r = std::uint64_t{range.start.row} + 1; r <= range.end.row; ++r) {
        const RangeRef line{{static_cast<std::uint32_t>(r), range.start.col},
                            {static_cast<std::uint32_t>(r), range.end.col}};
        std::vector<Value> record = read_sheet_area(sheet, line);
        // Gives every record one slot per field, so indexing by field stays in bounds.
        record.resize(cols);
        bool any = false;
        for (std::size_t c = 0; c < cols; ++c) {
            if (record[c].is_empty()) continue;
            any = true;
            seen[c] = true;
            if (!record[c].is_number()) out.numeric[c] = false;
        }
        // Blank rows are left out, so a record's index can't be turned back into a sheet row.
        if (any) out.records.push_back(std::move(record));
    }
    out.dates.assign(cols, false);
    for (std::size_t c = 0; c < cols; ++c) {
        out.numeric[c] = out.numeric[c] && seen[c];
        out.dates[c] = out.numeric[c] && format_has_date_section(out.formats[c]);
    }
    return out;
}

}  // namespace kg::sheet
