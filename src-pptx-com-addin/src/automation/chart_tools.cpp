/*
 * Carries out the chart operations on an open presentation: JSON arguments are checked, the slide
 * or chart is found, the native layer does the work and the answer goes back as JSON. An existing
 * chart is addressed by its chart_ref, which outlasts a redraw of its shapes; operations that
 * resize look the chart up again by it before they report a box. A box comes from the arguments or
 * else from the slide's layout, and is applied by a refit. The first failing step ends an
 * operation with that step's error.
 */
#include "src-pptx-com-addin/src/native/list_steps.h"
#include "src-pptx-com-addin/src/automation/chart_tools.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "base/numbers.h"
#include "base/try.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/local_path.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/src/native/refit.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

constexpr std::string_view kBoxMessage = "give the whole box x, y, w, h in points (w and h above 0), or none";

// Gives the box as PowerPoint now holds it, or null when the frame cannot be read, so a caller
// still gets the rest of its answer.
Json frame_json(IDispatch* group) {
    const auto frame = read_chart_frame(group);
    return frame ? chart_box_json(frame->left, frame->top, frame->width, frame->height) : Json(nullptr);
}

std::int32_t truncated_type(double v) { return saturating_cast<std::int32_t>(v); }

}  // namespace

Json chart_box_json(double x, double y, double w, double h) { return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

// The type test must come before get_ref, which needs a string value; a number given as chart_ref
// thus ends as an argument error.
OpResult<std::string> read_chart_ref_arg(const Json& args) {
    const Json* ref = arg_of(args, "chart_ref");
    if (!ref || !ref->is_string() || ref->get_ref<const std::string&>().empty())
        return invalid_args("chart_ref is required (from list_charts)");
    return ref->get<std::string>();
}

// Collects the usable keys as bits, x = 1, y = 2, w = 4 and h = 8, so a whole box is 15. With x, y
// and w alone the sum is 7 and the call is refused. No usable key at all is not an error but an
// empty result, which lets the caller fall back to the layout.
OpResult<std::optional<Box>> read_box_args(const Json& args) {
    double v[4] = {};
    int given = 0;
    const char* keys[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i) {
        const Json* value = arg_of(args, keys[i]);
        if (!value || !value->is_number()) continue;
        const double d = value->get<double>();
        // An out-of-range number counts as missing: x = 7000 beside three good values gives 14 and
        // is refused, while four such numbers count as no box.
        if (!std::isfinite(d) || std::fabs(d) > kMaxPoints) continue;
        v[i] = d;
        given |= 1 << i;
    }
    if (given == 0) return std::optional<Box>{};
    if (given != 15 || !(v[2] > 0) || !(v[3] > 0)) return invalid_args(std::string(kBoxMessage));
    return std::optional<Box>{Box{v[0], v[1], v[2], v[3]}};
}

// Reads the placeholders of the slide's layout, not those on the slide, so moving or deleting a
// placeholder on the slide itself does not change the result.
OpResult<std::optional<Box>> layout_chart_box(IDispatch* slide) {
    KG_TRY_ASSIGN(auto presentation, om_get(slide, "Parent"));
    KG_TRY_ASSIGN(auto setup, om_get(presentation.get(), "PageSetup"));
    KG_TRY_ASSIGN(const double slide_width, om_f64(setup.get(), "SlideWidth"));
    KG_TRY_ASSIGN(const double slide_height, om_f64(setup.get(), "SlideHeight"));
    KG_TRY_ASSIGN(auto placeholders, om_path(slide, "CustomLayout.Shapes.Placeholders"));
    KG_TRY_ASSIGN(const std::int32_t count, om_i32(placeholders.get(), "Count"));
    std::optional<Box> title, content;
    for (std::int32_t i = 1; i <= count; ++i) {
        KG_TRY_ASSIGN(auto item, om_call(placeholders.get(), "Item", {i}));
        auto format = dispatch_get_object(item.get(), "PlaceholderFormat");
        // A placeholder without a readable format or type is passed over, whereas a position or
        // size that cannot be read below ends the whole call.
        if (!format) continue;
        auto type = dispatch_get_f64(format->get(), "Type");
        if (!type) continue;
        Box box;
        KG_TRY_ASSIGN(box.x, om_f64(item.get(), "Left"));
        KG_TRY_ASSIGN(box.y, om_f64(item.get(), "Top"));
        KG_TRY_ASSIGN(box.w, om_f64(item.get(), "Width"));
        KG_TRY_ASSIGN(box.h, om_f64(item.get(), "Height"));
        switch (truncated_type(*type)) {
            case 1:
            case 3:
                // The first match is kept whatever its size; later placeholders of the same kind
                // do not replace it.
                if (!title) title = box;
                break;
            case 2:
            case 6:
            case 7:
            case 8:
                if (!content) content = box;
                break;
            default: break;
        }
    }
    // A content box with a side of 1 point or less is treated as absent, and the area under the
    // title is tried instead.
    if (content && content->w > 1 && content->h > 1) return std::optional<Box>{content};
    if (title) {
        // Leaves 12 points under the title and 36 at the slide's bottom. On a slide 540 high, a
        // title at y = 30 with height 60 gives top 102 and height 540 - 36 - 102 = 402.
        const double top = title->y + title->h + 12;
        const double height = slide_height - 36 - top;
        if (height > 1) {
            // A title too narrow to align with is replaced by margins of 36 points on both sides,
            // so a slide 720 wide gives left 36 and width 648.
            const bool title_wide = title->w > 1;
            const double width = title_wide ? title->w : slide_width - 72;
            const double left = title_wide ? title->x : 36;
            if (width > 1) return std::optional<Box>{Box{left, top, width, height}};
        }
    }
    return std::optional<Box>{};
}

// Walks every slide and its top-level shapes, counting from 1 as PowerPoint collections do. Shapes
// without a native chart id are skipped, but a failed object model read ends the listing with an
// error instead of a partial list.
OpResult<Json> list_charts_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto presentation, resolve_presentation(application, args));
    KG_TRY_ASSIGN(auto slides, om_get(presentation.get(), "Slides"));
    KG_TRY_ASSIGN(const std::int32_t slide_count, om_i32(slides.get(), "Count"));
    Json charts = Json::array();
    for (std::int32_t i = 1; i <= slide_count; ++i) {
        KG_TRY_ASSIGN(auto slide, om_call(slides.get(), "Item", {i}));
        KG_TRY_ASSIGN(auto shapes, om_get(slide.get(), "Shapes"));
        KG_TRY_ASSIGN(const std::int32_t shape_count, om_i32(shapes.get(), "Count"));
        for (std::int32_t j = 1; j <= shape_count; ++j) {
            KG_TRY_ASSIGN(auto shape, om_call(shapes.get(), "Item", {j}));
            const auto ref = native_chart_id_of_shape(shape.get());
            if (!ref) continue;
            // Stays null when the stored text is missing, empty or does not parse. The chart is
            // listed all the same, with null type and orientation and 0 series, so it can still be
            // addressed.
            Json document = nullptr;
            if (auto text = read_shape_tag(shape.get(), kTagDocument); text && !text->empty())
                if (auto parsed = parse_stored_document(*text)) document = std::move(*parsed);
            const Json* type = arg_of(document, "chartType");
            const Json* orientation = arg_of(document, "orientation");
            const Json* rows = arg_of(document, "seriesData");
            // The first row of seriesData is not a series, so 4 rows count as 3. The test for an
            // empty list keeps the unsigned subtraction from wrapping around.
            const std::size_t series = rows && rows->is_array() && !rows->empty() ? rows->size() - 1 : 0;
            Json entry{{"chart_ref", *ref},
                       {"slide_index", i},
                       {"chart_type", type ? *type : Json(nullptr)},
                       {"orientation", orientation ? *orientation : Json(nullptr)},
                       {"series", series},
                       {"box", frame_json(shape.get())}};
            KG_TRY_ASSIGN(entry["slide_id"], om_i64(slide.get(), "SlideID"));
            KG_TRY_ASSIGN(entry["shape_id"], om_i64(shape.get(), "Id"));
            charts.push_back(std::move(entry));
        }
    }
    return Json{{"charts", std::move(charts)}};
}

