#include "src-pptx-com-addin/src/overlay/convert_badge.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"

#include <unordered_map>

#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/convert/original_watch.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/chart_menu.h"
#include "src-pptx-com-addin/src/overlay/chart_menu_outcome.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/overlay_drag.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/slide_view.h"
#include "src-pptx-com-addin/src/overlay/slide_view_state.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/model/chart_frames.h"
#include "src-pptx-com-addin/src/overlay/chart_gesture.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/axis_eye.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"
#include "src-pptx-com-addin/ui-model/text_edit/edit_journal.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_placement.h"
#include "src-pptx-com-addin/ui-model/window_records/window_records.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/axis_drag_report.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/drag_ghosts.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/element_groups.h"
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"
#include "src-pptx-com-addin/ui/kit/controls.h"
#include "src-pptx-com-addin/plan/label_cap.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

Json optional_number(const std::optional<double>& v) { return v ? overlay::snapshot_number(*v) : Json(nullptr); }
Json optional_text(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }

Json int_rect(const pw::Rect& r) {
    return Json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
}

Json chart_key_json(const ChartKey& k) { return Json{{"slide_id", k.slide_id}, {"shape_id", k.shape_id}}; }

overlay::PixelMapping pixel_mapping(const ShownChart& shown) {
    return {shown.mapping.origin_x, shown.mapping.origin_y, shown.mapping.scale_x, shown.mapping.scale_y};
}

// The selection as the snapshot writes it: the selected element's target
// with its parts and its elements' pixel boxes.
Json selection_json(const OverlayState& s) {
    if (!s.selection || !s.model || !s.model->model) return nullptr;
    const overlay::ElementSelection target =
        s.selection->spec ? *s.selection->spec : overlay::ElementSelection::element(s.selection->element);
    const overlay::SelectionTargetKeys keys = overlay::selection_target_keys(target);
    const auto& elements = s.model->model->elements;
    const std::vector<std::string> element_keys = overlay::selected_overlay_elements(target, elements);
    return Json{{"chart_ref", s.selection->chart_ref},
                {"kind", keys.kind},
                {"axis", keys.axis},
                {"series", keys.series},
                {"parts", overlay::selection_parts(target)},
                {"element_keys", element_keys},
                {"elements_px", overlay::element_boxes(elements, element_keys, pixel_mapping(*s.model))}};
}

// Whether a control of the toolbar (or of one of its panels) is a choice
// that opens the colour picker.
bool has_colour_choice(const std::vector<toolbar::ToolbarControl>& controls) {
    for (const toolbar::ToolbarControl& c : controls) {
        const auto* choice = std::get_if<toolbar::ChoiceAction>(&c.action);
        if (choice && opens_colour_picker(choice->options)) return true;
        const auto* panel = std::get_if<toolbar::PanelAction>(&c.action);
        if (panel && has_colour_choice(panel->controls)) return true;
    }
    return false;
}

// What the module toolbar was asked to show: the selected element's own
// toolbar ("element", its groups and controls) or the chart-level one.
// One control: id, label, pressed; a choice's option labels ("options")
// and the index of the current one ("current"); a choice that opens the
// colour picker also what the picker lets the user pick ("picker": the
// swatches' colour texts and "Custom Color...", the names a pick takes,
// where its options may be named colours the picker does not show); a
// panel's controls ("cells", in the same form); a text field is marked
// ("text": true).
Json module_toolbar_control_json(const toolbar::ToolbarControl& c, const std::vector<std::string>& picker) {
    Json out{{"id", c.id}, {"label", c.label}, {"pressed", c.pressed}};
    if (std::holds_alternative<toolbar::TextEntryAction>(c.action)) out["text"] = true;
    if (const auto* choice = std::get_if<toolbar::ChoiceAction>(&c.action)) {
        Json labels = Json::array();
        for (const toolbar::ToolbarOption& o : choice->options) labels.push_back(o.label);
        out["options"] = std::move(labels);
        out["current"] = choice->current ? Json(*choice->current) : Json(nullptr);
        if (opens_colour_picker(choice->options)) out["picker"] = picker;
    } else if (const auto* panel = std::get_if<toolbar::PanelAction>(&c.action)) {
        Json cells = Json::array();
        for (const toolbar::ToolbarControl& cell : panel->controls)
            cells.push_back(module_toolbar_control_json(cell, picker));
        out["cells"] = std::move(cells);
    }
    return out;
}

// A live slider's value and maximum with its thumb on the screen: the
// thumb's centre for the value and for either end of the track inside the
// item's box (screen pixels) at the toolbar's scale.
Json slider_json(const ModuleToolbarSlider& slider, const ControlBox& r, double scale) {
    const auto x_of = [&](std::size_t v) {
        return std::round(kit::kit_slider_x(r.left, scale, std::int64_t(v), 0, std::int64_t(slider.max)));
    };
    return Json{{"value", slider.value},
                {"max", slider.max},
                {"thumb_px", Json{{"x", x_of(slider.value)},
                                  {"y", (r.top + r.bottom) * 0.5},
                                  {"x_min", x_of(0)},
                                  {"x_max", x_of(slider.max)}}}};
}

