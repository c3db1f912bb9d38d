#include "src-pptx-com-addin/src/overlay/slide_view.h"

#include <cmath>

#include "base/numbers.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;

namespace {

// The chart's overlay model: its group, frame and stored document; the
// previous model is kept when the chart, its place and its document did not
// change.
std::variant<std::string, ShownChart> read_shown_chart_frame(IDispatch* application, const ChartKey& key,
                                                             std::optional<ShownChart> previous) {
    auto group = find_chart_shape(application, key);
    if (!group) return std::string("no_chart");
    auto tags = read_native_tags(group->get());
    if (!tags || tags->id.empty()) return std::string("no_chart");
    auto left = dispatch_get_f64(group->get(), "Left");
    auto top = dispatch_get_f64(group->get(), "Top");
    auto width = dispatch_get_f64(group->get(), "Width");
    auto height = dispatch_get_f64(group->get(), "Height");
    if (!left || !top || !width || !height) return std::string("no_chart");
    ShownChart out;
    out.chart = key;
    out.chart_ref = "pptcom:" + tags->id;
    out.frame = RectPt{*left, *top, *width, *height};
    if (previous && previous->model && previous->chart == key && previous->model->chart_id == tags->id &&
        previous->model->document_text == tags->document && previous->model->left_pt == *left &&
        previous->model->top_pt == *top) {
        out.model = previous->model;
        return out;
    }
    auto model = overlay::new_overlay_model(tags->id, tags->document, *left, *top);
    if (!model) return std::string("no_document");
    out.model = std::make_shared<const overlay::OverlayModel>(std::move(*model));
    return out;
}

std::int32_t clamp_px(double v) { return saturating_cast<std::int32_t>(v); }

}  // namespace

pw::Rect rect_pt_to_px(const ScreenMapping& m, const RectPt& r) {
    auto f = [](double v) { return saturating_cast<std::int32_t>(double(float(v))); };
    return pw::Rect{f(r.left * m.scale_x + m.origin_x), f(r.top * m.scale_y + m.origin_y),
                    f((r.left + r.width) * m.scale_x + m.origin_x), f((r.top + r.height) * m.scale_y + m.origin_y)};
}

ViewRead read_slide_view(IDispatch* application, pw::Hwnd overlay, const std::optional<std::pair<ChartKey, bool>>& chart,
                         std::optional<ShownChart> previous) {
    const pw::Hwnd main = find_main_window();
    if (!main) return std::string("no_frame");
    if (overlay && pw::GetOwner(overlay) != main) pw::SetOwner(overlay, main);
    if (pw::IsIconic(main) || !pw::IsWindowVisible(main)) return std::string("minimised");
    if (!pw::IsWindowEnabled(main)) return std::string("dialog");
    auto windows = dispatch_get_object(application, "Windows");
    if (!windows) return std::string("no_window");
    auto count = collection_count(windows->get());
    if (!count || *count < 1) return std::string("no_window");
    if (auto shows = dispatch_get_object(application, "SlideShowWindows")) {
        if (auto n = collection_count(shows->get()); n && *n > 0) return std::string("slide_show");
    }
    const pw::Hwnd document = find_mdi_document_window(main);
    if (!document) return std::string("no_document_window");
    if (!pw::IsWindowVisible(document)) return std::string("backstage");
    auto window = dispatch_get_object(application, "ActiveWindow");
    if (!window) return std::string("no_window");
    const auto view_type = saturating_cast<std::int32_t>(dispatch_get_f64(window->get(), "ViewType").value_or(0));
    if ((view_type | 8) != 9) return std::string("not_slide_view");
    if (!chart) return std::string("no_chart");
    auto shown = read_shown_chart_frame(application, chart->first, std::move(previous));
    if (auto* reason = std::get_if<std::string>(&shown)) return *reason;
    ShownChart out = std::move(std::get<ShownChart>(shown));
    out.selected = chart->second;
    auto mapped = points_to_screen_pixels(window->get());
    if (!mapped || !*mapped) return std::string("no_mapping");
    const ScreenMapping* mapping = &**mapped;
    out.mapping = *mapping;
    if (auto v = dispatch_get_f64(window->get(), "SplitHorizontal")) out.split_horizontal = *v;
    if (auto v = dispatch_get_f64(window->get(), "SplitVertical")) out.split_vertical = *v;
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
    out.frame_rect = pw::GetWindowRect(main).value_or(pw::Rect{});
    out.dpi = pw::GetDpiForWindow(main);
    return out;
}

bool slide_view_moved(IDispatch* application, const ShownChart& shown) {
    auto window = dispatch_get_object(application, "ActiveWindow");
    if (!window) return true;
    auto mapping = points_to_screen_pixels(window->get());
    if (!mapping || !*mapping || !(**mapping == shown.mapping)) return true;
    const double h = dispatch_get_f64(window->get(), "SplitHorizontal").value_or(0);
    const double v = dispatch_get_f64(window->get(), "SplitVertical").value_or(0);
    if (h != shown.split_horizontal.value_or(0) || v != shown.split_vertical.value_or(0)) return true;
    return pw::GetWindowRect(shown.frame_window).value_or(pw::Rect{}) != shown.frame_rect;
}

}  // namespace kg::addin
