#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"

#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/overlay/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr std::uint32_t kToolbarKeyEnter = 0x0D, kToolbarKeyEscape = 0x1B, kToolbarKeyUp = 0x26, kToolbarKeyDown = 0x28;

struct OpenChoice {
    std::string chart_ref, element, control;
    Json document;
    std::vector<std::string> options;
    std::optional<std::size_t> highlighted;
};

struct PreparedPress {
    std::string chart_ref, control;
    std::optional<std::size_t> option;
    EditCommand command;
};

struct ToolbarPressState {
    std::optional<OpenChoice> open;
    std::optional<PreparedPress> prepared;
    std::vector<std::pair<std::string, pw::Rect>> boxes;
    Json last_press;
};

ToolbarPressState& press_state() {
    thread_local ToolbarPressState state;
    return state;
}

struct PressTarget {
    std::string chart_ref, element;
    Json document;
};

std::optional<PressTarget> press_target() {
    std::optional<PressTarget> out;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model || !s.toolbar.show) return;
        // No element selected: the chart-level toolbar, built for the plot.
        out = PressTarget{s.model->chart_ref, s.toolbar.element.value_or("plotArea"), s.model->model->document};
    });
    return out;
}

// The edit of the press, prepared for +17.
void prepare_press(const std::string& chart_ref, const std::string& control, std::optional<std::size_t> option,
                   const Json& document, const std::string& element) {
    auto drawing = overlay::drawing_from_document_value(document);
    if (!drawing.ok()) return;
    const toolbar::ElementToolbar built = toolbar::element_module_toolbar(document, drawing.value(), element);
    auto command = toolbar::element_toolbar_press(built, control, option);
    if (!command) {
        press_state().last_press = Json{{"control", control},
                                        {"option", option ? Json(*option) : Json(nullptr)},
                                        {"writes", 0},
                                        {"error", "nothing to change"}};
        return;
    }
    press_state().prepared = PreparedPress{chart_ref, control, option, std::move(*command)};
    pw::PostMessage(overlay_hwnd(), kOverlayToolbarPress, 0, 0);
}

}  // namespace

void press_module_toolbar_control(const std::string& id) {
    close_module_toolbar_choice();
    const auto target = press_target();
    if (!target) return;
    auto drawing = overlay::drawing_from_document_value(target->document);
    if (!drawing.ok()) return;
    const toolbar::ElementToolbar built = toolbar::element_module_toolbar(target->document, drawing.value(), target->element);
    const toolbar::ToolbarItem* item = toolbar::element_toolbar_item(built, id);
    if (item == nullptr) return;
    if (const auto* list = std::get_if<toolbar::ListValue>(&item->value)) {
        OpenChoice open{target->chart_ref, target->element, id, target->document, {}, list->current};
        for (const toolbar::ToolbarOption& option : list->options) open.options.push_back(option.label);
        if (!open.options.empty()) press_state().open = std::move(open);
        return;
    }
    prepare_press(target->chart_ref, id, std::nullopt, target->document, target->element);
}

bool module_toolbar_choice_open() { return press_state().open.has_value(); }

void close_module_toolbar_choice() { press_state().open.reset(); }

std::optional<bool> module_toolbar_choice_key(std::uint32_t key, bool pressed) {
    ToolbarPressState& ps = press_state();
    if (!ps.open) return std::nullopt;
    if (!pressed)
        return key == kToolbarKeyEnter || key == kToolbarKeyEscape || key == kToolbarKeyUp || key == kToolbarKeyDown;
    OpenChoice& open = *ps.open;
    const std::size_t n = open.options.size();
    switch (key) {
        case kToolbarKeyDown:
            open.highlighted = !open.highlighted ? 0 : std::min(*open.highlighted + 1, n - 1);
            return true;
        case kToolbarKeyUp:
            open.highlighted = !open.highlighted || *open.highlighted == 0 ? 0 : *open.highlighted - 1;
            return true;
        case kToolbarKeyEscape:
            ps.open.reset();
            return true;
        case kToolbarKeyEnter: {
            OpenChoice chosen = std::move(open);
            ps.open.reset();
            if (chosen.highlighted)
                prepare_press(chosen.chart_ref, chosen.control, chosen.highlighted, chosen.document, chosen.element);
            return true;
        }
        default:
            ps.open.reset();
            return std::nullopt;
    }
}

void apply_module_toolbar_press() {
    ToolbarPressState& ps = press_state();
    std::optional<PreparedPress> prepared = std::exchange(ps.prepared, std::nullopt);
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!prepared || !app) return;
    auto written = set_native_chart_property(app.get(), prepared->chart_ref, prepared->command, false);
    Json record{{"control", prepared->control},
                {"option", prepared->option ? Json(*prepared->option) : Json(nullptr)},
                {"writes", prepared->command.writes.size() + prepared->command.ops.size()},
                {"error", nullptr}};
    if (!written) {
        record["error"] = written.error().message + " (" + written.error().code + ")";
        write_log("WARN", "toolbar control \"" + prepared->control + "\" on " + prepared->chart_ref + " failed: " +
                              written.error().message + " (" + written.error().code + ")");
    }
    ps.last_press = std::move(record);
    with_overlay_state([&](OverlayState& s) {
        if (written) request_sync(s, (*written).chart_ref, "toolbar_command");
        s.painted_items.reset();
        run_sync(s, "toolbar_press");
    });
}

void set_module_toolbar_control_boxes(std::vector<std::pair<std::string, pw::Rect>> boxes) {
    press_state().boxes = std::move(boxes);
}

Json module_toolbar_press_report() {
    const ToolbarPressState& ps = press_state();
    Json boxes = Json::array();
    for (const auto& [id, r] : ps.boxes)
        boxes.push_back(Json{{"id", id}, {"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}});
    Json choice = nullptr;
    if (ps.open)
        choice = Json{{"control", ps.open->control},
                      {"options", ps.open->options},
                      {"highlighted", ps.open->highlighted ? Json(*ps.open->highlighted) : Json(nullptr)}};
    return Json{{"controls_px", std::move(boxes)}, {"choice", std::move(choice)}, {"last_press", ps.last_press}};
}

}  // namespace kg::addin