// One button of the shown toolbar: what its item does, its colour swatch,
// its tip and where it is on the screen (zero when it has no box).
Json module_toolbar_button_json(const toolbar::ToolbarControl& c, const std::unordered_map<std::string, ControlBox>& boxes,
                                double scale) {
    const bool choice = std::holds_alternative<toolbar::ChoiceAction>(c.action);
    const std::optional<ModuleToolbarSlider> slider = module_toolbar_slider(c.id);
    const toolbar::KitControl kit = toolbar::build_kit_control(c);
    const auto box = boxes.find(c.id);
    const ControlBox r = box != boxes.end() ? box->second : ControlBox{};
    const std::optional<std::string> swatch = toolbar::current_swatch_color(c.action);
    return Json{{"id", c.id},
                {"label", c.label},
                {"enabled", !std::holds_alternative<std::monostate>(c.action)},
                {"pressed", c.pressed},
                {"choice", choice && !slider},
                {"slider", slider ? slider_json(*slider, r, scale) : Json(nullptr)},
                {"panel", std::holds_alternative<toolbar::PanelAction>(c.action)},
                {"text", std::holds_alternative<toolbar::TextEntryAction>(c.action)},
                {"swatch", optional_text(swatch)},
                {"tip", kit.tip ? Json(*kit.tip) : Json(nullptr)},
                {"rect_px", Json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}}}};
}

// The text field of a text item while it is open: what it holds, its
// cursor and selection, and where the window shows it (the field's own
// box, under its item; null while shown nowhere); null otherwise.
Json editing_json(const Json& press) {
    const Json field = press.value("text_field", Json());
    if (!field.is_object()) return nullptr;
    return Json{{"control", field.value("control", Json())},
                {"combo", field.value("combo", false)},
                {"text", field.value("text", std::string())},
                {"caret", field.value("caret", Json())},
                {"selection", field.value("selection", Json())},
                {"selected_text", field.value("selected_text", Json())},
                {"rect_px", field.value("rect_px", Json())}};
}

// The toolbar as its window shows it: whether it is visible (else why it
// is hidden), the layout style the settings file asks for, and the shown
// toolbar's chart, kind, place, rows of buttons and keyboard focus.
void add_module_toolbar_shown(const ModuleToolbarRequest& r, const std::unordered_map<std::string, ControlBox>& boxes,
                              const Json& press, Json& out) {
    const ModuleToolbarShown& shown = module_toolbar_shown();
    const bool visible = shown.status.empty() && shown.rect;
    const auto file = addin_settings_file();
    out["visible"] = visible;
    out["layout"] = toolbar::toolbar_layout_text_is_card(read_addin_settings_text(), kAddinSettingsLimits) ? "card" : "list";
    out["setting_file"] = file ? Json(file->string()) : Json(nullptr);
    out["hidden_reason"] = visible ? Json(nullptr) : Json(shown.status);
    out["last"] = press.value("last_press", Json());
    out["keys"] = module_toolbar_keys_report();
    out["editing"] = editing_json(press);
    if (!visible) {
        out["shown"] = nullptr;
        return;
    }
    Json rows = Json::array();
    std::optional<std::size_t> focus;
    std::size_t flat = 0;
    const Json keyboard = press.value("keyboard_focus", Json());
    for (const toolbar::ToolbarControlGroup& g : r.groups) {
        Json buttons = Json::array();
        for (const toolbar::ToolbarControl& c : g.controls) {
            if (keyboard.is_string() && keyboard.get<std::string>() == c.id) focus = flat;
            buttons.push_back(module_toolbar_button_json(c, boxes, shown.scale));
            ++flat;
        }
        rows.push_back(Json{{"title", g.name}, {"buttons", std::move(buttons)}});
    }
    out["shown"] = Json{{"chart_ref", r.chart_ref},
                        {"kind", shown.kind},
                        {"key", optional_text(r.element)},
                        {"selected", r.elements},
                        {"rect_px", Json{{"left", shown.rect->left},
                                         {"top", shown.rect->top},
                                         {"right", shown.rect->right},
                                         {"bottom", shown.rect->bottom}}},
                        {"rows", std::move(rows)},
                        {"focus", focus ? Json(*focus) : Json(nullptr)}};
}

Json module_toolbar_json(const ModuleToolbarRequest& r, const std::vector<std::string>& picker) {
    const Json press = module_toolbar_press_report();
    // The controls' screen boxes as last laid out, by id.
    std::unordered_map<std::string, ControlBox> boxes;
    if (press.contains("controls_px") && press["controls_px"].is_array())
        for (const Json& b : press["controls_px"])
            if (b.is_object() && b.value("id", Json()).is_string())
                boxes[b["id"].get<std::string>()] = ControlBox{b.value("left", 0.0), b.value("top", 0.0),
                                                          b.value("right", 0.0), b.value("bottom", 0.0)};
    Json groups = Json::array();
    for (const toolbar::ToolbarControlGroup& g : r.groups) {
        Json controls = Json::array();
        // The group's control records: a command has a pressed state, a
        // choice or a panel none.
        std::vector<ControlItem> items;
        for (const toolbar::ToolbarControl& c : g.controls) {
            controls.push_back(module_toolbar_control_json(c, picker));
            ControlItem item{c.id, c.label, true, std::nullopt, std::nullopt};
            if (std::holds_alternative<toolbar::CommandAction>(c.action)) item.pressed = c.pressed;
            if (const auto it = boxes.find(c.id); it != boxes.end()) item.rect = it->second;
            items.push_back(std::move(item));
        }
        Json group = toolbar_group_record(g.name, items, 0, 0);
        group["controls"] = std::move(controls);
        groups.push_back(std::move(group));
    }
    Json out{{"show", r.show},
             {"element", optional_text(r.element)},
             {"elements", r.elements},
             {"level", r.element_level ? "element" : "chart"},
             {"same_scale_status", optional_text(r.same_scale_status)},
             {"groups", std::move(groups)}};
    for (const auto& [key, value] : press.items()) out[key] = value;
    // The toolbar's popups while open (null otherwise): the kit list of a
    // choice, the colour picker, the panel of a table.
    const ToolbarPopupWindows& popups = toolbar_popup_windows();
    out["choosing"] = press.value("choice", Json()).is_object() ? overlay_menu_popup_report() : Json(nullptr);
    out["picking"] = popups.colour_report ? popups.colour_report() : Json(nullptr);
    out["panel"] = popups.panel_report ? popups.panel_report() : Json(nullptr);
    add_module_toolbar_shown(r, boxes, press, out);
    return out;
}

