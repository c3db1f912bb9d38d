#include "src-pptx-com-addin/src/overlay/sync_tick.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/numbers.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/chart_renames.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/convert_badge.h"
#include "src-pptx-com-addin/src/overlay/group_repair.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

// Read on the message clock, like every deadline a window timer of the
// overlay ends: the reveal timer must find the hold over when it fires.
constexpr double kAnimationHoldMs = 350;
constexpr std::uint32_t kRevealMs = 360;
constexpr std::uint32_t kWatchMs = 200;

bool in_list(const std::vector<ChartKey>& list, const ChartKey& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// A selected axis break is named by its place among the drawn breaks:
// once the chart's break list changed so that the place names another
// break or none (`now` a later model of the chart `before` showed), the
// selection no longer holds.
bool selection_lost_its_break(const OverlaySelection& selection, const overlay::OverlayModel* before,
                              const overlay::OverlayModel* now) {
    if (!before || !now || before == now || before->chart_id != now->chart_id) return false;
    const std::vector<std::string> ids = selection.ids();
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
        return id.starts_with("axisBreak-") && !overlay::axis_break_id_kept(*before, *now, id);
    });
}

ViewSignature signature_of(const ShownChart& shown) {
    return ViewSignature{shown.frame_rect, shown.pane_rect,
                         saturating_cast<std::int64_t>(std::round(shown.mapping.scale_x * 10000)), shown.dpi};
}

std::vector<std::pair<std::string, std::string>>& pending_renames() {
    thread_local std::vector<std::pair<std::string, std::string>> renames;
    return renames;
}

void adopt_pending_renames(OverlayState& state) {
    for (const auto& rename : std::exchange(pending_renames(), {}))
        if (state.selection && state.selection->chart_ref == rename.first) state.selection->chart_ref = rename.second;
}

// Step 6: the follower's keys checked against the fresh map (a chart whose
// group the host replaced keeps its selection when its ref is unique).
void repair_keys_from_map(OverlayState& state) {
    const std::vector<ChartKey> selected = selected_chart_keys();
    if (state.model && state.model->selected && selected.size() == 1 && selected[0] == state.model->chart &&
        !chart_map_has_key(selected[0])) {
        if (auto found = find_chart_entry(state.model->chart_ref); found && found->second) {
            select_chart(found->first);
            return;
        }
    }
    std::vector<std::pair<ChartKey, std::string>> shown;
    if (state.model) shown.emplace_back(state.model->chart, state.model->chart_ref);
    for (const OtherChart& o : state.other_charts) shown.emplace_back(o.key, o.chart_id);
    for (const auto& [key, ref] : shown) {
        if (chart_map_has_key(key)) continue;
        auto found = find_chart_entry(ref);
        if (!found || !found->second) continue;
        replace_selected_chart(key, found->first);
        if (state.primary_chart == key) state.primary_chart = found->first;
    }
    std::vector<ChartKey> kept;
    for (const ChartKey& k : selected_chart_keys())
        if (chart_map_has_key(k)) kept.push_back(k);
    if (kept != selected_chart_keys()) select_charts(kept);
}

// A held chart's stored document, parsed again only when its text changed
// (a sync runs often): the "Same scale" facts from it. None when the text
// cannot be read or is no chart document.
std::optional<toolbar::SameScaleEntry> same_scale_of_chart(IDispatch* group, const std::string& chart_id) {
    struct Kept {
        std::string chart_id, text;
        toolbar::SameScaleEntry entry;
    };
    thread_local std::vector<Kept> kept;
    const auto text = read_shape_tag(group, kTagDocument);
    if (!text) return std::nullopt;
    for (const Kept& k : kept)
        if (k.chart_id == chart_id && k.text == *text) return k.entry;
    auto parsed = chart::parse_chart_document(*text);
    if (!parsed.ok()) return std::nullopt;
    toolbar::SameScaleEntry entry = toolbar::same_scale_entry(chart_id, parsed.value());
    if (kept.size() >= 64) kept.erase(kept.begin());
    kept.push_back(Kept{chart_id, *text, entry});
    return entry;
}

