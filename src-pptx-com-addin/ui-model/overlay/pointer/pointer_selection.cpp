/*
 * Turns a pointer position in overlay pixels into a selection, a resize grip or a state of the
 * orientation knob. The geometry queries keep nothing: they rebuild their answer from the model,
 * the view and the drag state at each call, so hit tests agree with the current layout. Grips
 * build on one another, as the hovered chart's own grips exist only while no selected chart has
 * handles, and the plot box is compared with whichever frame is shown. Element presses go from
 * pixels to points, through the hit test, into `selection` and `range_anchor`, which the next Ctrl
 * or Shift press starts from.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/pointer_selection.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/handles/frame_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/click_selection.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/hit_test.h"
#include "src-pptx-com-addin/ui-model/overlay/drags/legend_layouts.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/press_drags.h"

namespace kg::addin::overlay {

namespace {

using handles::PixelBox;

// Maps the two opposite corners separately, so the pixel box takes on both the scale and the
// offset of the view.
PixelBox px_box(const OverlayView& view, const chart::Rect& r) {
    const OverlayPoint a = view.to_px({r.x, r.y});
    const OverlayPoint b = view.to_px({r.right(), r.bottom()});
    return {a.x, a.y, b.x, b.y};
}

// A missing or non-string value gives an empty view, so callers can compare the result without a
// check. The view points into the document's own string and must not outlive it.
std::string_view document_text(const Json& document, const char* path) {
    const Json* v = chart::get_document_path(document, path);
    return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}

// Codes 0 to 3 are the corners (top left, top right, bottom left, bottom right), 4 and 5 the
// middles of the top and bottom edges, 6 and 7 those of the left and right edges. `frame_grip_at`
// relies on this numbering.
const std::uint8_t kAllGrips[] = {0, 1, 2, 3, 4, 5, 6, 7};

}  // namespace

// ---- Grips and boxes ----

std::vector<BoxHandle> selected_chart_handles(const OverlayController& c) {
    if (!c.model || !c.enabled) return {};
    const bool editing = c.mode_text == "editing";
    if (!editing && !c.placement.view.engaged) return {};
    if (!editing && c.selection) return {};
    // The shown chart joins only when its frame is known; the companions are passed on either way.
    std::optional<SelectedChart> current;
    if (const std::optional<chart::Rect> frame = selected_chart_frame(*c.model)) current = SelectedChart{c.model->chart_id, *frame};
    // Every selected chart keeps its frame: none is left out.
    return chart_frame_handles(charts_except(current, c.companions, "", false), c.model.get(), c.placement.view);
}

std::vector<ChartFrame> selected_chart_frames(const OverlayController& c) {
    return chart_frames_of(selected_chart_handles(c));
}

bool plot_area_selected(const OverlayController& c) {
    return selection_is_of_chart(c) && c.selection->spec.form == ElementSelection::Form::Element &&
           c.selection->spec.text == "plotArea";
}

// Outside a corner resize the box is the laid-out plot; during one it is the resize's `plot_to`,
// so the box follows the drag, and only if that resize tracks the plot of this same chart. The
// inner grips depend on this result, so they vanish together with the box during a handle drag or
// when companions are selected.
std::optional<PlotAreaBox> plot_area_box(const OverlayController& c) {
    if (!c.model || !c.enabled || c.mode_text || !c.companions.empty() || c.handle_drag ||
        !chart_move_idle_or_pressed(c))
        return std::nullopt;
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return std::nullopt;
    chart::Rect plot;
    if (!c.corner_resize) {
        if (!plot_area_selected(c) && c.hovered_element_id != "plotArea") return std::nullopt;
        const std::optional<chart::Rect> inner = inner_plot_box(c);
        if (!inner) return std::nullopt;
        plot = *inner;
    } else {
        if (!c.corner_resize->tracks_plot || c.corner_resize->chart_key != c.model->chart_id) return std::nullopt;
        plot = c.corner_resize->plot_to;
    }
    return PlotAreaBox{*frame, plot, px_box(c.placement.view, plot)};
}

std::vector<std::uint8_t> plot_area_grips(const OverlayController& c, const PixelBox& plot_px) {
    if (!c.model) return {};
    // The threshold grows with the display scale: at a scale of 1.5 it is 16.5 pixels.
    const double threshold = 11 * controller_dpi_scale(c);
    if (const std::optional<ChartFrame> g = current_chart_frame(selected_chart_frames(c), c.model->chart_id)) {
        const PixelBox grip_box{g->top_left().x, g->top_left().y, g->bottom_right().x, g->bottom_right().y};
        return handles::filter_side_grips(plot_px, grip_box, threshold);
    }
    // The chart shows no frame handles of its own here, so there is nothing to keep clear of and
    // all eight grips stay.
    return {kAllGrips, kAllGrips + 8};
}

// Stands in for the handles of selected charts: it gives up as soon as `selected_chart_frames`
// returns one, so a frame never carries both sets. An engaged chart gets these grips only while an
// element is selected, because without one it already has its selection handles.
std::optional<FrameGrips> chart_frame_grips(const OverlayController& c) {
    if (!c.model || !c.enabled || c.mode_text || c.handle_drag || !chart_move_idle_or_pressed(c) ||
        (c.placement.view.engaged && !c.selection) || !c.pointer_over_chart || c.corner_resize ||
        !selected_chart_frames(c).empty())
        return std::nullopt;
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return std::nullopt;
    FrameGrips out{px_box(c.placement.view, *frame), *frame, {}};
    // While these grips show, `plot_area_grips` finds no selected frame and keeps all eight codes,
    // so here it is the frame that gives up side grips where the two boxes run close. With the
    // chart selected it is the other way round.
    if (const std::optional<PlotAreaBox> plot = plot_area_box(c))
        out.codes = handles::filter_side_grips(out.frame_px, plot->plot_px, 11 * controller_dpi_scale(c));
    else
        out.codes.assign(kAllGrips, kAllGrips + 8);
    return out;
}

std::optional<ResizeGrip> frame_grip_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.model) return std::nullopt;
    const double s = controller_dpi_scale(c);
    // The handles of all selected charts are tried first, so the returned key may name a companion
    // and not the shown chart.
    if (const std::optional<BoxHandle> h = frame_handle_at_point(selected_chart_frames(c), x, y, s))
        return ResizeGrip{h->element_id, h->element_box, {h->x, h->y}, ResizeGrip::Box::Frame, h->code};
    const std::optional<FrameGrips> own = chart_frame_grips(c);
    if (!own) return std::nullopt;
    const std::uint8_t g = handles::hit_frame_handle(own->frame_px, own->codes, x, y, 13 * s, 16 * s, 5 * s);
    if (g == handles::kNoFrameHandle) return std::nullopt;
    const chart::Rect& f = own->frame;
    // The grip's position is rebuilt from its code. For a frame at x 100, y 50 and 200 wide, code
    // 4 takes the middle of the width and the top edge, giving (200, 50) in points before the
    // change to pixels.
    const double ax = (g == 0 || g == 2 || g == 6) ? f.x : (g == 4 || g == 5) ? f.x + f.width / 2 : f.right();
    const double ay = (g == 0 || g == 1 || g == 4) ? f.y : (g == 6 || g == 7) ? f.y + f.height / 2 : f.bottom();
    return ResizeGrip{c.model->chart_id, f, c.placement.view.to_px({ax, ay}), ResizeGrip::Box::Frame, g};
}

std::optional<ResizeGrip> inner_grip_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.model) return std::nullopt;
    const std::optional<PlotAreaBox> plot = plot_area_box(c);
    if (!plot) return std::nullopt;
    const double s = controller_dpi_scale(c);
    const std::vector<std::uint8_t> codes = plot_area_grips(c, plot->plot_px);
    const std::uint8_t g = handles::hit_frame_handle(plot->plot_px, codes, x, y, 13 * s, 16 * s, 3.5 * s);
    if (g == handles::kNoFrameHandle) return std::nullopt;
    // The point recorded is the pointer itself, whereas `frame_grip_at` records the position of
    // the grip.
    return ResizeGrip{c.model->chart_id, plot->plot, {double(x), double(y)}, ResizeGrip::Box::InnerPlot, g};
}

// Both hits are worked out before anything is stored, and an unchanged pair returns early, so
// moving about within one grip asks for no repaint. The chart key is part of the comparison: going
// from a corner of one chart to the same corner of another counts as a change.
void update_grip_hover(OverlayController& c, std::int32_t x, std::int32_t y) {
    const std::optional<ResizeGrip> inner = inner_grip_at(c, x, y);
    const std::uint8_t code = inner ? inner->corner : kNoGrip;
    std::optional<GripHover> frame;
    if (const std::optional<ResizeGrip> g = frame_grip_at(c, x, y)) frame = GripHover{g->chart_key, g->corner};
    if (code == c.hover_inner_grip && frame == c.hover_grip) return;
    c.hover_inner_grip = code;
    c.hover_grip = std::move(frame);
    c.needs_repaint = true;
    c.result_pending = true;
}

// ---- Orientation knob ----

std::optional<OrientationKnob> orientation_knob(const OverlayController& c) {
    // There is no knob while something is dragged or resized, nor with several charts selected.
    if (c.handle_drag || c.corner_resize || !chart_move_idle_or_pressed(c) || !c.companions.empty() || !c.model)
        return std::nullopt;
    if (!handles::has_orientation_arrow(document_text(c.model->document, "chartType"))) return std::nullopt;
    // At the top-right corner of the shown chart's frame.
    if (const std::optional<BoxHandle> h = current_chart_top_right_handle(selected_chart_handles(c), c.model->chart_id))
        return OrientationKnob{{h->x, h->y}, controller_dpi_scale(c),
                               document_text(c.model->document, "orientation") == "horizontal"};
    return std::nullopt;
}

bool orientation_knob_hit(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.enabled) return false;
    const std::optional<OrientationKnob> k = orientation_knob(c);
    if (!k) return false;
    const double s = k->unit, dx = x - k->at.x, dy = y - k->at.y;
    // The hit area is a piece of a ring above and to the right of the grip, 9 to 23 scaled pixels
    // from it. At scale 1 a point 12 right and 12 up lies about 17 away and hits, while the grip
    // itself, at distance 0, misses and stays free for resizing.
    return dy <= 3 * s && dx >= -3 * s && std::fabs(std::hypot(dx, dy) - 16 * s) <= 7 * s;
}

bool press_orientation_knob(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!orientation_knob_hit(c, x, y)) return false;
    c.orientation_pressed = true;
    c.capture_request = 1;
    return true;
}

// The press and the mouse capture end wherever the pointer is; only then is the hit tested. The
// knob is looked up afresh, so a release also fails to count as a click if the knob has gone since
// the press.
bool release_orientation_knob(OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.orientation_pressed) return false;
    c.orientation_pressed = false;
    c.capture_request = 0;
    return orientation_knob_hit(c, x, y);
}

void hover_orientation_knob(OverlayController& c, std::int32_t x, std::int32_t y) {
    // A disabled overlay counts as not hit, so a highlight left from before is taken away and
    // repainted.
    const bool h = c.enabled && orientation_knob_hit(c, x, y);
    if (h == c.orientation_hover) return;
    c.orientation_hover = h;
    c.needs_repaint = true;
}

// ---- Element selection ----

namespace {

OverlayPoint press_point_pt(const OverlayController& c, std::int32_t x, std::int32_t y) {
    return c.placement.view.to_pt({double(x), double(y)});
}

// The model's elements, or while an axis break is selected those of the
// chart laid out without it (`hold` keeps that layout alive).
const std::vector<OverlayElement>& selection_elements(const OverlayController& c,
                                                      std::shared_ptr<const BreakTrialLayout>& hold) {
    hold = selected_axis_break_layout(c);
    return hold ? hold->elements : c.model->elements;
}

// Setting a selection needs a loaded model, since its chart id is stored with the spec. An empty
// spec clears the selection.
void set_selection(OverlayController& c, std::optional<ElementSelection> spec) {
    if (spec) c.selection = ControllerSelection{c.model->chart_id, std::move(*spec)};
    else c.selection.reset();
}

}  // namespace

bool is_plot_area_click(const OverlayController& c, double x_pt, double y_pt) {
    if (!c.model) return false;
    // With a break's trial layout up, the press must go on to the hit test against that layout, so
    // the plot area is not offered.
    if (selected_axis_break_layout(c)) return false;
    const std::optional<chart::Rect> plot = inner_plot_box(c);
    if (!plot) return false;
    if (!(plot->x <= x_pt && x_pt <= plot->right() && plot->y <= y_pt && y_pt <= plot->bottom())) return false;
    return element_at_point(c.model->elements, x_pt, y_pt) == nullptr;
}

// `range_anchor` is left as it is; the Shift branch of `select_element_at_pointer` ignores it
// while nothing is selected.
void clear_selection(OverlayController& c) {
    c.clicked_element_id.reset();
    if (c.selection) c.needs_repaint = true;
    c.selection.reset();
}

std::uint8_t select_at_pointer(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers) {
    if (c.handle_drag) return 0;
    // A press on a label, a text box, a level line, a break, the legend or
    // a shaded region drags it at once.
    if (c.enabled && press_handle_drag(c, x, y, modifiers)) return 1;
    return select_element_at_pointer(c, x, y, modifiers);
}

// Works from the coarse cases to the fine ones: outside the chart's box or in a text mode the
// selection is dropped, a free spot in the plot picks the plot area, and otherwise the element hit
// is combined with the current selection by the modifiers. A miss clears the selection and returns
// 0, so the press does not count as taken.
std::uint8_t select_element_at_pointer(OverlayController& c, std::int32_t x, std::int32_t y, std::uint32_t modifiers) {
    c.pressed_spacing.reset();
    if (!c.model) return 0;
    if (c.mode_text || !c.placement.box.contains(x, y)) {
        c.clicked_element_id.reset();
        if (c.selection) c.needs_repaint = true;
        c.selection.reset();
        return 0;
    }
    const bool ctrl = modifiers & kCtrl, shift = modifiers & kShift;
    const OverlayPoint pt = press_point_pt(c, x, y);
    const double now = hooks_now_ms(c.hooks);
    // The modifiers play no part here: a Ctrl or Shift press on the bare plot also replaces the
    // selection. Dropping the anchor means a later Shift press has no old element to extend from.
    if (is_plot_area_click(c, pt.x, pt.y)) {
        c.range_anchor.reset();
        c.hovered_element_id.reset();
        c.clicked_element_id.reset();
        c.click_time = now;
        set_selection(c, ElementSelection::element(plot_area_id()));
        c.needs_repaint = true;
        c.selection_time = now;
        return 1;
    }
    // `trial` must live as long as `hit`, which may point into its elements.
    std::shared_ptr<const BreakTrialLayout> trial;
    const std::vector<OverlayElement>& elements = selection_elements(c, trial);
    const OverlayElement* hit = element_at_point(elements, pt.x, pt.y);
    if (!hit) {
        clear_selection(c);
        return 0;
    }
    // A selection that belongs to another chart counts as none, so Ctrl and Shift do not build on
    // it.
    const ElementSelection* current = selection_is_of_chart(c) ? &c.selection->spec : nullptr;
    const ElementSelection clicked =
        selection_for_clicked_element(*hit, current, value_axis_sides(*c.model), c.model->elements);
    std::optional<ElementSelection> next;
    // The legend case is tried before the modifiers, so when it applies it wins over the Ctrl
    // toggle and the Shift range.
    if (std::optional<ElementSelection> refined = add_legend_series_selection(current, clicked, shift)) {
        next = std::move(refined);
        c.range_anchor = clicked;
    } else if (ctrl) {
        SelectionChange t = toggle_in_selection(current, clicked);
        next = std::move(t.selection);
        // The anchor moves only when the change took the clicked element; otherwise the next Shift
        // press still extends from the earlier one.
        if (t.took_clicked) c.range_anchor = clicked;
    } else if (shift) {
        // An anchor can outlast its selection, so it is used only while this chart has something
        // selected.
        const ElementSelection* anchor = current && c.range_anchor ? &*c.range_anchor : nullptr;
        const Json* orientation = chart::get_document_path(c.model->document, "orientation");
        const bool horizontal = orientation && orientation->is_string() && orientation->get<std::string>() == "horizontal";
        SelectionChange r = extend_selection(anchor, clicked, c.model->elements, horizontal);
        next = std::move(r.selection);
        if (r.took_clicked) c.range_anchor = clicked;
    } else {
        next = clicked;
        c.range_anchor = clicked;
    }
    c.hovered_element_id.reset();
    c.click_time = now;
    c.clicked_element_id = hit->id;
    // `current` points into `c.selection`, so the new value is built up in `next` and written only
    // after its last use.
    set_selection(c, std::move(next));
    c.needs_repaint = true;
    c.selection_time = now;
    return 1;
}

// The result follows the order of the ids the selection yields, with the first element found for
// each; ids without an element are left out. The pointers lead into the model's elements and hold
// only as long as those do.
std::vector<const OverlayElement*> current_selection_elements(const OverlayController& c) {
    std::vector<const OverlayElement*> out;
    if (!c.model || !c.selection) return out;
    for (const std::string& id : selected_overlay_elements(c.selection->spec, c.model->elements))
        for (const OverlayElement& e : c.model->elements)
            if (e.id == id) {
                out.push_back(&e);
                break;
            }
    return out;
}

bool select_for_context_menu(OverlayController& c, std::int32_t x, std::int32_t y) {
    // Reset before any test, so a refused press leaves no target from an earlier one. Only the two
    // paths that return true set `context_cleared` back to false.
    c.context_target.reset();
    c.context_cleared = true;
    if (c.handle_drag || !c.enabled || c.mode_text || !c.model || !c.placement.box.contains(x, y)) return false;
    const OverlayPoint pt = press_point_pt(c, x, y);
    std::shared_ptr<const BreakTrialLayout> trial;
    const std::vector<OverlayElement>& elements = selection_elements(c, trial);
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    const bool in_frame = frame && frame->x <= pt.x && pt.x <= frame->right() && frame->y <= pt.y &&
                          pt.y <= frame->bottom();
    const OverlayElement* hit = element_at_point(elements, pt.x, pt.y);
    // Beyond the frame a press still counts if it hits an element, but not while a trial layout is
    // shown.
    if (!in_frame && (trial || !hit)) return false;
    if (trial) {
        // A right press on a break's own handles keeps the break selected.
        if (const std::optional<HandleTarget> t = handle_target_at(c, x, y); t && on_selected_axis_break(c, *t)) {
            const std::vector<const OverlayElement*> current = current_selection_elements(c);
            // The target is the first selected element, whatever lies under the pointer.
            if (!current.empty()) c.context_target = current.front()->id;
            c.hovered_element_id.reset();
            c.context_press = OverlayPoint{double(x), double(y)};
            c.context_cleared = false;
            c.needs_repaint = true;
            return true;
        }
    }
    if (hit) {
        std::vector<std::string> selected;
        if (selection_is_of_chart(c)) selected = selected_overlay_elements(c.selection->spec, c.model->elements);
        // A right press on an element that is already selected keeps the whole selection: with
        // three elements selected, pressing one of them leaves all three for the menu. Pressing a
        // fourth works out a new selection from that one.
        if (std::find(selected.begin(), selected.end(), hit->id) == selected.end()) {
            const ElementSelection* current = selection_is_of_chart(c) ? &c.selection->spec : nullptr;
            c.clicked_element_id = hit->id;
            set_selection(c, selection_for_clicked_element(*hit, current, value_axis_sides(*c.model),
                                                           c.model->elements));
        }
    } else {
        // An empty spot in the frame still opens the way for the menu: the selection goes, the
        // target stays empty and the result is true.
        c.clicked_element_id.reset();
        c.selection.reset();
    }
    c.hovered_element_id.reset();
    c.context_press = OverlayPoint{double(x), double(y)};
    c.context_cleared = false;
    if (hit) c.context_target = hit->id;
    c.needs_repaint = true;
    return true;
}

bool select_all_like_selection(OverlayController& c) {
    if (!c.model || !selection_is_of_chart(c) || !c.enabled || plot_area_selected(c)) return false;
    // Only the spec is replaced, so the chart id stored with the selection stays as it was.
    c.selection->spec = expand_selection(c.selection->spec, c.model->elements);
    c.pressed_spacing.reset();
    c.needs_repaint = true;
    return true;
}

std::optional<HandleTarget> legend_drag_target_at(const OverlayController& c, std::int32_t x, std::int32_t y) {
    if (!c.model || !c.enabled || !c.placement.box.contains(x, y)) return std::nullopt;
    const OverlayPoint pt = press_point_pt(c, x, y);
    std::shared_ptr<const BreakTrialLayout> trial;
    const OverlayElement* hit = element_at_point(selection_elements(c, trial), pt.x, pt.y);
    if (!hit) return std::nullopt;
    // The hit may come from the trial layout, but the dock handle is looked up by id among the
    // model's own elements.
    if (std::optional<LegendTarget> t = legend_dock_handle_for_id(c.model->elements, hit->id))
        return HandleTarget{std::move(*t)};
    return std::nullopt;
}

}  // namespace kg::addin::overlay
