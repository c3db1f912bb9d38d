#include "src-pptx-com-addin/src/overlay/chart_menu.h"

#include <utility>
#include <vector>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/overlay/chart_menu_outcome.h"
#include "src-pptx-com-addin/src/overlay/keyboard.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/toolbar/popup_model.h"
#include "src-pptx-com-addin/ui-model/menu/context_menu.h"
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"
#include "src-pptx-com-addin/ui-model/menu/same_scale_rows.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

struct OpenMenu {
    std::string chart_ref;
    std::optional<std::string> element;
    menu::ContextMenu menu;
    double at_ms = 0;  // when the right-click's menu handling began
    // Where and when its popup opened (screen pixels; the message clock).
    std::optional<pw::Point> point;
    double opened_ms = 0;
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

// A row with an edit, or one of the "Same scale" block's link actions.
bool choosable(const menu::PortedMenuRow& r) {
    return (r.command || menu::scale_link_action(r.row)) && r.row.value("enabled", false) &&
           r.row.value("kind", "") != "separator";
}

// The record of how a menu handling ended, with what every ending has: the
// chart, the element the menu was opened on (null: the chart) and whether
// a menu was shown.
Json menu_outcome(double at_ms, const std::string& chart_ref, const std::optional<std::string>& element, bool shown) {
    return Json{{"at_ms", at_ms},
                {"chart_ref", chart_ref},
                {"key", element ? Json(*element) : Json(nullptr)},
                {"shown", shown}};
}

// A shown menu's outcome: closed at `closed_ms`, with the menu's id and the
// row chosen (null: dismissed).
Json shown_menu_outcome(const OpenMenu& open, double closed_ms, Json chosen) {
    Json out = menu_outcome(open.at_ms, open.chart_ref, open.element, true);
    out["closed_ms"] = closed_ms;
    out["menu_id"] = open.menu.menu_id ? Json(*open.menu.menu_id) : Json(nullptr);
    out["chosen"] = std::move(chosen);
    return out;
}

}  // namespace

bool open_chart_menu(OverlayState& state, const std::optional<std::string>& element,
                     std::optional<std::pair<double, double>> slide_point) {
    close_chart_menu();
    if (!state.model || !state.model->model) return false;
    const double at_ms = pw::message_clock_now_ms();
    const overlay::OverlayModel& model = *state.model->model;
    auto drawing = overlay::drawing_from_document_value(model.document);
    if (!drawing.ok()) {
        Json outcome = menu_outcome(at_ms, state.model->chart_ref, element, false);
        outcome["why"] = drawing.error().message + " (" + drawing.error().code + ")";
        store_chart_menu_outcome(std::move(outcome));
        return false;
    }
    std::vector<std::string> selected;
    if (state.selection && state.selection->chart_ref == state.model->chart_ref) selected = state.selection->ids();
    MenuThreadState& ms = menu_state();
    menu::ContextMenuRequest request{model.document, drawing.value(), element, selected, ms.sequence++, std::nullopt};
    // The layout's pixels: slide points from the chart's corner, at 0.75 points a pixel.
    if (slide_point)
        request.click_point = std::pair{(slide_point->first - model.left_pt) / 0.75, (slide_point->second - model.top_pt) / 0.75};
    OpenMenu open{state.model->chart_ref, element, menu::context_menu_for_hit(request), at_ms, std::nullopt, 0};
    // A label of the primary value axis: the scale can be linked with the
    // slide's other charts (the row is disabled when none can share it or
    // they cannot be listed).
    if (menu::same_scale_block_applies(model.document, element)) {
        bool partners = false;
        if (state.application) {
            auto listed = slide_scale_partners(state.application.get(), state.model->chart_ref);
            partners = listed.ok() && !listed.value().empty();
        }
        for (menu::PortedMenuRow& row : menu::same_scale_rows(model.document, partners))
            open.menu.rows.push_back(std::move(row));
    }
    if (open.menu.failure)
        write_log("INFO", "chart menu of " + element.value_or("the chart") + ": " + *open.menu.failure);
    ms.open = std::move(open);
    return true;
}

void close_chart_menu() { menu_state().open.reset(); }

bool chart_menu_open() { return menu_state().open.has_value(); }