// Every held chart, in the follower's order, with its frame item and its
// stored document; a chart whose group, id, frame or document cannot be
// read is left out.
void read_other_charts(OverlayState& state, const std::vector<ChartKey>& keys) {
    state.other_charts.clear();
    for (const ChartKey& key : keys) {
        auto group = find_chart_shape(state.application.get(), key);
        if (!group) continue;
        auto id = native_chart_id_of_shape(group->get());
        if (!id) continue;
        const std::optional<ChartFrame> frame = read_chart_frame(group->get());
        if (!frame) continue;
        std::optional<toolbar::SameScaleEntry> same_scale = same_scale_of_chart(group->get(), *id);
        if (!same_scale) continue;
        state.other_charts.push_back(OtherChart{*id, key, RectPt{frame->left, frame->top, frame->width, frame->height},
                                                std::move(*same_scale)});
    }
}

// The hidden reason as the tick's read leaves it: the presentation's own
// ("background" with the host behind another program, "off_pane" with
// nothing of the picture in the pane) follow from the other reads, and a
// tick reads none of them before it presents.
std::string read_hidden_reason(const std::string& reason) {
    return reason == "background" || reason == "off_pane" ? std::string() : reason;
}

// What the rest of the tick depends on, read once the view is: the
// ribbon, the Convert suggestion and the presentation run again only when
// it differs from the last presenting tick's.
SyncInputs sync_inputs(const OverlayState& state, const SelectionFollower& follower, const ChartMap& map) {
    SyncInputs in;
    in.changes = state.changes;
    in.selected = follower.selected_charts;
    in.follower_signature = follower.signature;
    in.follower_caption = follower.caption;
    in.map_built = map.built;
    in.map_mapping = map.mapping;
    in.map_document_window = map.document_window;
    in.map_pane_window = map.pane_window;
    in.map_pane_px = map.pane_px;
    in.map_caption = map.caption;
    in.map_presentation = map.presentation;
    in.map_slide_id = map.slide_id;
    in.map_shape_count = map.shape_count;
    in.map_entries = map.entries;
    if (const auto& shown = state.model) {
        in.model = shown->model;
        in.chart_ref = shown->chart_ref;
        in.chart = shown->chart;
        in.chart_selected = shown->selected;
        in.frame = shown->frame;
        in.pane = shown->pane;
        in.frame_window = shown->frame_window;
        in.frame_rect = shown->frame_rect;
        in.pane_rect = shown->pane_rect;
        in.mapping = shown->mapping;
        in.split_horizontal = shown->split_horizontal;
        in.split_vertical = shown->split_vertical;
        in.dpi = shown->dpi;
    }
    in.hover_chart = state.hover_chart;
    in.primary_chart = state.primary_chart;
    in.hidden_reason = read_hidden_reason(state.hidden_reason);
    in.anim_until_ms = state.anim_until_ms;
    in.in_front = overlay_in_front();
    in.press_held = state.press_held;
    in.notice = shown_notice_pill(state);
    in.badge = state.tc_button;
    return in;
}

RibbonSyncStep& ribbon_sync_cell() {
    thread_local RibbonSyncStep step;
    return step;
}

}  // namespace

void set_ribbon_sync_step(RibbonSyncStep step) { ribbon_sync_cell() = std::move(step); }

namespace {
ExcelWatchStep& excel_watch_step_cell() {
    thread_local ExcelWatchStep step;
    return step;
}
}  // namespace

void set_excel_watch_step(ExcelWatchStep step) { excel_watch_step_cell() = std::move(step); }
const ExcelWatchStep& excel_watch_step() { return excel_watch_step_cell(); }

namespace {
DataSheetSteps& data_sheet_steps_cell() {
    thread_local DataSheetSteps steps;
    return steps;
}
}  // namespace

void set_data_sheet_steps(DataSheetSteps steps) { data_sheet_steps_cell() = std::move(steps); }
const DataSheetSteps& data_sheet_steps() { return data_sheet_steps_cell(); }

void note_host_undo() {
    if (const auto& mark = data_sheet_steps().host_changed) mark();
}

void open_chart_data(IDispatch* application, std::string_view chart_ref, std::string_view what) {
    const DataSheetSteps& steps = data_sheet_steps();
    if (!steps.open_for_chart) return;
    if (auto failed = steps.open_for_chart(application, chart_ref))
        write_log("WARN", std::string(what) + ": " + failed->first + " (" + failed->second + ")");
}

