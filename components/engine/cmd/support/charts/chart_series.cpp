// The chart routines shared by the insert and extra command modules.
#include "components/engine/cmd/support/charts/chart_series.h"

#include "components/engine/cmd/support/cells/region.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// A cell with no stored or spilled value and one holding an empty value both report Empty, so the
// header tests below need no null handling. Spilled results count as content like stored ones.
ValueKind kind_at(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Value* v = cell_or_spill_at(sheet, row, col);
    return v == nullptr ? ValueKind::Empty : v->kind();
}

// Numbers, booleans and errors all fail this test, so one of them in a tested header position
// marks the line as data.
bool text_or_empty(ValueKind k) { return k == ValueKind::Text || k == ValueKind::Empty; }

}  // namespace

kg::Result<RangeRef, CmdError> chart_source_range(const Engine& engine, const kg::Json& args) {
    // A present "range" decides the outcome alone: if it cannot be read, its error is returned and
    // the selection is not tried.
    if (args.is_object() && args.contains("range")) return arg_single_range(engine, args);
    const OpenWorkbook* doc = engine.active_document();
    // The index is checked here because both the selection fallback and the region lookup below
    // depend on an existing active sheet.
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const RangeRef primary = primary_range(doc->selection);
    if (primary.start != primary.end) return primary;
    const CellRef at = doc->selection.active_cell;
    return current_region(doc->workbook->sheet(doc->workbook->active_sheet), at.row, at.col);
}

ChartKind chart_kind_from_type(std::string_view type, std::string_view subtype) {
    const bool stacked = subtype == "stacked";
    const bool stacked100 = subtype == "stacked100";
    if (type == "column") return stacked ? ChartKind::ColumnStacked : stacked100 ? ChartKind::ColumnStacked100 : ChartKind::ColumnClustered;
    if (type == "bar") return stacked ? ChartKind::BarStacked : stacked100 ? ChartKind::BarStacked100 : ChartKind::BarClustered;
    // Only the subtypes tested on a type's own line count for it: "line" with "stacked100" gives a
    // plain Line, just as "area" with "stacked100" gives a plain Area.
    if (type == "line") return subtype == "markers" ? ChartKind::LineMarkers : stacked ? ChartKind::LineStacked : ChartKind::Line;
    if (type == "area") return stacked ? ChartKind::AreaStacked : ChartKind::Area;
    if (type == "scatter") return subtype == "lines" ? ChartKind::ScatterLines : ChartKind::Scatter;
    static constexpr std::pair<std::string_view, ChartKind> kPlain[] = {
        {"pie", ChartKind::Pie},           {"doughnut", ChartKind::Doughnut},   {"bubble", ChartKind::Bubble},
        {"radar", ChartKind::Radar},       {"histogram", ChartKind::Histogram}, {"waterfall", ChartKind::Waterfall},
        {"funnel", ChartKind::Funnel},     {"treemap", ChartKind::Treemap},     {"sunburst", ChartKind::Sunburst},
        {"boxWhisker", ChartKind::BoxWhisker}, {"stock", ChartKind::Stock},     {"combo", ChartKind::Combo},
    };
    // The subtype plays no part for these types, and the comparison is case-sensitive, so "Pie"
    // falls through to the clustered column default.
    for (const auto& [word, kind] : kPlain) {
        if (type == word) return kind;
    }
    return ChartKind::ColumnClustered;
}


std::string series_range_text(std::string_view quoted_sheet, const RangeRef& range) {
    return std::string(quoted_sheet) + "!" + cell_to_absolute_a1(range.start.row, range.start.col) + ":" + cell_to_absolute_a1(range.end.row, range.end.col);
}

