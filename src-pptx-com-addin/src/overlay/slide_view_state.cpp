/*
 * Builds the host's part of the overlay-state document from the active window, its view, the slide
 * and the selection, and adds what the window system says about the main window and the slide
 * pane. The document starts out filled with nulls, and a value that cannot be read stays null
 * while the pass goes on. One reading of the point-to-pixel mapping serves the slide rectangle,
 * the pane search and the chart's bounds, so they agree. The charts listed as selected come from
 * the overlay, not the host, so a caller who needs both to match lets the overlay follow the
 * selection first.
 */
#include "src-pptx-com-addin/src/overlay/slide_view_state.h"

#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"
#include "src-pptx-com-addin/ui-model/overlay/model/snapshot_records.h"

namespace kg::addin {

namespace pw = platform::window;

namespace {

// Pixel rectangles are written as four edges, unlike the point bounds below, which carry a width
// and a height.
Json rect_px_json(const pw::Rect& r) {
    return Json{{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}};
}

Json bounds_pt_json(const RectPt& r) {
    return Json{{"left", overlay::snapshot_number(r.left)},
                {"top", overlay::snapshot_number(r.top)},
                {"width", overlay::snapshot_number(r.width)},
                {"height", overlay::snapshot_number(r.height)}};
}

// A failed read becomes null and not 0, so a reader can tell an unread value from a real zero.
Json slide_view_optional_number(const ComResult<double>& v) {
    return v ? overlay::snapshot_number(*v) : Json(nullptr);
}

Json slide_view_whole(const ComResult<double>& v) {
    return v ? Json(saturating_cast<std::int64_t>(*v)) : Json(nullptr);
}

// The numbers are the host's selection types. The caller raises negative values to 0 first, so
// "unknown" stands for a type above 3.
const char* selection_type_name(std::int64_t type) {
    switch (type) {
        case 0: return "none";
        case 1: return "slides";
        case 2: return "shapes";
        case 3: return "text";
        default: return "unknown";
    }
}

// The one selected native chart on the shown slide: chart_ref and chart.
void write_selected_chart(IDispatch* application, const Json& shown_slide_id, const std::optional<ScreenMapping>& mapping,
                          Json& doc) {
    const std::vector<ChartKey> keys = selected_chart_keys();
    // With no chart or several selected, "selected_chart_ref" and "chart" both keep their null.
    if (keys.size() != 1) return;
    auto group = find_chart_shape(application, keys.front());
    // The overlay's key can outlive its shape, for instance after a delete, so a failed lookup
    // ends quietly with nothing written.
    if (!group) return;
    auto chart_ref = native_chart_id_of_shape(group->get());
    if (!chart_ref) return;
    auto left = dispatch_get_f64(group->get(), "Left");
    auto top = dispatch_get_f64(group->get(), "Top");
    auto width = dispatch_get_f64(group->get(), "Width");
    auto height = dispatch_get_f64(group->get(), "Height");
    auto name = dispatch_get_string(group->get(), "Name");
    auto id = dispatch_get_f64(group->get(), "Id");
    Json chart{{"chart_ref", *chart_ref},
               {"slide_id", shown_slide_id},
               {"shape_id", slide_view_whole(id)},
               {"name", name ? Json(*name) : Json(nullptr)},
               {"bounds_pt", nullptr},
               {"bounds_px", nullptr}};
    // A box needs all four numbers: if one read fails, both bounds stay null. The pixel bounds
    // also need the mapping, so they can be null beside valid point bounds.
    if (left && top && width && height) {
        const RectPt bounds{*left, *top, *width, *height};
        chart["bounds_pt"] = bounds_pt_json(bounds);
        if (mapping) chart["bounds_px"] = rect_px_json(points_rect_to_pixels(*mapping, bounds));
    }
    // The two keys are written together at the very end, so the document never names a chart
    // without its record.
    doc["selected_chart_ref"] = *chart_ref;
    doc["chart"] = std::move(chart);
}

}  // namespace

Json refresh_slide_view_state(IDispatch* application) {
    // These starting values are what the early returns below hand back, so readers find the same
    // top-level keys, apart from "korvagraph_charts", which is added later.
    Json doc{{"schema", "kg.overlay-state"},
             {"version", 1},
             {"pid", std::int64_t(pw::GetCurrentProcessId())},
             {"window", nullptr},
             {"slide_pane", nullptr},
             {"slide", nullptr},
             {"selection", {{"type", "none"}, {"shape_count", 0}}},
             {"selected_chart_ref", nullptr},
             {"chart", nullptr},
             {"handles", Json::array()},
             {"toolbar", nullptr}};
    if (!application) return doc;
    auto windows = dispatch_get_object(application, "Windows");
    if (!windows) return doc;
    // The windows are counted before the active one is asked for, because the host raises an error
    // for ActiveWindow when no document window is open.
    auto count = collection_count(windows->get());
    if (!count || *count < 1) return doc;
    auto window = dispatch_get_object(application, "ActiveWindow");
    if (!window) return doc;
    const pw::Hwnd main = find_main_window();

    Json view{{"view_type", slide_view_whole(dispatch_get_f64(window->get(), "ViewType"))},
              {"zoom", nullptr},
              {"slide_index", nullptr},
              {"slide_id", nullptr}};
    if (auto v = dispatch_get_object(window->get(), "View")) {
        view["zoom"] = slide_view_optional_number(dispatch_get_f64(v->get(), "Zoom"));
        // Some views have no current slide; the zoom is then still reported and the slide's index
        // and id stay null.
        if (auto slide = dispatch_get_object(v->get(), "Slide")) {
            view["slide_index"] = slide_view_whole(dispatch_get_f64(slide->get(), "SlideIndex"));
            view["slide_id"] = slide_view_whole(slide_id_of(slide->get()));
        }
    }

    const auto mapped = points_to_screen_pixels(window->get());
    // A failed call and a call that yields no mapping are treated alike from here on.
    const std::optional<ScreenMapping> mapping = mapped ? *mapped : std::nullopt;
    std::optional<std::pair<double, double>> size;
    if (auto setup = dispatch_get_path(application, "ActivePresentation.PageSetup")) size = read_slide_size(setup->get());
    std::optional<pw::Rect> slide_px;
    std::optional<pw::Point> centre;
    if (size && mapping) {
        slide_px = points_rect_to_pixels(*mapping, RectPt{0, 0, size->first, size->second});
        // The edges are added in 64 bits, since the sum of two 32-bit edges could overflow. Edges
        // 200 and 1160 give 680; left of the primary monitor, -1160 and -200 give -680.
        centre = pw::Point{std::int32_t((std::int64_t(slide_px->left) + slide_px->right) / 2),
                           std::int32_t((std::int64_t(slide_px->top) + slide_px->bottom) / 2)};
    }
    const auto split_h = dispatch_get_f64(window->get(), "SplitHorizontal");
    const auto split_v = dispatch_get_f64(window->get(), "SplitVertical");
    view["split_horizontal"] = slide_view_optional_number(split_h);
    view["split_vertical"] = slide_view_optional_number(split_v);

    std::optional<DocumentPane> pane;
    // These hold when no main window is found; the object model's values are reported all the
    // same.
    view["frame"] = nullptr;
    view["foreground"] = false;
    view["dpi"] = nullptr;
    if (main) {
        WindowSplits splits;
        if (split_h) splits.horizontal = *split_h;
        if (split_v) splits.vertical = *split_v;
        pane = find_document_panes(main, centre, splits);
        view["foreground"] = pw::GetAncestorRoot(pw::GetForegroundWindow()) == main;
        if (auto frame = pw::GetWindowRect(main)) view["frame"] = rect_px_json(*frame);
        // The pane's DPI is preferred, with the main window's as the fallback when no pane was
        // found.
        view["dpi"] = pw::GetDpiForWindow(pane ? pane->hwnd : main);
    }
    view["slide_pane_source"] = pane ? Json(pane->source) : Json(nullptr);
    doc["window"] = std::move(view);
    if (pane) doc["slide_pane"] = rect_px_json(pane->rect);
    // slide_px is set only when both the size and the mapping were read, which is why both are
    // dereferenced here without a check.
    if (slide_px)
        doc["slide"] = Json{{"size_pt", {{"width", overlay::snapshot_number(size->first)},
                                         {"height", overlay::snapshot_number(size->second)}}},
                            {"px", rect_px_json(*slide_px)},
                            {"points_to_pixels", {{"origin_x", overlay::snapshot_number(mapping->origin_x)},
                                                  {"origin_y", overlay::snapshot_number(mapping->origin_y)},
                                                  {"scale_x", overlay::snapshot_number(mapping->scale_x)},
                                                  {"scale_y", overlay::snapshot_number(mapping->scale_y)}}}};

    auto selection = dispatch_get_object(window->get(), "Selection");
    if (!selection) return doc;
    const auto type_read = dispatch_get_f64(selection->get(), "Type");
    // An unreadable or negative type counts as 0, "none"; a type of 5 would pass through and be
    // named "unknown".
    const std::int64_t type = type_read ? std::max<std::int64_t>(0, saturating_cast<std::int64_t>(*type_read)) : 0;
    std::int64_t shapes = 0;
    // Only a shape or text selection has a shape range to count, so a slide selection reports a
    // shape_count of 0.
    if (type == 2 || type == 3)
        if (auto range = dispatch_get_object(selection->get(), "ShapeRange"))
            shapes = std::max<std::int64_t>(0, saturating_cast<std::int64_t>(collection_count(range->get()).value_or(0)));
    doc["selection"] = Json{{"type", selection_type_name(type)}, {"shape_count", shapes}};
    Json charts = Json::array();
    for (const ChartKey& k : selected_chart_keys()) charts.push_back(Json{{"slide_id", k.slide_id}, {"shape_id", k.shape_id}});
    doc["korvagraph_charts"] = std::move(charts);
    // Read back from the document because view was moved into it above and no longer holds the id.
    const Json shown_slide_id = doc["window"]["slide_id"];
    write_selected_chart(application, shown_slide_id, mapping, doc);
    return doc;
}

}  // namespace kg::addin
