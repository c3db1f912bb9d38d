// insert.pivotChart: a chart on a PivotTable's sheet whose series are bound
// to the PivotTable's report, so that every later report write refreshes
// them.
#include <algorithm>
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_placement.h"
#include "components/engine/cmd/pivot/pivot_report.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// Same text as the command's id in kPivotCatalogRows; the parameter error below carries it.
constexpr std::string_view kInsertPivotChart = "insert.pivotChart";

// `pivot` naming a cell ("Sheet2!B5", "$B$5"): the PivotTable whose report
// holds it or whose anchor it is. None when the text is no such cell or
// names no sheet, so that the PivotTable is looked up by name instead.
std::optional<kg::Result<PivotAddress, CmdError>> pivot_at_cell(const Workbook& wb, std::uint32_t active,
                                                               const std::string& text) {
    // Splits at the last "!", since a quoted sheet name may contain one itself: 'A!B'!C3 gives the
    // sheet A!B and the cell C3. Without a "!" the active sheet is used.
    const auto bang = text.rfind('!');
    std::optional<std::size_t> sheet = active;
    std::string address = text;
    if (bang != std::string::npos) {
        std::string sheet_text(trim_unicode_space(std::string_view(text).substr(0, bang)));
        // Strips the outer quotes and undoubles the inner ones, so 'Bob''s' is looked up as Bob's.
        if (sheet_text.size() >= 2 && sheet_text.front() == '\'' && sheet_text.back() == '\'')
            sheet_text = unquote_doubled_apostrophes(std::string_view(sheet_text).substr(1, sheet_text.size() - 2));
        sheet = sheet_index_by_name(wb, sheet_text);
        address = text.substr(bang + 1);
    }
    address = std::string(trim_unicode_space(address));
    std::erase(address, '$');
    const auto cell = parse_cell_ref_a1(address);
    // Text left over after the cell also counts as no cell, which sends the caller to the lookup
    // by name.
    if (!cell || !cell->rest.empty() || !sheet || *sheet >= wb.sheet_count()) return std::nullopt;
    const CellRef at{cell->row, cell->col};
    const auto& pivots = wb.sheet(*sheet).pivots;
    for (std::size_t i = 0; i < pivots.size(); ++i) {
        // `last_range` is empty until a report has been written, so the anchor test can still find
        // such a PivotTable.
        const bool inside = pivots[i].last_range && pivots[i].last_range->contains(at);
        if (inside || pivots[i].anchor == at) return PivotAddress{static_cast<std::uint32_t>(*sheet), i};
    }
    // Text that reads as a cell but hits no PivotTable is a final error; it isn't tried again as a
    // name.
    return kg::Result<PivotAddress, CmdError>(
        CmdError::invalid_params_owned(kInsertPivotChart, text + " is not in a PivotTable"));
}

// A missing size takes the fallback, and both are held to 10 to 10000: a width of 5 becomes 10.
float chart_side(const kg::Json& args, std::string_view key, double fallback) {
    return static_cast<float>(std::clamp(arg_f64(args, key).value_or(fallback), 10.0, 10000.0));
}

}  // namespace

// Finds the PivotTable, checks it and builds the complete chart first; the workbook is changed
// only in the transaction at the end, so an earlier error return adds nothing.
CmdResult cmd_insert_pivot_chart(Engine& engine, kg::Json args) {
    std::optional<kg::Result<PivotAddress, CmdError>> found;
    if (args.is_object() && args.contains("pivot") && args["pivot"].is_string()) {
        const OpenWorkbook* doc = engine.active_document();
        if (doc == nullptr) return CmdError::no_workbook();
        found = pivot_at_cell(*doc->workbook, doc->workbook->active_sheet, args["pivot"].get<std::string>());
    }
    if (!found) found = resolve_pivot_arg(engine, args);
    if (!*found) return found->error();
    const PivotAddress at = **found;
    const Workbook& wb = *engine.active_document()->workbook;
    if (at.sheet >= wb.sheet_count() || at.index >= wb.sheet(at.sheet).pivots.size())
        return CmdError::msg("There's no such PivotTable.");
    const Sheet& sheet = wb.sheet(at.sheet);
    const PivotTable& pivot = sheet.pivots[at.index];
    // The series refer to cells of the written report, so its position must be known.
    if (!pivot.last_range) return CmdError::msg("Refresh the PivotTable before adding a PivotChart.");
    const auto report = build_pivot_report(wb, pivot, at.sheet);
    if (!report) return CmdError::msg(report.error());
    if (report->value_rows.empty() || report->series.empty())
        return CmdError::msg("Add a field to the Values area and one to Rows or Columns before creating a PivotChart.");
    const RangeRef last = *pivot.last_range;

    Chart chart;
    chart.series = pivot_chart_series_refs(quote_sheet_name_for_ref(sheet.name), last.start.row, last.start.col, *report);
    chart.kind = chart_kind_from_type(arg_str(args, "type").value_or("column"), arg_str(args, "subtype").value_or(""));
    // Leaves one free column beside the report: if it ends in column E (index 4), the chart starts
    // at G (index 6). The cap keeps the corner on the sheet.
    CellRef corner{last.start.row, std::min<std::uint32_t>(last.end.col + 2, kLastCol)};
    if (args.is_object() && args.contains("at")) {
        // Three outcomes: an error is returned, a cell replaces the default corner, and no value
        // keeps it.
        const auto cell = arg_cell_ref(engine, args, "at", wb.active_sheet);
        if (!cell) return cell.error();
        if (*cell) corner = **cell;
    }
    chart.anchor = Anchor{corner, 0, 0, chart_side(args, "width", 480), chart_side(args, "height", 288),
                          arg_anchor_mode(args).value_or(AnchorMode::MoveAndSize)};
    // A string is used as given and an explicit null leaves the title unset; a missing title or
    // one of another type gets the default.
    if (args.is_object() && args.contains("title") && args["title"].is_string()) {
        chart.title = args["title"].get<std::string>();
    } else if (!(args.is_object() && args.contains("title") && args["title"].is_null())) {
        chart.title = chart.series.size() == 1 ? "Total" : "Chart Title";
    }
    apply_new_chart_look(chart);
    chart.by_rows = false;
    chart.pivot = pivot_source_ref_text(sheet.name, pivot.name);
    chart.id = next_drawing_object_id(wb);
    // Name and series count are taken now for the reply, because `chart` is moved into the sheet
    // inside the transaction.
    const std::string pivot_name = pivot.name;
    const std::size_t series = chart.series.size();
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        Sheet* target = ctx.workbook.sheet_mut(at.sheet);
        if (target == nullptr) return CmdError::msg("There's no such PivotTable.");
        // Read before the move on the next line, after which `chart` must not be relied on.
        const std::uint32_t id = chart.id;
        target->charts.push_back(std::move(chart));
        return kg::Json{{"chart", id}, {"pivot", pivot_name}, {"series", series}};
    });
}

}  // namespace kg::sheet
