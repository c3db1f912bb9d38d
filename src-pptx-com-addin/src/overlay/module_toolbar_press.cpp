#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"

#include <functional>

#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/same_scale.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"
#include "base/utf8.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

constexpr std::uint32_t kToolbarKeyEnter = 0x0D, kToolbarKeyEscape = 0x1B, kToolbarKeyUp = 0x26, kToolbarKeyDown = 0x28,
                        kToolbarKeyBack = 0x08;
// A typed value is as long as a chart text may be.
constexpr std::size_t kToolbarTypedLimit = 64 * 1024;

struct OpenChoice {
    std::string chart_ref, element, control;
    Json document;
    std::vector<std::string> options;
    std::optional<std::size_t> highlighted;
    std::vector<std::string> selected;
};

// The text field of a text item: what has been typed so far.
struct OpenTextField {
    std::string chart_ref, element, control;
    Json document;
    std::string text;
    std::vector<std::string> selected;
};

struct PreparedPress {
    std::string chart_ref, control;
    std::optional<std::size_t> option;
    std::optional<std::string> typed;
    EditCommand command;
};

// The last live slider step written: its chart, its control and the
// add-in's undo-entry count right after it.
struct LiveValue {
    std::string chart_ref, control;
    std::uint64_t undo_entries = 0;
};

struct ToolbarPressState {
    std::optional<OpenChoice> open;
    std::optional<OpenTextField> typing;
    std::optional<PreparedPress> prepared;
    std::vector<std::pair<std::string, pw::Rect>> boxes;
    Json last_press;
    std::optional<LiveValue> live;
};

ToolbarPressState& press_state() {
    thread_local ToolbarPressState state;
    return state;
}

// The toolbar's chart and the element it was built for; `selected`: the
// whole selection it acts on (the element is one of them).
struct PressTarget {
    std::string chart_ref, element;
    Json document;
    std::vector<std::string> selected;
};

// The toolbar the press acts on: the element's, over the whole selection.
toolbar::ToolbarView pressed_toolbar(const Json& document, const chart::ChartDrawing& drawing,
                                        const std::string& element, const std::vector<std::string>& selected) {
    return toolbar::toolbar_view_for_selection(document, drawing, element,
                                               selected.empty() ? std::vector<std::string>{element} : selected);
}

std::optional<PressTarget> press_target() {
    std::optional<PressTarget> out;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model || !s.toolbar.show) return;
        // No element selected: the chart-level toolbar, built for the plot.
        out = PressTarget{s.model->chart_ref, s.toolbar.element.value_or("plotArea"), s.model->model->document,
                          s.toolbar.element ? s.toolbar.elements : std::vector<std::string>{}};
    });
    return out;
}

// Runs `body` with the press target and its toolbar built afresh (the view
// points into the target's document and the drawing, both alive while
// `body` runs); false without a target or a drawing, else `body`'s answer.
bool with_pressed_toolbar(const std::function<bool(const PressTarget&, const toolbar::ToolbarView&)>& body) {
    const std::optional<PressTarget> target = press_target();
    if (!target) return false;
    auto drawing = overlay::drawing_from_document_value(target->document);
    if (!drawing.ok()) return false;
    const toolbar::ToolbarView built = pressed_toolbar(target->document, drawing.value(), target->element, target->selected);
    return body(*target, built);
}

// The edit of the press, prepared for +17.
void prepare_press(const std::string& chart_ref, const std::string& control, std::optional<std::size_t> option,
                   const Json& document, const std::string& element, const std::vector<std::string>& selected,
                   const std::optional<std::string>& typed = std::nullopt) {
    auto drawing = overlay::drawing_from_document_value(document);
    if (!drawing.ok()) return;
    const toolbar::ToolbarView built = pressed_toolbar(document, drawing.value(), element, selected);
    auto command = toolbar::element_toolbar_press(built, control, option,
                                                  typed ? std::optional<std::string_view>(*typed) : std::nullopt);
    if (!command) {
        press_state().last_press = Json{{"control", control},
                                        {"option", option ? Json(*option) : Json(nullptr)},
                                        {"writes", 0},
                                        {"error", "nothing to change"}};
        if (typed) press_state().last_press["typed"] = *typed;
        return;
    }
    press_state().prepared = PreparedPress{chart_ref, control, option, typed, std::move(*command)};
    pw::PostMessage(overlay_hwnd(), kOverlayToolbarPress, 0, 0);
}

}  // namespace

