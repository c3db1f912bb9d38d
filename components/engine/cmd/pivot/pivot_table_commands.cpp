// The commands that rewrite a whole report: refresh one or every
// PivotTable, delete one, and the report-wide layout settings (layout,
// subtotals, grand totals, style, headers). Each is one edit: the changed
// definition and its rewritten report are committed together or not at all.
#include <algorithm>
#include <functional>
#include <string>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/cmd/pivot/pivot_placement.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/cmd/support/charts/chart_series.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// Also the mark by which pivot_layout_as recognizes refusals that came from this command.
constexpr std::string_view kLayoutCommand = "pivot.layout";
// Counted in bytes, so a name with non-ASCII characters reaches the limit with fewer of them.
constexpr std::size_t kMaxStyleName = 64;

const char* layout_name(PivotLayout layout) {
    switch (layout) {
        case PivotLayout::Outline: return "outline";
        case PivotLayout::Tabular: return "tabular";
        // Compact leaves the switch and shares the final return, which gives the function a result
        // on every path.
        case PivotLayout::Compact: break;
    }
    return "compact";
}

// A value of another type counts as absent: 1 or "true" leaves the setting unchanged and raises no
// error.
std::optional<bool> json_bool(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return std::nullopt;
    const auto it = args.find(key);
    if (it == args.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

std::optional<std::string> json_text(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return std::nullopt;
    const auto it = args.find(key);
    if (it == args.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The layout handler's settings, read and checked before anything runs.
struct LayoutChange {
    // Here and in the fields below, empty means that the PivotTable keeps its setting, while false
    // is a real change.
    std::optional<PivotLayout> layout;
    std::optional<bool> subtotals;
    // Filled only by the words top and bottom, which switch subtotals on as well.
    std::optional<bool> subtotals_top;
    std::optional<std::string> style;
    std::optional<bool> grand_totals_rows;
    std::optional<bool> grand_totals_cols;
    std::optional<bool> show_headers;
};

// Unknown words and an overlong style name are refused, while values of an unexpected type are
// ignored. Nothing is applied here, so a refusal on a late argument leaves no earlier one in
// effect.
kg::Result<LayoutChange, CmdError> read_layout_change(const kg::Json& args) {
    LayoutChange change;
    if (const auto text = json_text(args, "layout")) {
        const std::string word = ascii_lower(*text);
        if (word == "compact") {
            change.layout = PivotLayout::Compact;
        } else if (word == "outline") {
            change.layout = PivotLayout::Outline;
        } else if (word == "tabular") {
            change.layout = PivotLayout::Tabular;
        } else {
            return CmdError::invalid_params_owned(kLayoutCommand,
                                                  "unknown layout `" + word + "` (compact|outline|tabular)");
        }
    }
    if (args.is_object()) {
        // Takes a boolean or a word. `true` switches subtotals on where they last stood; "bottom"
        // gives subtotals true and subtotals_top false; "none" only switches them off, so the
        // position is still there when they return.
        if (const auto it = args.find("subtotals"); it != args.end()) {
            if (it->is_boolean()) {
                change.subtotals = it->get<bool>();
            } else if (it->is_string()) {
                const std::string word = ascii_lower(it->get_ref<const std::string&>());
                if (word == "top" || word == "bottom") {
                    change.subtotals = true;
                    change.subtotals_top = word == "top";
                } else if (word == "none" || word == "off") {
                    change.subtotals = false;
                } else {
                    return CmdError::invalid_params_owned(kLayoutCommand,
                                                          "unknown subtotals `" + word + "` (top|bottom|none)");
                }
            }
        }
    }
    if (auto style = json_text(args, "style")) {
        if (style->size() > kMaxStyleName) return CmdError::invalid_params(kLayoutCommand, "style name too long");
        change.style = std::move(style);
    }
    change.grand_totals_rows = json_bool(args, "grandTotalsRows");
    change.grand_totals_cols = json_bool(args, "grandTotalsCols");
    change.show_headers = json_bool(args, "showHeaders");
    return change;
}

// The order matters: the layout comes first because tabular resets the subtotal position, and a
// position named in the same request is applied after it and wins.
void apply_layout_change(PivotTable& pivot, const LayoutChange& change) {
    if (change.layout) {
        pivot.layout = *change.layout;
        // Going back to compact or outline doesn't restore the earlier position; that takes an
        // explicit "top".
        if (*change.layout == PivotLayout::Tabular) pivot.subtotals_top = false;
    }
    if (change.subtotals) pivot.subtotals = *change.subtotals;
    if (change.subtotals_top) pivot.subtotals_top = *change.subtotals_top;
    if (change.style) pivot.style = *change.style;
    if (change.grand_totals_rows) pivot.grand_totals_rows = *change.grand_totals_rows;
    if (change.grand_totals_cols) pivot.grand_totals_cols = *change.grand_totals_cols;
    if (change.show_headers) pivot.show_headers = *change.show_headers;
}

}  // namespace

// The shared path for changing one PivotTable inside a running edit: copy the definition, read its
// source, let `change` alter the copy, store it, write the report. If the source can't be read or
// `change` refuses, the stored definition hasn't been touched.
kg::Result<RewrittenPivot, CmdError> rewrite_pivot_in_edit(EditContext& ctx, PivotAddress at, bool replace,
                                                           const PivotChange& change) {
    Workbook& wb = ctx.workbook;
    if (at.sheet >= wb.sheet_count() || at.index >= wb.sheet(at.sheet).pivots.size()) {
        return CmdError::msg("There's no such PivotTable.");
    }
    PivotTable copy = wb.sheet(at.sheet).pivots[at.index];
    // Read ahead of `change`, which receives the source and can check its request against the
    // fields.
    const auto source = read_pivot_source(wb, copy.source, at.sheet);
    if (!source) return CmdError::msg(source.error());
    // An empty `change` is allowed and means that the report is written again from the unchanged
    // definition.
    if (change) {
        if (auto changed = change(copy, *source); !changed) return std::move(changed).error();
    }
    Sheet* sheet = wb.sheet_mut(at.sheet);
    if (sheet == nullptr) return no_such_sheet_error();
    // write_pivot_report finds the definition by its address, so the altered copy must be in place
    // first.
    sheet->pivots[at.index] = std::move(copy);
    const auto written = write_pivot_report(wb, at.sheet, at.index, replace);
    if (!written) return CmdError::msg(written.error());
    ctx.full_recalc = true;
    // The record count leaves out the header row and blank rows.
    return RewrittenPivot{*written, source->records.size()};
}

namespace {

// The edit bodies of refresh, refresh all and delete, on the transaction's
// working copy.
CmdResult edit_txn_pivot_refresh(EditContext& ctx, const PivotAddress& at, bool replace) {
    const auto done = rewrite_pivot_in_edit(ctx, at, replace, nullptr);
    if (!done) return done.error();
    return kg::Json{{"records", done->records}, {"range", range_ref_to_a1(done->range)}};
}

// One PivotTable's failure doesn't stop the others. It is listed by name with its message, and the
// command as a whole still succeeds, so callers have to look at `errors`.
CmdResult edit_txn_data_refresh_all(EditContext& ctx, bool replace) {
    std::uint64_t refreshed = 0;
    kg::Json errors = kg::Json::array();
    for (std::uint32_t s = 0; s < ctx.workbook.sheet_count(); ++s) {
        for (std::size_t i = 0; i < ctx.workbook.sheet(s).pivots.size(); ++i) {
            const auto written = write_pivot_report(ctx.workbook, s, i, replace);
            if (written) {
                ++refreshed;
            } else {
                errors.push_back(kg::Json{{"pivot", ctx.workbook.sheet(s).pivots[i].name}, {"error", written.error()}});
            }
        }
    }
    // With nothing rewritten no recalculation is asked for.
    if (refreshed > 0) ctx.full_recalc = true;
    return kg::Json{{"refreshed", refreshed}, {"errors", std::move(errors)}};
}

// Charts are unlinked first, then the report's cells are cleared, and the definition is erased
// last, since the earlier steps need its name and index. An address that no longer exists changes
// nothing and still succeeds.
CmdResult edit_txn_pivot_delete(EditContext& ctx, const PivotAddress& at) {
    Workbook& wb = ctx.workbook;
    if (at.sheet < wb.sheet_count() && at.index < wb.sheet(at.sheet).pivots.size()) {
        // Both names are copied because they are compared while sheets are being modified.
        const std::string sheet_name = wb.sheet(at.sheet).name;
        const std::string pivot_name = wb.sheet(at.sheet).pivots[at.index].name;
        // A linked chart may stand on any sheet, so all of them are searched.
        for (std::uint32_t s = 0; s < wb.sheet_count(); ++s) {
            const auto& charts = wb.sheet(s).charts;
            const bool any = std::any_of(charts.begin(), charts.end(), [&](const Chart& c) {
                return chart_uses_pivot_source(sheet_name, pivot_name, c);
            });
            // The read-only look comes first, so sheet_mut is called only for sheets that have a
            // linked chart.
            if (!any) continue;
            for (Chart& chart : wb.sheet_mut(s)->charts) {
                // Only the link goes; the chart itself stays on its sheet.
                if (chart_uses_pivot_source(sheet_name, pivot_name, chart)) chart.pivot.reset();
            }
        }
        // Must precede the erase: afterwards this index would mean the next PivotTable or lie past
        // the end.
        clear_pivot_last_range(wb, at.sheet, at.index);
        auto& pivots = wb.sheet_mut(at.sheet)->pivots;
        // Later PivotTables on the sheet move down by one, so addresses held for them go stale.
        pivots.erase(pivots.begin() + static_cast<std::ptrdiff_t>(at.index));
        ctx.full_recalc = true;
    }
    return kg::Json::object();
}

}  // namespace

CmdResult cmd_pivot_refresh(Engine& engine, kg::Json args) {
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine, [&](EditContext& ctx) { return edit_txn_pivot_refresh(ctx, *at, replace); });
}

CmdResult cmd_data_refresh_all(Engine& engine, kg::Json args) {
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine, [&](EditContext& ctx) { return edit_txn_data_refresh_all(ctx, replace); });
}

CmdResult cmd_pivot_delete(Engine& engine, kg::Json args) {
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    return run_edit_transaction(engine, [&](EditContext& ctx) { return edit_txn_pivot_delete(ctx, *at); });
}

// The settings are checked before the PivotTable is looked up, so an unknown word is reported even
// when the address is wrong too.
CmdResult cmd_pivot_layout(Engine& engine, kg::Json args) {
    const auto change = read_layout_change(args);
    if (!change) return change.error();
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        PivotLayout layout = PivotLayout::Compact;
        const auto done = rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource&) {
            apply_layout_change(pivot, *change);
            // Taken inside the callback, as the copy is moved into the sheet afterwards. The reply
            // thus names the layout in effect even if the request set something else: switching
            // off subtotals on an outline report answers "outline".
            layout = pivot.layout;
            return kg::Result<bool, CmdError>(true);
        });
        if (!done) return done.error();
        return kg::Json{{"layout", layout_name(layout)}, {"range", range_ref_to_a1(done->range)}};
    });
}

