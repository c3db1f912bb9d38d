#include "src-pptx-com-addin/src/overlay/keyboard.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/variant.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/chart_gesture.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/keyboard_clipboard.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/slide_actions_com.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_deletion.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/keys/key_commands.h"
#include "src-pptx-com-addin/ui-model/menu/delete_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;

namespace {

constexpr std::uint32_t VK_F2 = 0x71;

KeyModifiers key_modifiers_now() {
    const overlay::ModifierKeys keys = overlay::platform_modifier_keys();
    return {keys.ctrl, keys.shift, keys.alt};
}

// The arrow-key series: the time of the last arrow key (minus infinity
// after any other chart key) and the undo counter after the last chart key.
struct ChartKeySeries {
    double last_arrow_ms = -std::numeric_limits<double>::infinity();
    std::uint64_t last_key_undo_count = 0;
    // The selected charts' frames as the last key left them.
    std::vector<double> last_frames;
};
ChartKeySeries& chart_key_series() {
    thread_local ChartKeySeries s;
    return s;
}

// The group shapes of the selected charts, as the host holds them now.
std::vector<ComPtr<IDispatch>> selected_chart_shapes(IDispatch* app) {
    std::vector<ComPtr<IDispatch>> shapes;
    for (const ChartKey& k : selected_chart_keys())
        if (auto shape = find_chart_shape(app, k)) shapes.push_back(std::move(*shape));
    return shapes;
}

// Their frames, left, top, width and height each; NaN where one cannot be
// read (never equal to another).
std::vector<double> chart_frames_of(const std::vector<ComPtr<IDispatch>>& shapes) {
    std::vector<double> out;
    for (const ComPtr<IDispatch>& shape : shapes)
        for (const char* member : {"Left", "Top", "Width", "Height"})
            out.push_back(dispatch_get_f64(shape.get(), member).value_or(std::numeric_limits<double>::quiet_NaN()));
    return out;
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
        // A part of a text of several lines, or of a shaded region, names
        // what the delete removes (the region itself for any of its parts).
        std::vector<std::string> ids;
        for (const std::string& id : s.selection->ids()) {
            std::string key = menu::delete_multiline_for_ui(m.document, id).value_or(id);
            if (std::find(ids.begin(), ids.end(), key) == ids.end()) ids.push_back(std::move(key));
        }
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

// An arrow key on whole charts: a nudge (Ctrl: one pixel, never snapped)
// in the undo entry the key started.
Result<void> nudge_charts(IDispatch* app, SlideActions& actions, std::uint32_t key, bool ctrl) {
    const std::vector<ChartKey> keys = selected_chart_keys();
    const std::vector<kg::Rect> frames = actions.chart_frames(keys);
    if (frames.empty()) return {};
    const bool horizontal = key == vk::left || key == vk::right;
    const SlidePageSetup grid = actions.page_setup();
    // Pixels per point of the host's window; 2 when it cannot tell.
    double per_x = 2.0, per_y = 2.0;
    if (auto window = dispatch_get_object(app, "ActiveWindow"))
        if (auto map = points_to_screen_pixels(window->get()); map && *map) {
            per_x = (*map)->scale_x;
            per_y = (*map)->scale_y;
        }
    const bool forward = key == vk::right || key == vk::down;
    const double d = nudge_distance(frames, horizontal, forward, ctrl, grid.snap, grid.grid_distance, grid.slide_width,
                                    grid.slide_height, per_x, per_y);
    return actions.nudge_charts(keys, horizontal, float(d));
}

// Shift with an arrow key: the selected charts resized about their centres
// (Ctrl: fine) and laid out for their new frames, in the undo entry the
// key started (or continued). The record the overlay keeps as
// `last_resize`: {key "shift_arrow", ctrl, series, charts (how many),
// result (the first chart's refit report, null without one) or error
// {code, message}, to_pt (the first chart's new frame, null without one)};
// and the first chart's reference (none without a chart).
std::pair<Json, std::optional<std::string>> resize_charts_by_key(IDispatch* app, SlideActions& actions,
                                                                 std::uint32_t key, bool ctrl, bool series) {
    const std::vector<SlideChartFrame> records = actions.chart_records(selected_chart_keys());
    const bool horizontal = key == vk::left || key == vk::right;
    const bool grow = key == vk::right || key == vk::up;
    std::vector<chart::Rect> rects;
    for (const SlideChartFrame& r : records) rects.push_back(r.frame);
    const std::vector<chart::Rect> sized = resize_by_key(rects, horizontal, grow, ctrl);
    std::vector<ChartRefit> entries;
    for (std::size_t i = 0; i < records.size() && i < sized.size(); ++i)
        entries.push_back(ChartRefit{records[i].chart_ref, sized[i]});
    Json record{{"key", "shift_arrow"}, {"ctrl", ctrl}, {"series", series}, {"charts", entries.size()}};
    if (!entries.empty()) {
        auto refit = actions.refit_charts(entries, false);
        if (refit.ok()) {
            // A chart the refit would not lay out anew is left as it was:
            // the user is told why, as for any refused change.
            (void)show_refused_refit(app, entries.front().chart_ref, refit.value());
            record["result"] = std::move(refit.value());
        } else {
            write_log("WARN", "key resize failed: " + refit.error().message + " (" + refit.error().code + ")");
            show_refused_change(entries.front().chart_ref, refit.error().message);
            record["error"] = Json{{"code", refit.error().code}, {"message", refit.error().message}};
        }
    } else {
        record["result"] = nullptr;
    }
    const chart::Rect* to = entries.empty() ? nullptr : &entries.front().frame;
    record["to_pt"] = to ? Json{{"left", to->x}, {"top", to->y}, {"width", to->width}, {"height", to->height}}
                         : Json(nullptr);
    std::optional<std::string> first;
    if (!entries.empty()) first = entries.front().chart_ref;
    return {std::move(record), std::move(first)};
}

// F2 or Enter on a selected chart text begins editing it.
bool begin_edit_of_selection() {
    bool begun = false;
    with_overlay_state_presenting([&](OverlayState& s) {
        if (!s.model || !s.selection || s.selection->chart_ref != s.model->chart_ref || s.dragging) return false;
        begun = begin_overlay_text_edit(s, s.selection->element);
        return begun && run_sync(s, "text_edit");
    });
    return begun;
}

std::string chart_key_hex(std::uint32_t vk) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", vk);
    return text;
}

}  // namespace