namespace {

// The slider of a toolbar item: the current option and the last one.
std::optional<ModuleToolbarSlider> slider_of(const toolbar::ToolbarItem* item) {
    if (item == nullptr) return std::nullopt;
    const auto knob = toolbar::slider_preview_value(*item);
    if (!knob) return std::nullopt;
    return ModuleToolbarSlider{knob->first, knob->second};
}

}  // namespace

std::optional<ModuleToolbarSlider> module_toolbar_slider(const std::string& id) {
    std::optional<ModuleToolbarSlider> out;
    (void)with_pressed_toolbar([&](const PressTarget&, const toolbar::ToolbarView& built) {
        out = slider_of(toolbar::element_toolbar_item(built, id));
        return true;
    });
    return out;
}

bool apply_module_toolbar_slider_step(const std::string& id, std::size_t value) {
    close_module_toolbar_choice();
    return with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        const std::optional<ModuleToolbarSlider> slider = slider_of(toolbar::element_toolbar_item(built, id));
        if (!slider) return false;
        value = std::min(value, slider->max);
        if (value == slider->value) return false;
        ToolbarPressState& ps = press_state();
        auto command = toolbar::element_toolbar_press(built, id, value);
        if (!command) {
            ps.last_press = Json{{"control", id}, {"option", value}, {"writes", 0}, {"error", "nothing to change"},
                                 {"slider", true}, {"joined", false}};
            return false;
        }
        ComPtr<IDispatch> app;
        with_overlay_state([&](OverlayState& s) { app = s.application; });
        if (!app) return false;
        const bool joined = ps.live && ps.live->chart_ref == target.chart_ref && ps.live->control == id &&
                            ps.live->undo_entries == undo_entry_count_tls();
        auto written = set_native_chart_property(app.get(), target.chart_ref, *command, joined);
        Json record{{"control", id},
                    {"option", value},
                    {"writes", command->writes.size() + command->ops.size()},
                    {"error", nullptr},
                    {"slider", true},
                    {"joined", joined}};
        if (!written) {
            record["error"] = written.error().message + " (" + written.error().code + ")";
            write_log("WARN", "toolbar control \"" + id + "\" on " + target.chart_ref + " failed: " +
                                  written.error().message + " (" + written.error().code + ")");
            ps.live.reset();
        } else {
            ps.live = LiveValue{(*written).chart_ref, id, undo_entry_count_tls()};
        }
        ps.last_press = std::move(record);
        if (!written) return false;
        with_overlay_state([&](OverlayState& s) { request_sync(s, (*written).chart_ref, "toolbar_command"); });
        return true;
    });
}

void clear_module_toolbar_live_value() { press_state().live.reset(); }

bool press_module_toolbar_same_scale() {
    ComPtr<IDispatch> app;
    std::vector<std::string> refs;
    std::string chart_ref;
    bool enabled = false;
    with_overlay_state([&](OverlayState& s) {
        app = s.application;
        chart_ref = s.toolbar.chart_ref;
        for (const OtherChart& other : s.other_charts) refs.push_back(other.chart_id);
        for (const toolbar::ToolbarControlGroup& g : s.toolbar.groups)
            for (const toolbar::ToolbarControl& c : g.controls)
                if (c.id == toolbar::kSameScaleItemId) enabled = !std::holds_alternative<std::monostate>(c.action);
    });
    Json record{{"control", toolbar::kSameScaleItemId}, {"option", nullptr}, {"writes", 0}, {"error", nullptr}};
    if (!enabled || !app || refs.size() < 2) {
        record["error"] = "disabled";
        press_state().last_press = std::move(record);
        return false;
    }
    auto linked = link_chart_scales(app.get(), refs);
    if (linked.ok()) {
        // Each linked chart's document is written.
        record["writes"] = linked.value().value("charts", Json::array()).size();
        record["same_scale"] = linked.value();
    } else {
        record["error"] = linked.error().message + " (" + linked.error().code + ")";
        write_log("WARN", "module toolbar: Same scale failed: " + linked.error().message + " (" + linked.error().code + ")");
    }
    press_state().last_press = std::move(record);
    if (linked.ok()) with_overlay_state([&](OverlayState& s) { request_sync(s, chart_ref, "toolbar_command"); });
    return linked.ok();
}