namespace {

// The layout change of a command made on pivot.layout's: its refusals name
// that command, not pivot.layout.
CmdResult pivot_layout_as(std::string_view id, Engine& engine, kg::Json args) {
    CmdResult done = cmd_pivot_layout(engine, std::move(args));
    // Only argument refusals that carry pivot.layout's name are renamed; other errors pass through
    // as they are.
    if (!done.ok() && done.error().kind == CmdErrorKind::InvalidParams && done.error().subject == kLayoutCommand) {
        CmdError renamed = std::move(done).error();
        renamed.subject = std::string(id);
        return renamed;
    }
    return done;
}

}  // namespace

// `mode` takes precedence over `rows` and `cols`, and it sets both: "rows" gives rows true and
// cols false. Without it, only the flags that are given change.
CmdResult cmd_pivot_grand_totals(Engine& engine, kg::Json args) {
    std::optional<bool> rows;
    std::optional<bool> cols;
    if (const auto mode = json_text(args, "mode")) {
        const std::string word = ascii_lower(*mode);
        if (word == "on" || word == "off") {
            rows = cols = word == "on";
        } else if (word == "rows") {
            rows = true;
            cols = false;
        } else if (word == "cols" || word == "columns") {
            rows = false;
            cols = true;
        } else {
            return CmdError::invalid_params_owned("pivot.grandTotals",
                                                  "unknown mode `" + word + "` (off|on|rows|columns)");
        }
    } else {
        rows = json_bool(args, "rows");
        cols = json_bool(args, "cols");
    }
    // Starts from all the arguments, so the PivotTable's address and the replace choice reach
    // pivot.layout, as does any other setting that it reads.
    kg::Json forwarded = args.is_object() ? args : kg::Json::object();
    if (rows) forwarded["grandTotalsRows"] = *rows;
    if (cols) forwarded["grandTotalsCols"] = *cols;
    return pivot_layout_as("pivot.grandTotals", engine, std::move(forwarded));
}

// A missing `mode`, or one that isn't text, means "top". The word itself is checked in
// read_layout_change, and pivot_layout_as puts this command's name on a refusal.
CmdResult cmd_pivot_subtotals(Engine& engine, kg::Json args) {
    const std::string mode = json_text(args, "mode").value_or("top");
    return pivot_layout_as("pivot.subtotals", engine, args_with_key(args, "subtotals", mode));
}

// Looks only at the chart's PivotTable reference, not at the cells its series draw from.
bool chart_uses_pivot_source(std::string_view sheet_name, std::string_view pivot_name, const Chart& chart) {
    return ref_names_table(chart.pivot, sheet_name, pivot_name);
}

}  // namespace kg::sheet