bool sync_tick(OverlayState& state, std::string_view reason) {
    IDispatch* app = state.application.get();
    // What the last presentation left, kept when nothing changed since.
    const std::string presented_reason = state.hidden_reason;
    state.syncs += 1;
    state.last_sync_reason = std::string(reason);
    if (state.press_held && !pw::GetKeyState(pw::VK_LBUTTON)) state.press_held = false;

    run_timed_step("sync.follow", [&] {
        follow_selection(app, true);
        repair_chart_groups(app, followed_selection_shapes());
    });
    if (auto edit = selection_follower_snapshot().text_edit; edit && edit->end != TextEditRecord::End::none)
        pw::PostMessage(state.hwnd, kOverlayTextEditEnd, 0, 0);
    // The map's reads of the host serve the view's read below; nothing
    // between the two asks the host anything.
    ChartMapReads map_reads;
    run_timed_step("sync.chart_map", [&] { scan_chart_map(app, &map_reads); });

    const ChartMap& map = chart_map();
    // Copies the host made get their own ids after the tick, never within it.
    if (!map.copies.empty()) pw::PostMessage(state.hwnd, kOverlayAdoptCopies, 0, 0);
    if (map.caption && !selected_chart_keys().empty()) {
        const auto held = selection_follower_snapshot().caption;
        if (held && *held != *map.caption) clear_selected_charts();
    }
    if (map.built) repair_keys_from_map(state);
    if (state.hover_chart && !chart_map_has_key(*state.hover_chart)) state.hover_chart.reset();

    const std::vector<ChartKey> keys = selected_chart_keys();
    const bool several = keys.size() >= 2;
    if (several && state.primary_chart && in_list(keys, *state.primary_chart)) {
        // kept
    } else if (several) {
        state.primary_chart = keys.back();
    } else {
        state.primary_chart.reset();
    }
    std::optional<std::pair<ChartKey, bool>> chosen;
    if (keys.size() == 1) {
        chosen = std::pair{keys[0], true};
    } else if (state.primary_chart) {
        chosen = std::pair{*state.primary_chart, true};
    }
    if (chosen) {
        state.hover_chart.reset();
    } else if (state.hover_chart) {
        chosen = std::pair{*state.hover_chart, false};
    }

    const std::shared_ptr<const overlay::OverlayModel> before = state.model ? state.model->model : nullptr;
    bool took_element = false;
    ViewRead read = run_timed_step("sync.read_view", [&] {
        return read_slide_view(app, state.hwnd, chosen, std::exchange(state.model, std::nullopt), &map_reads);
    });
    map_reads = ChartMapReads{};  // the host's objects are not kept past the read
    if (auto* reason_text = std::get_if<std::string>(&read)) {
        state.model.reset();
        state.other_charts.clear();
        state.hidden_reason = *reason_text;
        state.selection.reset();
        state.view_signature.reset();
        state.outline_since_ms.reset();
    } else {
        ShownChart shown = std::move(std::get<ShownChart>(read));
        const ViewSignature sig = signature_of(shown);
        if (state.view_signature && *state.view_signature != sig && state.visible) {
            state.anim_until_ms = pw::message_clock_now_ms() + kAnimationHoldMs;
            pw::SetWindowTimer(state.hwnd, kRevealTimer, kRevealMs);
        }
        state.view_signature = sig;
        adopt_pending_renames(state);  // a rename told while the state was held
        if (!shown.selected || (state.selection && state.selection->chart_ref != shown.chart_ref)) state.selection.reset();
        if (state.selection && selection_lost_its_break(*state.selection, before.get(), shown.model.get()))
            state.selection.reset();
        if (shown.selected) {
            if (auto taken = take_taken_element(); taken && taken->chart == shown.chart && taken->element) {
                took_element = true;
                const auto& elements = shown.model->elements;
                if (std::any_of(elements.begin(), elements.end(),
                                [&](const auto& e) { return e.id == *taken->element; })) {
                    state.selection = OverlaySelection{shown.chart_ref, *taken->element};
                    state.clicked_element.reset();
                }
            }
        }
        if (several) {
            state.selection.reset();
            state.controller.hovered_element_id.reset();
            state.controller.hover_since.reset();
            read_other_charts(state, keys);
        } else {
            state.other_charts.clear();
        }
        const bool editing = [&] {
            auto edit = selection_follower_snapshot().text_edit;
            return edit && edit->end == TextEditRecord::End::none && edit->chart_ref == shown.chart_ref;
        }();
        state.model = std::move(shown);
        state.hidden_reason = editing                                          ? "editing"
                              : pw::message_clock_now_ms() < state.anim_until_ms ? "animating"
                                                                               : "";
    }

    const bool shown_now = state.model.has_value();
    if (shown_now != state.watching) {
        state.watching = shown_now;
        if (shown_now)
            pw::SetWindowTimer(state.hwnd, kWatchTimer, kWatchMs);
        else
            pw::KillWindowTimer(state.hwnd, kWatchTimer);
    }
    const bool own_chart_selected = state.model && state.model->selected;
    // The ribbon's state and the Convert suggestion are read every tick: they
    // follow the host and the Excel link as well as what the tick reads.
    std::optional<TcDetection> candidate;
    if (const RibbonSyncStep& ribbon = ribbon_sync_cell())
        candidate = run_timed_step("sync.ribbon", [&] {
            std::optional<std::string_view> chart_ref;
            if (state.model) chart_ref = state.model->chart_ref;
            return ribbon(own_chart_selected, chart_ref, app);
        });
    else if (!own_chart_selected)
        candidate = run_timed_step("ribbon.tc", [&] { return find_tc_shapes_on_slide(app); });
    run_timed_step("sync.convert_badge", [&] { compute_convert_badge(state, candidate); });
    if (const DataSheetSteps& sheet = data_sheet_steps(); sheet.follow)
        run_timed_step("sync.gridsheet", [&] {
            std::optional<std::string_view> chart_ref;
            if (own_chart_selected && !several) chart_ref = state.model->chart_ref;
            sheet.follow(app, chart_ref, several);
        });
    // Nothing the picture shows changed since the last tick that presented
    // (the overlay's own state, the host's selection, slide, view and chart,
    // the Convert badge, the clock's hold and notices): the picture is as
    // that tick left it. A text edit, several charts or copies waiting for
    // ids always present.
    const SelectionFollower follower = selection_follower_snapshot();
    SyncInputs inputs = sync_inputs(state, follower, map);
    const bool forced = took_element || several || !map.copies.empty() || follower.text_edit.has_value() ||
                        overlay_text_edit_running();
    const bool unchanged = !forced && state.presented_inputs && *state.presented_inputs == inputs;
    if (unchanged) {
        // The window is as the last presentation left it, its hidden
        // reason too.
        if (read_hidden_reason(presented_reason) == state.hidden_reason) state.hidden_reason = presented_reason;
        return false;
    }
    run_timed_step("sync.present", [&] {
        present_overlay(state);
        place_module_toolbar(state);
    });
    state.presenting_syncs += 1;
    // The notice as the presentation placed the chart for it, which the
    // next tick reads.
    inputs.notice = shown_notice_pill(state);
    state.presented_inputs = std::move(inputs);
    return true;
}