bool escape_key() {
    bool taken = false;
    bool cancel_gesture = false;
    with_overlay_state_presenting([&](OverlayState& s) {
        // A chart move or resize is cancelled (a handle drag is the chart
        // keys' to cancel).
        if (s.dragging && !overlay_drag_running(s)) {
            cancel_gesture = true;
            return false;
        }
        if (!s.selection || !s.model || s.selection->chart_ref != s.model->chart_ref || overlay_drag_running(s))
            return false;
        // The plot area stands for the chart: dropped, and the key goes on.
        taken = s.selection->element != "plotArea";
        s.selection.reset();
        s.clicked_element.reset();
        s.painted_items.reset();
        return taken && request_sync(s, s.model->chart_ref, "escape");
    });
    if (!cancel_gesture) return taken;
    cancel_chart_gesture();
    if (pw::GetCapture() == overlay_hwnd()) pw::ReleaseCapture();
    with_overlay_state_presenting([](OverlayState& s) {
        s.dragging = false;
        s.painted_items.reset();
        return run_sync(s, "gesture_cancel");
    });
    return true;
}

HostUndoKey host_undo_key(std::uint32_t key) {
    const KeyModifiers mods = key_modifiers_now();
    return host_undo_key(key, mods.ctrl, mods.shift, mods.alt);
}

HostUndoKey host_undo_key(std::uint32_t key, bool ctrl, bool shift, bool alt) {
    constexpr std::uint32_t VK_F4 = 0x73;
    const bool ctrl_only = ctrl && !alt && !shift;
    const bool alt_only = alt && !ctrl && !shift;
    const bool none = !ctrl && !alt && !shift;
    if ((key == 'Z' && ctrl_only) || (key == vk::back && alt_only)) return HostUndoKey::undo;
    if ((key == 'Y' && ctrl_only) || (key == VK_F4 && none)) return HostUndoKey::redo;
    return HostUndoKey::none;
}