// Refuses an unsupported chart type before it looks for a presentation or slide. The chart is
// inserted first and brought to its box afterwards, because the insertion is given a position but
// no size.
OpResult<Json> create_chart_op(IDispatch* application, const Json& args) {
    const Json* document = arg_of(args, "document");
    if (!document || !document->is_object()) return invalid_args("document is required");
    if (!chart::is_cartesian_chart(*document)) {
        const Json* type = arg_of(*document, "chartType");
        return op_error_new("not_supported_natively", "the native engine does not draw this " +
                                                          (type && type->is_string() ? type->get<std::string>() : "") +
                                                          " chart yet");
    }
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return op_error_new("no_presentation", "no presentation is open");
    ComPtr<IDispatch> slide;
    // Either key alone selects the slide through resolve_slide; without both, the slide shown in
    // the active window is used.
    if (args.is_object() && (args.contains("slide_id") || args.contains("index"))) {
        KG_TRY_ASSIGN(slide, resolve_slide(presentation->get(), args));
    } else {
        KG_TRY_ASSIGN(slide, om_path(application, "ActiveWindow.View.Slide"));
    }
    KG_TRY_ASSIGN(const std::int32_t slide_index, om_i32(slide.get(), "SlideIndex"));
    KG_TRY_ASSIGN(auto box, read_box_args(args));
    // The layout may offer no box either. Then neither position nor size is set here and the refit
    // is skipped.
    if (!box) {
        KG_TRY_ASSIGN(box, layout_chart_box(slide.get()));
    }

    InsertOptions options;
    if (box) options.position = std::pair{box->x, box->y};
    options.slide_index = slide_index;
    options.document = *document;
    options.select = false;
    KG_TRY_ASSIGN(auto report, insert_native_chart(application, options));
    Json out = native_draw_report_json(report);
    if (box) {
        // Joins the insertion's undo entry.
        KG_TRY(refit_resized_native_charts(application, {{report.chart_ref, {box->x, box->y, box->w, box->h}}}, false));
    }
    // Looked up after the refit, so the box and shape_id describe the chart as it finally stands
    // and not as it was inserted.
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, report.chart_ref));
    out["box"] = frame_json(chart.group.get());
    KG_TRY_ASSIGN(out["shape_id"], om_i64(chart.group.get(), "Id"));
    return out;
}

