/*
 * Gathers what the overlay needs to sit over a chart: its model, its frame in points, the mapping
 * to screen pixels, the document pane and the main window's place. read_slide_view goes from
 * window checks through the host's view to the chart and its pane, and the first check that fails
 * ends it with a short reason text in place of a ShownChart. Reads of a chart map built in the
 * same tick are reused where they hold the chart. A ShownChart can be handed back as `previous`,
 * so that an unchanged chart keeps its model, or to slide_view_moved, which compares the view with
 * it.
 */
#include "src-pptx-com-addin/src/overlay/slide_view.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/ui-model/menu/label_handle_steps.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;

namespace {

// The chart's overlay model from its group and frame (in points) and its
// stored document; the previous model is kept when the chart, its place
// and its document did not change.
std::variant<std::string, ShownChart> shown_chart_of_group(IDispatch* group, const ChartKey& key, const RectPt& frame,
                                                           std::optional<ShownChart> previous) {
    auto tags = read_native_tags(group);
    // A group without readable tags or with an empty id is not taken for a native chart.
    if (!tags || tags->id.empty()) return std::string("no_chart");
    ShownChart out;
    out.chart = key;
    out.chart_ref = chart_ref_of_id(tags->id);
    out.frame = frame;
    // Width and height are not compared because the model is built from left and top only: a
    // resize with the same document text reuses the model, while out.frame already holds the new
    // size.
    if (previous && previous->model && previous->chart == key && previous->model->chart_id == tags->id &&
        previous->model->document_text == tags->document && previous->model->left_pt == frame.left &&
        previous->model->top_pt == frame.top) {
        out.model = previous->model;
        return out;
    }
    auto model = overlay::new_overlay_model(tags->id, tags->document, frame.left, frame.top);
    if (!model) return std::string("no_document");
    // Set while the model can still be changed; the next line moves it into a shared const object.
    model->series_label_records = [](const Json& document) { return menu::series_label_handle_records(document); };
    out.model = std::make_shared<const overlay::OverlayModel>(std::move(*model));
    return out;
}

// The same, the group found and its frame read afresh.
std::variant<std::string, ShownChart> read_shown_chart_frame(IDispatch* application, const ChartKey& key,
                                                             std::optional<ShownChart> previous) {
    auto group = find_chart_shape(application, key);
    if (!group) return std::string("no_chart");
    const std::optional<ChartFrame> frame = read_chart_frame(group->get());
    if (!frame) return std::string("no_chart");
    return shown_chart_of_group(group->get(), key, RectPt{frame->left, frame->top, frame->width, frame->height},
                                std::move(previous));
}

// The chart's group and frame item as the chart map built in this tick
// read them; none when the map does not hold the chart or has no frame of
// it.
std::optional<std::pair<IDispatch*, RectPt>> chart_of_fresh_map(const ChartMapReads& reads, const ChartKey& key) {
    const ChartMap& map = chart_map();
    // Shape ids are matched only after the slide is, since the map describes a single slide.
    if (!map.built || map.slide_id != key.slide_id) return std::nullopt;
    const auto entry = std::find_if(map.entries.begin(), map.entries.end(),
                                    [&](const ChartMapEntry& e) { return e.key && *e.key == key; });
    if (entry == map.entries.end() || !entry->frame) return std::nullopt;
    // The frame comes from the map's entry but the group from the reads, matched by shape id. Both
    // must be there, otherwise the caller reads the chart from the host. The returned pointer is
    // borrowed from `reads`.
    for (const auto& [shape_id, group] : reads.chart_groups)
        if (shape_id == key.shape_id && group) return std::pair{group.get(), *entry->frame};
    return std::nullopt;
}

std::int32_t clamp_px(double v) { return saturating_cast<std::int32_t>(v); }

}  // namespace

pw::Rect rect_pt_to_px(const ScreenMapping& m, const RectPt& r) {
    // Narrowed to single precision first, then cut to a whole pixel by the saturating cast.
    auto f = [](double v) { return saturating_cast<std::int32_t>(double(float(v))); };
    // Right and bottom are mapped from their own point positions, not as left plus a scaled width,
    // so two rectangles sharing an edge in points share it in pixels. With scale 1.5 and origin
    // 100, left 10 and width 20 give 115 and 145.
    return pw::Rect{f(r.left * m.scale_x + m.origin_x), f(r.top * m.scale_y + m.origin_y),
                    f((r.left + r.width) * m.scale_x + m.origin_x), f((r.top + r.height) * m.scale_y + m.origin_y)};
}

// The frame widened to take in elements that reach beyond it. A frame from 100 to 300 with an
// element at 80, 30 wide, gives left 80 and width 220. Without a model the frame itself is the
// box.
RectPt shown_chart_box(const ShownChart& shown) {
    double left = shown.frame.left, top = shown.frame.top;
    double right = left + shown.frame.width, bottom = top + shown.frame.height;
    if (shown.model)
        for (const overlay::OverlayElement& e : shown.model->elements) {
            // An element without a box of its own (NaN from a degenerate
            // layout) adds nothing.
            if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.width) || !std::isfinite(e.height))
                continue;
            left = std::min(left, e.x);
            top = std::min(top, e.y);
            right = std::max(right, e.x + e.width);
            bottom = std::max(bottom, e.y + e.height);
        }
    return RectPt{left, top, right - left, bottom - top};
}