void press_module_toolbar_control(const std::string& id) {
    close_module_toolbar_choice();
    if (id == toolbar::kSameScaleItemId) {
        (void)press_module_toolbar_same_scale();
        return;
    }
    (void)with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        const toolbar::ToolbarItem* item = toolbar::element_toolbar_item(built, id);
        if (item == nullptr) return true;
        // The "Data" button opens the chart's data instead of writing it.
        if (item->action.form == toolbar::ItemActionForm::OpenDataSheet) {
            ComPtr<IDispatch> app;
            with_overlay_state([&](OverlayState& s) { app = s.application; });
            if (app) open_chart_data(app.get(), target.chart_ref, "module toolbar: data sheet");
            press_state().last_press = Json{{"control", id}, {"option", nullptr}, {"writes", 0}, {"error", nullptr}};
            return true;
        }
        if (const auto* list = std::get_if<toolbar::ListValue>(&item->value)) {
            OpenChoice open{target.chart_ref, target.element, id, target.document, {}, list->current, target.selected};
            for (const toolbar::ToolbarOption& option : list->options) open.options.push_back(option.label);
            if (!open.options.empty()) press_state().open = std::move(open);
            return true;
        }
        if (const auto* edit = std::get_if<toolbar::TextValue>(&item->value)) {
            press_state().typing =
                OpenTextField{target.chart_ref, target.element, id, target.document, edit->text, target.selected};
            return true;
        }
        prepare_press(target.chart_ref, id, std::nullopt, target.document, target.element, target.selected);
        return true;
    });
}

bool open_module_toolbar_text_field(const std::string& id) {
    close_module_toolbar_choice();
    return with_pressed_toolbar([&](const PressTarget& target, const toolbar::ToolbarView& built) {
        const toolbar::ToolbarItem* item = toolbar::element_toolbar_item(built, id);
        if (item == nullptr || !toolbar::toolbar_item_takes_text(*item)) return false;
        const auto* edit = std::get_if<toolbar::TextValue>(&item->value);
        press_state().typing =
            OpenTextField{target.chart_ref, target.element, id, target.document, edit ? edit->text : std::string(),
                          target.selected};
        return true;
    });
}

bool module_toolbar_text_char(char32_t c) {
    ToolbarPressState& ps = press_state();
    if (!ps.typing) return false;
    // Control characters come as keys (Enter, Escape, Backspace).
    if (c < 0x20 || c == 0x7F || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return true;
    std::string& text = ps.typing->text;
    if (text.size() + 4 > kToolbarTypedLimit) return true;
    kg::append_utf8(text, c);
    return true;
}

bool module_toolbar_choice_open() { return press_state().open.has_value(); }

void close_module_toolbar_choice() {
    press_state().open.reset();
    press_state().typing.reset();
}

namespace {

// Keys while a text field is open: it takes them all. Enter writes the
// typed text, Escape drops it, Backspace takes back the last character.
bool module_toolbar_text_key(std::uint32_t key, bool pressed) {
    ToolbarPressState& ps = press_state();
    if (!pressed) return true;
    if (key == kToolbarKeyEscape) {
        ps.last_press = Json{{"control", ps.typing->control}, {"option", nullptr}, {"writes", 0},
                             {"error", nullptr}, {"typed", nullptr}};
        ps.typing.reset();
    } else if (key == kToolbarKeyEnter) {
        OpenTextField field = std::move(*ps.typing);
        ps.typing.reset();
        prepare_press(field.chart_ref, field.control, std::nullopt, field.document, field.element, field.selected,
                          field.text);
    } else if (key == kToolbarKeyBack) {
        std::string& text = ps.typing->text;
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
    return true;
}

}  // namespace

std::optional<bool> module_toolbar_choice_key(std::uint32_t key, bool pressed) {
    ToolbarPressState& ps = press_state();
    if (ps.typing) return module_toolbar_text_key(key, pressed);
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
                prepare_press(chosen.chart_ref, chosen.control, chosen.highlighted, chosen.document, chosen.element,
                              chosen.selected);
            return true;
        }
        default:
            ps.open.reset();
            return std::nullopt;
    }
}