void run_host_key_for_closed_popup() {
    if (modal_popup_flag_tls()) return;
    const HostUndoKey key = std::exchange(popup_closed_for_host_key_tls(), HostUndoKey::none);
    if (key == HostUndoKey::none) return;
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    const std::string name = key == HostUndoKey::undo ? "Undo" : "Redo";
    auto bars = dispatch_get_object(app.get(), "CommandBars");
    if (!bars) {
        write_log("WARN", "popup closed for the host's " + name + ": " + com_error_text(bars.error()));
        return;
    }
    const com::Variant id(com::make_bstr(name));
    auto enabled = dispatch_invoke(bars->get(), "GetEnabledMso", kCallFlags, {*id});
    if (!enabled || (*enabled)->vt != com::VT_BOOL || !(*enabled)->boolVal) return;
    if (auto ran = dispatch_invoke(bars->get(), "ExecuteMso", kCallFlags, {*id}); !ran) {
        write_log("WARN", "popup closed for the host's " + name + ": " + com_error_text(ran.error()));
        return;
    }
    // As after the key: the host raises no event for its Undo or Redo.
    note_host_undo();
    keep_overlay_awake();
}

bool quick_access_key(std::uint32_t key, bool pressed) {
    constexpr std::uint32_t VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69;
    // Alt pressed with no other key since; Alt released so (key tips shown).
    enum class AltTap { none, held_alone, tapped };
    thread_local AltTap tap = AltTap::none;
    const bool alt_key = key == pw::VK_MENU || key == VK_LMENU || key == VK_RMENU;
    if (alt_key) {
        if (pressed && tap != AltTap::held_alone) tap = AltTap::held_alone;  // auto-repeat keeps it
        if (!pressed) tap = tap == AltTap::held_alone ? AltTap::tapped : AltTap::none;
        return false;
    }
    if (!pressed) return false;
    const bool digit = (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9);
    const KeyModifiers mods = key_modifiers_now();
    const bool alt_alone = mods.alt && !mods.ctrl && !mods.shift;
    const bool after_tap = tap == AltTap::tapped && !mods.alt && !mods.ctrl && !mods.shift;
    tap = AltTap::none;
    return digit && (alt_alone || after_tap);
}

std::optional<bool> offer_key_to_overlay(std::uint32_t key, bool pressed) {
    const KeyModifiers mods = key_modifiers_now();
    if (auto taken = module_toolbar_choice_key(key, pressed)) return taken;
    if (!pressed) return std::nullopt;
    if (host_undo_key(key) != HostUndoKey::none) return false;
    if (key == vk::del || key == vk::back) {
        switch (delete_selected_elements()) {
            case ElementDelete::prepared: return true;
            case ElementDelete::not_deletable: return false;  // the host's, with nothing of ours selected
            case ElementDelete::none: break;
        }
    }
    if ((key == VK_F2 || key == vk::enter) && !mods.ctrl && !mods.alt && begin_edit_of_selection()) return true;
    if (key == vk::escape && escape_key()) return true;
    // Ctrl+A with chart elements selected: all elements like them.
    if (key == 'A' && mods.ctrl && !mods.alt && !mods.shift && select_all_key()) return true;
    if (is_arrow_key(key) && !mods.ctrl && !mods.alt) {
        std::optional<bool> taken;
        with_overlay_state([&](OverlayState& s) { taken = overlay_arrow_key_edit(s, key, mods.shift); });
        if (taken) return taken;
    }
    return std::nullopt;
}

pw::LResult overlay_character_hook(int code, pw::WParam c, pw::LParam) {
    if (code != pw::HC_ACTION) return 0;
    // An editable combo's field takes the characters typed while its list
    // runs; the in-place text field has a window and a loop of its own.
    auto taken = run_guarded(GuardArea::overlay, "overlay keyboard hook", [&] {
        const std::optional<ModuleToolbarTextField> field = module_toolbar_text_field();
        return field && field->combo && module_toolbar_text_char(char32_t(c));
    });
    return taken.value_or(false) ? 1 : 0;
}