std::optional<chart::Rect> snapshot_inner_plot_box(const OverlayState& s);
Json inner_plot_json(const OverlayState& s);

// An axis record of the shown chart's model: its laid-out domain, the
// interval the document asks for and the one it sets, and whether the
// axis' labels (its bounds) are drawn; for the secondary axis its side and
// whether zero lies in its range.
Json axis_record_json(const overlay::OverlayModel& model, const overlay::AxisHandleInfo& info, bool secondary) {
    const std::string labels = "axisLabel-" + info.side + "-";
    const bool drawn = std::any_of(model.elements.begin(), model.elements.end(),
                                   [&](const overlay::OverlayElement& e) { return e.id.starts_with(labels); });
    Json options = Json::array();
    for (const auto& v : {info.custom_min, info.custom_max})
        if (v) options.push_back(overlay::snapshot_number(*v));
    Json out{{"domain", Json::array({overlay::snapshot_number(info.geometry.lo), overlay::snapshot_number(info.geometry.hi)})},
             {"options", std::move(options)},
             {"bounds_drawn", drawn},
             {"draggable", info.draggable},
             {"max_responds", overlay::axis_max_responds(model, secondary)}};
    if (secondary) {
        out["side"] = info.side;
        const double lo = std::min(info.geometry.lo, info.geometry.hi), hi = std::max(info.geometry.lo, info.geometry.hi);
        out["zero_in_range"] = lo <= 0 && 0 <= hi;
    } else {
        out["preferred"] = info.preferred_interval ? overlay::snapshot_number(*info.preferred_interval) : Json(nullptr);
        out["custom"] = info.custom_interval ? overlay::snapshot_number(*info.custom_interval) : Json(nullptr);
    }
    return out;
}

// The frames of the selected charts as the overlay model lays them out
// (pixels): the shown chart's from its model's "frame" element, the others'
// from the model's chart list, which the add-in's selection fills (the
// charts' frames as the last sync read them).
Json snapshot_chart_frames_json(const OverlayState& s) {
    Json out = Json::array();
    if (!s.model || !s.model->selected) return out;
    const ShownChart& shown = *s.model;
    const ScreenMapping& m = shown.mapping;
    overlay::OverlayView view;
    view.origin_x = m.origin_x;
    view.origin_y = m.origin_y;
    view.per_point_x = m.scale_x;
    view.per_point_y = m.scale_y;
    view.dpi = shown.dpi;
    view.engaged = true;
    const std::string current = shown.model ? shown.model->chart_id : shown.chart_ref;
    std::vector<overlay::SelectedChart> selected{
        {current, {shown.frame.left, shown.frame.top, shown.frame.width, shown.frame.height}}};
    for (const OtherChart& o : s.other_charts)
        if (o.key != shown.chart) selected.push_back({o.chart_id, {o.frame.left, o.frame.top, o.frame.width, o.frame.height}});
    overlay::set_selected_charts(view, selected);
    const auto frames = overlay::chart_frames_of(overlay::chart_frame_handles(view.charts, shown.model.get(), view));
    for (const overlay::ChartFrameView& f : overlay::chart_frame_views(frames))
        out.push_back(Json{{"chart_ref", f.chart_id == current ? shown.chart_ref : f.chart_id},
                           {"top_left_px", Json::array({overlay::snapshot_round(f.top_left.x), overlay::snapshot_round(f.top_left.y)})},
                           {"bottom_right_px", Json::array({overlay::snapshot_round(f.bottom_right.x),
                                                            overlay::snapshot_round(f.bottom_right.y)})}});
    return out;
}

// This thread's timed steps: runs, total and largest time each.
Json perf_json() {
    Json out = Json::object();
    for (const auto& [step, t] : perf_table().steps)
        out[step] = Json{{"count", t.runs}, {"total_ms", overlay::snapshot_number(t.total_ms)},
                         {"max_ms", overlay::snapshot_number(t.max_ms)}};
    return out;
}

// The look of the chart's band: selected or hovered, and what it shows.
Json band_json(const OverlayState& s) {
    const bool running = s.dragging || overlay_drag_running(s);
    // The controller's look of the chart, as it stood after the last event
    // it was placed for.
    Json look = nullptr;
    if (s.model && s.visible)
        if (const std::optional<std::string_view> chart_look = overlay::chart_look(s.controller))
            look = std::string(*chart_look);
    bool orient = false;
    if (s.model && s.model->model && !running && s.other_charts.empty()) {
        const Json& doc = s.model->model->document;
        const auto type = doc.is_object() ? doc.find("chartType") : doc.end();
        orient = type != doc.end() && type->is_string() &&
                 handles::has_orientation_arrow(type->get_ref<const std::string&>());
    }
    Json hover = nullptr;
    if (const Json inner = s.model ? inner_plot_json(s) : Json(nullptr); inner.is_object()) hover = inner["hover"];
    return Json{{"look", std::move(look)},
                {"hover", std::move(hover)},
                {"frame_brackets", true},
                {"orient_arrow", orient},
                {"shade", snapshot_inner_plot_box(s) ? "band" : "frame"},
                {"grey_grab", true},
                // With an element of the chart selected, the pointer on the
                // chart's bare frame area brings the frame's line up.
                {"hover_line", s.controller.over_frame_area},
                {"others_shaded", !s.other_charts.empty()}};
}

