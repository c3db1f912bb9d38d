#include "src-pptx-com-addin/src/native/redraw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_renames.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/outside_labels.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/native/selection_watch.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/text_formats.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/src/render/shape_diff.h"
#include "src-pptx-com-addin/src/render/update_shapes.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {

// One shape-cache entry. Entries are keyed by the slide's SlideID and the
// group's Id together, and are used only when the stored document text,
// the group's frame and its item count all match exactly.
struct ShapeCacheEntry {
    std::string document_text;
    double left = 0, top = 0, width = 0, height = 0;
    std::int32_t count = 0;
    std::vector<ShapeSpec> specs;
};
using ShapeCacheKey = std::pair<std::int64_t, std::int64_t>;

struct ShapeCache {
    std::map<ShapeCacheKey, ShapeCacheEntry> entries;
};

std::map<ShapeCacheKey, ShapeCacheEntry>& shape_cache() { return this_thread_part<ShapeCache>().entries; }

std::optional<std::int64_t> slide_id_value(IDispatch* slide) {
    auto id = dispatch_get_f64(slide, "SlideID");
    if (!id) return std::nullopt;
    return om_id(*id);
}

void forget_key(IDispatch* slide, IDispatch* group) {
    auto id = dispatch_get_f64(group, "Id");
    if (!id) return;
    const auto sid = slide ? slide_id_value(slide).value_or(0) : 0;
    std::erase_if(shape_cache(), [&](const auto& kv) {
        return kv.first.second == om_id(*id) && (slide == nullptr || kv.first.first == sid);
    });
}

// The redraws under way on this thread, innermost last.
struct RedrawUnderway {
    std::string chart_id;
    IDispatch* slide;
    NativeTags* tags;
    LooseShapes* loose;
};
struct RedrawsUnderway {
    std::vector<RedrawUnderway> entries;
};

// One redraw's entry while its shapes are written.
class RedrawUnderwayScope {
public:
    RedrawUnderwayScope(const std::string& chart_id, IDispatch* slide, NativeTags& tags, LooseShapes& loose) {
        this_thread_part<RedrawsUnderway>().entries.push_back({chart_id, slide, &tags, &loose});
    }
    ~RedrawUnderwayScope() { this_thread_part<RedrawsUnderway>().entries.pop_back(); }
    RedrawUnderwayScope(const RedrawUnderwayScope&) = delete;
    RedrawUnderwayScope& operator=(const RedrawUnderwayScope&) = delete;
};

// Whether the slide belongs to the presentation: the same object, else the
// same FullName.
bool slide_in_presentation(IDispatch* slide, IDispatch* presentation) {
    auto parent = dispatch_get_object(slide, "Parent");
    if (!parent) return false;
    if (parent->get() == presentation) return true;
    const auto a = dispatch_get_string(parent->get(), "FullName"), b = dispatch_get_string(presentation, "FullName");
    return a && b && *a == *b;
}

// Shapes read back from the slide carry no freeform outline, only a frame;
// a freeform reshaped within the same frame (a pie slice given a hole, a
// curve smoothed) would then be kept as it was. The plan the shapes were
// drawn from, rebuilt from the document the group stores, has the
// outlines: a freeform of that plan with the record's id and frame gives
// the record its outline. Anything that does not agree is left as read.
void recall_freeform_outlines(IDispatch* group, std::vector<ElementRecord>& records,
                              std::pair<double, double> origin) {
    const bool any = std::any_of(records.begin(), records.end(), [](const ElementRecord& r) {
        return r.spec.kind == ShapeKind::Freeform && !r.spec.path;
    });
    if (!any) return;
    auto tags = read_native_tags(group);
    if (!tags) return;
    auto stored = parse_stored_document(tags->document);
    if (!stored) return;
    auto drawing = build_native_chart_drawing(*stored);
    if (!drawing) return;
    std::map<std::string, ShapeSpec> drawn;
    for (ShapeSpec& s : native_shape_specs(*drawing, origin.first, origin.second))
        if (s.kind == ShapeKind::Freeform && s.path) drawn.try_emplace(s.id, std::move(s));
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 0.01; };
    for (ElementRecord& r : records) {
        if (r.spec.kind != ShapeKind::Freeform || r.spec.path) continue;
        const auto it = drawn.find(r.spec.id);
        if (it == drawn.end()) continue;
        const ShapeSpec& s = it->second;
        if (near(s.x, r.spec.x) && near(s.y, r.spec.y) && near(s.w, r.spec.w) && near(s.h, r.spec.h))
            r.spec.path = s.path;
    }
}

}  // namespace

