// The commands that change how one row or column field presents its items:
// pivot.sort (their order), pivot.group (date grouping), pivot.filter (which
// are shown) and pivot.collapse (which are shown collapsed). Each changes a
// copy of the PivotTable and rewrites its report in one edit.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/unicode_text.h"
#include "components/engine/cmd/pivot/pivot_commands.h"
#include "components/engine/io/command_json.h"
#include "components/engine/cmd/pivot/pivot_fields.h"
#include "components/engine/cmd/pivot/pivot_items.h"
#include "components/engine/cmd/pivot/pivot_source.h"
#include "components/engine/cmd/support/edits/object_lists.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"

namespace kg::sheet {
namespace {

// The two list-taking commands apply this bound differently: pivot.filter refuses a longer list,
// while pivot.collapse reads only the first 100,000 entries and lists at most that many items
// itself.
constexpr std::size_t kMaxItemArgs = 100'000;

// Returns an owned copy of the name; the commands' edit callbacks capture it by reference.
kg::Result<std::string, CmdError> field_arg(std::string_view command, const kg::Json& args) {
    const auto field = arg_str(args, "field");
    if (!field) return CmdError::invalid_params(command, "missing `field`");
    return std::string(*field);
}

// The first row field, else column field, of that name.
kg::Result<PivotField*, CmdError> find_axis_field(std::string_view command, PivotTable& pivot, std::string_view name) {
    // A name present in both areas resolves to the row field. The pointer refers to an element of
    // the pivot's own vector, so it holds only until that vector is resized or the pivot goes
    // away.
    for (std::vector<PivotField>* axis : {&pivot.rows, &pivot.columns}) {
        for (PivotField& f : *axis) {
            if (ascii_iequals(f.source_col, name)) return &f;
        }
    }
    return CmdError::invalid_params_owned(command, "`" + std::string(name) + "` isn't in the rows or columns area");
}

// The source's position and spelling of a field name.
kg::Result<std::pair<std::size_t, std::string>, CmdError> canonical_source_field(std::string_view command,
                                                                                 const PivotSource& source,
                                                                                 std::string_view name) {
    // The lookup ignores ASCII case but the answer uses the source's own spelling, so "region" can
    // come back as "Region".
    const auto at = position_ci_pivot(source.names, name);
    if (!at) return CmdError::invalid_params_owned(command, "no field `" + std::string(name) + "` in the source data");
    return std::pair{*at, source.names[*at]};
}

bool on_row_or_column_axis(const PivotTable& pivot, std::string_view name) {
    return io::names_contain_ci<PivotField>(pivot.rows, pivot.columns, name);
}

// The edit every item command runs: change the field, rewrite the report,
// answer `extra` with the report's range added.
CmdResult run_item_edit(Engine& engine, const kg::Json& args,
                        const std::function<kg::Result<bool, CmdError>(Workbook&, PivotTable&, const PivotSource&)>& change,
                        const std::function<kg::Json()>& extra) {
    // The pivot is resolved before the transaction starts, so a bad reference returns without
    // opening an edit.
    const auto at = resolve_pivot_arg(engine, args);
    if (!at) return at.error();
    const bool replace = pivot_replace_arg(args);
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        const auto done = rewrite_pivot_in_edit(ctx, *at, replace, [&](PivotTable& pivot, const PivotSource& source) {
            return change(ctx.workbook, pivot, source);
        });
        if (!done) return done.error();
        // `extra` must run after the rewrite, because it reads locals that `change` fills in, such
        // as the spelled field name or the collapsed list. Commands with nothing to add pass an
        // empty function, which tests false here.
        kg::Json result = extra ? extra() : kg::Json::object();
        result["range"] = range_ref_to_a1(done->range);
        return result;
    });
}

}  // namespace

// Null maps to the same "(blank)" text that make_pivot_item gives blank items. Strings are used
// without quotes and other values as their JSON text, so the number 12 becomes "12".
std::string filter_item_label(const kg::Json& item) {
    if (item.is_null()) return "(blank)";
    if (item.is_string()) return item.get<std::string>();
    return item.dump();
}

