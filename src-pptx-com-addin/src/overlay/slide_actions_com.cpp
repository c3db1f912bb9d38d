/*
 * Carries out the overlay's slide actions through PowerPoint's object model: charts are found by
 * key or chart reference, the native chart functions do the work, and their failures come back as
 * an Error with a code and a message. Readers that take several keys skip a chart that is no
 * longer on the slide, so their answers can be shorter than the list given, while deleting and
 * selecting stop at the first failure. list_slide_charts also fills listed_, which chart_key_of
 * reads, so a listing has to come before that lookup.
 */
#include "src-pptx-com-addin/src/overlay/slide_actions_com.h"

#include <algorithm>

#include "platform/com/variant.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/overlay/keyboard_clipboard.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"
#include "src-pptx-com-addin/src/overlay/view_geometry.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

Error error_of(const OpError& e) { return Error{e.code, e.message}; }

// Both property writers end here, so a single write and a batch answer alike: the chart reference
// from the draw report, with the whole report as JSON beside it.
Result<ChartWriteAnswer> written(const OpResult<NativeDrawReport>& outcome) {
    if (!outcome.ok()) return error_of(outcome.error());
    return ChartWriteAnswer{outcome->chart_ref, native_draw_report_json(*outcome)};
}

// The chart ids of the keys whose group is on its slide, in key order.
std::vector<std::string> chart_refs_of(IDispatch* application, const std::vector<ChartKey>& keys) {
    // A key whose group is not found, or whose group carries no chart id, is left out. The refs
    // therefore do not line up with the keys by index, and an empty result means that none of the
    // charts could be reached.
    std::vector<std::string> refs;
    for (const ChartKey& k : keys)
        if (auto shape = find_chart_shape(application, k))
            if (auto id = native_chart_id_of_shape(shape->get())) refs.push_back(*id);
    return refs;
}

// Select with Replace (VT_BOOL) on a shape found by its id; the object
// model's failure as "no_chart".
Result<void> select_by_id(IDispatch* application, std::int64_t id, bool replace) {
    auto shape = find_slide_shape_by_id(application, id);
    if (!shape) return error_of(shape.error());
    // True makes this shape the whole selection, false adds it to what is already selected.
    com::Variant flag(com::make_bool(replace));
    if (auto done = dispatch_invoke(shape->get(), "Select", com::DISPATCH_METHOD, {*flag}); !done)
        return Error{"no_chart", com_error_text(done.error())};
    return {};
}

}  // namespace

Result<ChartWriteAnswer> ComSlideActions::set_chart_properties(const std::string& chart_ref,
                                                               const std::vector<DocumentWrite>& writes) {
    return written(set_native_chart_writes(application_, chart_ref, writes));
}

Result<ChartWriteAnswer> ComSlideActions::set_chart_property(const std::string& chart_ref, const EditCommand& command) {
    return written(set_native_chart_property(application_, chart_ref, command, false));
}

Result<SlideShapes> ComSlideActions::list_slide_charts() {
    // Cleared before the first call that can fail, so after a failed listing chart_key_of finds
    // nothing instead of answering from an earlier slide.
    listed_.clear();
    auto slide = dispatch_get_path(application_, "ActiveWindow.View.Slide");
    if (!slide) return Error{"no_slide", "the active window shows no slide"};
    auto shapes = dispatch_get_path(slide->get(), "Shapes");
    if (!shapes) return Error{"no_slide", "the active window shows no slide"};
    auto slide_id = dispatch_get_f64(slide->get(), "SlideID");
    SlideShapes out;
    // The listing goes on without a readable SlideID and reports 0 for it.
    out.slide_id = slide_id ? om_id(*slide_id) : 0;
    // A count that cannot be read becomes 0 and gives an empty listing, not an error. The upper
    // bound keeps a nonsensical count from running the loop without end. The collection is
    // numbered from 1, hence the loop's range.
    const std::int32_t n = std::clamp(om_count(collection_count(shapes->get()).value_or(0)), 0, 100000);
    for (std::int32_t i = 1; i <= n; ++i) {
        auto shape = dispatch_call_object(shapes->get(), "Item", {com::make_i4(i)});
        // A shape that cannot be fetched or has no readable Id is passed over, so a position in
        // the result is not the shape's index on the slide.
        if (!shape) continue;
        auto id = dispatch_get_f64(shape->get(), "Id");
        if (!id) continue;
        Listed entry{om_id(*id), std::nullopt};
        std::optional<std::string> chart_id = native_chart_id_of_shape(shape->get());
        // The key is read only for shapes with a chart id. If that read fails, the next line
        // reports the shape without its chart id too, so a shape listed as a chart has a key that
        // chart_key_of can return.
        if (chart_id) entry.chart = shape_chart_key(shape->get());
        out.shapes.push_back(SlideShape{entry.shape_key, entry.chart ? chart_id : std::nullopt});
        listed_.push_back(std::move(entry));
    }
    return out;
}