NativeTags* tags_of_chart_in_redraw(std::string_view chart_id, IDispatch* presentation) {
    auto& entries = this_thread_part<RedrawsUnderway>().entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->chart_id == chart_id && (!presentation || slide_in_presentation(it->slide, presentation)))
            return it->tags;
    return nullptr;
}

std::vector<std::string> group_loose_charts_for_save(IDispatch* presentation) {
    std::vector<std::string> waiting;
    for (RedrawUnderway& e : this_thread_part<RedrawsUnderway>().entries) {
        LooseShapes& loose = *e.loose;
        if (loose.stage == LooseShapes::Stage::grouped || loose.put_back) continue;
        if (presentation && !slide_in_presentation(e.slide, presentation)) continue;
        const std::string chart = chart_ref_of_id(e.chart_id);
        if (loose.stage == LooseShapes::Stage::writing) {
            write_log("WARN", "chart " + chart + " stands ungrouped while it is drawn; the save waits for it");
            waiting.push_back(chart);
            continue;
        }
        // Grouped again in their slide order, named and tagged as the redraw
        // tags its group: the saved deck holds the chart whole. Each member
        // must stand on the slide itself at its place (not still inside the
        // group the redraw is taking apart).
        std::vector<std::int32_t> places;
        ComResult<ComPtr<IDispatch>> grouped = ComError{E_FAIL, "its shapes are not on the slide by themselves"};
        auto shapes = dispatch_get_object(e.slide, "Shapes");
        for (IDispatch* member : loose.members) {
            auto place = get_i32(member, "ZOrderPosition");
            auto id = dispatch_get_f64(member, "Id");
            auto there = place && shapes ? dispatch_call_object(shapes->get(), "Item", {make_i4(*place)})
                                         : ComResult<ComPtr<IDispatch>>(ComError{E_FAIL, "no place"});
            auto there_id = there ? dispatch_get_f64(there->get(), "Id") : ComResult<double>(ComError{E_FAIL, "no shape"});
            if (!id || !there_id || *id != *there_id) {
                places.clear();
                break;
            }
            places.push_back(*place);
        }
        std::sort(places.begin(), places.end());
        if (!places.empty()) grouped = group_shape_indices(shapes->get(), places);
        if (grouped) {
            (void)put_text(grouped->get(), "Name", std::string(kChartGroupName));
            if (auto tagged = write_native_tags(*e.tags, grouped->get()); !tagged) grouped = std::move(tagged).error();
        }
        if (!grouped) {
            write_log("WARN", "chart " + chart + " stands ungrouped while it is drawn and could not be grouped for a save: " +
                                  grouped.error().message + "; the save waits for it");
            waiting.push_back(chart);
            continue;
        }
        write_log("INFO", "chart " + chart + " was ungrouped to be drawn; grouped again for a save, its drawing starts over");
        loose.put_back = std::move(*grouped);
    }
    return waiting;
}