void note_overlay_presented(OverlayState& state) {
    state.presented_inputs = sync_inputs(state, selection_follower_snapshot(), chart_map());
}

void count_hover_step(OverlayState& state, const OverlayHover& before, bool presented) {
    if (overlay_hover_of(state) == before) return;
    if (presented)
        note_overlay_presented(state);
    else
        state.changes += 1;
}

void install_overlay_rename_follower() {
    pending_renames().clear();
    follow_chart_renames("overlay", [](std::string_view old_ref, std::string_view new_ref) {
        rename_chart_notices(old_ref, new_ref);
        pending_renames().emplace_back(old_ref, new_ref);
        (void)with_overlay_state(adopt_pending_renames);
    });
}

void remove_overlay_rename_follower() {
    follow_chart_renames("overlay", {});
    pending_renames().clear();
}

bool run_sync(OverlayState& state, std::string_view reason) {
    if (state.dragging) return false;
    return run_timed_step("sync", [&] { return sync_tick(state, reason); });
}

bool request_sync(OverlayState& state, std::optional<std::string_view> chart_ref, std::string_view reason) {
    // Callers often name the shown chart's own chart_ref, which the tick
    // replaces: the text is kept here before the tick runs.
    const std::optional<std::string> ref = chart_ref ? std::optional<std::string>(*chart_ref) : std::nullopt;
    const auto selection = state.selection;
    const auto clicked = state.clicked_element;
    const std::shared_ptr<const overlay::OverlayModel> before = state.model ? state.model->model : nullptr;
    state.painted_items.reset();
    invalidate_chart_map();
    bool presented = run_sync(state, reason);
    if (!state.model && ref) {
        if (auto chart = find_native_chart(state.application.get(), *ref)) {
            drop_powerpoint_selection(chart->group.get());
            presented = run_sync(state, reason);
        }
    }
    if (!state.selection && state.model && selection &&
        !selection_lost_its_break(*selection, before.get(), state.model->model.get())) {
        state.selection = selection;
        state.clicked_element = clicked;
        present_overlay(state);
        place_module_toolbar(state);
        presented = true;
    }
    return presented;
}

}  // namespace kg::addin
