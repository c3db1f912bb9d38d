#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/convert/original_watch.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/overlay/chart_gesture.h"
#include "src-pptx-com-addin/src/overlay/controller_link.h"
#include "src-pptx-com-addin/src/overlay/convert_badge.h"
#include "src-pptx-com-addin/src/overlay/excel_marker.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_sink.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/overlay_window_reach.h"
#include "src-pptx-com-addin/src/overlay/paint_item_shapes.h"
#include "src-pptx-com-addin/src/overlay/selection_toolbar.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/series_label_button.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"
#include "toolkit/paint/renderer.h"

namespace kg::addin {

namespace pw = platform::window;
namespace tk = toolkit;

namespace {

// The toolbar the selected element gets ("plotArea": the chart-level one):
// its own groups, the chart-level groups when the element stands for the
// chart (the chart's background, its legend frame), or none at all when its
// toolbar is closed. Kept while the model and the element stay (a sync
// re-places the toolbar often).
struct ElementToolbarGroups {
    bool closed = false;
    bool chart_level = false;
    std::vector<toolbar::ToolbarControlGroup> groups;
};

const ElementToolbarGroups& element_toolbar_groups(const std::shared_ptr<const overlay::OverlayModel>& model,
                                                   const std::string& element,
                                                   const std::vector<std::string>& selected) {
    // The module view is built again only for another document or view key.
    struct Kept {
        std::weak_ptr<const overlay::OverlayModel> model;
        std::optional<std::string> view_key;
        ElementToolbarGroups toolbar;
    };
    thread_local Kept kept;
    std::optional<std::string> view_key = toolbar::module_view_key({}, element, selected);
    if (kept.model.lock() == model && kept.view_key == view_key) return kept.toolbar;
    ElementToolbarGroups out;
    out.chart_level = true;
    if (const auto built = selection_toolbar(model->document, element, selected)) {
        const Json& reply = built->view.reply;
        if (!reply.is_object() || reply.value("closed", false)) {
            out.closed = true;
        } else {
            out.chart_level = reply.value("general", false);
            out.groups = built->view.groups;
        }
    }
    kept = Kept{model, std::move(view_key), std::move(out)};
    return kept.toolbar;
}


// The list moved from screen pixels into the window's own.
tk::PaintList to_window(const tk::PaintList& list, const pw::Rect& window) {
    tk::PaintList out = list;
    const double dx = window.left, dy = window.top;
    for (tk::Shape& s : out.shapes) {
        if (auto* r = std::get_if<tk::RectShape>(&s)) {
            r->rect.x -= dx;
            r->rect.y -= dy;
        } else if (auto* line = std::get_if<tk::LineShape>(&s)) {
            line->from = {line->from.x - dx, line->from.y - dy};
            line->to = {line->to.x - dx, line->to.y - dy};
        } else if (auto* text = std::get_if<tk::TextShape>(&s)) {
            text->origin = {text->origin.x - dx, text->origin.y - dy};
        } else if (auto* circle = std::get_if<tk::CircleShape>(&s)) {
            circle->center = {circle->center.x - dx, circle->center.y - dy};
        } else if (auto* path = std::get_if<tk::PathShape>(&s)) {
            for (tk::PathCommand& c : path->commands) {
                c.p1 = {c.p1.x - dx, c.p1.y - dy};
                c.p2 = {c.p2.x - dx, c.p2.y - dy};
                c.p3 = {c.p3.x - dx, c.p3.y - dy};
            }
        } else if (auto* mesh = std::get_if<tk::MeshShape>(&s)) {
            for (tk::MeshVertex& v : mesh->vertices) v.at = {v.at.x - dx, v.at.y - dy};
        } else if (auto* texture = std::get_if<tk::TextureShape>(&s)) {
            texture->dest.x -= dx;
            texture->dest.y -= dy;
        } else if (auto* clip = std::get_if<tk::PushClip>(&s)) {
            clip->rect.x -= dx;
            clip->rect.y -= dy;
        }
    }
    return out;
}

// What the paint list asks of the window: the pills' text sizes as the
// window paints them, the message clock, the chart's notice (below) and
// the spacing hint's marker.
class PresentPaintHost final : public overlay::OverlayPaintHost {
public:
    PresentPaintHost(tk::Renderer* painter, const OverlayState& state) : painter_(painter), state_(state) {}
    std::optional<std::pair<double, double>> measure_text(const std::string& text, double scale) override {
        return pill_label_text_size(text, scale, painter_);
    }
    std::optional<double> measure_text_width(const std::string& text, double size, std::uint32_t) override {
        return overlay::text_width_measured(text, size, "");
    }
    double now_ms() override { return pw::message_clock_now_ms(); }
    // The text edit's notice of the chart (a text that could not be
    // stored) first: it tells of what the user typed, which a note must not
    // hide. Then, unless the overlay hides for the edit, the note a
    // conversion left for its chart.
    std::optional<std::string> chart_notice(const std::string& chart_key) override {
        const std::string chart_ref = chart_ref_of_id(chart_key);
        if (auto notice = notice_for(chart_ref, now_ms())) return notice;
        if (state_.hidden_reason == "editing") return std::nullopt;
        return original_note_for_chart(chart_ref);
    }
    void mark_spacing_hint_seen() override { ::kg::addin::mark_spacing_hint_seen(); }
    std::optional<overlay::TextEditPaintSnapshot> text_edit_snapshot() override { return text_edit_paint_snapshot(state_); }
    void store_text_edit_layout(FormatBarLayout bar) override { store_text_edit_format_bar(std::move(bar)); }

private:
    tk::Renderer* painter_;
    const OverlayState& state_;
};

// The spacing hint's state on the controller for the one build of the
// paint list, and back after it.
struct PresentGestureMirror {
    overlay::OverlayController& c;