namespace {

// A chart key the host refused: its reason on the chart shown, which the
// key acted on.
void show_refused_on_shown_chart(const std::string& reason) {
    with_overlay_state([&](OverlayState& s) {
        if (s.model) show_refused_change(s.model->chart_ref, reason);
    });
}

// Ctrl+V with charts selected: the clipboard pasted onto the slide in one
// undo entry (pasted charts get new ids); one or more pasted charts become
// the overlay's selection, other pasted shapes the host's. The record:
// {key "ctrl_v", result {charts, shapes} or error {code, message}, write_ms}.
Json paste_onto_slide(IDispatch* app, SlideActions& actions) {
    const double t0 = pw::message_clock_now_ms();
    auto pasted = actions.paste_charts();
    Json record{{"key", "ctrl_v"}, {"write_ms", pw::message_clock_now_ms() - t0}};
    invalidate_chart_map();
    with_overlay_state([](OverlayState& s) { s.selection.reset(); });
    if (!pasted) {
        write_log("WARN", "ctrl_v failed: " + pasted.error().message + " (" + pasted.error().code + ")");
        show_refused_on_shown_chart(pasted.error().message);
        record["error"] = Json{{"code", pasted.error().code}, {"message", pasted.error().message}};
        return record;
    }
    Json charts = Json::array();
    std::vector<ChartKey> keys;
    for (const PastedSlideShape& p : *pasted) {
        if (!p.chart_ref) continue;
        charts.push_back(*p.chart_ref);
        keys.push_back(p.key);
    }
    record["result"] = Json{{"charts", std::move(charts)}, {"shapes", pasted->size()}};
    record["error"] = nullptr;
    if (!keys.empty()) {
        const ChartKey first = keys.front();
        select_charts(std::move(keys));
        with_overlay_state([&](OverlayState& s) { s.primary_chart = first; });
        empty_powerpoint_selection(app);
        return record;
    }
    clear_selected_charts();
    if (pasted->empty()) {
        empty_powerpoint_selection(app);
        return record;
    }
    // Other shapes pasted: the host selects them all.
    std::vector<std::int64_t> ids;
    for (const PastedSlideShape& p : *pasted) ids.push_back(p.key.shape_id);
    if (auto selected = actions.select_shapes(ids); !selected)
        write_log("WARN", "ctrl_v failed: " + selected.error().message);
    return record;
}

// Ctrl+D: copies of the selected charts 12 pt right and down, in one undo
// entry; one copy becomes the overlay's only selected chart, several are
// selected together with the first as the primary one. The record:
// {key "ctrl_d", result (the first copy with "copies" and "by_pt") or
// error {code, message}, write_ms}.
Json duplicate_selected_charts(IDispatch* app, SlideActions& actions) {
    const double t0 = pw::message_clock_now_ms();
    Result<ChartCopies> copied = duplicate_charts(actions, selected_chart_keys());
    Json record{{"key", "ctrl_d"}, {"write_ms", pw::message_clock_now_ms() - t0}};
    invalidate_chart_map();
    with_overlay_state([](OverlayState& s) { s.selection.reset(); });
    if (!copied) {
        write_log("WARN", "ctrl_d failed: " + copied.error().message + " (" + copied.error().code + ")");
        show_refused_on_shown_chart(copied.error().message);
        record["error"] = Json{{"code", copied.error().code}, {"message", copied.error().message}};
        return record;
    }
    record["result"] = copied->result;
    record["error"] = nullptr;
    std::vector<ChartKey> keys = copied->keys;
    if (keys.size() == 1) {
        select_chart(keys.front());
    } else if (keys.size() > 1) {
        const ChartKey first = keys.front();
        select_charts(std::move(keys));
        with_overlay_state([&](OverlayState& s) { s.primary_chart = first; });
    } else {
        clear_selected_charts();
    }
    empty_powerpoint_selection(app);
    return record;
}

}  // namespace

