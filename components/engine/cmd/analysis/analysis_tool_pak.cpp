// data.analysisToolPak: picks the tool, runs it on the active workbook,
// places its report (at a cell or on a new sheet), refuses to cover data
// unless told to, and writes the report as static values in one edit.
#include <algorithm>
#include <set>
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/analysis/analysis_commands.h"
#include "components/engine/cmd/analysis/analysis_tools.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {

namespace {

// Runs one statistics tool on the active workbook and writes its report as plain values.
// cmd_data_analysis_tool_pak finds the tool, runs it, settles the destination and makes its checks
// before the edit begins. What it decides travels in an AnalysisToolOutput, which
// edit_txn_analysis_tool applies inside run_edit_transaction. The two halves share one assumption:
// for a new sheet, the index is worked out before the sheet exists and must match where the edit
// appends it.
constexpr std::string_view kPercentFormat = "0.00%";

// {tools: [{id, label}, ...]}, in the order of the tool table.
kg::Json analysis_tools_json() {
    kg::Json tools = kg::Json::array();
    for (const ToolSpec& t : kToolSpecs) {
        kg::Json row = kg::Json::object();
        row["id"] = std::string(t.id);
        row["label"] = std::string(t.label);
        tools.push_back(std::move(row));
    }
    kg::Json out = kg::Json::object();
    out["tools"] = std::move(tools);
    return out;
}

// The occupied cells of the area (a value other than Empty, or a formula),
// and whether a spilled array is anchored inside it.
std::vector<CellRef> occupied_cells(const Sheet& sheet, const RangeRef& area, bool& spill_anchor) {
    std::vector<CellRef> out;
    sheet.cells.for_each_in_range(area, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        // A cell with nothing but a style does not count as occupied, while a formula whose value
        // is Empty does.
        if (!cell.value.is_empty() || cell.formula) out.push_back(CellRef{row, col});
    });
    spill_anchor = false;
    for (const auto& [anchor, extent] : sheet.spill_anchors) {
        // Both ends of the area are inclusive. Only the anchor's position is tested, not how far
        // its array extends.
        if (anchor.row >= area.start.row && anchor.row <= area.end.row && anchor.col >= area.start.col &&
            anchor.col <= area.end.col)
            spill_anchor = true;
    }
    return out;
}

}  // namespace

// Lets callers write a tool loosely: "F test", "f-test" and "fTest" all become "ftest". Bytes
// outside ASCII letters and digits are dropped.
std::string normalize_tool_name(std::string_view text) {
    std::string out;
    for (char c : text) {
        const char lower = ascii_lower(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) out.push_back(lower);
    }
    return out;
}

// The result points into the constant table, so it stays valid and must not be freed; null means
// no row matched.
const ToolSpec* find_tool_spec(std::string_view text) {
    const std::string key = normalize_tool_name(text);
    for (const ToolSpec& t : kToolSpecs) {
        if (normalize_tool_name(t.id) == key || normalize_tool_name(t.label) == key) return &t;
    }
    return nullptr;
}

// The result follows the order of the offsets, one entry for each, and the sheet is left
// unchanged.
std::vector<std::pair<CellRef, std::uint32_t>> output_cell_styles(const Sheet& sheet, CellRef origin,
                                                                  const std::vector<AnalysisToolOutput::Offset>& offsets) {
    std::vector<std::pair<CellRef, std::uint32_t>> out;
    out.reserve(offsets.size());
    for (const auto& [row, col] : offsets) {
        const CellRef c{origin.row + row, origin.col + col};
        out.emplace_back(c, effective_style_id(sheet, c.row, c.col));
    }
    return out;
}

CmdResult edit_txn_analysis_tool(EditContext& ctx, const AnalysisToolOutput& output) {
    Workbook& wb = ctx.workbook;
    if (output.new_sheet) {
        wb.push_sheet(new_sheet(*output.new_sheet));
        ctx.full_recalc = true;
    }
    // The lookup has to follow the push, since for a new sheet the index names the one just
    // appended.
    auto target = sheet_by_index_or_err(wb, output.sheet);
    if (!target.ok()) return std::move(target).error();
    Sheet& sheet = **target;
    const auto place = [&](const AnalysisToolOutput::Offset& at) {
        return CellRef{output.origin.row + at.first, output.origin.col + at.second};
    };
    // Worked out before any cell is cleared or written, so each percent style builds on the style
    // found at the target. The map is keyed by target cell for the write loop, and a percent
    // offset without a value in the report has no effect.
    std::map<CellRef, std::uint32_t> percent_styles;
    const SharedText percent_code = make_format_code(std::string(kPercentFormat));
    for (const auto& [c, style] : output_cell_styles(sheet, output.origin, output.percent_cells)) {
        percent_styles[c] = derive_style_forecast(wb.styles, style, percent_code);
    }
    // A cell that is both cleared and written is reported once, because this is a set.
    std::set<CellRef> changed;
    // Clearing comes first, or it would wipe values just written. It also empties old cells that
    // fall in gaps of the report.
    for (const CellRef& c : output.clear_cells) {
        set_value_keep_style(sheet, c.row, c.col, Value());
        changed.insert(c);
    }
    for (const auto& [at, value] : output.values) {
        const CellRef c = place(at);
        const auto percent = percent_styles.find(c);
        if (percent != percent_styles.end()) {
            // Built afresh with just the value and the percent style, so nothing else from the old
            // cell is carried over. Other cells keep the style they have.
            Cell cell;
            cell.value = value;
            cell.style = percent->second;
            set_cell_at(sheet, c.row, c.col, std::move(cell));
        } else {
            set_value_keep_style(sheet, c.row, c.col, value);
        }
        changed.insert(c);
    }
    for (const CellRef& c : changed) ctx.changed_cells.push_back(ChangedCell{output.sheet, c.row, c.col});
    return kg::Json(nullptr);
}