namespace {

// The kit rows of the menu (the popup rows of its JSON rows: headers,
// separators, icons and check marks) with, per popup row, its menu row; a
// row is enabled only when it can be chosen.
std::pair<std::vector<toolbar::KitMenuItem>, std::vector<std::size_t>> popup_items(
    const std::vector<menu::PortedMenuRow>& rows) {
    std::vector<Json> json_rows;
    json_rows.reserve(rows.size());
    for (const menu::PortedMenuRow& r : rows) json_rows.push_back(r.row);
    auto popup = toolbar::popup_rows_from_menu(json_rows);
    for (std::size_t k = 0; k < popup.first.size(); ++k)
        popup.first[k].enabled = popup.first[k].enabled && choosable(rows[popup.second[k]]);
    return popup;
}

// Writes the chosen row; `outcome` (the shown menu's) gets the write's
// times and error.
void apply_chart_menu_choice(ChosenRow chosen, Json& outcome) {
    MenuThreadState& ms = menu_state();
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    const double started = pw::message_clock_now_ms();
    auto written = set_native_chart_property(app.get(), chosen.chart_ref, chosen.command, false);
    outcome["write_started_ms"] = started;
    outcome["write_ms"] = pw::message_clock_now_ms() - started;
    outcome["error"] = nullptr;
    Json record{{"chart_ref", chosen.chart_ref}, {"label", chosen.label}, {"writes", chosen.command.writes.size()},
                {"error", nullptr}};
    if (!written) {
        record["error"] = outcome["error"] = written.error().message + " (" + written.error().code + ")";
        write_log("WARN", "menu choice \"" + chosen.label + "\" on " + chosen.chart_ref + " failed: " +
                              written.error().message + " (" + written.error().code + ")");
        show_refused_change(chosen.chart_ref, written.error().message);
    }
    ms.last_choice = std::move(record);
    // The chart the row acted on stays the one shown (its group may be new).
    with_overlay_state_presenting([&](OverlayState& s) { return request_sync(s, chosen.chart_ref, "menu_command"); });
}

// Links or unlinks the chart's value scale as the chosen "Same scale" row
// says; `outcome` gets the action's result (null on failure), times and error.
void apply_scale_link_choice(const std::string& chart_ref, const std::string& action, const std::string& label,
                             Json& outcome) {
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    const double started = pw::message_clock_now_ms();
    auto done = action == "link" ? link_scale_with_slide_charts(app.get(), chart_ref) : unlink_chart_scale(app.get(), chart_ref);
    outcome["write_started_ms"] = started;
    outcome["write_ms"] = pw::message_clock_now_ms() - started;
    outcome["scale_link"] = done.ok() ? done.value() : Json(nullptr);
    outcome["error"] = nullptr;
    // The documents written: the linked charts, or the one taken out.
    const std::size_t writes =
        !done.ok() ? 0 : action == "link" ? done.value().value("charts", Json::array()).size() : std::size_t(1);
    Json record{{"chart_ref", chart_ref}, {"label", label}, {"scale_link", action}, {"writes", writes}, {"error", nullptr}};
    if (!done.ok()) {
        record["error"] = outcome["error"] = done.error().message + " (" + done.error().code + ")";
        write_log("WARN", "menu: scale " + action + " on " + chart_ref + " failed: " + done.error().message + " (" +
                              done.error().code + ")");
        show_refused_change(chart_ref, done.error().message);
    }
    menu_state().last_choice = std::move(record);
    if (done.ok()) with_overlay_state_presenting([&](OverlayState& s) { return request_sync(s, chart_ref, "menu_command"); });
}

}  // namespace

