/*
 * Puts a new chart on a slide of the active presentation and returns its ids, counts and timings.
 * Work runs in two halves: the document is checked, serialised and laid out first, and only then
 * does the undo entry open and the slide change. One id goes into the document, the id tag and the
 * returned chart_ref, and one serialised text is both measured against the size limit and stored
 * in the tag. Failed host calls come back through powerpoint_error, while most refusals of the
 * document carry a code of their own.
 */
#include "src-pptx-com-addin/src/native/insert_chart.h"

#include "base/try.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/draw_chart.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/prop_write.h"

namespace kg::addin {

using namespace kg::platform::com;

OpResult<NativeDrawReport> insert_native_chart(IDispatch* application, const InsertOptions& options) {
    const auto t0 = RenderClock::now();
    // Held by value as the starting point: com_calls and lookup_ms are differences from it, so a
    // count of 120 here and 165 at the end reports 45 calls.
    const DispatchCallStats stats0 = dispatch_call_stats();
    auto pres = dispatch_get_object(application, "ActivePresentation");
    if (!pres) return powerpoint_error(std::move(pres).error());
    KG_TRY(check_presentation_editable(application, pres->get()));
    ComPtr<IDispatch> slide;
    if (options.slide_index) {
        auto slides = dispatch_get_object(pres->get(), "Slides");
        if (!slides) return powerpoint_error(std::move(slides).error());
        // The index goes to Item as given, with no range test here; a number past the last slide
        // comes back as the host's own error.
        Variant idx(make_i4(*options.slide_index));
        auto s = dispatch_call_object(slides->get(), "Item", {*idx});
        if (!s) return powerpoint_error(std::move(s).error());
        slide = std::move(*s);
    } else {
        auto s = dispatch_get_path(application, "ActiveWindow.View.Slide");
        if (!s) return powerpoint_error(std::move(s).error());
        slide = std::move(*s);
    }
    // Splits the timings: prepare_ms ends here, while layout_ms and draw_ms are both counted from
    // this point.
    const auto t1 = RenderClock::now();
    NativeDrawReport report;
    InsertPhases phases;
    phases.prepare_ms = std::chrono::duration<double, std::milli>(t1 - t0).count();

    auto id = new_guid_id();
    if (!id) return powerpoint_error(std::move(id).error());
    // A copy, since the id is overwritten below and the caller's document must keep its own.
    Json doc = options.document ? *options.document : chart::default_fixture_document();
    // Has to come before doc["id"] is assigned, which needs an object.
    if (!doc.is_object()) return op_error_new("unsupported_chart", "the chart document is not a JSON object");
    KG_TRY(check_stored_document_depth(doc));
    if (!chart::build_chart_model(doc)) return op_error_new("unsupported_chart", chart::chart_refusal_message(doc));
    // Replaces any id the document brought along, so inserting one document twice gives two
    // separate charts. It must precede the serialising, or the stored text and the id tag would
    // disagree.
    doc["id"] = *id;
    // Refused before a shape is drawn, so that no untagged group is left.
    const std::string text = document_to_json_text(doc);
    // write_native_tags makes the same check on the same text, but by then the shapes are on the
    // slide.
    if (auto size = check_stored_document_size(text); !size) return powerpoint_error(std::move(size).error());
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(doc));
    auto setup = dispatch_get_object(pres->get(), "PageSetup");
    if (!setup) return powerpoint_error(std::move(setup).error());
    double left = 0, top = 0;
    if (options.position) {
        left = options.position->first;
        top = options.position->second;
    } else {
        auto sw = dispatch_get_f64(setup->get(), "SlideWidth");
        if (!sw) return powerpoint_error(std::move(sw).error());
        auto sh = dispatch_get_f64(setup->get(), "SlideHeight");
        if (!sh) return powerpoint_error(std::move(sh).error());
        // A 480-point drawing on a 960-point slide starts at 240. A drawing wider than the slide
        // gets a negative left and hangs over both edges equally: 1000 points on 960 gives -20.
        left = (*sw - drawing.width) * 0.5;
        top = (*sh - drawing.height) * 0.5;
    }
    const std::vector<ShapeSpec> specs = native_shape_specs(drawing, left, top);
    // A chart is a group, and a group takes two shapes at least: a drawing of
    // the frame alone (a pie or donut with no slice above 0) has nothing to
    // show, and is refused before a shape is drawn rather than leaving that
    // shape ungrouped on the slide.
    if (specs.size() < 2) return op_error_new("unsupported_chart", std::string(chart::kNoValuesMessage));
    // Counted from t1, so it also holds the document checks, the serialising and the page size
    // reads.
    report.layout_ms = ms_since(t1);