CmdResult cmd_pivot_sort(Engine& engine, kg::Json args) {
    const auto field = field_arg("pivot.sort", args);
    if (!field) return field.error();
    // Lower-casing first lets "DESC" or "Z-A" match the lists below. A missing order means
    // ascending.
    const std::string order = ascii_lower(arg_str(args, "order").value_or("asc"));
    PivotSort sort = PivotSort::Asc;
    if (order == "asc" || order == "a-z" || order == "ascending") sort = PivotSort::Asc;
    else if (order == "desc" || order == "z-a" || order == "descending") sort = PivotSort::Desc;
    else if (order == "none" || order == "manual" || order == "source") sort = PivotSort::None;
    else return CmdError::invalid_params_owned("pivot.sort", "unknown order `" + order + "` (asc|desc|none)");
    return run_item_edit(
        engine, args,
        [&](Workbook&, PivotTable& pivot, const PivotSource&) -> kg::Result<bool, CmdError> {
            // Only the sort is set. The field's item_order is left alone, and
            // order_pivot_item_indices consults it when the sort is None, so switching to "none"
            // brings a manual order back into effect.
            auto axis = find_axis_field("pivot.sort", pivot, *field);
            if (!axis) return axis.error();
            (*axis)->sort = sort;
            return true;
        },
        {});
}

CmdResult cmd_pivot_group(Engine& engine, kg::Json args) {
    const auto field = field_arg("pivot.group", args);
    if (!field) return field.error();
    // An omitted `by` groups by months. Removing a grouping takes an explicit "none".
    const std::string by(arg_str(args, "by").value_or("months"));
    const std::optional<PivotDateGroup> group = parse_date_group(by);
    if (!group)
        return CmdError::invalid_params_owned("pivot.group",
                                              "unknown grouping `" + by + "` (years|quarters|months|days|none)");
    return run_item_edit(
        engine, args,
        [&](Workbook&, PivotTable& pivot, const PivotSource& source) -> kg::Result<bool, CmdError> {
            // Removing a grouping skips the date check, so it works even when the source column is
            // gone or no longer holds dates.
            if (*group != PivotDateGroup::None) {
                const auto column = canonical_source_field("pivot.group", source, *field);
                if (!column) return column.error();
                const std::size_t i = column->first;
                // The list of date flags may be shorter than the list of names, so the index is
                // checked before it is used; a column beyond its end counts as not a date column.
                if (i >= source.dates.size() || !source.dates[i]) return CmdError::msg("Cannot group that selection.");
            }
            auto axis = find_axis_field("pivot.group", pivot, *field);
            if (!axis) return axis.error();
            (*axis)->date_group = *group;
            (*axis)->collapsed_items.clear();  // the labels change with the grouping
            return true;
        },
        {});
}

CmdResult cmd_pivot_filter(Engine& engine, kg::Json args) {
    const auto field = field_arg("pivot.filter", args);
    if (!field) return field.error();
    // No value means "no selection", which is what a missing `selected` and an explicit null both
    // lead to. It is kept apart from an empty list, which is refused below.
    std::optional<std::vector<std::string>> selected;
    const kg::Json* given = nullptr;
    if (args.is_object()) {
        if (const auto it = args.find("selected"); it != args.end()) given = &*it;
    }
    if (given != nullptr && !given->is_null()) {
        if (given->is_string()) {
            selected = std::vector<std::string>{given->get<std::string>()};
        } else if (given->is_array()) {
            // A long list is refused, not cut short, since a shortened selection would leave out
            // items that the caller asked for.
            if (given->size() > kMaxItemArgs) return CmdError::invalid_params("pivot.filter", "too many items");
            if (given->empty()) return CmdError::msg("You must select at least one item.");
            selected.emplace();
            for (const kg::Json& item : *given) selected->push_back(filter_item_label(item));
        } else {
            return CmdError::invalid_params("pivot.filter", "`selected` is a list of item labels or null");
        }
    }
    // Filled in by the change callback and read by the reply callback, so the answer carries the
    // source's spelling of the field.
    std::string spelled;
    return run_item_edit(
        engine, args,
        [&](Workbook&, PivotTable& pivot, const PivotSource& source) -> kg::Result<bool, CmdError> {
            const auto column = canonical_source_field("pivot.filter", source, *field);
            if (!column) return column.error();
            spelled = column->second;
            auto entry = std::find_if(pivot.filters.begin(), pivot.filters.end(),
                                      [&](const PivotFilter& f) { return ascii_iequals(f.source_col, spelled); });
            // Clearing the selection depends on where the field sits. A row or column field loses
            // its entry altogether, while for a field on neither axis the entry stays without a
            // selection, so it remains among the filters.
            if (entry != pivot.filters.end()) {
                if (selected) entry->selected = selected;
                else if (on_row_or_column_axis(pivot, spelled)) pivot.filters.erase(entry);
                else entry->selected.reset();
            } else if (selected) {
                // A field without an entry gets one even if it is on neither axis. With no entry
                // and no selection nothing changes, yet the report is still rewritten.
                PivotFilter added;
                added.source_col = spelled;
                added.selected = selected;
                pivot.filters.push_back(std::move(added));
            }
            return true;
        },
        [&] { return kg::Json{{"field", spelled}}; });
}