CmdResult cmd_data_analysis_tool_pak(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const std::optional<std::string> tool_text = tool_arg_text(args, {"tool"});
    // Without a tool the command writes no report: it queues the dialog and returns the tool list.
    if (!tool_text) {
        queue_dialog(engine, "analysisToolPak", kg::Json::object());
        return analysis_tools_json();
    }
    const ToolSpec* tool = find_tool_spec(*tool_text);
    if (tool == nullptr)
        return CmdError::invalid_params_owned(kAnalysisCommand, "unknown tool `" + *tool_text + "`");

    auto built = tool->run(engine, args);
    if (!built.ok()) return std::move(built).error();
    // Refers into `built`, which must live until the cells are copied into `out`.
    const ToolReport& report = *built;
    const std::uint32_t h = report.height(), w = report.width();
    if (auto too_large = report_size_error(h, w)) return *too_large;

    const Workbook& wb = *doc->workbook;
    std::string output_to;
    if (const auto it = args.find("outputTo"); it != args.end() && it->is_string())
        output_to = kg::ascii_lower(it->get<std::string>());
    const std::optional<std::string> output = tool_arg_text(args, {"output", "outputRange"});
    if (output_to == "range" && !output)
        return CmdError::invalid_params(kAnalysisCommand, "missing `output` (the output range)");
    // outputTo decides when it is "range" or "newSheet" in any letter case; any other text counts
    // as absent, and then the presence of `output` decides. So outputTo "newSheet" with output
    // "E1" still makes a new sheet. When this is false, `output` is known to be set, which the
    // dereference below needs.
    const bool on_new_sheet = output_to == "newsheet" || (output_to != "range" && !output);

    AnalysisToolOutput out;
    std::string sheet_name;
    if (on_new_sheet) {
        // Checked only on this branch, because only here is a sheet added.
        if (wb.protected_structure) return CmdError::msg("The workbook is protected and cannot be changed.");
        const std::optional<std::string_view> given = arg_str(args, "newSheet");
        sheet_name = given && !given->empty() ? std::string(*given) : unused_sheet_name(wb);
        if (auto valid = validate_sheet_name(wb, sheet_name); !valid.ok()) return CmdError::msg(valid.error().message);
        out.new_sheet = sheet_name;
        // Sheets count from 0, so the present count is the index the appended sheet will get. The
        // edit must append no other sheet before it.
        out.sheet = static_cast<std::uint32_t>(wb.sheet_count());
        out.origin = CellRef{0, 0};
    } else {
        auto at = parse_range_arg(wb, wb.active_sheet, *output, kAnalysisCommand);
        if (!at.ok()) return std::move(at).error();
        out.sheet = at->sheet;
        // Only the top-left cell matters: "E1:F3" places the report at E1, whatever its size.
        out.origin = at->range.start;
        sheet_name = wb.sheet(out.sheet).name;
    }
    // Added in 64 bits so the sum cannot wrap before the limit test. Rows count from 0: an origin
    // in row 4 with 18 report rows ends at 4 + 18 - 1 = 21.
    const std::uint64_t last_row = std::uint64_t{out.origin.row} + h - 1;
    const std::uint64_t last_col = std::uint64_t{out.origin.col} + w - 1;
    if (last_row > kLastRow || last_col > kLastCol)
        return CmdError::msg("The report doesn't fit on the sheet below and right of the output cell.");
    const RangeRef area{out.origin, CellRef{static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
    const std::string area_text = h == 1 && w == 1 ? cell_ref_to_a1(area.start) : range_ref_to_a1(area);
    if (!on_new_sheet) {
        bool spill_anchor = false;
        // The whole rectangle is searched, so data under a cell the report leaves blank also needs
        // `overwrite`.
        std::vector<CellRef> occupied = occupied_cells(wb.sheet(out.sheet), area, spill_anchor);
        if (!occupied.empty() || spill_anchor) {
            if (!tool_arg_flag(args, "overwrite"))
                return CmdError::coded(kOutputOccupiedCode, "The output range " + area_text +
                                                            " already holds data; pass overwrite: true to replace it.");
            if (occupied.empty()) occupied.push_back(area.start);
            out.clear_cells = std::move(occupied);
        }
    }
    out.values = report.cells;
    out.percent_cells = report.percent_cells;

    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) { return edit_txn_analysis_tool(ctx, out); });
    if (!done.ok()) return done;
    // Done only after the edit has succeeded, since until then the index names no sheet. The
    // document is fetched again because `doc` is a pointer to const.
    if (on_new_sheet) engine.active_document()->set_active_sheet(out.sheet);
    kg::Json result = kg::Json::object();
    result["tool"] = std::string(tool->id);
    result["sheet"] = sheet_name;
    result["range"] = area_text;
    result["rows"] = h;
    result["cols"] = w;
    return result;
}

}  // namespace kg::sheet
