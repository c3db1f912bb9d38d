#include "src-pptx-com-addin/src/overlay/chart_menu.h"

#include <utility>
#include <vector>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/menu/context_menu.h"
#include "src-pptx-com-addin/ui-model/overlay/trial_layouts.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr std::uint32_t kKeyEnter = 0x0D, kKeyEscape = 0x1B, kKeyUp = 0x26, kKeyDown = 0x28;

struct OpenMenu {
    std::string chart_ref;
    std::optional<std::string> element;
    menu::ContextMenu menu;
    std::optional<std::size_t> highlighted;
};

struct ChosenRow {
    std::string chart_ref;
    std::string label;
    EditCommand command;
};

struct MenuThreadState {
    std::optional<OpenMenu> open;
    std::optional<ChosenRow> chosen;  // waiting for +16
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

// The next row that can be chosen after `from` going `step` (+1 or -1), wrapping.
std::optional<std::size_t> next_row(const std::vector<menu::PortedMenuRow>& rows, std::optional<std::size_t> from, int step) {
    const std::size_t n = rows.size();
    if (n == 0) return std::nullopt;
    std::size_t at = from ? *from : (step > 0 ? n - 1 : 0);
    for (std::size_t tried = 0; tried < n; ++tried) {
        at = (at + n + std::size_t(step > 0 ? 1 : n - 1)) % n;
        if (choosable(rows[at])) return at;
    }
    return std::nullopt;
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
    OpenMenu open{state.model->chart_ref, element, menu::context_menu_for_hit(request), std::nullopt};
    if (open.menu.failure)
        write_log("INFO", "chart menu of " + element.value_or("the chart") + ": " + *open.menu.failure);
    ms.open = std::move(open);
    return true;
}

void close_chart_menu() { menu_state().open.reset(); }

bool chart_menu_open() { return menu_state().open.has_value(); }

std::optional<bool> chart_menu_key(std::uint32_t key, bool pressed) {
    MenuThreadState& ms = menu_state();
    if (!ms.open) return std::nullopt;
    if (!pressed) return key == kKeyEnter || key == kKeyEscape || key == kKeyUp || key == kKeyDown;
    auto& rows = ms.open->menu.rows;
    switch (key) {
        case kKeyDown: ms.open->highlighted = next_row(rows, ms.open->highlighted, +1); return true;
        case kKeyUp: ms.open->highlighted = next_row(rows, ms.open->highlighted, -1); return true;
        case kKeyEscape: ms.open.reset(); return true;
        case kKeyEnter: {
            OpenMenu open = std::move(*ms.open);
            ms.open.reset();
            if (!open.highlighted || !choosable(open.menu.rows[*open.highlighted])) return true;
            menu::PortedMenuRow& row = open.menu.rows[*open.highlighted];
            ms.chosen = ChosenRow{open.chart_ref, row.row.value("label", ""), std::move(*row.command)};
            pw::PostMessage(overlay_hwnd(), kOverlayMenuChoice, 0, 0);
            return true;
        }
        default:
            ms.open.reset();
            return std::nullopt;
    }
}

void apply_chart_menu_choice() {
    MenuThreadState& ms = menu_state();
    std::optional<ChosenRow> chosen = std::exchange(ms.chosen, std::nullopt);
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!chosen || !app) return;
    auto written = set_native_chart_property(app.get(), chosen->chart_ref, chosen->command, false);
    Json record{{"chart_ref", chosen->chart_ref}, {"label", chosen->label}, {"writes", chosen->command.writes.size()},
                {"error", nullptr}};
    if (!written) {
        record["error"] = written.error().message + " (" + written.error().code + ")";
        write_log("WARN", "menu choice \"" + chosen->label + "\" on " + chosen->chart_ref + " failed: " +
                              written.error().message + " (" + written.error().code + ")");
    }
    ms.last_choice = std::move(record);
    // The chart the row acted on stays the one shown (its group may be new).
    with_overlay_state([&](OverlayState& s) { request_sync(s, chosen->chart_ref, "menu_command"); });
}

Json chart_menu_report() {
    const MenuThreadState& ms = menu_state();
    if (!ms.open) return nullptr;
    Json report = menu::context_menu_json(ms.open->menu);
    report["chart_ref"] = ms.open->chart_ref;
    report["element"] = ms.open->element ? Json(*ms.open->element) : Json(nullptr);
    report["highlighted"] = ms.open->highlighted ? Json(*ms.open->highlighted) : Json(nullptr);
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

void set_overlay_menu_popup(OverlayMenuPopup popup) { menu_popup_cell() = std::move(popup); }
const OverlayMenuPopup& overlay_menu_popup() { return menu_popup_cell(); }
Json overlay_menu_popup_report() { return menu_popup_cell().report ? menu_popup_cell().report() : Json(nullptr); }

}  // namespace kg::addin