std::vector<Series> build_chart_series(const Sheet& sheet, const RangeRef& range, bool by_rows) {
    const std::uint32_t r1 = range.start.row, r2 = range.end.row, c1 = range.start.col, c2 = range.end.col;
    const std::uint64_t rows = range.row_count(), cols = range.col_count();
    bool header_row = false;
    // A single row is never taken as a header, since no row would be left for the values.
    if (rows >= 2) {
        bool any_text = false, rest_ok = true;
        // Range ends are inclusive, so the exit test follows the body: the last column is read and
        // the counter never steps past it. The other loops here end the same way.
        for (std::uint32_t c = c1;; ++c) {
            const ValueKind k = kind_at(sheet, r1, c);
            any_text = any_text || k == ValueKind::Text;
            // The corner cell is exempt: a number there does not rule out a header row, while a
            // number in a later column does. Text, blank, text passes; text, 5 fails.
            if (c > c1 && !text_or_empty(k)) rest_ok = false;
            if (c == c2) break;
        }
        header_row = any_text && rest_ok;
    }
    bool header_col = false;
    // An empty corner beside a header row settles the header column without looking at its cells.
    // With A1 blank, "Sales" in B1 and 2021 to 2023 in A2:A4, the years become categories instead
    // of a series.
    if (header_row && kind_at(sheet, r1, c1) == ValueKind::Empty) {
        header_col = cols >= 2;
    } else if (cols >= 2) {
        header_col = true;
        // The header row is left out of this scan. A first column that is entirely blank passes
        // and is treated as a header.
        for (std::uint32_t r = header_row ? r1 + 1 : r1; r <= r2; ++r) {
            if (!text_or_empty(kind_at(sheet, r, c1))) {
                header_col = false;
                break;
            }
            if (r == r2) break;
        }
    }
    // A header is only accepted when the range has a second row or column, so rd <= r2 and cd <=
    // c2 hold and the loops below produce at least one series.
    const std::uint32_t rd = header_row ? r1 + 1 : r1;
    const std::uint32_t cd = header_col ? c1 + 1 : c1;
    const std::string quoted = quote_sheet_name(sheet.name);
    const auto cell_text = [&](std::uint32_t r, std::uint32_t c) { return quoted + "!" + cell_to_absolute_a1(r, c); };
    const auto block = [&](std::uint32_t ra, std::uint32_t ca, std::uint32_t rb, std::uint32_t cb) {
        return series_range_text(quoted, RangeRef{{ra, ca}, {rb, cb}});
    };
    std::vector<Series> out;
    if (!by_rows) {
        // For A1:C4 with both headers, the first series takes values $B$2:$B$4, name $B$1 and
        // categories $A$2:$A$4; the second differs only in using column C for values and name.
        for (std::uint32_t j = cd;; ++j) {
            Series s;
            s.values = block(rd, j, r2, j);
            if (header_row) s.name = cell_text(r1, j);
            if (header_col) s.categories = block(rd, c1, r2, c1);
            out.push_back(std::move(s));
            if (j == c2) break;
        }
    } else {
        // The headers swap roles: the column names the series and the row supplies categories.
        // A1:C4 then starts with values $B$2:$C$2, name $A$2 and categories $B$1:$C$1.
        for (std::uint32_t i = rd;; ++i) {
            Series s;
            s.values = block(i, cd, i, c2);
            if (header_col) s.name = cell_text(i, c1);
            if (header_row) s.categories = block(r1, cd, r1, c2);
            out.push_back(std::move(s));
            if (i == r2) break;
        }
    }
    return out;
}

void scatter_first_series_as_x(ChartKind kind, std::vector<Series>& series) {
    if (kind != ChartKind::Scatter && kind != ChartKind::ScatterLines) return;
    if (series.size() < 2 || series.front().categories) return;
    // Copied before the erase, which destroys the series it comes from. Values in B, C and D
    // become two series, C and D, both plotted against B; the first series' name is dropped with
    // it.
    const std::string x = series.front().values;
    series.erase(series.begin());
    for (Series& s : series) s.categories = x;
}

kg::Result<std::pair<std::uint32_t, std::size_t>, CmdError> find_sheet_chart(const Engine& engine,
                                                                             const kg::Json& args,
                                                                             std::string_view message) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const std::uint32_t sheet_index = doc->workbook->active_sheet;
    const std::vector<Chart>& charts = doc->workbook->sheet(sheet_index).charts;
    if (const auto id = arg_u32(args, "chart")) {
        for (std::size_t i = 0; i < charts.size(); ++i) {
            if (charts[i].id == *id) return std::pair{sheet_index, i};
        }
        // An id that matches no chart fails here and does not fall back to the last chart.
        return CmdError::invalid_params("chart", message);
    }
    if (charts.empty()) return CmdError::invalid_params("chart", message);
    // The empty check above keeps this subtraction from wrapping. The result is a position in the
    // sheet's chart list, so adding or removing charts can make it stale.
    return std::pair{sheet_index, charts.size() - 1};
}

kg::Json args_with_key(const kg::Json& args, std::string_view key, kg::Json value) {
    kg::Json out = args.is_object() ? args : kg::Json::object();
    out[std::string(key)] = std::move(value);
    return out;
}

}  // namespace kg::sheet
