#include "src-pptx-com-addin/src/overlay/keyboard.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/com/variant.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/host/guard.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_deletion.h"
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/menu/delete_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/trial_layouts.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;

namespace {

constexpr std::uint32_t VK_F2 = 0x71;

KeyModifiers key_modifiers_now() {
    return {pw::GetKeyState(pw::VK_CONTROL), pw::GetKeyState(pw::VK_SHIFT), pw::GetKeyState(pw::VK_MENU)};
}

// The arrow-key series: the time of the last arrow key (minus infinity
// after any other chart key) and the undo counter after the last chart key.
struct ChartKeySeries {
    double last_arrow_ms = -std::numeric_limits<double>::infinity();
    std::uint64_t last_key_undo_count = 0;
};
ChartKeySeries& chart_key_series() {
    thread_local ChartKeySeries s;
    return s;
}

// Delete or Backspace on selected chart elements: the delete command is
// built now and written when +4 arrives, outside the hook.
enum class ElementDelete { none, prepared, not_deletable };
ElementDelete delete_selected_elements() {
    ElementDelete outcome = ElementDelete::none;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model || !s.selection || !s.visible || s.dragging) return;
        if (s.selection->chart_ref != s.model->chart_ref) return;
        // From here on an element is selected: a key it does not take must
        // not go on to delete the whole chart.
        outcome = ElementDelete::not_deletable;
        if (s.selection->element == "plotArea") return;
        const overlay::OverlayModel& m = *s.model->model;
        const std::vector<std::string> ids{s.selection->element};
        // The menu model's deletion of a selection: direct labels hide, a
        // combo chart's line series are told apart; it needs the drawing.
        std::optional<EditCommand> command;
        if (auto drawing = overlay::drawing_from_document_value(m.document); drawing.ok()) {
            command = menu::delete_selection(m.document, drawing.value(), ids, {});
        } else {
            DeletionContext context;
            for (const overlay::OverlayElement& e : m.elements) context.element_ids.push_back(e.id);
            const Json* type = m.document.is_object() && m.document.contains("type") ? &m.document["type"] : nullptr;
            context.is_scatter = type && type->is_string() && (*type == "scatter" || *type == "bubble");
            command = delete_selected_element(m.document, ids, context);
        }
        if (!command) return;
        s.pending_delete = PendingDelete{s.model->chart_ref, std::move(*command), ids, pw::message_clock_now_ms()};
        pw::PostMessage(s.hwnd, kOverlayPendingDelete, 0, 0);
        outcome = ElementDelete::prepared;
    });
    return outcome;
}

// F2 or Enter on a selected chart text begins editing it.
bool begin_edit_of_selection() {
    bool begun = false;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.selection || s.selection->chart_ref != s.model->chart_ref || s.dragging) return;
        begun = begin_overlay_text_edit(s, s.selection->element);
        if (begun) run_sync(s, "text_edit");
    });
    return begun;
}

std::string chart_key_hex(std::uint32_t vk) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", vk);
    return text;
}

// The id of a slide shape from its Id property.
std::optional<std::int64_t> slide_shape_id(IDispatch* shape) {
    auto id = dispatch_get_f64(shape, "Id");
    if (!id) return std::nullopt;
    return om_id(*id);
}

}  // namespace

std::optional<bool> offer_key_to_overlay(std::uint32_t key, bool pressed) {
    const KeyModifiers mods = key_modifiers_now();
    if (auto taken = overlay_text_edit_key(key, pressed, mods)) return taken;
    if (auto taken = chart_menu_key(key, pressed)) return taken;
    if (!pressed) return std::nullopt;
    if (key == vk::del || key == vk::back) {
        switch (delete_selected_elements()) {
            case ElementDelete::prepared: return true;
            case ElementDelete::not_deletable: return false;  // the host's, with nothing of ours selected
            case ElementDelete::none: break;
        }
    }
    if ((key == VK_F2 || key == vk::enter) && !mods.ctrl && !mods.alt && begin_edit_of_selection()) return true;
    return std::nullopt;
}

pw::LResult overlay_character_hook(int code, pw::WParam c, pw::LParam) {
    if (code != pw::HC_ACTION) return 0;
    auto taken = run_guarded(GuardArea::overlay, "overlay keyboard hook", [&] {
        return overlay_text_edit_char(char32_t(c));
    });
    return taken.value_or(false) ? 1 : 0;
}

