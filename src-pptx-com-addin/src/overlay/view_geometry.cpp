#include "src-pptx-com-addin/src/overlay/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/pane_rects.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;

namespace {

constexpr std::int32_t kViewGeometryMaxShapes = 100000;

pw::Hwnd view_geometry_child_of_class(pw::Hwnd parent, std::string_view cls) {
    for (pw::Hwnd h : pw::ChildWindows(parent))
        if (pw::GetClassName(h) == cls) return h;
    return 0;
}

std::int64_t view_geometry_area(const pw::Rect& r) {
    return std::int64_t(r.right - r.left) * std::int64_t(r.bottom - r.top);
}

bool view_geometry_has_area(const pw::Rect& r) { return r.right > r.left && r.bottom > r.top; }

std::optional<DocumentPane> view_geometry_split_pane(pw::Hwnd document, const WindowSplits& splits) {
    if (!splits.horizontal || !splits.vertical) return std::nullopt;
    const std::int32_t dpi = pw::GetDpiForWindow(document);
    const std::int32_t cx = std::max(0, pw::GetSystemMetricsForDpi(pw::SM_CXVSCROLL, dpi));
    const std::int32_t cy = std::max(0, pw::GetSystemMetricsForDpi(pw::SM_CYHSCROLL, dpi));
    const pw::Rect client = pw::GetClientRect(document).value_or(pw::Rect{});
    const pw::Point origin = pw::ClientToScreen(document, {0, 0}).value_or(pw::Point{});
    const double cw = client.right - client.left, ch = client.bottom - client.top;
    // NaN limits to 0, as a percentage the host would never report.
    const double h = std::isnan(*splits.horizontal) ? 0 : std::clamp(*splits.horizontal, 0.0, 100.0);
    const double v = std::isnan(*splits.vertical) ? 0 : std::clamp(*splits.vertical, 0.0, 100.0);
    if (!(h < 100) || v == 0) return std::nullopt;
    const std::int64_t left = std::int64_t(origin.x) + saturating_cast<std::int32_t>(std::ceil(h * cw / 100));
    const std::int64_t right = std::int64_t(origin.x) + std::int64_t(cw) - cx;
    const std::int64_t top = origin.y;
    const std::int64_t bottom = std::int64_t(origin.y) + saturating_cast<std::int32_t>(std::floor(v * ch / 100)) - cy;
    if (!(left < right && top < bottom)) return std::nullopt;
    auto px = [](std::int64_t x) { return saturating_cast<std::int32_t>(double(x)); };
    return DocumentPane{pw::Rect{px(left), px(top), px(right), px(bottom)}, document, "document_split"};
}

}  // namespace

ComResult<std::optional<ScreenMapping>> points_to_screen_pixels(IDispatch* window) {
    double samples[4] = {};
    const std::pair<const char*, float> calls[4] = {{"PointsToScreenPixelsX", 0.0f},
                                                    {"PointsToScreenPixelsX", 1000.0f},
                                                    {"PointsToScreenPixelsY", 0.0f},
                                                    {"PointsToScreenPixelsY", 1000.0f}};
    for (int i = 0; i < 4; ++i) {
        auto v = dispatch_invoke(window, calls[i].first, kCallFlags, {com::make_r4(calls[i].second)});
        if (!v) return std::move(v).error();
        com::Variant d;
        if (const HRESULT hr = com::VariantChangeType(d.get(), v->get(), 0, com::VT_R8); hr != com::S_OK)
            return system_com_error(hr);
        samples[i] = d.get()->dblVal;
    }
    const std::optional<overlay::SlideMapping> m = overlay::slide_pixel_mapping(samples[0], samples[1], samples[2], samples[3]);
    if (!m) return std::optional<ScreenMapping>();
    return std::optional(ScreenMapping{m->origin_x, m->origin_y, m->px_per_pt_x, m->px_per_pt_y});
}

pw::Rect points_rect_to_pixels(const ScreenMapping& m, const RectPt& r) {
    auto px = [](double v) { return saturating_cast<std::int32_t>(v); };
    return pw::Rect{px(std::floor(r.left * m.scale_x + m.origin_x)), px(std::floor(r.top * m.scale_y + m.origin_y)),
                    px(std::ceil((r.left + r.width) * m.scale_x + m.origin_x)),
                    px(std::ceil((r.top + r.height) * m.scale_y + m.origin_y))};
}

pw::Hwnd find_main_window() {
    for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
        if (pw::GetClassName(h) == "PPTFrameClass") return h;
    return 0;
}

pw::Hwnd find_mdi_document_window(pw::Hwnd main) {
    const pw::Hwnd client = main ? view_geometry_child_of_class(main, "MDIClient") : 0;
    return client ? view_geometry_child_of_class(client, "mdiClass") : 0;
}