// The "Same scale" mark over a selected chart whose scale is linked: at the
// value axis' labels, kept below the frame's top.
Json link_mark_json(const OverlayState& s) {
    if (!s.model || !s.model->model || !s.visible || !s.model->selected) return nullptr;
    const overlay::OverlayModel& model = *s.model->model;
    const std::optional<std::string> link = chart::scale_link_id(model.document);
    const std::optional<std::string> side = chart::primary_value_axis_side(model.document);
    if (!link || !side) return nullptr;
    const std::string prefix = "axisLabel-" + *side + "-";
    std::optional<double> left, top, frame_top;
    for (const overlay::OverlayElement& e : model.elements) {
        if (e.id == "frame" && !frame_top) frame_top = e.y;
        if (!e.id.starts_with(prefix)) continue;
        left = left ? std::min(*left, e.x) : e.x;
        top = top ? std::min(*top, e.y) : e.y;
    }
    if (!left) return nullptr;
    const ScreenMapping& m = s.model->mapping;
    const double k = s.model->ui_scale();
    double y = m.origin_y + *top * m.scale_y - 24 * k;
    if (frame_top) y = std::max(y, m.origin_y + *frame_top * m.scale_y + 4 * k);
    return Json{{"text", "Same scale"},
                {"x_px", overlay::snapshot_single(float(m.origin_x + *left * m.scale_x))},
                {"y_px", overlay::snapshot_single(float(y))},
                {"link_id", *link}};
}

// "Showing <shown> of <total> data labels: …" while the chart draws only
// some of its data labels.
Json label_notice_json(const OverlayState& s) {
    if (!s.model || !s.model->model || !s.visible || !s.model->model->dense_labels) return nullptr;
    const overlay::OverlayModel& model = *s.model->model;
    return plan::label_cap_notice(model.flagged_label_count, model.data_label_count);
}