bool write_module_toolbar_edit(const std::string& chart_ref, const std::string& control,
                               std::optional<std::size_t> option, const std::optional<std::string>& typed,
                               const EditCommand& command) {
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return false;
    auto written = set_native_chart_property(app.get(), chart_ref, command, false);
    Json record{{"control", control},
                {"option", option ? Json(*option) : Json(nullptr)},
                {"writes", command.writes.size() + command.ops.size()},
                {"error", nullptr}};
    if (typed) record["typed"] = *typed;
    if (!written) {
        record["error"] = written.error().message + " (" + written.error().code + ")";
        write_log("WARN", "toolbar control \"" + control + "\" on " + chart_ref + " failed: " +
                              written.error().message + " (" + written.error().code + ")");
    }
    press_state().last_press = std::move(record);
    with_overlay_state([&](OverlayState& s) {
        if (written) request_sync(s, (*written).chart_ref, "toolbar_command");
        s.painted_items.reset();
        run_sync(s, "toolbar_press");
    });
    return bool(written);
}

void apply_module_toolbar_press() {
    std::optional<PreparedPress> prepared = std::exchange(press_state().prepared, std::nullopt);
    if (!prepared) return;
    (void)write_module_toolbar_edit(prepared->chart_ref, prepared->control, prepared->option, prepared->typed,
                                    prepared->command);
}

namespace {
ModuleToolbarPointerKeys& toolbar_pointer_keys() {
    thread_local ModuleToolbarPointerKeys keys;
    return keys;
}
}  // namespace

void set_module_toolbar_control_boxes(std::vector<std::pair<std::string, pw::Rect>> boxes) {
    press_state().boxes = std::move(boxes);
}

void set_module_toolbar_pointer_keys(ModuleToolbarPointerKeys keys) { toolbar_pointer_keys() = std::move(keys); }

namespace {
ModuleToolbarShown& shown_cell() {
    thread_local ModuleToolbarShown shown;
    return shown;
}
}  // namespace

void set_module_toolbar_shown(ModuleToolbarShown shown) { shown_cell() = std::move(shown); }
const ModuleToolbarShown& module_toolbar_shown() { return shown_cell(); }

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
    Json text_field = nullptr;
    if (ps.typing) text_field = Json{{"control", ps.typing->control}, {"text", ps.typing->text}};
    const ModuleToolbarPointerKeys& keys = toolbar_pointer_keys();
    auto id_or_null = [](const std::optional<std::string>& id) { return id ? Json(*id) : Json(nullptr); };
    return Json{{"controls_px", std::move(boxes)},
                {"choice", std::move(choice)},
                {"text_field", std::move(text_field)},
                {"last_press", ps.last_press},
                {"hovered", id_or_null(keys.hovered)},
                {"pressed", id_or_null(keys.pressed)},
                {"keyboard_focus", id_or_null(keys.focused)},
                {"focus_end", keys.focus_end}};
}

void reset_module_toolbar_press() { press_state() = ToolbarPressState{}; }

}  // namespace kg::addin