ComResult<GroupFrame> read_group_frame(IDispatch* group) {
    GroupFrame f;
    KG_TRY_ASSIGN(auto id, dispatch_get_f64(group, "Id"));
    f.id = std::isnan(id) ? 0 : saturating_cast<std::int64_t>(id);
    for (auto [member, field] : {std::pair{"Left", &GroupFrame::left}, std::pair{"Top", &GroupFrame::top},
                                 std::pair{"Width", &GroupFrame::width}, std::pair{"Height", &GroupFrame::height}}) {
        KG_TRY_ASSIGN(auto v, dispatch_get_f64(group, member));
        f.*field = v;
    }
    KG_TRY_ASSIGN(auto items, dispatch_get_object(group, "GroupItems"));
    f.items = std::move(items);
    KG_TRY_ASSIGN(auto count, get_i32(f.items.get(), "Count"));
    f.count = count;
    return f;
}

void forget_cached_shapes(IDispatch* group) { forget_key(nullptr, group); }
std::size_t cached_shape_entries_for_tests() { return shape_cache().size(); }

OpResult<RedrawOutcome> redraw_chart_in_place(IDispatch* slide, IDispatch* group, const Json& document,
                                              const chart::ChartDrawing& drawing, const std::string& chart_id,
                                              std::optional<std::pair<double, double>> origin,
                                              const std::optional<std::string>& cache_key) {
    const auto start = RenderClock::now();
    std::vector<ElementRecord> records;
    bool from_cache = false;
    const std::optional<std::int64_t> slide_id = slide_id_value(slide);
    if (cache_key) {
        auto frame = read_group_frame(group);
        if (!frame) return powerpoint_error(std::move(frame).error());
        auto it = slide_id ? shape_cache().find({*slide_id, frame->id}) : shape_cache().end();
        if (it != shape_cache().end()) {
            const ShapeCacheEntry& e = it->second;
            if (e.document_text == *cache_key && e.left == frame->left && e.top == frame->top && e.width == frame->width &&
                e.height == frame->height && e.count == frame->count && e.specs.size() == std::size_t(frame->count)) {
                for (std::int32_t i = 1; i <= frame->count; ++i) {
                    Variant idx(make_i4(i));
                    auto shape = dispatch_call_object(frame->items.get(), "Item", {*idx});
                    if (!shape) return powerpoint_error(std::move(shape).error());
                    records.push_back({std::move(*shape), e.specs[std::size_t(i - 1)]});
                }
                from_cache = true;
            }
        }
    }
    if (!from_cache) {
        auto read = read_group_element_records(group);
        if (!read) return powerpoint_error(std::move(read).error());
        records = std::move(*read);
    }
    RedrawOutcome out;
    out.read_ms = ms_since(start);
    if (!origin) {
        auto o = read_chart_origin(group, records);
        if (!o) return powerpoint_error(std::move(o).error());
        origin = *o;
    }
    if (!from_cache) recall_freeform_outlines(group, records, *origin);
    out.document = document;
    chart::ChartDrawing rebuilt;
    const chart::ChartDrawing* use = &drawing;
    if (auto placed = place_outside_chart_labels(document, origin->first, origin->second)) {
        out.document = std::move(*placed);
        KG_TRY_ASSIGN(auto d, build_native_chart_drawing(out.document));
        rebuilt = std::move(d);
        use = &rebuilt;
    }
    const std::vector<ShapeSpec> specs = native_shape_specs(*use, origin->first, origin->second);
    std::vector<ShapeSpec> old_specs;
    old_specs.reserve(records.size());
    for (const ElementRecord& r : records) old_specs.push_back(r.spec);
    ShapeDiff diff = diff_chart_shapes(old_specs, specs);
    const std::string text = document_to_json_text(out.document);
    // Refused before a shape changes, so that the shapes never show a
    // drawing whose document was not stored.
    if (auto size = check_stored_document_size(text); !size) return powerpoint_error(std::move(size).error());
    NativeTags tags{"1", chart_id, text};
    {
        LooseShapes loose;
        const RedrawUnderwayScope underway(chart_id, slide, tags, loose);
        auto work = update_chart_shapes(slide, group, records, diff, tags, std::string(kChartGroupName), &loose);
        // A save raised while the shapes stood loose grouped them whole
        // again: the update starts over from that group, read afresh.
        bool started_over = false;
        for (int again = 0; !work && loose.put_back && again < 3; ++again) {
            started_over = true;
            const ComPtr<IDispatch> whole = std::move(loose.put_back);
            auto reread = read_group_element_records(whole.get());
            if (!reread) return powerpoint_error(std::move(reread).error());
            records = std::move(*reread);
            old_specs.clear();
            for (const ElementRecord& r : records) old_specs.push_back(r.spec);
            diff = diff_chart_shapes(old_specs, specs);
            work = update_chart_shapes(slide, whole.get(), records, diff, tags, std::string(kChartGroupName), &loose);
        }
        if (!work) return powerpoint_error(std::move(work).error());
        out.work = std::move(*work);
        if (!out.work.regrouped)
            if (auto w = write_native_tags(tags, out.work.group.get()); !w) return powerpoint_error(std::move(w).error());
        // The group the save made stands in place of the one the redraw was given.
        if (started_over) out.work.regrouped = true;
    }
    out.shapes = specs.size();
    // A store made inside the redraw's calls changed the document it wrote:
    // the shapes show the drawing of `text`, so neither they nor their
    // formats are remembered for that document.
    const bool stored_as_drawn = tags.document == text;

    // Keep the cache when every new shape description sits on an old shape's place.
    IDispatch* now_group = out.work.group.get();
    bool kept = stored_as_drawn && diff.new_specs.empty() && diff.deletes.empty() && specs.size() == records.size();
    std::vector<ShapeSpec> slots(specs.size());
    std::vector<bool> filled(specs.size(), false);
    const std::vector<std::size_t> places = wanted_item_order(diff);
    for (std::size_t j = 0; kept && j < specs.size(); ++j) {
        const std::size_t p = places[j];
        if (p >= specs.size() || filled[p]) kept = false;
        else {
            slots[p] = specs[j];
            filled[p] = true;
        }
    }
    forget_key(slide, now_group);
    if (kept && slide_id) {
        if (auto frame = read_group_frame(now_group))
            shape_cache()[{*slide_id, frame->id}] = {text, frame->left, frame->top, frame->width, frame->height,
                                                      frame->count, std::move(slots)};
    }
    // The formats the texts are drawn with, for the next text-format check.
    if (stored_as_drawn)
        if (auto id = dispatch_get_f64(now_group, "Id"))
            store_drawn_text_formats(om_id(*id), stored_text_hash(text), drawn_text_format_signatures(out.document, specs));
    return out;
}

