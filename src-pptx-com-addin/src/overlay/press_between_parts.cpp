#include "src-pptx-com-addin/src/overlay/press_between_parts.h"

#include <cmath>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"

namespace kg::addin {

namespace {

constexpr int kMsoGroup = 6;

std::optional<GapPressRequest>& gap_press_request() {
    thread_local std::optional<GapPressRequest> request;
    return request;
}

// A left press noted by the mouse hook, waiting for its release.
struct GapPressStart {
    platform::window::Point px;
    platform::window::Hwnd window = 0;
};
std::optional<GapPressStart>& gap_press_start_cell() {
    thread_local std::optional<GapPressStart> start;
    return start;
}

constexpr std::int32_t kGapDragPixels = 3;

ComResult<RectPt> shape_box_pt(IDispatch* shape) {
    RectPt r;
    double* out[] = {&r.left, &r.top, &r.width, &r.height};
    const char* names[] = {"Left", "Top", "Width", "Height"};
    for (int k = 0; k < 4; ++k) {
        auto v = dispatch_get_f64(shape, names[k]);
        if (!v) return std::move(v).error();
        *out[k] = *v;
    }
    return r;
}

// The walk over the slide's shapes; an object-model failure ends it.
ComResult<void> select_for_press(IDispatch* application, const GapPressRequest& press) {
    KG_TRY_ASSIGN(auto window, dispatch_get_object(application, "ActiveWindow"));
    KG_TRY_ASSIGN(auto slide, dispatch_get_path(window.get(), "View.Slide"));
    KG_TRY_ASSIGN(auto shapes, dispatch_get_object(slide.get(), "Shapes"));
    KG_TRY_ASSIGN(const double count, dispatch_get_f64(shapes.get(), "Count"));
    const double left = std::min(press.x, press.to_x), right = std::max(press.x, press.to_x);
    const double top = std::min(press.y, press.to_y), bottom = std::max(press.y, press.to_y);

    std::vector<ComPtr<IDispatch>> collected;
    bool chart_taken = false;
    for (std::int32_t i = saturating_cast<std::int32_t>(count); i >= 1; --i) {
        platform::com::Variant index(platform::com::make_i4(i));
        KG_TRY_ASSIGN(auto shape, dispatch_call_object(shapes.get(), "Item", {*index}));
        auto visible = dispatch_get_f64(shape.get(), "Visible");
        if (visible && *visible == 0) continue;
        auto box = shape_box_pt(shape.get());
        if (!box) continue;
        if (press.kind == GapPressRequest::Kind::rectangle) {
            if (left <= box->left && top <= box->top && box->left + box->width <= right &&
                box->top + box->height <= bottom)
                collected.push_back(std::move(shape));
            continue;
        }
        KG_TRY_ASSIGN(const double id, dispatch_get_f64(shape.get(), "Id"));
        const bool chart = dispatch_get_f64(shape.get(), "Type").value_or(0) == kMsoGroup &&
                           native_chart_id_of_shape(shape.get()).has_value();
        const auto parts = chart ? chart_parts_of_shape(saturating_cast<std::int64_t>(id)) : std::nullopt;
        // A chart the map holds no part boxes for is hit in its own box.
        const bool hit = parts && !parts->empty() ? point_in_any_rect(*parts, press.x, press.y)
                                                  : shape_contains_point(shape.get(), *box, press.x, press.y);
        if (!hit) continue;
        if (chart) {
            empty_powerpoint_selection(application);
            if (auto key = shape_chart_key(shape.get())) select_chart(*key);
            chart_taken = true;
        } else {
            collected.push_back(std::move(shape));
        }
        break;
    }
    // Selected last to first, the first call replacing the selection.
    for (std::size_t k = collected.size(); k-- > 0;) {
        platform::com::Variant replace(platform::com::make_i4(k + 1 == collected.size() ? -1 : 0));
        KG_TRY(dispatch_invoke(collected[k].get(), "Select", kCallFlags, {*replace}));
    }
    if (collected.empty() && !chart_taken) {
        KG_TRY_ASSIGN(auto selection, dispatch_get_object(window.get(), "Selection"));
        KG_TRY(dispatch_invoke(selection.get(), "Unselect", kCallFlags));
    }
    return {};
}

}  // namespace

void put_gap_press_request(const GapPressRequest& request) { gap_press_request() = request; }

void request_gap_selection(platform::window::Point press, platform::window::Point release, platform::window::Hwnd window) {
    const auto at = screen_to_slide_point(window, press);
    const ChartMap& map = chart_map();
    if (!at || !(map.mapping.scale_x > 0) || !(map.mapping.scale_y > 0)) return;
    GapPressRequest request;
    request.x = request.to_x = at->first;
    request.y = request.to_y = at->second;
    request.between_parts = point_in_chart_gap(press, window);
    if (std::abs(release.x - press.x) > kGapDragPixels || std::abs(release.y - press.y) > kGapDragPixels) {
        // The release may lie off the pane: the mapping goes on there.
        request.kind = GapPressRequest::Kind::rectangle;
        request.to_x = (release.x - map.mapping.origin_x) / map.mapping.scale_x;
        request.to_y = (release.y - map.mapping.origin_y) / map.mapping.scale_y;
    }
    put_gap_press_request(request);
    if (const platform::window::Hwnd overlay = overlay_hwnd()) platform::window::PostMessage(overlay, kOverlayGapPress, 0, 0);
}

void note_gap_press(platform::window::Hwnd hwnd, platform::window::Point p) {
    gap_press_start_cell().reset();
    const auto at = screen_to_slide_point(hwnd, p);
    if (!at) return;
    const auto& entries = chart_map().entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const RectPt& r = it->rect;
        if (it->hidden || !(r.left <= at->first && at->first <= r.left + r.width && r.top <= at->second &&
                            at->second <= r.top + r.height))
            continue;
        if (it->key) gap_press_start_cell() = GapPressStart{p, hwnd};
        return;
    }
}

void note_gap_release(platform::window::Point p) {
    const std::optional<GapPressStart> start = std::exchange(gap_press_start_cell(), std::nullopt);
    if (start) request_gap_selection(start->px, p, start->window);
}

bool right_press_in_gap(platform::window::Hwnd hwnd, platform::window::Point p) {
    if (!point_in_chart_gap(p, hwnd)) return false;
    request_gap_selection(p, p, hwnd);
    return true;
}

void select_at_gap_press(IDispatch* application) {
    std::optional<GapPressRequest> press = std::exchange(gap_press_request(), std::nullopt);
    if (!press) return;
    if (!press->between_parts) {
        // Shapes (2) or text (3) selected: PowerPoint's own hit stands.
        // None (0) or the slide itself (1): it hit nothing.
        auto selection = dispatch_get_path(application, "ActiveWindow.Selection");
        const double kind = selection ? dispatch_get_f64(selection->get(), "Type").value_or(-1) : -1;
        if (kind != 0 && kind != 1) return;
    }
    if (auto done = select_for_press(application, *press); !done)
        write_log("WARN", "a press between a chart's parts did nothing: " + com_error_text(std::move(done).error()));
}

bool point_in_any_rect(const std::vector<RectPt>& boxes, double x, double y) {
    for (const RectPt& r : boxes)
        if (r.left <= x && x <= r.left + r.width && r.top <= y && y <= r.top + r.height) return true;
    return false;
}

}  // namespace kg::addin