Json overlay_json(const OverlayState& s, const std::vector<std::string>& picker) {
    Json o{{"installed", true},
           {"visible", s.visible},
           {"hidden_reason", s.hidden_reason.empty() ? Json(nullptr) : Json(s.hidden_reason)},
           {"hwnd", std::int64_t(s.hwnd)},
           {"surface_px", s.visible ? int_rect(s.surface_px) : Json(nullptr)},
           {"now_ms", overlay::snapshot_number(pw::message_clock_now_ms())},
           {"outline_since_ms", optional_number(s.outline_since_ms)},
           {"click_ms", optional_number(s.click_ms)},
           {"click_painted_ms", optional_number(s.click_painted_ms)},
           {"hover_painted_ms", optional_number(s.hover_painted_ms)},
           {"perf", perf_json()},
           {"value_axis", nullptr},
           {"secondary_axis", nullptr},
           {"hover_outline_px", nullptr},
           {"hover_other_px", nullptr},
           {"band", band_json(s)},
           {"selection_painted_ms", optional_number(s.selection_painted_ms)},
           {"hover", optional_text(s.controller.hovered_element_id)},
           {"hover_ms", optional_number(s.controller.hover_since)},
           {"syncs", s.syncs},
           {"presenting_syncs", s.presenting_syncs},
           {"paints", s.paints},
           {"events", s.events},
           {"win_events", s.win_events},
           {"last_sync_reason", s.last_sync_reason},
           {"watching", s.watching},
           {"last_delete", s.last_delete},
           {"last_key", s.last_key},
           {"last_commit", s.last_commit},
           {"context_menu", chart_menu_report()},
           {"last_menu_choice", last_chart_menu_choice()},
           {"popup_menu", overlay_menu_popup_report()},
           {"module_toolbar", module_toolbar_json(s.toolbar, picker)},
           {"chart_outline_px", nullptr},
           {"slide_pane_px", nullptr},
           {"dpi", nullptr},
           {"bar_padding", nullptr},
           {"chart_selected", false},
           {"shown_chart", nullptr},
           {"direct_label_side_button", nullptr},
           {"spacing_hint", spacing_hint_json()},
           {"active_pill", active_pill_json(s)},
           {"blueprint", nullptr},
           {"other_charts", Json::array()}};
    Json selected = Json::array();
    for (const ChartKey& k : selected_chart_keys()) selected.push_back(chart_key_json(k));
    o["selected_charts"] = std::move(selected);
    o["chart_frames"] = snapshot_chart_frames_json(s);
    for (const OtherChart& other : s.other_charts)
        o["other_charts"].push_back(Json{{"chart_ref", other.chart_id},
                                         {"shape_id", other.key.shape_id},
                                         {"frame_pt", overlay::frame_object(other.frame.left, other.frame.top,
                                                                            other.frame.width, other.frame.height)}});
    if (!s.model) return o;
    const ShownChart& shown = *s.model;
    o["shown_chart"] = Json{{"chart_ref", shown.chart_ref},
                            {"slide_id", shown.chart.slide_id},
                            {"shape_id", shown.chart.shape_id},
                            {"selected", shown.selected}};
    o["chart_selected"] = shown.selected;
    o["dpi"] = shown.dpi;
    o["slide_pane_px"] = int_rect(shown.pane_rect);
    o["slide_pane_px"]["source"] = shown.pane_source;
    if (shown.model) o["bar_padding"] = overlay::snapshot_number(shown.model->bar_padding);
    // What the shown chart's model holds: the charts drawn (it and the
    // others selected beside it), its elements, the paints so far and, with
    // a layout, the plot's rectangle on the slide.
    if (shown.model) {
        const overlay::OverlayModel& m = *shown.model;
        Json plot = nullptr;
        // The layout is in chart pixels: its canvas spans the chart's frame.
        if (m.has_layout && m.layout_span[0] > 0 && m.layout_span[1] > 0) {
            const double sx = shown.frame.width / m.layout_span[0], sy = shown.frame.height / m.layout_span[1];
            plot = overlay::frame_object(shown.frame.left + m.plot_frame.x * sx, shown.frame.top + m.plot_frame.y * sy,
                                         m.plot_frame.width * sx, m.plot_frame.height * sy);
        }
        o["blueprint"] = Json{{"charts", 1 + s.other_charts.size()},
                              {"elements", m.elements.size()},
                              {"paints", s.paints},
                              {"plot_scene_pt", std::move(plot)}};
        // A corner resize lays its preview out again within a budget.
        const Json relayouts = chart_gesture_relayouts_json(s);
        if (relayouts.is_object())
            for (auto it = relayouts.begin(); it != relayouts.end(); ++it) o["blueprint"][it.key()] = it.value();
    }
    if (shown.model && shown.model->primary_axis_handles)
        o["value_axis"] = axis_record_json(*shown.model, *shown.model->primary_axis_handles, false);
    if (shown.model && shown.model->secondary_axis_handles)
        o["secondary_axis"] = axis_record_json(*shown.model, *shown.model->secondary_axis_handles, true);
    if (s.visible && !shown.selected && shown.model)
        if (auto f = overlay::selected_chart_frame(*shown.model))
            o["hover_outline_px"] = overlay::rectangle_object(pixel_mapping(shown), f->x, f->y, f->width, f->height);
    // Another chart under the pointer: its outline, slide points to pixels.
    if (s.visible)
        if (const auto& other = s.controller.hover_outline)
            o["hover_other_px"] =
                overlay::rectangle_object(pixel_mapping(shown), other->x, other->y, other->width, other->height);
    if (s.visible && shown.selected && shown.model)
        if (auto f = overlay::selected_chart_frame(*shown.model))
            o["chart_outline_px"] = overlay::rectangle_object(pixel_mapping(shown), f->x, f->y, f->width, f->height);
    // The side button of selected direct series labels: its box in slide
    // points and pixels, the way its arrow points.
    if (const auto button = direct_label_side_button(s))
        o["direct_label_side_button"] =
            Json{{"pt", Json{{"left", button->box.left}, {"top", button->box.top}, {"width", button->box.width},
                             {"height", button->box.height}}},
                 {"px", int_rect(rect_pt_to_px(shown.mapping, button->box))},
                 {"angle", button->angle}};
    // The axis eye of the selected value axis as last painted: its centre in
    // slide points and pixels, the axis it shows, hovered or pressed.
    if (s.visible)
        if (const std::optional<overlay::OverlayPoint> eye = overlay::axis_eye_center(s.controller)) {
            const overlay::OverlayPoint pt = s.controller.placement.view.to_pt(*eye);
            const overlay::AxisHandleInfo* info = overlay::axis_handles_for_selection(s.controller);
            o["axis_eye"] = Json{{"pt", Json::array({overlay::snapshot_number(pt.x), overlay::snapshot_number(pt.y)})},
                                 {"px", Json::array({overlay::snapshot_round(eye->x), overlay::snapshot_round(eye->y)})},
                                 {"axis", info ? Json(info->side) : Json(nullptr)},
                                 {"hover", s.controller.axis_eye_hover},
                                 {"pressed", s.controller.axis_eye_pressed}};
            // A switched-off axis' preview: its box in pixels and its labels.
            const auto measure = [](const std::string& text, double size) {
                return std::pair<double, double>{overlay::text_width_measured(text, size, ""), 1.2 * size};
            };
            Json preview = nullptr;
            if (const auto p = overlay::eye_axis_preview(s.controller, measure)) {
                Json labels = Json::array();
                for (const overlay::PaintItem& item : p->items)
                    if (const auto* t = std::get_if<overlay::TextItem>(&item)) labels.push_back(t->text);
                preview = Json{{"px", Json::array({overlay::snapshot_round(p->bounds.left), overlay::snapshot_round(p->bounds.top),
                                                   overlay::snapshot_round(p->bounds.right),
                                                   overlay::snapshot_round(p->bounds.bottom)})},
                               {"labels", std::move(labels)}};
            }
            o["axis_eye"]["preview"] = std::move(preview);
        }
    return o;
}

// The outlines of the selection (its elements that take part in its
// outline) and of the hovered element's group.
Json outline_records(const OverlayState& s) {
    if (!s.model || !s.model->model || !s.visible) return nullptr;
    Json out = Json::array();
    const overlay::OverlayModel& model = *s.model->model;
    const auto& elements = model.elements;
    const overlay::PixelMapping m = pixel_mapping(*s.model);
    if (s.selection) {
        const overlay::ElementSelection target = overlay_selection_model_spec(*s.selection);
        std::vector<std::string> done;
        for (const std::string& id : overlay::selected_overlay_elements(target, elements))
            if (overlay::hit_axis_or_legend_part(&target, id) && std::find(done.begin(), done.end(), id) == done.end()) {
                done.push_back(id);
                out.push_back(overlay::outline_record(model, elements, id, "selection", m));
            }
    }
    if (const auto& hover = s.controller.hovered_element_id)
        for (const overlay::OverlayElement* e : overlay::related_element_ids(model.linked_ids, elements, *hover))
            out.push_back(overlay::outline_record(model, elements, e->id, "hover", m));
    return out;
}

