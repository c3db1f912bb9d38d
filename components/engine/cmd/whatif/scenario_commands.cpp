// The scenario commands: list, add or replace, show and delete the what-if
// scenarios kept in the workbook's scenario store. Each change rewrites the
// store in one edit, so it is one undo step.
#include <string>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/engine/cmd/whatif/scenario_store.h"
#include "components/engine/cmd/whatif/what_if_cells.h"
#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::size_t kMaxScenarioName = 255;

// The index is checked against the sheet count first; an index out of range gives an empty name
// instead of a bad access.
std::string active_sheet_name(const Workbook& wb) {
    return wb.active_sheet < wb.sheet_count() ? wb.sheet(wb.active_sheet).name : std::string();
}

// Owns the whole list and not just the match, so that delete can erase the entry and write the
// rest back without reading the store twice. `index` is valid in `list` whenever the search
// succeeds.
struct FoundScenario {
    std::vector<Scenario> list;
    std::size_t index = 0;
};

// `name` (not trimmed) on the active sheet, else on any sheet.
kg::Result<FoundScenario, CmdError> find_scenario_arg(const Workbook& wb, const kg::Json& args,
                                                      std::string_view command) {
    const auto name = arg_str(args, "name");
    if (!name) return CmdError::invalid_params(command, "missing `name`");
    FoundScenario found{read_scenario_store(wb), 0};
    // The active sheet wins over store order: if Sheet1 and Sheet2 both have "Best" and Sheet2 is
    // active, the one on Sheet2 is found. The loop below takes the first match on any sheet.
    if (const auto at = scenario_position(found.list, *name, active_sheet_name(wb))) {
        found.index = *at;
        return found;
    }
    for (std::size_t i = 0; i < found.list.size(); ++i) {
        if (ascii_iequals(found.list[i].name, *name)) {
            found.index = i;
            return found;
        }
    }
    return CmdError::invalid_params_owned(command, "no scenario named `" + std::string(*name) + "`");
}

// Takes the complete new list, since the store is replaced as a whole; a caller that passes only
// the changed scenario would drop the others.
CmdResult write_store(Engine& engine, const std::vector<Scenario>& list) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        write_scenario_store(ctx.workbook, list);
        return kg::Json(nullptr);
    });
}

}  // namespace

CmdResult cmd_data_scenario_manager(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const auto sheet = arg_str(args, "sheet");
    // Without a `sheet` argument the active sheet's scenarios are listed; "*" turns the filter off
    // and lists those of every sheet.
    const std::string filter = sheet ? std::string(*sheet) : active_sheet_name(wb);
    std::vector<Scenario> kept = read_scenario_store(wb);
    if (filter != "*") kept = scenarios_on_sheet(std::move(kept), filter);
    kg::Json list = kg::Json::array();
    for (const Scenario& s : kept) list.push_back(scenario_to_json(s));
    return kg::Json{{"scenarios", list}};
}

CmdResult cmd_data_scenario_add(Engine& engine, kg::Json args) {
    constexpr std::string_view kAdd = "data.scenarioAdd";
    const auto raw_name = arg_str(args, "name");
    const std::string_view name = raw_name ? trim_unicode_space(*raw_name) : std::string_view();
    if (name.empty()) return CmdError::invalid_params(kAdd, "missing `name`");
    // Counts characters and not bytes, so a name of 255 two-byte letters is accepted. The name is
    // already trimmed here, so outer spaces do not count.
    if (count_scalars(name) > kMaxScenarioName) {
        return CmdError::invalid_params(kAdd, "the name is too long (255 characters max)");
    }
    const auto changing = ok_or_cmd_error(arg_str(args, "changing"), CmdError::invalid_params(kAdd, "missing `changing`"));
    if (!changing.ok()) return changing.error();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    auto cells = read_cell_list_arg(wb, *changing, kAdd, kMaxScenarioCells);
    if (!cells.ok()) return std::move(cells).error();
    // Text made only of commas and spaces parses without an error but names no cell.
    if (cells->cells.empty()) return CmdError::invalid_params(kAdd, "no changing cells");
    Scenario scenario;
    scenario.name = std::string(name);
    scenario.sheet = wb.sheet(cells->sheet).name;
    // Given values pair with the changing cells by position after ranges are expanded row by row
    // and repeats dropped: B2:C3 needs four values, for B2, C2, B3 and C3. If `values` is absent
    // or not an array, the values are taken from the sheet instead.
    if (args.is_object() && args.contains("values") && args["values"].is_array()) {
        const kg::Json& values = args["values"];
        if (values.size() != cells->cells.size()) {
            return CmdError::invalid_params_owned(kAdd, std::to_string(values.size()) + " values for " +
                                                            std::to_string(cells->cells.size()) + " changing cells");
        }
        for (const kg::Json& v : values) scenario.values.push_back(v);
    } else {
        scenario.values = scenario_changing_values(wb.sheet(cells->sheet), cells->cells);
    }
    // The list is stored as cell addresses built from the parsed cells alone, without the sheet,
    // which is kept in `scenario.sheet`. Showing the scenario must therefore supply that sheet
    // when it parses the text again.
    for (const std::string& a1 : cells_to_a1_texts(cells->cells)) {
        if (!scenario.changing.empty()) scenario.changing += ',';
        scenario.changing += a1;
    }
    if (const auto comment = arg_str(args, "comment")) scenario.comment = std::string(*comment);
    // Only the JSON boolean true allows a replacement; the text "true" does not.
    const bool replace = args.is_object() && args.contains("replace") && args["replace"] == true;
    std::vector<Scenario> list = read_scenario_store(wb);
    // A name must be unique per sheet, ignoring ASCII case, so the same name may exist on two
    // sheets. A replacement keeps its place in the list but takes over nothing from the old entry:
    // without a `comment` argument the old comment is gone.
    if (const auto at = scenario_position(list, scenario.name, scenario.sheet)) {
        if (!replace) return CmdError::msg("A scenario named '" + scenario.name + "' already exists on this sheet.");
        list[*at] = scenario;
    } else {
        // The limit applies to additions only, so a full store of 1000 still accepts replacements.
        if (list.size() >= kMaxScenarios) return CmdError::invalid_params(kAdd, "too many scenarios");
        list.push_back(scenario);
    }
    CmdResult done = write_store(engine, list);
    if (!done.ok()) return done;
    return scenario_to_json(scenario);
}