OpResult<NativeDrawReport> redraw_native_chart(IDispatch* application, std::string_view chart_ref,
                                               const std::optional<Json>& document) {
    auto replace = [&](Json& doc, IDispatch*) -> OpResult<std::vector<std::string>> {
        if (document) doc = *document;
        return std::vector<std::string>{};
    };
    // A given document replaces the stored one unread, so a damaged one can be replaced.
    EditRoadOptions options;
    options.read_stored = !document.has_value();
    return redraw_changed_chart(application, chart_ref, replace, options);
}

OpResult<RedrawOutcome> redraw_edited_chart(const ResolvedChart& chart, const Json& document,
                                            const chart::ChartDrawing& drawing, const std::string& chart_id,
                                            bool drop_selection) {
    // The overlay may hold the chart as selected while the host's own
    // selection is empty (it drops it when it takes a chart): a rebuilt
    // group must reach the overlay's follower then too, or it keeps the old
    // group's Id until its chart map reads the slide again.
    const std::optional<ShapePair> followed = drop_selection ? note_selected_group(chart.group.get()) : std::nullopt;
    KG_TRY_ASSIGN(auto outcome, redraw_chart_in_place(chart.slide.get(), chart.group.get(), document, drawing, chart_id,
                                                      std::nullopt, std::nullopt));
    if (!chart.selected) {
        follow_regrouped_group(followed, outcome.work.regrouped, outcome.work.group.get());
    } else if (drop_selection && outcome.work.regrouped && !drop_selection_onto(outcome.work.group.get())) {
        // The old group is gone; an empty selection lets the follower start afresh.
        if (auto windows = dispatch_get_object(chart.presentation.get(), "Windows")) {
            platform::com::Variant one(platform::com::make_i4(1));
            if (auto window = dispatch_call_object(windows->get(), "Item", {*one}))
                if (auto sel = dispatch_get_object(window->get(), "Selection"))
                    (void)dispatch_invoke(sel->get(), "Unselect", 1);
        }
    }
    return outcome;
}