void run_chart_menu_popup(pw::Point at, pw::Hwnd owner, double scale) {
    MenuThreadState& ms = menu_state();
    if (!ms.open) return;
    if (ms.open->menu.rows.empty()) {
        // The menu builder gave no rows: nothing is shown.
        Json outcome = menu_outcome(ms.open->at_ms, ms.open->chart_ref, ms.open->element, false);
        outcome["why"] = ms.open->menu.failure ? Json(*ms.open->menu.failure) : Json(nullptr);
        store_chart_menu_outcome(std::move(outcome));
        ms.open.reset();
        return;
    }
    auto [items, positions] = popup_items(ms.open->menu.rows);
    const OverlayPopupMenu request{"Chart menu", std::move(items), pw::Rect{at.x, at.y, at.x + 1, at.y + 1},
                                   scale, owner, at, std::nullopt, false, {}};
    ms.open->point = at;
    ms.open->opened_ms = pw::message_clock_now_ms();
    const OverlayPopupRun run =
        run_overlay_popup(request, "chart menu", [] { with_overlay_state([](OverlayState& s) { place_module_toolbar(s); }); });
    if (!run.shown) {
        ms.open.reset();
        return;
    }
    // The chosen popup row's menu row.
    const std::optional<std::size_t> picked =
        run.picked && *run.picked < positions.size() ? std::optional(positions[*run.picked]) : std::nullopt;
    const double closed_ms = pw::message_clock_now_ms();
    std::optional<OpenMenu> open = std::exchange(ms.open, std::nullopt);
    if (!open) return;
    if (picked && *picked < open->menu.rows.size() && choosable(open->menu.rows[*picked])) {
        // A row with an edit: the edit is written, and its times and error
        // go into the outcome.
        menu::PortedMenuRow& row = open->menu.rows[*picked];
        Json outcome = shown_menu_outcome(*open, closed_ms, row.row);
        if (const std::optional<std::string> action = menu::scale_link_action(row.row)) {
            apply_scale_link_choice(open->chart_ref, *action, row.row.value("label", ""), outcome);
            store_chart_menu_outcome(std::move(outcome));
            with_overlay_state([](OverlayState& s) { place_module_toolbar(s); });
            return;
        }
        outcome["route"] = open->menu.kind == menu::kNoMenuKind
                               ? Json(nullptr)
                               : Json(std::string(menu::context_menu_kind_name(menu::ContextMenuKind(open->menu.kind))));
        apply_chart_menu_choice(ChosenRow{open->chart_ref, row.row.value("label", ""), std::move(*row.command)}, outcome);
        store_chart_menu_outcome(std::move(outcome));
    } else {
        store_chart_menu_outcome(shown_menu_outcome(*open, closed_ms, nullptr));  // dismissed
    }
    with_overlay_state([](OverlayState& s) { place_module_toolbar(s); });
}

Json chart_menu_report() {
    const MenuThreadState& ms = menu_state();
    if (!ms.open) return nullptr;
    const OpenMenu& open = *ms.open;
    Json report = menu::context_menu_json(open.menu);
    report["chart_ref"] = open.chart_ref;
    report["element"] = report["key"] = open.element ? Json(*open.element) : Json(nullptr);
    // The popup's rows are the menu's (a separator before a header left
    // out): its highlighted (hot) row, its panel and its rows' rectangles,
    // while it is open.
    const Json popup = overlay_menu_popup_report();
    const bool shown = popup.is_object() && popup.value("title", "") == "Chart menu";
    const std::vector<std::size_t> row_entries = popup_items(open.menu.rows).second;
    Json hot = shown ? popup.value("hot", Json()) : Json();
    if (!hot.is_number_unsigned() || hot.get<std::size_t>() >= row_entries.size()) hot = nullptr;
    else hot = row_entries[hot.get<std::size_t>()];
    report["highlighted"] = report["hot"] = hot;
    report["class"] = "KorvagraphKitMenu";
    report["panel_px"] = shown ? popup.value("panel_px", Json()) : Json();
    report["point"] = open.point ? Json{{"x", open.point->x}, {"y", open.point->y}} : Json(nullptr);
    report["opened_ms"] = open.opened_ms;
    add_menu_look(report);
    report["items"] = menu::context_menu_snapshot_items(report["rows"], row_entries,
                                                       shown ? popup.value("items", Json::array()) : Json::array());
    return report;
}

void add_menu_look(Json& into) {
    const std::optional<std::uint32_t> office_theme = overlay::platform_office_ui_theme();
    into["office_theme"] = office_theme ? Json(*office_theme) : Json(nullptr);
    into["high_contrast"] = overlay::platform_high_contrast_colors().has_value();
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

OverlayPopupRun run_overlay_popup(const OverlayPopupMenu& request, std::string_view what,
                                  const std::function<void()>& inside) {
    const OverlayMenuPopup& popup = overlay_menu_popup();
    if (!popup.run) {
        write_log("INFO", "overlay: " + std::string(what) + " not shown (no popup menu)");
        return {};
    }
    OverlayPopupRun out{true, std::nullopt};
    {
        const ModalPopupScope modal;
        if (inside) inside();
        out.picked = popup.run(request);
    }
    run_host_key_for_closed_popup();
    return out;
}

void set_overlay_menu_popup(OverlayMenuPopup popup) { menu_popup_cell() = std::move(popup); }
const OverlayMenuPopup& overlay_menu_popup() { return menu_popup_cell(); }
Json overlay_menu_popup_report() { return menu_popup_cell().report ? menu_popup_cell().report() : Json(nullptr); }

}  // namespace kg::addin