// The text-editing report: the sessions ended and the last one's record
// at its top, each toolbar button's rectangle as `rect`, and the notice of
// the shown chart (none without one), whichever chart an edit runs on.
Json text_edit_json(const OverlayState& s) {
    Json report = text_edit_report();
    report["notice"] = nullptr;
    if (s.model)
        if (auto notice = notice_for(s.model->chart_ref, pw::message_clock_now_ms())) report["notice"] = *notice;
    const Json& journal = report["journal"];
    report["ended"] = journal.is_object() && journal.contains("ended") ? journal["ended"] : Json(0);
    report["last"] = journal.is_object() && journal.contains("last") ? journal["last"] : Json(nullptr);
    if (report["toolbar"].is_array())
        for (Json& button : report["toolbar"]) {
            Json rect = Json::array();
            if (button.contains("px") && button["px"].is_array())
                for (const Json& edge : button["px"])
                    rect.push_back(edge.is_number() ? overlay::snapshot_single(edge.get<float>()) : Json(nullptr));
            button["rect"] = std::move(rect);
        }
    return report;
}

// The frame resize handles as the overlay paints them: the corners
// (codes 0-3) or the sides (codes 4-7), centres rounded.
Json resize_handle_records(const OverlayState& s, bool sides) {
    static constexpr const char* kNames[] = {"top_left", "top_right", "bottom_left", "bottom_right",
                                             "top",      "bottom",    "left",        "right"};
    Json out = Json::array();
    if (!frame_handles_shown(s)) return out;
    const auto centres = frame_handle_centres(rect_pt_to_px(s.model->mapping, s.model->frame));
    for (std::size_t code = sides ? 4 : 0; code < (sides ? 8u : 4u); ++code) {
        Json r{{"chart_ref", s.model->chart_ref},
               {"corner", kNames[code]},
               {"x", overlay::snapshot_round(centres[code].first)},
               {"y", overlay::snapshot_round(centres[code].second)}};
        if (sides) r["side"] = kNames[code];
        out.push_back(std::move(r));
    }
    return out;
}

// The recorded frames of a handle drag's path.
Json drag_frames_json(const std::vector<overlay::DragTrailPoint>& frames) {
    Json out = Json::array();
    for (const overlay::DragTrailPoint& f : frames)
        out.push_back(Json{{"x", f.x},
                           {"y", f.y},
                           {"value", overlay::snapshot_number(f.value)},
                           {"padding", overlay::snapshot_number(f.value)},
                           {"input_ms", overlay::snapshot_number(f.input_ms)},
                           {"painted_ms", overlay::snapshot_number(f.painted_ms)}});
    return out;
}

// The last finished handle drag; a drag whose commit failed is not
// cancelled (its error stays in the log and the commit record).
Json last_drag_json(const OverlayState& s) {
    const std::optional<overlay::LastDragReport>& r = s.controller.last_drag;
    if (!r) return nullptr;
    const bool gap = r->kind == "bar_gap";
    return Json{{"kind", r->kind},
                {"side", r->side},
                {"column", r->column ? Json(*r->column) : Json(nullptr)},
                {"preview", r->preview},
                {"mode", r->mode.empty() ? Json(nullptr) : Json(r->mode)},
                {"start", overlay::snapshot_number(r->start)},
                {"end", overlay::snapshot_number(r->end)},
                {"start_padding", gap ? overlay::snapshot_number(r->start) : Json(nullptr)},
                {"end_padding", gap ? overlay::snapshot_number(r->end) : Json(nullptr)},
                {"cancelled", r->cancelled || (!r->committed && r->error.empty())},
                {"frames", drag_frames_json(r->trail)},
                {"last_commit", r->commit}};
}

// The running drag's report with what the model shows beside it: the
// axis value's label and pill, the legend's dock, the snap candidates, the
// ghost of what moves and whether the chart is veiled.
Json drag_report_json(const OverlayState& s) {
    static constexpr const char* kSides[] = {"left", "right", "top", "bottom"};
    Json out = running_overlay_drag_json(s);
    if (!out.is_object()) return out;
    // A shaded region's drag is no handle's: it has no values to report.
    for (const char* key : {"column", "start", "value", "padding", "readout", "refusal"})
        if (!out.contains(key)) out[key] = nullptr;
    if (!out.contains("frames")) out["frames"] = 0;
    out["bound_label"] = nullptr;
    out["legend_position"] = nullptr;
    out["candidates"] = nullptr;
    out["ghost"] = nullptr;
    out["dim"] = false;
    const RunningHandleDrag running = running_overlay_handle_drag(s);
    if (!running.drag) return out;
    const overlay::HandleDrag& drag = *running.drag;
    const std::optional<std::uint32_t> column = overlay::handle_column(drag.target);
    out["column"] = column ? Json(*column) : Json(nullptr);
    const bool legend = std::holds_alternative<overlay::LegendTarget>(drag.target);
    if (legend) out["legend_position"] = overlay::legend_drag_dock_name(drag).value_or("free");
    if (!running.model || !s.model) return out;
    const overlay::OverlayModel& m = *running.model;
    const Json changed = overlay::apply_drag_writes_to_document(drag, m.document);
    if (const auto bound = overlay::axis_drag_snapshot(drag, changed, m.left_pt, m.top_pt))
        out["bound_label"] = Json{{"text", bound->text},
                                  {"side", bound->side < 4 ? kSides[bound->side] : "left"},
                                  {"pill_pt", Json::array({overlay::snapshot_number(bound->x),
                                                           overlay::snapshot_number(bound->y)})}};
    const auto candidates = overlay::snap_candidates_for_drag(drag, m.left_pt, m.top_pt);
    out["candidates"] = Json{{"count", candidates.size()},
                             {"snapped", std::count_if(candidates.begin(), candidates.end(),
                                                       [](const overlay::SnapPoint& p) { return p.marked; })}};
    const std::vector<std::string> selected = s.selection ? s.selection->ids() : std::vector<std::string>{};
    const auto box = overlay::ghost_outlines_elements(drag.target, m.elements, selected);
    const overlay::DragGhostPaths labels = overlay::ghost_outlines_labels(drag.target, m.elements, selected);
    const std::size_t figures = labels.lines.size() + labels.areas.size();
    const auto* arrow = std::get_if<overlay::AnnotationTarget>(&drag.target);
    const bool arrow_end = arrow && (arrow->handle == 0 || arrow->handle == 1);
    if (box && (!arrow_end || figures > 0))
        out["ghost"] = Json{{"px", overlay::rectangle_object(pixel_mapping(*s.model), box->x, box->y, box->width, box->height)},
                            {"pt", overlay::frame_object(box->x, box->y, box->width, box->height)},
                            {"filled", arrow == nullptr},
                            {"shaped", figures > 0},
                            {"leaders", labels.leaders.size()},
                            {"arrow_figures", figures},
                            {"label", labels.box ? Json{{"pt", overlay::frame_object(labels.box->x, labels.box->y,
                                                                                     labels.box->width,
                                                                                     labels.box->height)}}
                                                 : Json(nullptr)}};
    out["dim"] = legend && overlay::overlay_chart_rect(m).has_value();
    return out;
}

