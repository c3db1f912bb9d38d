/*
 * Builds the context menu for a right-clicked element and joins its display rows with the edit
 * commands behind them. A direct series label gets a small fixed menu; other hits go through
 * element lookup, selection targets and menu facts into the menu builder, whose entries become
 * popup rows and are then matched to commands. A row without a command is disabled, and a menu
 * that can't be built carries a failure text instead of rows. The JSON functions at the end turn
 * the result into plain data, with document writes or with on-screen rectangles.
 */
#include "src-pptx-com-addin/ui-model/menu/context_menu.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/model/shaded_region_options.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region_editing.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/element_actions.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/selection_targets.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"

namespace kg::addin::menu {

// Rows and entries are two views of one menu and are matched by order, not by a key. Passing
// entries other than those the rows were made from would attach commands to the wrong labels.
std::vector<PortedMenuRow> port_menu_rows(std::vector<Json> rows, const std::vector<MenuEntry>& entries,
                                          std::uint8_t kind, const MenuContext& context) {
    std::vector<PortedMenuRow> out;
    out.reserve(rows.size());
    // Separators are skipped on both sides, so the two lists need not have them in the same
    // places. For rows A, separator, B and entries A, B, row B still meets entry B.
    std::size_t cursor = 0;
    for (Json& row : rows) {
        if (row.is_object() && row.value("kind", "") == "separator") {
            out.push_back({std::nullopt, std::move(row)});
            continue;
        }
        while (cursor < entries.size() && entries[cursor].kind == MenuEntry::Kind::separator) ++cursor;
        const MenuEntry* entry = cursor < entries.size() ? &entries[cursor++] : nullptr;
        const std::string label = row.is_object() && row.contains("label") && row["label"].is_string()
                                      ? row["label"].get<std::string>()
                                      : std::string();
        if (entry && entry->kind == MenuEntry::Kind::header) {
            row["header"] = true;
            out.push_back({std::nullopt, std::move(row)});
            continue;
        }
        std::optional<EditCommand> command;
        // A missing or non-boolean "enabled" counts as disabled, and no command is then looked up.
        const bool enabled = row.is_object() && row.contains("enabled") && row["enabled"].is_boolean() && row["enabled"].get<bool>();
        if (kind != kNoMenuKind && enabled && entry && entry->command) {
            // The label is tried first and the entry's command id only if that gives nothing, so
            // an action found by label takes precedence.
            command = element_actions_b(context, label);
            if (!command) command = element_actions(context, kind, *entry->command);
        }
        // Set from the result and not from the entry: an enabled row whose lookup found no command
        // is switched off here, so a row the user can click has something to run.
        row["ported"] = command.has_value();
        if (!command) row["enabled"] = false;
        out.push_back({std::move(command), std::move(row)});
    }
    return out;
}

// Each entry gets the same command id, which serves only to make an item. The commands that run
// stay in `pairs` and are joined by position later.
std::vector<MenuEntry> direct_label_menu_entries(const std::vector<LabelledCommand>& pairs) {
    std::vector<MenuEntry> out;
    for (const auto& [label, command] : pairs) out.push_back(MenuEntry::item(label, "showLegend"));
    return out;
}

std::vector<PortedMenuRow> port_direct_label_rows(std::vector<Json> rows, std::vector<LabelledCommand> pairs) {
    std::vector<PortedMenuRow> out;
    // Row i takes command i, so the order from `direct_label_menu_entries` must be kept. Surplus
    // rows or commands on either side are dropped.
    const std::size_t n = std::min(rows.size(), pairs.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        rows[i]["ported"] = true;
        out.push_back({std::move(pairs[i].second), std::move(rows[i])});
    }
    return out;
}

ContextMenu context_menu_for_hit(const ContextMenuRequest& request) {
    ContextMenu menu;
    // Handled before anything else, so the selection and the menu facts play no part for a direct
    // label.
    if (request.hit_id && parse_direct_label_id(*request.hit_id)) {
        std::vector<LabelledCommand> pairs{{"Show legend", direct_labels_toggle_command(false)}};
        // The second row appears only when there is a reset to make.
        if (auto reset = reset_direct_label_positions_command(request.document))
            pairs.emplace_back("Reset series label positions", std::move(*reset));
        // Must be built before `pairs` is moved from in the next call.
        const std::vector<MenuEntry> entries = direct_label_menu_entries(pairs);
        menu.rows = port_direct_label_rows(popup_items_from_menu(entries, request.menu_sequence), std::move(pairs));
        menu.menu_id = "directLabel";
        return menu;
    }
    const HitElement element = hit_element_for_id(request.document, request.drawing, request.hit_id);
    const std::vector<Json> targets =
        selection_targets(request.document, request.drawing, request.hit_id, request.selected_ids);
    ChartMenuState state = build_menu_state(request.document, request.drawing);
    // Places a possible new region where the user clicked, for each mode. A mode that gives no
    // region leaves no entry, and `shaded_region` then uses its default position. This has to be
    // done before the context is built from `state`.
    if (request.click_point)
        if (auto layout = cached_chart_layout(request.document))
            if (auto regions = chart::shaded_regions::shaded_region_context(*layout))
                for (const char* mode : {"categories", "values", "area"})
                    if (auto region = chart::shaded_regions::new_shaded_region_at(*regions, mode, request.click_point->first,
                                                                                  request.click_point->second))
                        state.context_values[mode] = chart::shaded_regions::shaded_region_to_json(*region);
    const auto kind = context_menu_kind(element);
    // `kNoMenuKind` makes `port_menu_rows` skip the command lookup, so rows of an element without
    // a kind come out disabled.
    menu.kind = kind ? std::uint8_t(*kind) : kNoMenuKind;
    const MenuContext context{request.document, element, targets, state};
    // Just one of the four outcomes fills the rows; the other three set only `failure`, whose
    // prefix tells the caller which case it was.
    MenuOutcome outcome = build_context_menu(context);
    if (std::holds_alternative<NoMenu>(outcome)) {
        menu.failure = "no_items";
    } else if (auto* error = std::get_if<MenuError>(&outcome)) {
        menu.failure = "engine_error: " + error->message;
    } else if (auto* not_ported = std::get_if<NotPorted>(&outcome)) {
        menu.failure = "not_ported: " + std::string(context_menu_kind_name(not_ported->kind));
    } else {
        auto& built = std::get<BuiltMenu>(outcome);
        menu.rows = port_menu_rows(popup_items_from_menu(built.entries, request.menu_sequence), built.entries, menu.kind, context);
        menu.menu_id = built.menu_id;
    }
    return menu;
}

// A row gets "writes" only if it has a command; its absence tells the reader that the row does
// nothing. An absent failure or menu id becomes null, so the keys are there in each reply.
Json context_menu_json(const ContextMenu& menu) {
    Json rows = Json::array();
    for (const PortedMenuRow& r : menu.rows) {
        Json row = r.row;
        if (r.command) {
            Json writes = Json::array();
            for (const DocumentWrite& w : r.command->writes) writes.push_back(Json{{"path", w.path}, {"value", w.value}});
            row["writes"] = std::move(writes);
        }
        rows.push_back(std::move(row));
    }
    return Json{{"rows", std::move(rows)},
                {"failure", menu.failure ? Json(*menu.failure) : Json(nullptr)},
                {"menu_id", menu.menu_id ? Json(*menu.menu_id) : Json(nullptr)},
                {"kind", menu.kind}};
}

// `row_entries` lists, for each popup item, the row it shows. With {0, 2}, row 2 takes the
// rectangle of popup item 1, and row 1, which is not shown, keeps a null one.
Json context_menu_snapshot_items(const Json& rows, const std::vector<std::size_t>& row_entries, const Json& popup_items) {
    Json out = Json::array();
    if (!rows.is_array()) return out;
    for (std::size_t j = 0; j < rows.size(); ++j) {
        // A row that is no object becomes an empty one instead of being skipped, so that positions
        // in the output still match the row numbers.
        Json item = rows[j].is_object() ? rows[j] : Json::object();
        item["index"] = j;
        item["rect_px"] = nullptr;
        const auto shown = std::find(row_entries.begin(), row_entries.end(), j);
        if (shown != row_entries.end()) {
            const std::size_t k = std::size_t(shown - row_entries.begin());
            if (popup_items.is_array() && k < popup_items.size() && popup_items[k].is_object())
                item["rect_px"] = popup_items[k].value("rect_px", Json());
        }
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace kg::addin::menu