// Settles the box, the slide and whether the chart can be edited before the refit, so that a
// refusal leaves the chart where it was.
OpResult<Json> place_chart_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, read_chart_ref_arg(args));
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, ref));
    KG_TRY_ASSIGN(auto box, read_box_args(args));
    if (!box) {
        KG_TRY_ASSIGN(box, layout_chart_box(chart.slide.get()));
    }
    if (!box)
        return invalid_args(
            "this slide's layout has no title or content placeholder to place the chart under; give the box x, y, w, h "
            "in points");
    // A slide_id only confirms where the chart is and never moves it; without a whole number there
    // the test is skipped.
    if (const auto wanted = whole_number(arg_of(args, "slide_id"))) {
        KG_TRY_ASSIGN(const std::int64_t slide_id, om_i64(chart.slide.get(), "SlideID"));
        if (slide_id != *wanted)
            return op_error_new("other_slide",
                                "place_chart keeps a chart on its own slide; create the chart on the other slide instead");
    }
    KG_TRY(check_presentation_editable(application, chart.presentation.get()));
    // The refit leaves a chart it cannot lay out anew where it is and says
    // so only in its report: such a chart is refused here, before anything
    // changes, instead of being answered as placed.
    KG_TRY_ASSIGN(const bool refittable, chart_is_refittable(chart.group.get()));
    if (!refittable) return op_error_new("not_editable", "the chart has no editable document");
    // Passes true where create_chart_op passes false, as no insertion comes before this refit
    // whose undo entry it could join.
    KG_TRY(refit_resized_native_charts(application, {{ref, {box->x, box->y, box->w, box->h}}}, true));
    KG_TRY_ASSIGN(auto placed, resolve_chart_ref(application, ref));
    return Json{{"chart_ref", ref}, {"box", frame_json(placed.group.get())}};
}