std::optional<std::int64_t> ComSlideActions::single_selected_shape_id() {
    const SelectionRead read = read_powerpoint_selection(application_);
    // Only shapes outside charts are counted: one text box selected together with two charts still
    // gives the text box's id, while two text boxes give none.
    if (read.others.size() == 1) return read.others.front();
    return std::nullopt;
}

Result<void> ComSlideActions::select_shape(std::int64_t shape_id) { return select_by_id(application_, shape_id, true); }

std::vector<kg::Rect> ComSlideActions::chart_frames(const std::vector<ChartKey>& keys) {
    std::vector<kg::Rect> out;
    for (const ChartKey& k : keys) {
        auto shape = find_chart_shape(application_, k);
        if (!shape) continue;
        auto left = dispatch_get_f64(shape->get(), "Left"), top = dispatch_get_f64(shape->get(), "Top");
        auto width = dispatch_get_f64(shape->get(), "Width"), height = dispatch_get_f64(shape->get(), "Height");
        // All four sides must be readable, otherwise the chart adds no frame. A caller cannot
        // match frames to keys by index.
        if (left && top && width && height) out.push_back({*left, *top, *width, *height});
    }
    return out;
}

SlidePageSetup ComSlideActions::page_setup() { return read_slide_page_setup(application_); }

Result<void> ComSlideActions::nudge_charts(const std::vector<ChartKey>& keys, bool horizontal, float points) {
    const std::vector<std::string> refs = chart_refs_of(application_, keys);
    if (refs.empty()) return Error{"no_chart", "the selected charts are not on the slide"};
    // As any move of the charts: a legend or size key placed outside a chart
    // stays where it is on the slide (in the undo entry the key started).
    auto moved = move_native_charts(application_, refs, horizontal ? points : 0, horizontal ? 0 : points, false);
    if (!moved) return Error{"no_chart", moved.error().message};
    return {};
}

Result<void> ComSlideActions::delete_charts(const std::vector<ChartKey>& keys) {
    // All groups are looked up before the first one is deleted, so a failed lookup returns with
    // the slide unchanged.
    auto shapes = chart_group_shapes(application_, keys);
    if (!shapes) return error_of(shapes.error());
    for (const ComPtr<IDispatch>& shape : *shapes)
        if (auto done = dispatch_invoke(shape.get(), "Delete", com::DISPATCH_METHOD); !done)
            return Error{"no_chart", com_error_text(done.error())};
    // Reached only when every Delete succeeded; the overlay's selection would otherwise name
    // charts that are gone. After a failed Delete it stays as it was.
    clear_selected_charts();
    return {};
}

Result<void> ComSlideActions::cut_charts(const std::vector<ChartKey>& keys) {
    auto done = copy_or_cut_selected_charts(application_, keys, true);
    if (!done) return error_of(done.error());
    return {};
}

Result<void> ComSlideActions::copy_charts(const std::vector<ChartKey>& keys) {
    auto done = copy_or_cut_selected_charts(application_, keys, false);
    if (!done) return error_of(done.error());
    return {};
}

std::vector<SlideChartFrame> ComSlideActions::chart_records(const std::vector<ChartKey>& keys) {
    std::vector<SlideChartFrame> out;
    for (const ChartKey& k : keys) {
        auto shape = find_chart_shape(application_, k);
        if (!shape) continue;
        auto id = native_chart_id_of_shape(shape->get());
        auto frame = read_chart_frame(shape->get());
        // The id is what ties a record to its chart, since charts that were skipped shift the
        // positions.
        if (id && frame) out.push_back({*id, {frame->left, frame->top, frame->width, frame->height}});
    }
    return out;
}

Result<Json> ComSlideActions::refit_charts(const std::vector<ChartRefit>& charts, bool flag) {
    std::vector<RefitEntry> entries;
    for (const ChartRefit& c : charts) entries.push_back(RefitEntry{c.chart_ref, c.frame});
    auto refit = refit_resized_native_charts(application_, entries, flag);
    if (!refit) return error_of(refit.error());
    // The conditional yields a Json value of its own in both cases, and the reference keeps that
    // temporary alive to the end of the function.
    const Json& listed = refit->contains("charts") ? (*refit)["charts"] : Json(nullptr);
    // Only the first chart's entry is answered, even when several were refitted; null when the
    // report has no "charts" array or an empty one.
    return listed.is_array() && !listed.empty() ? listed.front() : Json(nullptr);
}