void run_chart_key(std::uint32_t key, bool ctrl, bool shift) {
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    std::vector<ComPtr<IDispatch>> shapes;
    for (const ChartKey& k : selected_chart_keys())
        if (auto shape = find_chart_shape(app.get(), k)) shapes.push_back(std::move(*shape));
    if (shapes.empty()) return;
    ChartKeySeries& ks = chart_key_series();
    const double now = pw::message_clock_now_ms();
    const bool continues = continues_arrow_series(key, undo_entry_count_tls(), ks.last_key_undo_count, now,
                                                  ks.last_arrow_ms);
    ks.last_arrow_ms = is_arrow_key(key) ? now : -std::numeric_limits<double>::infinity();
    const ChartKeyAction action = chart_key_action(key, ctrl, shift);
    if (!continues && action != ChartKeyAction::paste && action != ChartKeyAction::duplicate)
        (void)start_undo_entry(app.get());
    ks.last_key_undo_count = undo_entry_count_tls();
    std::string failure;
    switch (action) {
        case ChartKeyAction::delete_charts:
            for (const ComPtr<IDispatch>& shape : shapes)
                if (auto done = dispatch_invoke(shape.get(), "Delete", com::DISPATCH_METHOD); !done && failure.empty())
                    failure = com_error_text(done.error());
            clear_selected_charts();
            break;
        case ChartKeyAction::copy:
        case ChartKeyAction::cut: {
            // One chart: its group; several: the host's selection of them.
            const char* verb = action == ChartKeyAction::cut ? "Cut" : "Copy";
            if (shapes.size() == 1) {
                if (auto done = dispatch_invoke(shapes[0].get(), verb, com::DISPATCH_METHOD); !done)
                    failure = com_error_text(done.error());
            } else {
                for (std::size_t i = 0; i < shapes.size() && failure.empty(); ++i) {
                    com::Variant replace(com::make_bool(i == 0));
                    if (auto done = dispatch_invoke(shapes[i].get(), "Select", com::DISPATCH_METHOD, {*replace}); !done)
                        failure = com_error_text(done.error());
                }
                if (failure.empty())
                    if (auto selection = dispatch_get_path(app.get(), "ActiveWindow.Selection"))
                        (void)dispatch_invoke(selection->get(), verb, com::DISPATCH_METHOD);
            }
            if (action == ChartKeyAction::cut && failure.empty()) clear_selected_charts();
            if (shapes.size() > 1) empty_powerpoint_selection(app.get());
            break;
        }
        default:
            // Nudges, key resizes, paste and duplicate come with the slide
            // actions they need.
            break;
    }
    if (!failure.empty()) write_log("WARN", "chart key " + chart_key_hex(key) + " failed: " + failure);
    with_overlay_state([](OverlayState& s) {
        s.painted_items.reset();
        run_sync(s, "key");
    });
}

void tab_to_next_object(bool backwards) {
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    // The slide's shapes in the slide's order, each with its chart key
    // when it is a native chart.
    struct SlideObject {
        std::int64_t shape_id = 0;
        std::optional<ChartKey> chart;
        ComPtr<IDispatch> shape;
    };
    std::vector<SlideObject> objects;
    if (auto shapes = dispatch_get_path(app.get(), "ActiveWindow.View.Slide.Shapes")) {
        const std::int32_t n = std::clamp(om_count(collection_count(shapes->get()).value_or(0)), 0, 100000);
        for (std::int32_t i = 1; i <= n; ++i) {
            auto shape = dispatch_call_object(shapes->get(), "Item", {com::make_i4(i)});
            if (!shape) continue;
            auto id = slide_shape_id(shape->get());
            if (!id) continue;
            std::optional<ChartKey> chart;
            if (native_chart_id_of_shape(shape->get())) chart = shape_chart_key(shape->get());
            objects.push_back(SlideObject{*id, std::move(chart), std::move(*shape)});
        }
    }
    std::optional<std::int64_t> current;
    if (const auto keys = selected_chart_keys(); !keys.empty()) current = keys.back().shape_id;
    else if (const SelectionRead read = read_powerpoint_selection(app.get()); read.others.size() == 1)
        current = read.others.front();
    std::optional<std::size_t> at;
    for (std::size_t i = 0; current && i < objects.size(); ++i)
        if (objects[i].shape_id == *current) at = i;
    if (const auto next = next_tab_position(objects.size(), at, backwards)) {
        const SlideObject& target = objects[*next];
        if (target.chart) {
            select_chart(*target.chart);
            empty_powerpoint_selection(app.get());
        } else {
            clear_selected_charts();
            com::Variant replace(com::make_bool(true));
            if (auto done = dispatch_invoke(target.shape.get(), "Select", com::DISPATCH_METHOD, {*replace}); !done)
                write_log("WARN", "Tab failed: " + com_error_text(done.error()));
        }
    }
    with_overlay_state([](OverlayState& s) {
        s.selection.reset();
        s.painted_items.reset();
        run_sync(s, "tab");
    });
}

void apply_delete_command() {
    std::optional<PendingDelete> pending;
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) {
        pending = std::exchange(s.pending_delete, std::nullopt);
        app = s.application;
    });
    if (!pending || !app) return;
    const double t0 = pw::message_clock_now_ms();
    auto written = set_native_chart_property(app.get(), pending->chart_ref, pending->command, false);
    const double write_ms = pw::message_clock_now_ms() - t0;
    Json record{{"at_ms", pending->at_ms},
                {"chart_ref", pending->chart_ref},
                {"keys", pending->keys},
                {"write_ms", write_ms},
                {"error", nullptr}};
    if (!written) {
        record["error"] = written.error().message + " (" + written.error().code + ")";
        write_log("WARN", "delete of " + pending->chart_ref + " failed: " + written.error().message + " (" +
                              written.error().code + ")");
    }
    with_overlay_state([&](OverlayState& s) {
        s.last_delete = std::move(record);
        s.selection.reset();
        s.clicked_element.reset();
        s.painted_items.reset();
        run_sync(s, "delete_command");
    });
}

}  // namespace kg::addin