CmdResult cmd_pivot_collapse(Engine& engine, kg::Json args) {
    const auto field = field_arg("pivot.collapse", args);
    if (!field) return field.error();
    // Only a JSON boolean false expands. A missing value, or the string "false", collapses.
    const bool collapse = !(args.is_object() && args.contains("collapse") && args["collapse"].is_boolean()) ||
                          args["collapse"].get<bool>();
    // No value means all items of the field, while an empty array means none of them and leaves
    // the collapsed list as it was.
    std::optional<std::vector<std::string>> listed;
    if (args.is_object() && args.contains("items") && args["items"].is_array()) {
        listed.emplace();
        const kg::Json& items = args["items"];
        // Entries that aren't strings are skipped but still count towards the bound.
        for (std::size_t i = 0; i < items.size() && i < kMaxItemArgs; ++i) {
            if (items[i].is_string()) listed->push_back(items[i].get<std::string>());
        }
    }
    std::vector<std::string> collapsed;
    return run_item_edit(
        engine, args,
        [&](Workbook& workbook, PivotTable& pivot, const PivotSource& source) -> kg::Result<bool, CmdError> {
            std::vector<std::string> labels;
            if (listed) {
                // Labels given by the caller are taken as they are, without a check that the field
                // has such items.
                labels = *listed;
            } else {
                // The labels must be built with the field's current date grouping, or they would
                // not match what the report shows: under months the item is "Jan", not a formatted
                // date.
                const PivotDateGroup group = field_date_group_by_name(pivot, *field).value_or(PivotDateGroup::None);
                if (const auto column = position_ci_pivot(source.names, *field))
                    labels = pivot_field_items(workbook, source, *column, group, kMaxItemArgs);
            }
            // This also catches a name found neither in the source nor on an axis, for which the
            // step above just left `labels` empty.
            auto axis = find_axis_field("pivot.collapse", pivot, *field);
            if (!axis) return axis.error();
            std::vector<std::string>& items = (*axis)->collapsed_items;
            const auto held = [](const std::vector<std::string>& list, const std::string& label) {
                return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return ascii_iequals(s, label); });
            };
            if (collapse) {
                // Adds only what isn't held yet, ignoring ASCII case and keeping the existing
                // order: ["Jan"] with "jan", "Feb" and "FEB" gives ["Jan", "Feb"]. Each label
                // scans the whole list, so the cost grows with the product of the two lengths.
                for (const std::string& label : labels) {
                    if (!held(items, label)) items.push_back(label);
                }
            } else if (!listed) {
                // Expanding everything clears the list outright, which also drops labels that the
                // source no longer contains.
                items.clear();
            } else {
                remove_names_listed_ci(items, labels);
            }
            // Copied out because the reply is built later, when this callback's reference to the
            // pivot is out of reach.
            collapsed = items;
            return true;
        },
        [&] {
            kg::Json list = kg::Json::array();
            for (const std::string& label : collapsed) list.push_back(io::json_string_value_from_ref(label));
            return kg::Json{{"collapsed", std::move(list)}};
        });
}

}  // namespace kg::sheet