ViewRead read_slide_view(IDispatch* application, pw::Hwnd overlay, const std::optional<std::pair<ChartKey, bool>>& chart,
                         std::optional<ShownChart> previous, const ChartMapReads* reads) {
    const pw::Hwnd main = find_main_window();
    if (!main) return std::string("no_frame");
    // Windows keeps an owned window above its owner and hides it when the owner is minimised. This
    // is done before the checks below, so the owner is right even when they end the read early.
    if (overlay && pw::GetOwner(overlay) != main) pw::SetOwner(overlay, main);
    if (pw::IsIconic(main) || !pw::IsWindowVisible(main)) return std::string("minimised");
    // A modal dialog disables its owner window while it is open, which is how one is noticed here
    // without asking the host.
    if (!pw::IsWindowEnabled(main)) return std::string("dialog");
    // A map built in this tick already found the windows, no slide show
    // and a slide view, and read the active window, its mapping and its
    // splits: nothing of those changes within the tick.
    const bool fresh = reads && reads->fresh && reads->window && chart_map().built;
    ComPtr<IDispatch> window;
    if (fresh) {
        window = reads->window;
    } else {
        auto windows = dispatch_get_object(application, "Windows");
        if (!windows) return std::string("no_window");
        auto count = collection_count(windows->get());
        if (!count || *count < 1) return std::string("no_window");
        // A failed read of the running shows does not end the view read; only a count above 0
        // does.
        if (auto shows = dispatch_get_object(application, "SlideShowWindows")) {
            if (auto n = collection_count(shows->get()); n && *n > 0) return std::string("slide_show");
        }
    }
    const pw::Hwnd document = find_mdi_document_window(main);
    if (!document) return std::string("no_document_window");
    if (!pw::IsWindowVisible(document)) return std::string("backstage");
    if (!fresh) {
        auto active = dispatch_get_object(application, "ActiveWindow");
        if (!active) return std::string("no_window");
        window = std::move(*active);
        const auto view_type = saturating_cast<std::int32_t>(dispatch_get_f64(window.get(), "ViewType").value_or(0));
        // Lets through exactly 1 (slide view) and 9 (normal view), since both give 9 when or-ed
        // with 8. The slide master, 2, gives 10, and the 0 of a failed read gives 8.
        if ((view_type | 8) != 9) return std::string("not_slide_view");
    }
    // Asked only after the view checks, so a view problem is reported first even when no chart is
    // wanted.
    if (!chart) return std::string("no_chart");
    // A fresh map may still lack this chart or its frame; then only the chart is read from the
    // host, and the map's window, mapping and splits stay in use.
    const auto in_map = fresh ? chart_of_fresh_map(*reads, chart->first) : std::nullopt;
    auto shown = in_map ? shown_chart_of_group(in_map->first, chart->first, in_map->second, std::move(previous))
                        : read_shown_chart_frame(application, chart->first, std::move(previous));
    if (auto* reason = std::get_if<std::string>(&shown)) return *reason;
    ShownChart out = std::move(std::get<ShownChart>(shown));
    out.selected = chart->second;
    if (fresh) {
        out.mapping = chart_map().mapping;
        out.split_horizontal = reads->splits.horizontal;
        out.split_vertical = reads->splits.vertical;
    } else {
        auto mapped = points_to_screen_pixels(window.get());
        // Two tests: the outer one for a failed call, the inner one for a call that gave no
        // mapping.
        if (!mapped || !*mapped) return std::string("no_mapping");
        out.mapping = **mapped;
        // A split that cannot be read stays empty; it does not end the read, and slide_view_moved
        // counts it as 0.
        if (auto v = dispatch_get_f64(window.get(), "SplitHorizontal")) out.split_horizontal = *v;
        if (auto v = dispatch_get_f64(window.get(), "SplitVertical")) out.split_vertical = *v;
    }
    const ScreenMapping* mapping = &out.mapping;
    // The chart's middle in screen pixels: left 100, width 200, scale 2 and origin 50 give 200 * 2
    // + 50 = 450.
    const pw::Point centre{clamp_px((out.frame.left + out.frame.width / 2) * mapping->scale_x + mapping->origin_x),
                           clamp_px((out.frame.top + out.frame.height / 2) * mapping->scale_y + mapping->origin_y)};
    // The document pane that holds the chart's centre; a chart scrolled off
    // the pane still belongs to the slide pane of its window.
    const std::optional<DocumentPane> pane =
        find_document_panes(main, centre, WindowSplits{out.split_horizontal, out.split_vertical});
    if (!pane) return std::string("no_pane");
    out.pane = pane->hwnd;
    out.pane_rect = pane->rect;
    out.pane_source = pane->source;
    out.frame_window = main;
    // slide_view_moved falls back to the same empty rectangle, so the two values stay comparable.
    out.frame_rect = pw::GetWindowRect(main).value_or(pw::Rect{});
    out.dpi = pw::GetDpiForWindow(main);
    return out;
}

// Compares only the mapping, the splits and the main window's rectangle, and does not read the
// chart: a chart moved on its slide is not noticed here. A window or mapping that cannot be read
// counts as moved.
bool slide_view_moved(IDispatch* application, const ShownChart& shown) {
    auto window = dispatch_get_object(application, "ActiveWindow");
    if (!window) return true;
    auto mapping = points_to_screen_pixels(window->get());
    if (!mapping || !*mapping || !(**mapping == shown.mapping)) return true;
    const double h = dispatch_get_f64(window->get(), "SplitHorizontal").value_or(0);
    const double v = dispatch_get_f64(window->get(), "SplitVertical").value_or(0);
    // Empty and failed splits both count as 0, so a property that could be read neither then nor
    // now is no movement.
    if (h != shown.split_horizontal.value_or(0) || v != shown.split_vertical.value_or(0)) return true;
    return pw::GetWindowRect(shown.frame_window).value_or(pw::Rect{}) != shown.frame_rect;
}

}  // namespace kg::addin