OpResult<NativeDrawReport> redraw_changed_chart(IDispatch* application, std::string_view chart_ref,
                                                const DocumentChange& change, const EditRoadOptions& options) {
    KG_TRY(wait_for_text_edit_end(chart_ref, text_edit_watch_tls()));
    LookupContext lookup;
    lookup.presentation = options.presentation;
    lookup.alone_at = options.alone_at;
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref, lookup));
    KG_TRY(check_stored_format(chart.tags, chart.tags.id));
    KG_TRY(check_presentation_editable(application, chart.presentation.get()));
    const auto start = RenderClock::now();
    Json old_doc;
    if (options.read_stored) {
        KG_TRY_ASSIGN(auto parsed, parse_native_chart_document(chart));
        old_doc = std::move(parsed);
    } else if (auto stored = parse_stored_document(chart.tags.document)) {
        old_doc = std::move(*stored);
    }
    Json doc = options.read_stored ? old_doc : Json();
    KG_TRY_ASSIGN(auto notes, change(doc, chart.group.get()));
    if (!doc.is_object()) return op_error_new("invalid_value", "the chart document is not a JSON object");
    KG_TRY(check_stored_document_depth(doc));
    std::string chart_id = chart.tags.id;
    if (chart.duplicates > 0 && chart.selected) {
        auto id = new_guid_id();
        if (!id) return powerpoint_error(std::move(id).error());
        write_log("INFO", "chart " + std::string(chart_ref) + " is a copy; the selected one gets the new id " + *id +
                              " (0120)");
        chart_id = *id;
    }
    doc["id"] = chart_id;
    // Every edit of the road keeps a document automation can take back.
    if (chart.tags.document.size() <= kMaxDocumentBytes)
        KG_TRY(check_edited_document_size(chart.tags.document.size(), document_to_json_text(doc)));
    KG_TRY_ASSIGN(auto plan, plan_scale_link_after_edit(chart, old_doc, doc));
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(doc));
    NativeDrawReport report;
    report.layout_ms = ms_since(start);
    if (options.undo_entry)
        if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    KG_TRY_ASSIGN(auto outcome, redraw_edited_chart(chart, doc, drawing, chart_id, options.drop_selection));
    // The copy carries its new id from here on: what holds it by the
    // shared ref follows it, whatever the rest of the road gives.
    if (chart_id != chart.tags.id) tell_chart_renamed(chart_ref_of_id(chart.tags.id), chart_ref_of_id(chart_id));
    (void)apply_scale_link_plan(chart.slide.get(), plan);
    report.chart_ref = chart_ref_of_id(chart_id);
    report.take_shape_work(outcome.work);
    report.read_ms = outcome.read_ms;
    report.shapes = outcome.shapes;
    auto sid = dispatch_get_f64(chart.slide.get(), "SlideID");
    if (!sid) return powerpoint_error(std::move(sid).error());
    auto sindex = dispatch_get_f64(chart.slide.get(), "SlideIndex");
    if (!sindex) return powerpoint_error(std::move(sindex).error());
    auto gid = dispatch_get_f64(outcome.work.group.get(), "Id");
    if (!gid) return powerpoint_error(std::move(gid).error());
    report.slide_id = om_id(*sid);
    report.slide_index = om_id(*sindex);
    report.shape_id = om_id(*gid);
    report.doc_bytes = document_to_json_text(outcome.document).size();
    report.draw_ms = ms_since(start) - report.layout_ms;
    report.notes = std::move(notes);
    return report;
}

}  // namespace kg::addin