void run_chart_key(std::uint32_t key, bool ctrl, bool shift) {
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    const std::vector<ComPtr<IDispatch>> shapes = selected_chart_shapes(app.get());
    if (shapes.empty()) return;
    ChartKeySeries& ks = chart_key_series();
    const double now = pw::message_clock_now_ms();
    // A key continues the series (and its undo entry) only on the charts as
    // the last key left them: after the host's Undo (which the add-in does
    // not hear of) the entry is another, and a change there would be taken
    // back with the action before it.
    const bool continues = continues_arrow_series(key, undo_entry_count_tls(), ks.last_key_undo_count, now,
                                                  ks.last_arrow_ms) &&
                           chart_frames_of(shapes) == ks.last_frames;
    // Where the key left the charts, once it ran.
    struct RecordFrames {
        IDispatch* app;
        ChartKeySeries& ks;
        ~RecordFrames() { ks.last_frames = chart_frames_of(selected_chart_shapes(app)); }
    } record_frames{app.get(), ks};
    ks.last_arrow_ms = is_arrow_key(key) ? now : -std::numeric_limits<double>::infinity();
    const ChartKeyAction action = chart_key_action(key, ctrl, shift);
    if (action == ChartKeyAction::duplicate || action == ChartKeyAction::paste) {
        // Ctrl+D and Ctrl+V start no undo entry here: the copy and the paste
        // keep their own; each records itself and syncs on the new charts.
        ComSlideActions actions(app.get());
        Json record = action == ChartKeyAction::duplicate ? duplicate_selected_charts(app.get(), actions)
                                                          : paste_onto_slide(app.get(), actions);
        std::optional<std::string> new_chart;
        if (const Json& r = record["result"]; r.is_object()) {
            if (action == ChartKeyAction::duplicate && r.contains("copies") && r["copies"].size() == 1 &&
                r["chart_ref"].is_string())
                new_chart = r["chart_ref"].get<std::string>();
            if (action == ChartKeyAction::paste && r["charts"].is_array() && r["charts"].size() == 1 &&
                r["charts"][0].is_string())
                new_chart = r["charts"][0].get<std::string>();
        }
        with_overlay_state_presenting([&](OverlayState& s) {
            s.last_key = std::move(record);
            s.painted_items.reset();
            if (s.dragging) return false;
            return new_chart ? request_sync(s, *new_chart, "chart_key") : run_sync(s, "chart_key");
        });
        return;
    }
    if (!continues) (void)start_undo_entry(app.get());
    ks.last_key_undo_count = undo_entry_count_tls();
    if (action == ChartKeyAction::resize) {
        // Named members, not a structured binding: clang 14 (the fuzz
        // build) cannot capture bindings in a lambda.
        ComSlideActions actions(app.get());
        auto resized = resize_charts_by_key(app.get(), actions, key, ctrl, continues);
        auto& [record, first] = resized;
        auto& resize_record = record;
        auto& first_chart = first;
        with_overlay_state_presenting([&](OverlayState& s) {
            // One record with the frame resize's: whichever ran last.
            s.controller.last_resize_result = std::move(resize_record);
            s.painted_items.reset();
            return first_chart ? request_sync(s, *first_chart, "key_resize") : run_sync(s, "key");
        });
        return;
    }
    ComSlideActions actions(app.get());
    Result<void> done;
    switch (action) {
        case ChartKeyAction::delete_charts: done = actions.delete_charts(selected_chart_keys()); break;
        case ChartKeyAction::copy: done = actions.copy_charts(selected_chart_keys()); break;
        case ChartKeyAction::cut: done = actions.cut_charts(selected_chart_keys()); break;
        case ChartKeyAction::nudge: done = nudge_charts(app.get(), actions, key, ctrl); break;
        default: break;
    }
    if (!done) {
        write_log("WARN", "chart key " + chart_key_hex(key) + " failed: " + done.error().message + " (" +
                              done.error().code + ")");
        show_refused_on_shown_chart(done.error().message);
    }
    with_overlay_state_presenting([&](OverlayState& s) {
        s.painted_items.reset();
        return run_sync(s, "key");
    });
}

void tab_to_next_object(bool backwards) {
    ComPtr<IDispatch> app;
    with_overlay_state([&](OverlayState& s) { app = s.application; });
    if (!app) return;
    ComSlideActions host(app.get());
    std::vector<std::int64_t> selected;
    for (const ChartKey& k : selected_chart_keys()) selected.push_back(k.shape_id);
    if (const auto target = tab_target(host, selected, backwards)) {
        const auto chart = target->native_chart ? host.chart_key_of(target->shape_key) : std::nullopt;
        if (chart) {
            select_chart(*chart);
            empty_powerpoint_selection(app.get());
        } else if (!target->native_chart) {
            clear_selected_charts();
            if (auto done = host.select_shape(target->shape_key); !done)
                write_log("WARN", "Tab failed: " + done.error().message);
        }
    }
    with_overlay_state_presenting([](OverlayState& s) {
        s.selection.reset();
        s.painted_items.reset();
        return run_sync(s, "tab");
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
        show_refused_change(pending->chart_ref, written.error().message);
    }
    const bool is_delete = pending->action == "delete";
    if (!is_delete) record["action"] = pending->action;
    with_overlay_state_presenting([&](OverlayState& s) {
        (is_delete ? s.last_delete : s.last_key) = std::move(record);
        if (is_delete) {  // a moved region stays selected for the next key
            s.selection.reset();
            s.clicked_element.reset();
        }
        s.painted_items.reset();
        return run_sync(s, is_delete ? "delete_command" : "key_command");
    });
}

}  // namespace kg::addin
