#include "src-pptx-com-addin/src/overlay/chart_menu.h"

#include <utility>
#include <vector>

#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/host/modal_popup.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/menu/context_menu.h"
#include "src-pptx-com-addin/ui-model/overlay/trial_layouts.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

struct OpenMenu {
    std::string chart_ref;
    std::optional<std::string> element;
    menu::ContextMenu menu;
};

struct ChosenRow {
    std::string chart_ref;
    std::string label;
    EditCommand command;
};

struct MenuThreadState {
    std::optional<OpenMenu> open;
    Json last_choice;                 // null until a row is chosen
    std::uint32_t sequence = 0;       // one more for every menu built
};

MenuThreadState& menu_state() {
    thread_local MenuThreadState s;
    return s;
}

bool choosable(const menu::PortedMenuRow& r) {
    return r.command && r.row.value("enabled", false) && r.row.value("kind", "") != "separator";
}

}  // namespace

bool open_chart_menu(OverlayState& state, const std::optional<std::string>& element,
                     std::optional<std::pair<double, double>> slide_point) {
    close_chart_menu();
    if (!state.model || !state.model->model) return false;
    const overlay::OverlayModel& model = *state.model->model;
    auto drawing = overlay::drawing_from_document_value(model.document);
    if (!drawing.ok()) return false;
    std::vector<std::string> selected;
    if (state.selection && state.selection->chart_ref == state.model->chart_ref) selected = state.selection->ids();
    MenuThreadState& ms = menu_state();
    menu::ContextMenuRequest request{model.document, drawing.value(), element, selected, ms.sequence++, std::nullopt};
    // The layout's pixels: slide points from the chart's corner, at 0.75 points a pixel.
    if (slide_point)
        request.click_point = std::pair{(slide_point->first - model.left_pt) / 0.75, (slide_point->second - model.top_pt) / 0.75};
    OpenMenu open{state.model->chart_ref, element, menu::context_menu_for_hit(request)};
    if (open.menu.failure)
        write_log("INFO", "chart menu of " + element.value_or("the chart") + ": " + *open.menu.failure);
    ms.open = std::move(open);
    return true;
}

void close_chart_menu() { menu_state().open.reset(); }

bool chart_menu_open() { return menu_state().open.has_value(); }

namespace {

// The kit rows of the menu: headers and separators as such, a row enabled
// only when it can be chosen.
std::vector<toolbar::KitMenuItem> popup_items(const std::vector<menu::PortedMenuRow>& rows) {
    std::vector<toolbar::KitMenuItem> items;
    items.reserve(rows.size());
    for (const menu::PortedMenuRow& r : rows) {
        toolbar::KitMenuItem item;
        item.label = r.row.value("label", "");
        if (r.row.value("kind", "") == "separator")
            item.kind = toolbar::KitMenuItemKind::Separator;
        else if (r.row.value("header", false))
            item.kind = toolbar::KitMenuItemKind::Header;
        item.enabled = item.kind == toolbar::KitMenuItemKind::Item && choosable(r);
        items.push_back(std::move(item));
    }
    return items;
}

void apply_chart_menu_choice(ChosenRow chosen) {
    MenuThreadState& ms = menu_state();
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    auto written = set_native_chart_property(app.get(), chosen.chart_ref, chosen.command, false);
    Json record{{"chart_ref", chosen.chart_ref}, {"label", chosen.label}, {"writes", chosen.command.writes.size()},
                {"error", nullptr}};
    if (!written) {
        record["error"] = written.error().message + " (" + written.error().code + ")";
        write_log("WARN", "menu choice \"" + chosen.label + "\" on " + chosen.chart_ref + " failed: " +
                              written.error().message + " (" + written.error().code + ")");
    }
    ms.last_choice = std::move(record);
    // The chart the row acted on stays the one shown (its group may be new).
    with_overlay_state([&](OverlayState& s) { request_sync(s, chosen.chart_ref, "menu_command"); });
}

}  // namespace

void run_chart_menu_popup(pw::Point at, pw::Hwnd owner, double scale) {
    MenuThreadState& ms = menu_state();
    if (!ms.open) return;
    const OverlayMenuPopup& popup = overlay_menu_popup();
    if (!popup.run || ms.open->menu.rows.empty()) {
        if (!popup.run) write_log("INFO", "overlay: chart menu not shown (no popup menu)");
        ms.open.reset();
        return;
    }
    const OverlayPopupMenu request{"Chart menu", popup_items(ms.open->menu.rows), pw::Rect{at.x, at.y, at.x + 1, at.y + 1},
                                   scale, owner, at};
    std::optional<std::size_t> picked;
    {
        // The overlay and the module toolbar leave the keys and the mouse to the popup.
        const ModalPopupScope modal;
        with_overlay_state([](OverlayState& s) { place_module_toolbar(s); });
        picked = popup.run(request);
    }
    std::optional<OpenMenu> open = std::exchange(ms.open, std::nullopt);
    if (open && picked && *picked < open->menu.rows.size() && choosable(open->menu.rows[*picked])) {
        menu::PortedMenuRow& row = open->menu.rows[*picked];
        apply_chart_menu_choice(ChosenRow{open->chart_ref, row.row.value("label", ""), std::move(*row.command)});
    }
    with_overlay_state([](OverlayState& s) { place_module_toolbar(s); });
}

Json chart_menu_report() {
    const MenuThreadState& ms = menu_state();
    if (!ms.open) return nullptr;
    Json report = menu::context_menu_json(ms.open->menu);
    report["chart_ref"] = ms.open->chart_ref;
    report["element"] = ms.open->element ? Json(*ms.open->element) : Json(nullptr);
    // The popup's highlighted row (its rows are the menu's, one for one).
    const Json shown = overlay_menu_popup_report();
    report["highlighted"] = shown.is_object() && shown.value("title", "") == "Chart menu" && shown.contains("highlighted")
                                ? shown["highlighted"]
                                : Json(nullptr);
    return report;
}

Json last_chart_menu_choice() { return menu_state().last_choice; }

void reset_chart_menu() { menu_state() = MenuThreadState{}; }

namespace {
OverlayMenuPopup& menu_popup_cell() {
    thread_local OverlayMenuPopup popup;
    return popup;
}
}  // namespace

std::vector<toolbar::KitMenuItem> plain_popup_items(const std::vector<std::string>& labels) {
    std::vector<toolbar::KitMenuItem> items(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) items[i].label = labels[i];
    return items;
}

void set_overlay_menu_popup(OverlayMenuPopup popup) { menu_popup_cell() = std::move(popup); }
const OverlayMenuPopup& overlay_menu_popup() { return menu_popup_cell(); }
Json overlay_menu_popup_report() { return menu_popup_cell().report ? menu_popup_cell().report() : Json(nullptr); }

}  // namespace kg::addin