std::optional<DocumentPane> find_document_panes(pw::Hwnd main, const std::optional<pw::Point>& point,
                                                const WindowSplits& splits) {
    const pw::Hwnd document = find_mdi_document_window(main);
    if (!document) return std::nullopt;
    std::vector<pw::Hwnd> windows;
    for (pw::Hwnd h : pw::EnumChildWindows(document))
        if (pw::IsWindowVisible(h) && pw::GetClassName(h).substr(0, 64) == "paneClassDC") windows.push_back(h);
    std::vector<DocumentPane> panes;
    for (const PaneEntry& e : pane_screen_rects(std::move(windows))) {
        const pw::Rect r{e.left, e.top, e.right, e.bottom};
        if (view_geometry_has_area(r)) panes.push_back(DocumentPane{r, e.window, "paneClassDC"});
    }
    const DocumentPane* best = nullptr;
    if (point) {
        for (const DocumentPane& p : panes) {
            const bool holds = p.rect.left <= point->x && point->x < p.rect.right && p.rect.top <= point->y &&
                               point->y < p.rect.bottom;
            if (holds && (!best || view_geometry_area(p.rect) < view_geometry_area(best->rect))) best = &p;
        }
    }
    if (!best) {
        for (const DocumentPane& p : panes)
            if (!best || view_geometry_area(p.rect) >= view_geometry_area(best->rect)) best = &p;
    }
    if (best) return *best;
    return view_geometry_split_pane(document, splits);
}

PageSetupInfo read_slide_page_setup(IDispatch* application) {
    const PageSetupInfo fallback;
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return fallback;
    auto setup = dispatch_get_object(presentation->get(), "PageSetup");
    if (!setup) return fallback;
    PageSetupInfo out;
    const auto snap = dispatch_get_f64(presentation->get(), "SnapToGrid");
    if (snap && *snap != 0) out.grid_distance = dispatch_get_f64(presentation->get(), "GridDistance").value_or(0);
    auto width = dispatch_get_f64(setup->get(), "SlideWidth");
    if (!width) return fallback;
    auto height = dispatch_get_f64(setup->get(), "SlideHeight");
    if (!height) return fallback;
    out.slide_width = *width;
    out.slide_height = *height;
    out.snap = snap && *snap != 0 && out.grid_distance > 0.1;
    return out;
}

SnapTargets read_snap_targets(IDispatch* application, const std::vector<std::string>& excluded_chart_refs) {
    auto read = [&]() -> std::optional<SnapTargets> {
        auto presentation = dispatch_get_object(application, "ActivePresentation");
        if (!presentation) return std::nullopt;
        auto setup = dispatch_get_object(presentation->get(), "PageSetup");
        if (!setup) return std::nullopt;
        auto width = dispatch_get_f64(setup->get(), "SlideWidth");
        if (!width) return std::nullopt;
        auto height = dispatch_get_f64(setup->get(), "SlideHeight");
        if (!height) return std::nullopt;
        SnapTargets out;
        out.slide_width = *width;
        out.slide_height = *height;
        const auto snap = dispatch_get_f64(presentation->get(), "SnapToGrid");
        if (snap && *snap != 0) out.grid_distance = dispatch_get_f64(presentation->get(), "GridDistance").value_or(0);
        out.snap = snap && *snap != 0 && out.grid_distance > 0.1;
        auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
        if (!slide) return std::nullopt;
        auto shapes = dispatch_get_object(slide->get(), "Shapes");
        if (!shapes) return std::nullopt;
        auto count = collection_count(shapes->get());
        if (!count) return std::nullopt;
        const std::int32_t n = std::clamp(saturating_cast<std::int32_t>(*count), 0, kViewGeometryMaxShapes);
        for (std::int32_t i = 1; i <= n; ++i) {
            auto shape = dispatch_call_object(shapes->get(), "Item", {com::make_i4(i)});
            if (!shape) continue;
            if (auto ref = native_chart_id_of_shape(shape->get());
                ref && std::find(excluded_chart_refs.begin(), excluded_chart_refs.end(), *ref) != excluded_chart_refs.end())
                continue;
            if (auto visible = dispatch_get_f64(shape->get(), "Visible"); visible && *visible == 0) continue;
            auto l = dispatch_get_f64(shape->get(), "Left");
            auto t = dispatch_get_f64(shape->get(), "Top");
            auto w = dispatch_get_f64(shape->get(), "Width");
            auto h = dispatch_get_f64(shape->get(), "Height");
            if (l && t && w && h) out.shapes.push_back(RectPt{*l, *t, *w, *h});
        }
        return out;
    };
    return read().value_or(SnapTargets{});
}

}  // namespace kg::addin