Result<ChartCopies> ComSlideActions::duplicate_charts(const std::vector<ChartKey>& keys, double dx, double dy) {
    const std::vector<std::string> refs = chart_refs_of(application_, keys);
    if (refs.empty()) return Error{"no_chart", "no chart to copy"};
    auto copied = duplicate_native_chart(application_, refs, dx, dy);
    if (!copied) return error_of(copied.error());
    ChartCopies out;
    const Json& copies = copied->contains("copies") ? (*copied)["copies"] : Json(Json::array());
    // The answer is the first copy's entry, widened below with the full list and the offset. For
    // copies [A, B] it is A's fields plus "copies": [A, B], and "by_pt" if the report has it.
    // `copies` is a separate value, so adding to the result does not change the list.
    out.result = copies.is_array() && !copies.empty() ? copies.front() : Json(nullptr);
    if (out.result.is_object()) {
        out.result["copies"] = copies;
        if (copied->contains("by_pt")) out.result["by_pt"] = (*copied)["by_pt"];
    }
    // The new charts' keys are found by looking each copy up again by its reference. An entry
    // without a text "chart_ref", or whose chart or key cannot be read, adds no key, so there may
    // be fewer keys than copies.
    if (copies.is_array())
        for (const Json& copy : copies)
            if (copy.is_object() && copy.contains("chart_ref") && copy["chart_ref"].is_string())
                if (auto chart = find_native_chart(application_, copy["chart_ref"].get<std::string>()))
                    if (auto k = shape_chart_key(chart->group.get())) out.keys.push_back(*k);
    return out;
}

Result<std::vector<PastedSlideShape>> ComSlideActions::paste_charts() {
    auto pasted = paste_native_charts(application_);
    if (!pasted) return error_of(pasted.error());
    std::vector<PastedSlideShape> out;
    // A pasted shape whose key cannot be read is left out, though it is on the slide.
    for (const PastedShape& p : *pasted)
        if (auto k = shape_chart_key(p.shape.get())) out.push_back({*k, p.chart_ref});
    return out;
}

Result<void> ComSlideActions::select_shapes(const std::vector<std::int64_t>& shape_ids) {
    // The first id replaces the selection and the later ones add to it: 7, 9, 12 are selected with
    // true, false, false. An empty list makes no call and leaves the host's selection alone. A
    // failure returns at once, with the shapes before it already selected.
    for (std::size_t i = 0; i < shape_ids.size(); ++i)
        if (auto done = select_by_id(application_, shape_ids[i], i == 0); !done) return done;
    return {};
}

Result<Json> ComSlideActions::slide_chart_document(const std::string& chart_ref) {
    LookupContext in_deck;
    // Null unless the constructor was given a presentation; it is the same pointer the element
    // text calls pass on.
    in_deck.presentation = presentation_;
    auto chart = find_native_chart(application_, chart_ref, in_deck);
    if (!chart) return Error{"no_chart", "no chart " + chart_ref + " on the slides"};
    auto parsed = parse_native_chart_document(*chart);
    if (!parsed) return error_of(parsed.error());
    // Moved out of the parse result to spare a copy of the whole document.
    return std::move(*parsed);
}

std::optional<std::string> ComSlideActions::read_element_text(const std::string& chart_ref,
                                                              std::string_view element_id) {
    // The leading :: is needed: inside the class the plain name finds this member, which hides the
    // free function of the same name.
    return ::kg::addin::read_element_text(application_, chart_ref, element_id, presentation_);
}

Result<void> ComSlideActions::write_element_text(const std::string& chart_ref, std::string_view element_id,
                                                 std::string_view text, bool undo_entry) {
    // The shape is looked up before the undo entry is started, so an unknown element returns
    // without opening an entry. The entry in turn must come before the text is written, so that
    // the write falls into it.
    auto shape = element_text_shape(application_, chart_ref, element_id, presentation_);
    if (!shape) return Error{"no_shape", "no shape " + std::string(element_id) + " in " + chart_ref};
    if (undo_entry)
        if (auto started = start_undo_entry(application_); !started)
            return Error{"no_chart", com_error_text(started.error())};
    if (!write_shape_text(shape->get(), text)) return Error{"no_chart", "the text of " + std::string(element_id) + " was not set"};
    return {};
}

std::optional<ChartKey> ComSlideActions::chart_key_of(std::int64_t shape_key) const {
    // None can mean two things: the id was not in the last listing, or it was listed as a shape
    // without a chart.
    for (const Listed& l : listed_)
        if (l.shape_key == shape_key) return l.chart;
    return std::nullopt;
}

double ComOverlayPlatform::now_ms() { return platform::window::message_clock_now_ms(); }

}  // namespace kg::addin
