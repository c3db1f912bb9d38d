/*
 * Draws a clickable text label at the selected chart's frame and turns a press and release on it
 * into an action. Each paint asks the lookup hook for the text and stores the label's pixel
 * rectangle in the overlay state; press and release test against that stored rectangle. The hooks
 * belong to one thread, so they must be set on the thread that paints and runs the action.
 */
#include "src-pptx-com-addin/src/overlay/excel_marker.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;
namespace tk = toolkit;

struct ExcelMarkerHooks {
    ExcelMarkerLookup lookup;
    ExcelMarkerAction action;
};
ExcelMarkerHooks& excel_marker_hooks() { return this_thread_part<ExcelMarkerHooks>(); }

// Right and bottom edges lie outside: a rectangle from 100 to 169 holds x = 168 but not 169.
bool excel_marker_inside(const pw::Rect& r, pw::Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

void set_excel_marker_hooks(ExcelMarkerLookup lookup, ExcelMarkerAction action) {
    excel_marker_hooks() = {std::move(lookup), std::move(action)};
}

void add_excel_marker_paint(OverlayState& state, OverlayPaint& paint) {
    // Cleared before the early returns, so a label that is no longer drawn cannot be clicked.
    state.excel_marker.reset();
    // Needs the other shapes in the list already: with an empty list no label is added.
    if (paint.list.shapes.empty() || !state.hidden_reason.empty() || !state.model || !state.model->selected) return;
    const ShownChart& shown = *state.model;
    if (!excel_marker_hooks().lookup) return;
    const auto mark = excel_marker_hooks().lookup(shown.chart_ref);
    if (!mark) return;
    const double s = shown.ui_scale();
    const pw::Rect frame = rect_pt_to_px(shown.mapping, shown.frame);
    const pw::Rect& pane = shown.pane_rect;
    // The label's size from its characters (the overlay's pill texts measure so).
    const double size = 11 * s, width = double(mark->first.size()) * 0.62 * size, height = size * 1.2;
    const double x = std::max<double>(frame.left, pane.left);
    double y = frame.bottom + 6 * s;
    // At scale 1 the height is 13.2: a frame ending at 700 gives y = 706, and with the pane ending
    // at 715 the label moves above the frame, never past the pane's top.
    if (y + height > pane.bottom) y = std::max<double>(frame.top - 6 * s - height, pane.top);
    tk::FontRequest font;
    font.size = size;
    const tk::Color colour = mark->second ? tk::Color{0.7764706f, 0.1568627f, 0.1568627f, 1.0f}
                                          : tk::Color{0.0f, 0.3882353f, 1.0f, 1.0f};
    paint.list.add(tk::TextShape{mark->first, font, {}, {x, y}, colour, 0, std::nullopt});
    // Rounded outwards so that whole pixels cover the text: 706 to 719.2 becomes 706 to 720.
    const pw::Rect rect{std::int32_t(std::floor(x)), std::int32_t(std::floor(y)), std::int32_t(std::ceil(x + width)),
                        std::int32_t(std::ceil(y + height))};
    grow_paint_bounds(paint.bounds, rect);
    state.excel_marker = ExcelMarker{rect, shown.chart_ref, mark->first};
}

bool excel_marker_at(const OverlayState& state, pw::Point p) {
    return state.visible && state.excel_marker && excel_marker_inside(state.excel_marker->rect, p);
}

bool press_excel_marker(OverlayState& state, pw::Point p) {
    if (!excel_marker_at(state, p)) return false;
    state.excel_marker_pressed = true;
    // The capture brings the release here even when the pointer has left the window.
    pw::SetCapture(state.hwnd);
    return true;
}

std::optional<std::string> release_excel_marker(OverlayState& state, pw::Point p) {
    if (!state.excel_marker_pressed) return std::nullopt;
    state.excel_marker_pressed = false;
    if (pw::GetCapture() == state.hwnd) pw::ReleaseCapture();
    // Tested against the label as last painted, which may have moved or gone since the press.
    if (!excel_marker_at(state, p)) return std::nullopt;
    return state.excel_marker->chart_ref;
}

void run_excel_marker_action(IDispatch* application, const std::string& chart_ref) {
    if (!excel_marker_hooks().action) return;
    run_guarded(GuardArea::overlay, "excel marker", [&] { excel_marker_hooks().action(application, chart_ref); });
}

}  // namespace kg::addin