    // Opened just before the first change, so the refusals above leave no undo entry behind.
    if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    auto work = draw_chart_shapes(slide.get(), specs);
    if (!work) return powerpoint_error(std::move(work).error());
    const auto tags_start = RenderClock::now();
    // Borrowed from work, which holds the reference and must outlive each use of this pointer.
    IDispatch* group = work->group.get();
    if (auto r = put_text(group, "Name", kChartGroupName); !r) return powerpoint_error(std::move(r).error());
    // The braces fill NativeTags in declaration order: marker, id, document. All three are
    // strings, so a swapped pair would still compile and be stored under the wrong tags.
    if (auto w = write_native_tags({"1", *id, text}, group); !w) return powerpoint_error(std::move(w).error());
    phases.tags_ms = ms_since(tags_start);

    const auto select_start = RenderClock::now();
    if (options.select) {
        // Stays empty when no slide is shown or its id can't be read; the selection is then left
        // alone and the insertion still succeeds. It is also left alone when the chart went to a
        // slide other than the shown one.
        std::optional<std::int64_t> shown;
        if (auto v = dispatch_get_path(application, "ActiveWindow.View.Slide"))
            if (auto sid = dispatch_get_f64(v->get(), "SlideID")) shown = om_id(*sid);
        auto target = dispatch_get_f64(slide.get(), "SlideID");
        if (!target) return powerpoint_error(std::move(target).error());
        // The overlay's selection follower takes the new chart when it runs;
        // here the host's own selection is emptied so it does not compete.
        if (shown && *shown == om_id(*target))
            if (auto sel = dispatch_get_path(application, "ActiveWindow.Selection")) (void)call_method(sel->get(), "Unselect", {});
    }
    phases.select_ms = ms_since(select_start);

    const auto finish_start = RenderClock::now();
    auto sid = dispatch_get_f64(slide.get(), "SlideID");
    if (!sid) return powerpoint_error(std::move(sid).error());
    auto sindex = dispatch_get_f64(slide.get(), "SlideIndex");
    if (!sindex) return powerpoint_error(std::move(sindex).error());
    auto gid = dispatch_get_f64(group, "Id");
    if (!gid) return powerpoint_error(std::move(gid).error());
    phases.finish_ms = ms_since(finish_start);

    report.chart_ref = chart_ref_of_id(*id);
    report.slide_id = om_id(*sid);
    report.slide_index = om_id(*sindex);
    report.shape_id = om_id(*gid);
    report.shapes = specs.size();
    report.doc_bytes = text.size();
    report.take_shape_work(*work);
    // What remains after the layout: 40 ms since t1 with 12 ms of layout gives 28. The tag, select
    // and finish phases lie inside this figure and must not be added to it.
    report.draw_ms = ms_since(t1) - report.layout_ms;
    phases.first_shape_ms = work->first_shape_ms;
    phases.add_calls_ms = work->add_call_ms;
    phases.group_ms = work->group_ms;
    // Read after the last host call, so that tagging, selection and the id reads are counted too.
    const DispatchCallStats& stats1 = dispatch_call_stats();
    phases.com_calls = stats1.count - stats0.count;
    phases.lookup_ms = stats1.total_ms - stats0.total_ms;
    report.phases = phases;
    return report;
}

}  // namespace kg::addin