OpResult<Json> set_chart_document_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, read_chart_ref_arg(args));
    const Json* document = arg_of(args, "document");
    if (!document) return invalid_args("document is required");
    // Measured on the compact form, so the spacing of the caller's JSON does not count towards the
    // limit.
    if (dump_compact(*document).size() > kMaxDocumentBytes)
        return op_error_new("spec_too_large", "the document is over 1 MB");
    KG_TRY_ASSIGN(auto report, set_native_chart_document(application, ref, *document));
    return native_draw_report_json(report);
}

// Reads the complete list of writes before the chart is touched, so a malformed item changes
// nothing. The edits then go to the native layer in one call, in the order given, with the checked
// writer.
OpResult<Json> set_chart_properties_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, read_chart_ref_arg(args));
    const Json* writes = arg_of(args, "writes");
    if (!writes || !writes->is_array() || writes->empty() || writes->size() > kMaxChartWrites)
        return invalid_args("writes is a list of 1 to 200 {path, value}");
    KG_TRY_ASSIGN(auto items, read_write_items(*writes));
    std::vector<PropertyEdit> edits;
    edits.reserve(items.size());
    for (PathWrite& write : items) edits.push_back({std::move(write.path), std::move(write.value)});
    KG_TRY_ASSIGN(auto report, set_native_chart_properties(application, ref, edits, checked_path_writer()));
    return native_draw_report_json(report);
}

// With 360 points at scale 2 this gives 360 * 96 / 72 * 2 = 960 pixels; 800 points at scale 8
// would give 8533 and is held at 8192.
std::int32_t export_pixels(double points, double scale) {
    const double px = std::round(points * 96 / 72 * scale);
    // NaN passes through std::clamp, and converting it to an integer is undefined, so it leaves
    // here.
    if (std::isnan(px)) return 0;
    return std::int32_t(std::clamp(px, 1.0, 8192.0));
}

// The path in the answer is the one given or, without one, the temporary file made here; that file
// is left in place for the caller to read.
OpResult<Json> export_chart_png_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, read_chart_ref_arg(args));
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, ref));
    std::string file;
    if (const Json* path = arg_of(args, "path"); path && path->is_string() && !path->get_ref<const std::string&>().empty()) {
        file = path->get<std::string>();
        // As every path an outside caller gives: a local file only.
        KG_TRY(check_local_path("path", file));
    } else {
        KG_TRY_ASSIGN(file, temporary_picture_path("chart-"));
    }
    double scale = 2;
    if (const Json* s = arg_of(args, "scale_factor"); s && s->is_number()) {
        // A factor outside 1 to 8 is ignored and not clamped: 10 exports at the default of 2.
        const double v = s->get<double>();
        if (v >= 1 && v <= 8) scale = v;
    }
    KG_TRY_ASSIGN(const double width, om_f64(chart.group.get(), "Width"));
    KG_TRY_ASSIGN(const double height, om_f64(chart.group.get(), "Height"));
    const std::int32_t px_w = export_pixels(width, scale), px_h = export_pixels(height, scale);
    com::Variant name(com::make_bstr(file));
    KG_TRY(om_run(chart.group.get(), "Export", {*name, com::make_i4(2), com::make_i4(px_w), com::make_i4(px_h)}));
    std::error_code ec;
    // The error_code overload does not throw; when the size cannot be read, the answer reports 0
    // bytes and the export still counts as done.
    const auto size = std::filesystem::file_size(file, ec);
    return Json{{"chart_ref", ref}, {"path", file}, {"width", px_w}, {"height", px_h}, {"bytes", ec ? 0 : size}};
}

}  // namespace kg::addin