CmdResult cmd_data_scenario_show(Engine& engine, kg::Json args) {
    constexpr std::string_view kShow = "data.scenarioShow";
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    auto found = find_scenario_arg(wb, args, kShow);
    if (!found.ok()) return std::move(found).error();
    const Scenario scenario = found->list[found->index];
    // The sheet is found by its stored name at the time of showing, so a scenario whose sheet name
    // is no longer in the workbook ends in the error below.
    const auto sheet = sheet_index_by_name(wb, scenario.sheet);
    if (!sheet) {
        return CmdError::invalid_params_owned(kShow, "the scenario's sheet `" + scenario.sheet + "` no longer exists");
    }
    // The cells are read on the scenario's own sheet, whichever sheet is active.
    Workbook on_sheet = clone_workbook(wb);
    // The stored addresses name no sheet and are resolved against the active one. Setting it on a
    // clone gives the right sheet without switching the sheet in the user's workbook.
    on_sheet.active_sheet = static_cast<std::uint32_t>(*sheet);
    auto cells = read_cell_list_arg(on_sheet, scenario.changing, kShow, kMaxScenarioCells);
    if (!cells.ok()) return std::move(cells).error();
    const std::uint32_t s = cells->sheet;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // Stored cells and values may differ in number, and the shorter list decides: with three
        // cells and two values the third cell is left as it is.
        const std::size_t n = std::min(cells->cells.size(), scenario.values.size());
        for (std::size_t k = 0; k < n; ++k) {
            const CellRef at = cells->cells[k];
            // Each stored value goes through the conversion for cell input, which needs the edit
            // context, so it happens inside the edit. An empty result means that the cell is to be
            // cleared.
            auto content = cell_content_from_input(json_to_cell_input(scenario.values[k]), s, at.row, at.col, ctx);
            if (!content.ok()) return std::move(content).error();
            auto target = sheet_by_index_or_err(ctx.workbook, s);
            if (!target.ok()) return std::move(target).error();
            if (*content) {
                set_cell_at(**target, at.row, at.col, std::move(**content));
            } else if (effective_style_id(**target, at.row, at.col) != 0) {
                store_what_if_value(**target, at.row, at.col, Value());  // emptied, its style kept
            } else {
                // With style 0 there is nothing to preserve, so the cell itself is removed.
                remove_cell_and_picture(**target, at.row, at.col);
            }
            // Recorded for cleared and removed cells too, not only for those that got new content.
            ctx.changed_cells.push_back(ChangedCell{s, at.row, at.col});
        }
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    return scenario_to_json(scenario);
}

CmdResult cmd_data_scenario_delete(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    auto found = find_scenario_arg(*doc->workbook, args, "data.scenarioDelete");
    if (!found.ok()) return std::move(found).error();
    std::vector<Scenario> list = std::move(found->list);
    // Copied before the erase, which shifts or destroys the entry. The answer uses the stored
    // spelling: a request for "best" can report "Best".
    const std::string deleted = list[found->index].name;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(found->index));
    // Deleting the last scenario passes an empty list, and the store's defined name then
    // disappears altogether.
    CmdResult done = write_store(engine, list);
    if (!done.ok()) return done;
    return kg::Json{{"deleted", deleted}};
}

}  // namespace kg::sheet
