// The context menu of the element under a right-click: the rows to show,
// each with the edit command that choosing it applies (rows without one
// are disabled), and the diagnostics the add-in logs (failure, menu id,
// kind). Also the small fixed menu of a direct series label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

namespace kg::addin::menu {

struct PortedMenuRow {
    std::optional<EditCommand> command;
    Json row;  // the popup row with "ported" (and "header") set
};

struct ContextMenuRequest {
    const Json& document;
    const chart::ChartDrawing& drawing;
    std::optional<std::string> hit_id;
    std::vector<std::string> selected_ids;
    std::uint32_t menu_sequence = 0;
    // Where the click was, in the laid-out chart's coordinates: the shaded
    // regions a click there would add go into the menu state.
    std::optional<std::pair<double, double>> click_point;
};

struct ContextMenu {
    std::vector<PortedMenuRow> rows;
    std::optional<std::string> failure;  // "no_items", "engine_error: ...", "not_ported: <kind>"
    std::optional<std::string> menu_id;
    std::uint8_t kind = kNoMenuKind;
};

ContextMenu context_menu_for_hit(const ContextMenuRequest& request);

// Pairs rows with entries (separator rows take no entry) and attaches each
// enabled item's command; rows without one become disabled.
std::vector<PortedMenuRow> port_menu_rows(std::vector<Json> rows, const std::vector<MenuEntry>& entries,
                                          std::uint8_t kind, const MenuContext& context);

using LabelledCommand = std::pair<std::string, EditCommand>;
std::vector<MenuEntry> direct_label_menu_entries(const std::vector<LabelledCommand>& pairs);
std::vector<PortedMenuRow> port_direct_label_rows(std::vector<Json> rows, std::vector<LabelledCommand> pairs);

// The rows as the overlay reports them: each popup row with its command's
// writes (paths and values) when it has one.
Json context_menu_json(const ContextMenu& menu);

// The open menu's rows as its snapshot lists them: each row's object (as
// `context_menu_json` writes it) with "index" (its place) and "rect_px":
// the "rect_px" of the first popup item that shows the row (`row_entries`
// maps popup items to rows), null when no popup item shows it.
Json context_menu_snapshot_items(const Json& rows, const std::vector<std::size_t>& row_entries, const Json& popup_items);

}  // namespace kg::addin::menu