// The inner plot box of the shown chart (the "frame" element inset by the
// plot margins), slide points; none without a model or margins.
std::optional<chart::Rect> snapshot_inner_plot_box(const OverlayState& s) {
    if (!s.model || !s.model->model) return std::nullopt;
    overlay::OverlayController c;
    c.model = s.model->model;
    return overlay::inner_plot_box(c);
}

// An edge in pixels as the snapshot rounds it: through single precision.
std::int64_t snapshot_px_edge(double pt, double origin, double scale) {
    return overlay::snapshot_round(double(float(origin + pt * scale)));
}

Json plot_area_px_json(const OverlayState& s) {
    const auto box = snapshot_inner_plot_box(s);
    if (!box) return nullptr;
    const ScreenMapping& m = s.model->mapping;
    return Json::array({snapshot_px_edge(box->x, m.origin_x, m.scale_x), snapshot_px_edge(box->y, m.origin_y, m.scale_y),
                        snapshot_px_edge(box->x + box->width, m.origin_x, m.scale_x),
                        snapshot_px_edge(box->y + box->height, m.origin_y, m.scale_y)});
}

// The inner plot box while the chart is shown alone and nothing is
// dragged: its pixels, its look, the bracket under the pointer and each
// bracket's middle point.
Json inner_plot_json(const OverlayState& s) {
    static constexpr const char* kNames[] = {"top_left", "top_right", "bottom_left", "bottom_right",
                                             "top",      "bottom",    "left",        "right"};
    if (!s.model || !s.visible || !s.hidden_reason.empty() || !s.other_charts.empty() || s.dragging ||
        overlay_drag_running(s))
        return nullptr;
    const auto box = snapshot_inner_plot_box(s);
    if (!box) return nullptr;
    const ScreenMapping& m = s.model->mapping;
    const handles::PixelBox px{m.origin_x + box->x * m.scale_x, m.origin_y + box->y * m.scale_y,
                               m.origin_x + (box->x + box->width) * m.scale_x,
                               m.origin_y + (box->y + box->height) * m.scale_y};
    const double k = s.model->ui_scale();
    static constexpr std::uint8_t kCodes[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const pw::Point at = pw::GetCursorPos();
    const std::uint8_t hover = handles::hit_frame_handle(px, kCodes, at.x, at.y, 13 * k, 16 * k, 3.5 * k);
    Json brackets = Json::array();
    for (std::uint8_t code : kCodes) {
        const auto line = handles::frame_handle_polyline(px, code, 13 * k, 16 * k);
        if (line.empty()) continue;
        const auto& mid = line[line.size() / 2];
        brackets.push_back(Json{{"corner", kNames[code]}, {"x", overlay::snapshot_round(mid.x)}, {"y", overlay::snapshot_round(mid.y)}});
    }
    const bool selected = s.selection && s.selection->chart_ref == s.model->chart_ref && s.selection->element == "plotArea";
    return Json{{"plot_px", Json::array({overlay::snapshot_round(px.left), overlay::snapshot_round(px.top),
                                         overlay::snapshot_round(px.right), overlay::snapshot_round(px.bottom)})},
                {"look", selected ? "selected" : "hovered"},
                {"hover", hover == handles::kNoFrameHandle ? Json(nullptr) : Json(kNames[hover])},
                {"brackets_px", std::move(brackets)}};
}

// The Convert suggestion beside a selected chart of the other add-in: shown
// for a shape selection (not text being edited) while the setting is on.
Json convert_suggestion_json(IDispatch* application) {
    auto found = find_tc_shapes_on_slide(application);
    if (!found || found->from_text_selection || !suggest_convert_enabled()) return nullptr;
    return Json{{"slide_id", found->slide_id},
                {"frame",
                 {{"left", overlay::snapshot_number(found->frame.left)},
                  {"top", overlay::snapshot_number(found->frame.top)},
                  {"width", overlay::snapshot_number(found->frame.width)},
                  {"height", overlay::snapshot_number(found->frame.height)}}},
                {"actions", {"Convert to Korvagraph chart", "Don't suggest again"}}};
}

}  // namespace

std::function<Json()>& excel_marks_snapshot_cell() {
    thread_local std::function<Json()> cell;
    return cell;
}

void set_excel_marks_snapshot(std::function<Json()> snapshot) { excel_marks_snapshot_cell() = std::move(snapshot); }

std::function<Json()>& ribbon_snapshot_cell() {
    thread_local std::function<Json()> cell;
    return cell;
}

void set_ribbon_snapshot(std::function<Json()> snapshot) { ribbon_snapshot_cell() = std::move(snapshot); }