    explicit PresentGestureMirror(overlay::OverlayController& controller) : c(controller) {
        const overlay::SpacingHintState& hint = overlay_spacing_hint();
        c.once_done = hint.once_done;
        c.hinted_spacing_id = hint.hinted_id;
    }
    ~PresentGestureMirror() {
        overlay::SpacingHintState& hint = overlay_spacing_hint();
        hint.once_done = c.once_done;
        hint.hinted_id = c.hinted_spacing_id;
    }
};

// The gap handle the spacing hint stands under in this frame's list.
std::optional<overlay::SpacingTarget> present_hinted_target(const overlay::OverlayController& c,
                                                            const overlay::OverlayPaintList& list) {
    if (c.once_done || !c.hinted_spacing_id) return std::nullopt;
    const bool shown = std::any_of(list.items.begin(), list.items.end(), [](const overlay::PaintItem& item) {
        const auto* pill = std::get_if<overlay::PillLabelItem>(&item);
        return pill && pill->text == overlay::kSpacingHintText;
    });
    if (!shown) return std::nullopt;
    for (const overlay::HandleTarget& t : overlay::collect_handle_targets(c))
        if (const auto* spacing = std::get_if<overlay::SpacingTarget>(&t))
            return spacing->element_id == *c.hinted_spacing_id ? std::optional(*spacing) : std::nullopt;
    return std::nullopt;
}

}  // namespace

std::optional<SideButton> direct_label_side_button(const OverlayState& state) {
    if (!state.model || !state.model->model || !state.model->selected || !state.selection) return std::nullopt;
    const ShownChart& shown = *state.model;
    if (state.selection->chart_ref != shown.chart_ref || !state.controller.model) return std::nullopt;
    // The controller's knob, as the paint list paints it.
    const std::optional<chart::Rect> box = overlay::series_label_knob_box(state.controller);
    if (!box) return std::nullopt;
    return SideButton{RectPt{box->x, box->y, box->width, box->height},
                      overlay::series_label_knob_angle(state.controller.model->document)};
}

std::array<std::pair<double, double>, 8> frame_handle_centres(const pw::Rect& r) {
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    return {{{double(r.left), double(r.top)},
             {double(r.right), double(r.top)},
             {double(r.left), double(r.bottom)},
             {double(r.right), double(r.bottom)},
             {cx, double(r.top)},
             {cx, double(r.bottom)},
             {double(r.left), cy},
             {double(r.right), cy}}};
}

bool frame_handles_shown(const OverlayState& state) {
    return state.visible && state.model && state.model->selected && state.other_charts.size() < 2;
}

namespace {

// The paint list keys its chart notice by the chart's id, not its ref.
std::string chart_notice_key(std::string_view chart_ref) {
    if (chart_ref.starts_with(kChartRefPrefix)) chart_ref.remove_prefix(kChartRefPrefix.size());
    return std::string(chart_ref);
}

}  // namespace

void show_refused_change(std::string_view chart_ref, std::string_view reason) {
    overlay::set_overlay_chart_notice(chart_notice_key(chart_ref), pw::message_clock_now_ms() + kRefusedChangeNoticeMs,
                                      "The change could not be made: " + std::string(reason));
}

bool show_refused_refit(IDispatch* application, std::string_view chart_ref, const Json& report) {
    if (!report.is_object() || report.value("reason", std::string()) != "not_editable") return false;
    std::string reason = "the chart has no editable document";
    if (auto chart = resolve_chart_ref(application, chart_ref); !chart)
        reason = chart.error().message;
    else if (auto format = check_stored_format(chart->tags, chart->tags.id); !format)
        reason = format.error().message;
    show_refused_change(chart_ref, reason);
    return true;
}

void show_refused_save(std::string_view chart_ref) {
    overlay::set_overlay_chart_notice(chart_notice_key(chart_ref), pw::message_clock_now_ms() + kRefusedChangeNoticeMs,
                                      "The presentation was not saved while this chart was drawn; save it again");
}

std::optional<std::string> refused_change_notice(std::string_view chart_ref) {
    return overlay::overlay_chart_notice(chart_notice_key(chart_ref), pw::message_clock_now_ms());
}

void rename_chart_notices(std::string_view old_ref, std::string_view new_ref) {
    overlay::rename_overlay_chart_notice(chart_notice_key(old_ref), chart_notice_key(new_ref));
    rename_notice_chart(old_ref, new_ref);
}

std::optional<std::string> shown_notice_pill(const OverlayState& state) {
    PresentPaintHost host(state.painter.get(), state);
    return overlay::notice_pill_text(state.controller, host);
}

std::optional<double> notice_pill_deadline_ms(const OverlayState& state) {
    if (!shown_notice_pill(state)) return std::nullopt;
    const double now = pw::message_clock_now_ms();
    std::optional<double> nearest;
    for (const std::optional<double> deadline :
         {overlay::overlay_chart_notice_deadline_ms(), notice_deadline_ms(), original_note_deadline_ms()})
        if (deadline && *deadline > now && (!nearest || *deadline < *nearest)) nearest = deadline;
    return nearest;
}

void grow_paint_bounds(std::optional<pw::Rect>& u, const pw::Rect& r) { u = u ? overlay::union_rects(*u, r) : r; }

OverlayPaint overlay_paint(OverlayState& state) {
    OverlayPaint out;
    if (!state.model) return out;
    // Hidden for an edit that is not (or no longer) this chart's: nothing shows.
    if (state.hidden_reason == "editing" && !text_edit_paint_snapshot(state)) return out;
    overlay::OverlayController& c = state.controller;
    std::optional<overlay::OverlayPaintList> list;
    {
        const PresentGestureMirror mirror(c);
        PresentPaintHost host(state.painter.get(), state);
        list = overlay::build_overlay_paint_list(c, host);
        note_spacing_hint_painted(list ? present_hinted_target(c, *list) : std::nullopt);
    }
    const std::size_t size = list ? list->items.size() : 0;
    const auto add_part = [&](std::size_t from, std::size_t to) {
        if (list && from < to)
            add_paint_items({list->items.begin() + std::ptrdiff_t(from), list->items.begin() + std::ptrdiff_t(to)}, out,
                            state.painter.get());
    };
    add_part(0, size);
    // While a chart text is edited in place only its own layer shows.
    if (state.hidden_reason == "editing") return out;
    // The window spans the whole chart, its grips, the orientation knob's
    // ring and the axis eye (overlay_window_reach): a press on any of them
    // reaches the overlay also when no pointer move told the controller
    // where the pointer is.
    if (!out.list.shapes.empty())
        if (const std::optional<pw::Rect> reach = overlay_window_reach(state)) grow_paint_bounds(out.bounds, *reach);
    return out;
}

void hide_overlay(OverlayState& state) {
    if (state.visible) pw::ShowWindow(state.hwnd, false);
    state.visible = false;
    state.painted_items.reset();
    state.outline_since_ms.reset();
}

bool present_on_repaint(OverlayState& state) {
    if (!std::exchange(state.controller.needs_repaint, false)) return false;
    present_overlay(state);
    return true;
}

bool overlay_in_front() {
    const pw::Hwnd fg = pw::GetForegroundWindow();
    const auto owner = fg ? pw::GetWindowThreadProcessId(fg) : std::nullopt;
    return !fg || (owner && owner->first == pw::GetCurrentProcessId());
}

void present_overlay(OverlayState& state) {
    state.presents += 1;
    const bool in_front = overlay_in_front();
    update_convert_tooltip(state, in_front);
    bool may_show = false;
    if (in_front) {
        if (state.hidden_reason == "background") state.hidden_reason.clear();
        may_show = state.hidden_reason.empty();
    } else if (state.hidden_reason.empty()) {
        state.hidden_reason = "background";
    }
    place_overlay_controller(state);
    // While a chart text is edited in place only its own layer shows.
    const bool editing_alone = !may_show && in_front && state.hidden_reason == "editing";
    OverlayPaint paint = may_show || editing_alone ? overlay_paint(state) : OverlayPaint{};
    // The Convert suggestion shows with the chart, or alone when no chart of ours is shown.
    if (may_show) add_excel_marker_paint(state, paint);
    else state.excel_marker.reset();
    if (may_show || state.hidden_reason == "no_chart") add_convert_badge_paint(state, paint);
    if (paint.list.shapes.empty() || !paint.bounds) return hide_overlay(state);

    const double scale = state.model ? state.model->ui_scale() : state.tc_button.scale;
    const pw::Rect& pane = state.model ? state.model->pane_rect : state.tc_button.pane_px;
    const auto m = std::int32_t(std::ceil(2 * scale));
    const std::optional<pw::Rect> clipped = overlay::inflate_and_clip_rect(*paint.bounds, m, pane);
    if (!clipped) {
        state.hidden_reason = "off_pane";
        return hide_overlay(state);
    }
    const pw::Rect window = *clipped;
    tk::PaintList list = to_window(paint.list, window);
    if (state.visible && state.painted_items && state.painted_items->second == window && state.painted_items->first == list)
        return;
    if (!state.painter) return;
    // Only the region of the shapes that changed is painted again while the
    // window keeps its place.
    auto painted = state.frames.paint(*state.painter, list, std::uintptr_t(state.hwnd), window,
                                      state.visible && pw::IsWindowVisible(state.hwnd));
    if (!painted) {
        state.frames.drop();
        write_log("WARN", "overlay: paint failed: " + painted.error().message);
        return hide_overlay(state);
    }
    if (*painted) {
        const LayeredFrameCache::Frame& frame = **painted;
        const double started = pw::message_clock_now_ms();
        // The window takes the painted region from the frame kept here.
        const bool ok = pw::UpdateLayeredWindow(
            state.hwnd, window, pw::LayeredFrameView{frame.image->width, frame.image->height, frame.image->pixels, frame.dirty()});
        state.frames.presented(ok, pw::message_clock_now_ms() - started);
        if (!ok) {
            write_log("WARN", "overlay: paint failed: the layered window refused the frame");
            return hide_overlay(state);
        }
    }
    pw::ShowWindow(state.hwnd, true);
    const double now = pw::message_clock_now_ms();
    state.paints += 1;
    if (!state.visible || !state.outline_since_ms) state.outline_since_ms = now;
    if (state.selection) state.selection_painted_ms = now;
    if (state.click_ms && (!state.click_painted_ms || *state.click_painted_ms < *state.click_ms))
        state.click_painted_ms = now;
    if (state.controller.hover_since && !state.hover_painted_ms) state.hover_painted_ms = now;
    state.visible = true;
    state.surface_px = window;
    state.painted_items = std::pair{std::move(list), window};
}

void place_module_toolbar(OverlayState& state) {
    // Whichever way the request is decided, the toolbar window hears of it.
    struct Notify {
        OverlayState& state;
        ~Notify() { notify_module_toolbar(state); }
    } notify{state};
    ModuleToolbarRequest& r = state.toolbar;
    r = ModuleToolbarRequest{};
    toolbar::set_same_scale_status(std::nullopt);
    auto hide = [&](std::string reason) { r.reason = std::move(reason); };
    const auto keys = selected_chart_keys();
    if (state.hidden_reason == "editing") return hide("editing");
    // A text edited in place shows its own format bar.
    if (overlay_text_edit_running()) return hide("text_edit");
    if (!state.visible) return hide(state.hidden_reason.empty() ? "overlay_hidden" : state.hidden_reason);
    if (state.dragging) return hide("dragging");
    // A popup runs its loop: the toolbar goes, unless the popup is its own.
    if (modal_popup_flag_tls() && !module_toolbar_popup_in_use()) return hide("menu_open");
    if (keys.size() >= 2 && (!state.model || !state.model->selected)) return hide("several_charts");
    if (!state.model) return hide("no_chart");
    const ShownChart& shown = *state.model;
    // The toolbar keeps clear of the chart's parts beyond its frame too (a
    // legend dragged onto the slide above it), not only of the frame.
    r.frame_px = rect_pt_to_px(shown.mapping, shown_chart_box(shown));
    if (keys.size() >= 2) {
        if (state.other_charts.size() + 1 < 2) return hide("several_charts");
        r.show = true;
        r.chart_ref = shown.chart_ref;
        r.anchor_px = r.frame_px;
        // The selected charts' "Same scale": its hint, and pressed while they
        // share one scale link.
        std::vector<toolbar::SameScaleEntry> entries;
        for (const OtherChart& other : state.other_charts) entries.push_back(other.same_scale);
        if (!entries.empty()) {
            r.same_scale_status = toolbar::same_scale_status(entries);
            r.groups = {toolbar::same_scale_module(entries)};
            r.same_scale_entries = std::move(entries);
        }
        toolbar::set_same_scale_status(r.same_scale_status);
        return;
    }
    if (!shown.selected) return hide("not_selected");
    r.show = true;
    r.chart_ref = shown.chart_ref;
    r.anchor_px = r.frame_px;
    if (!state.selection || state.selection->chart_ref != shown.chart_ref || state.selection->element == "plotArea") {
        if (shown.model) r.groups = element_toolbar_groups(shown.model, "plotArea", {"plotArea"}).groups;
        return;
    }
    r.element = state.selection->element;
    r.elements = state.selection->ids();
    if (!shown.model) return;
    // The toolbar follows the element clicked last; its edits reach every
    // selected element.
    const ElementToolbarGroups& built = element_toolbar_groups(shown.model, *r.element, r.elements);
    // A closed toolbar shows nothing (a selection of elements that share no
    // toolbar, an element that has none).
    if (built.closed) {
        r = ModuleToolbarRequest{};
        r.element = state.selection->element;
        r.elements = state.selection->ids();
        return hide("closed");
    }
    r.groups = built.groups;
    r.element_level = !built.chart_level;
    std::optional<pw::Rect> anchor;
    for (const auto& e : shown.model->elements)
        if (e.id == state.selection->element) grow_paint_bounds(anchor, rect_pt_to_px(shown.mapping, RectPt{e.x, e.y, e.width, e.height}));
    if (anchor) r.anchor_px = *anchor;
}

}  // namespace kg::addin
