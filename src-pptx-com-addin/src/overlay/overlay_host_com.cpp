/*
 * Answers the overlay's questions from PowerPoint's object model and carries its edits back to the
 * slide. Listing the slide's shapes refills a kept list, and the later lookups by shape key read
 * that list instead of the slide, so they know nothing until a listing has run. Chart writes,
 * duplicates and text changes go to the add-in's native chart functions.
 */
#include "src-pptx-com-addin/src/overlay/overlay_host_com.h"

#include <algorithm>

#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/overlay/chart_map.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"

namespace kg::addin {

namespace {

// Both kinds of chart write end here: a failure keeps its code and message, a success becomes the
// chart's reference with the draw report as JSON.
Result<ChartWriteAnswer> written(const OpResult<NativeDrawReport>& outcome) {
    if (!outcome.ok()) return Error{outcome.error().code, outcome.error().message};
    return ChartWriteAnswer{outcome->chart_ref, native_draw_report_json(*outcome)};
}

}  // namespace

Result<SlideShapes> ComOverlayHost::list_slide_shapes() {
    // Emptied before the first read that can fail, so after a failed listing the lookups find
    // nothing rather than shapes of an earlier slide.
    listed_.clear();
    auto slide = dispatch_get_path(application_, "ActiveWindow.View.Slide");
    if (!slide) return Error{"no_slide", "the active window shows no slide"};
    auto shapes = dispatch_get_path(slide->get(), "Shapes");
    if (!shapes) return Error{"no_slide", "the active window shows no slide"};
    auto slide_id = dispatch_get_f64(slide->get(), "SlideID");
    SlideShapes out;
    out.slide_id = slide_id ? om_id(*slide_id) : 0;
    // A count that can't be read gives an empty list, not an error. Items are numbered from 1: a
    // count of 3 reads 1, 2 and 3.
    const std::int32_t n = std::clamp(om_count(collection_count(shapes->get()).value_or(0)), 0, 100000);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto shape = dispatch_call_object(shapes->get(), "Item", {platform::com::make_i4(i)});
        // An unreadable shape is skipped, so a place in the list need not match the shape's item
        // number.
        if (!shape) continue;
        auto id = dispatch_get_f64(shape->get(), "Id");
        if (!id) continue;
        Listed entry{om_id(*id), std::nullopt, std::move(*shape)};
        std::optional<std::string> chart_id = native_chart_id_of_shape(entry.shape.get());
        if (chart_id) entry.chart = shape_chart_key(entry.shape.get());
        // A chart id without a chart key is dropped and the shape listed as a plain one, which
        // keeps this answer in step with `chart_key_of`.
        out.shapes.push_back(SlideShape{entry.shape_key, entry.chart ? chart_id : std::nullopt});
        listed_.push_back(std::move(entry));
    }
    return out;
}

std::optional<std::int64_t> ComOverlayHost::selected_shape() {
    const SelectionRead read = read_powerpoint_selection(application_);
    // Exactly one shape counts as selected; none or several give no answer.
    if (read.others.size() == 1) return read.others.front();
    return std::nullopt;
}

Result<ChartWriteAnswer> ComOverlayHost::apply_chart_writes(const std::string& chart_ref,
                                                            const std::vector<DocumentWrite>& writes) {
    return written(set_native_chart_writes(application_, chart_ref, writes));
}

Result<ChartWriteAnswer> ComOverlayHost::commit_shaded_region(const std::string& chart_ref, const EditCommand& region) {
    return written(set_native_chart_property(application_, chart_ref, region, false));
}

Result<void> ComOverlayHost::duplicate_charts_by(const std::vector<std::int64_t>& chart_keys, double dx_pt,
                                                 double dy_pt) {
    std::vector<std::string> refs;
    // The references follow the chart map's order, not that of the keys. Unmapped keys drop out
    // silently: of keys 5 and 9 with just 5 mapped, one chart is duplicated.
    for (const ChartMapEntry& e : chart_map().entries)
        if (e.chart_ref && std::find(chart_keys.begin(), chart_keys.end(), e.shape_id) != chart_keys.end())
            refs.push_back(*e.chart_ref);
    if (refs.empty()) return Error{"not_found", "no selected chart is on the slide"};
    auto done = duplicate_native_chart(application_, refs, dx_pt, dy_pt);
    if (!done.ok()) return Error{done.error().code, done.error().message};
    return {};
}

double ComOverlayHost::now_ms() { return platform::window::message_clock_now_ms(); }

double ComOverlayPlatform::now_ms() { return platform::window::message_clock_now_ms(); }

void ComOverlayHost::log_warning(std::string_view line) { write_log("WARN", line); }

Result<Json> ComOverlayHost::chart_document(const std::string& chart_ref) {
    auto chart = find_native_chart(application_, chart_ref);
    if (!chart) return Error{"no_chart", "no chart " + chart_ref + " on the slides"};
    auto parsed = parse_native_chart_document(*chart);
    if (!parsed) return Error{parsed.error().code, parsed.error().message};
    return std::move(*parsed);
}

bool ComOverlayHost::set_element_text(const std::string& chart_ref, std::string_view element_id,
                                      std::string_view text) {
    auto shape = element_text_shape(application_, chart_ref, element_id);
    if (!shape) return false;
    // The undo entry starts once the shape is found, so a missing element opens none, and without
    // an entry the text stays unwritten.
    if (!start_undo_entry(application_)) return false;
    return write_shape_text(shape->get(), text);
}

std::optional<ChartKey> ComOverlayHost::chart_key_of(std::int64_t shape_key) const {
    // No key means either that the shape was not in the last list or that it is no chart.
    for (const Listed& l : listed_)
        if (l.shape_key == shape_key) return l.chart;
    return std::nullopt;
}

IDispatch* ComOverlayHost::shape_of(std::int64_t shape_key) const {
    // The pointer is borrowed from the list: the next listing releases it, so a caller keeping it
    // longer needs a reference of its own.
    for (const Listed& l : listed_)
        if (l.shape_key == shape_key) return l.shape.get();
    return nullptr;
}

}  // namespace kg::addin