void overlay_state_snapshot(const OverlayState& s, Json& out, const std::vector<std::string>& picker) {
    out["korvagraph_selection"] = selection_json(s);
    out["text_edit"] = text_edit_json(s);
    out["overlay"] = overlay_json(s, picker);
    out["overlay"]["outlines"] = outline_records(s);
    out["overlay"]["resize_handles_px"] = resize_handle_records(s, false);
    out["overlay"]["resize_sides_px"] = resize_handle_records(s, true);
    // The drag handles the model offers now (the frame's eight are above).
    Json handles = Json::array();
    if (s.visible && s.model && s.model->model)
        for (const overlay::HandleTarget& t : overlay::collect_handle_targets(s.controller))
            handles.push_back(overlay::handle_record(t, s.controller.placement.view, *s.model->model));
    out["handles"] = std::move(handles);
    out["overlay"]["last_drag"] = last_drag_json(s);
    out["overlay"]["chart_map"] = chart_map_json();
    // The Excel watch's marks, rounds and start ({} before the server lends
    // them), in the overlay report and, as scripts read it, at the top.
    out["excel_marks"] = excel_marks_snapshot_cell() ? excel_marks_snapshot_cell()() : Json::object();
    out["overlay"]["excel_marks"] = out["excel_marks"];
    // The Excel marker under the selected chart: its label's rectangle
    // (also as the four edges scripts read) and text, and its chart.
    Json marker(nullptr);
    if (const auto& m = s.excel_marker)
        marker = Json{{"chart_ref", m->chart_ref},
                      {"rect_px", Json{{"left", overlay::snapshot_single(float(m->rect.left))},
                                       {"top", overlay::snapshot_single(float(m->rect.top))},
                                       {"right", overlay::snapshot_single(float(m->rect.right))},
                                       {"bottom", overlay::snapshot_single(float(m->rect.bottom))}}},
                      {"text", m->text.empty() ? Json(nullptr) : Json(m->text)},
                      {"rect", Json::array({m->rect.left, m->rect.top, m->rect.right, m->rect.bottom})}};
    out["overlay"]["excel_marker"] = std::move(marker);
    // The conversion's note shows with its chart while that is selected.
    std::optional<std::string> note;
    if (s.model && s.model->selected) note = original_note_for_chart(s.model->chart_ref);
    out["overlay"]["original_note"] = optional_text(note);
    out["overlay"]["tc_button"] = convert_badge_json(s);
    out["overlay"]["drag"] = drag_report_json(s);
    out["overlay"]["plot_area_px"] = plot_area_px_json(s);
    out["overlay"]["inner_plot"] = inner_plot_json(s);
    out["overlay"]["last_move"] = s.controller.last_move_result;
    out["overlay"]["last_resize"] = s.controller.last_resize_result;
    out["overlay"]["suggest_tc"] = suggest_convert_enabled();
    out["overlay"]["move"] = running_chart_gesture_json(s, false);
    out["overlay"]["resize"] = running_chart_gesture_json(s, true);
    out["link_mark"] = link_mark_json(s);
    out["label_notice"] = label_notice_json(s);
    // A change of the shown chart refused meanwhile, as its notice pill says.
    out["change_notice"] = nullptr;
    if (s.model)
        if (auto notice = refused_change_notice(s.model->chart_ref)) out["change_notice"] = *notice;
    // Which of the chart's notices its pill shows.
    out["notice_pill"] = optional_text(shown_notice_pill(s));
}

Json overlay_state_reply(IDispatch* application) {
    // Every pixel of the snapshot is physical, on the monitor that shows it.
    const platform::window::DpiAwarenessScope per_monitor(platform::window::DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // One step of following the host's selection first, so that the
    // document's selected charts are the ones the overlay now holds.
    if (application) follow_selection(application, false);
    Json reply = refresh_slide_view_state(application);
    // What the toolbar's colour picker would offer, read from the host
    // before the state is taken (only when a colour choice shows).
    ModuleToolbarRequest toolbar;
    Json document;
    ComPtr<platform::com::IDispatch> host;
    read_overlay_state([&](const OverlayState& s) {
        toolbar = s.toolbar;
        if (s.model && s.model->model) document = s.model->model->document;
        host = s.application;
    });
    std::vector<std::string> picker;
    for (const toolbar::ToolbarControlGroup& g : toolbar.groups)
        if (has_colour_choice(g.controls)) {
            picker = colour_picker_choices(toolbar_colour_sections(document, presentation_theme_colours(host.get())));
            break;
        }
    bool built = false;
    run_guarded(GuardArea::overlay, "overlay state", [&] {
        built = read_overlay_state([&](const OverlayState& s) { overlay_state_snapshot(s, reply, picker); });
    });
    if (!built) {
        reply["korvagraph_selection"] = nullptr;
        reply["overlay"] = Json{{"installed", overlay_hwnd() != 0}, {"off", guard_area_off(GuardArea::overlay)}};
    }
    // The context menu, the ribbon and the module toolbar, overlay or not.
    // The Office theme and high contrast beside it: what the menus are drawn for.
    reply["menu"] = Json{{"open", chart_menu_open()}, {"show", chart_menu_report()}, {"last", copy_chart_menu_outcome().value_or(nullptr)}};
    add_menu_look(reply["menu"]);
    reply["ribbon"] = ribbon_snapshot_cell() ? ribbon_snapshot_cell()() : Json(nullptr);
    reply["module_toolbar"] = module_toolbar_json(toolbar, picker);
    reply["convert_suggestion"] = application && reply["korvagraph_selection"].is_null()
                                      ? convert_suggestion_json(application)
                                      : Json(nullptr);
    return reply;
}

}  // namespace kg::addin
