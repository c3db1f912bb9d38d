/*
 * Copies, pastes, duplicates and moves chart groups through the host's object model and repairs
 * what a plain shape copy gets wrong. A copy first gets a new id in its tags, then, where its
 * offset is known, its stored slide positions are shifted, and scale links are settled last, once
 * the whole batch has its own ids. The operations on lists of charts resolve and check every chart
 * before they start an undo entry or touch a shape. Positions are in slide points, and host
 * failures come back as PowerPoint errors.
 */
#include "src-pptx-com-addin/src/native/chart_copies.h"

#include <variant>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/outside_labels.h"
#include "src-pptx-com-addin/src/native/reconcile.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/render/chart_build.h"

namespace kg::addin {

using namespace kg::platform::com;

namespace {

// The host's collections count from 1, so callers pass 1 up to Count.
OpResult<ComPtr<IDispatch>> item_at(IDispatch* collection, std::int32_t i) {
    Variant idx(make_i4(i));
    auto item = dispatch_call_object(collection, "Item", {*idx});
    if (!item) return powerpoint_error(std::move(item).error());
    return std::move(*item);
}

}  // namespace

OpResult<void> copy_native_chart(IDispatch* application, std::string_view chart_ref) {
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    if (auto c = dispatch_invoke(chart.group.get(), "Copy", 1); !c) return powerpoint_error(std::move(c).error());
    return {};
}

// The editable check and the slide lookup come before the undo entry, so a paste refused there
// leaves no empty entry behind. Shapes that carry no chart id are returned too, with no chart_ref.
OpResult<std::vector<PastedShape>> paste_native_charts(IDispatch* application) {
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return powerpoint_error(std::move(presentation).error());
    KG_TRY(check_presentation_editable(application, presentation->get()));
    auto slide = dispatch_get_path(application, "ActiveWindow.View.Slide");
    if (!slide) return powerpoint_error(std::move(slide).error());
    if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    auto shapes = dispatch_get_object(slide->get(), "Shapes");
    if (!shapes) return powerpoint_error(std::move(shapes).error());
    auto range = dispatch_invoke(shapes->get(), "Paste", 1);
    if (!range) return powerpoint_error(std::move(range).error());
    auto range_obj = variant_to_dispatch(*range->get());
    if (!range_obj) return powerpoint_error(std::move(range_obj).error());
    auto count = dispatch_get_f64(range_obj->get(), "Count");
    if (!count) return powerpoint_error(std::move(count).error());
    std::vector<PastedShape> pasted;
    for (std::int32_t i = 1; i <= om_count(*count); ++i) {
        KG_TRY_ASSIGN(auto shape, item_at(range_obj->get(), i));
        PastedShape p{shape, std::nullopt};
        if (native_chart_id_of_shape(shape.get())) {
            // The paste still carries its source's id here. It has to change before the links are
            // settled and before the lookup by chart_ref below, which would otherwise match two
            // groups.
            KG_TRY_ASSIGN(auto id, renew_chart_id(shape.get()));
            p.chart_ref = chart_ref_of_id(id);
        }
        pasted.push_back(std::move(p));
    }
    // Settling may redraw a chart, and a redraw can put a new group in place of the pasted one.
    // The shapes are therefore looked up again by their new ids; one that is not found keeps the
    // object the paste returned.
    if (settle_pasted_scale_links(slide->get(), pasted)) {
        for (auto& p : pasted)
            if (p.chart_ref)
                if (auto found = find_native_chart(application, *p.chart_ref)) p.shape = found->group;
    }
    return pasted;
}

// Works from the documents stored in the shapes' tags, so chart_ref may be empty, as it is when
// duplicate_native_chart calls this. Shapes without a document tag, or with one that does not
// parse, are passed over.
bool settle_pasted_scale_links(IDispatch* slide, const std::vector<PastedShape>& pasted) {
    std::vector<std::string> links;
    for (const auto& p : pasted) {
        auto text = read_shape_tag(p.shape.get(), kTagDocument);
        if (!text) continue;
        auto doc = parse_stored_document(*text);
        if (!doc) continue;
        // Each link is settled once however many charts share it: pasted charts with links a, a
        // and b give the list a, b.
        if (auto id = chart::scale_link_id(*doc); id && std::find(links.begin(), links.end(), *id) == links.end())
            links.push_back(*id);
    }
    bool redrawn = false;
    // The call stands left of the || on purpose: with redrawn first, the short circuit would skip
    // settling the remaining links as soon as one had caused a redraw.
    for (const auto& id : links) redrawn = !settle_scale_link_on_slide(slide, id).empty() || redrawn;
    return redrawn;
}

// Reads the tags afresh and writes the set back, so a new id must already be in them when this
// runs; both callers renew the id first. True means only that no host call failed, also when
// nothing was shifted.
ComResult<bool> shift_stored_slide_positions(IDispatch* group, double dx, double dy) {
    KG_TRY_ASSIGN(auto tags, read_native_tags(group));
    auto doc = parse_stored_document(tags.document);
    // A document that cannot be read has no positions to shift and is no error here; its tags stay
    // as they are.
    if (!doc || !doc->is_object()) return true;
    auto shifted = shift_outside_chart_items(*doc, dx, dy);
    if (!shifted) return true;
    tags.document = document_to_json_text(*shifted);
    KG_TRY(write_native_tags(tags, group));  // only places move
    // The tags have just changed, so whatever is cached for this group no longer matches them.
    forget_cached_shapes(group);
    return true;
}

// A failed Item or Id call counts as no match, so a search goes on past a shape that cannot be
// read.
std::optional<ComPtr<IDispatch>> shape_item_with_id(IDispatch* shapes, std::int32_t index, std::int64_t wanted) {
    Variant idx(make_i4(index));
    auto item = dispatch_call_object(shapes, "Item", {*idx});
    if (!item) return std::nullopt;
    auto id = dispatch_get_f64(item->get(), "Id");
    if (!id || om_id(*id) != wanted) return std::nullopt;
    return std::move(*item);
}

// Serves a copy that already stands on the slide: only its tags change, its position is left alone
// and no undo entry is started here. dx and dy say how far the copy already lies from its source.
OpResult<std::string> renew_copied_chart_id(IDispatch* application, IDispatch* shapes, std::int64_t copy_id, double dx,
                                            double dy) {
    auto presentation = dispatch_get_object(application, "ActivePresentation");
    if (!presentation) return powerpoint_error(std::move(presentation).error());
    KG_TRY(check_presentation_editable(application, presentation->get()));
    auto count = dispatch_get_f64(shapes, "Count");
    if (!count) return powerpoint_error(std::move(count).error());
    std::optional<ComPtr<IDispatch>> copy;
    // Stops at the first match. An Id is no index into Shapes, so the items have to be walked.
    for (std::int32_t i = 1; i <= om_count(*count) && !copy; ++i) copy = shape_item_with_id(shapes, i, copy_id);
    if (!copy) return op_error_new("not_found", "no shape " + std::to_string(copy_id) + " on the slide");
    auto marker = read_shape_tag(copy->get(), kTagFormat);
    if (!marker) return powerpoint_error(std::move(marker).error());
    // Checked before the first write, because from here on the id and the document in the tags are
    // rewritten, which needs a format this add-in knows.
    if (!std::holds_alternative<TagOne>(parse_native_tag_value(*marker)))
        return op_error_new("newer_version", "a copy of a chart this add-in cannot edit keeps its id");
    KG_TRY_ASSIGN(auto id, renew_chart_id(copy->get()));
    if (auto s = shift_stored_slide_positions(copy->get(), dx, dy); !s) return powerpoint_error(std::move(s).error());
    return chart_ref_of_id(id);
}

namespace {

// Which charts an operation on several charts takes: any group the lookup
// finds (a move carries a chart of a newer format along as the host would),
// or only charts stored in the format this add-in writes (a copy is written
// into: it gets a new id and its document is rewritten, which a chart this
// add-in cannot edit, or a group carrying only an id, must never get).
enum class StoredFormat { any, known };

// Resolves and checks the whole list before the caller changes anything: if the third of three
// charts is refused, the first two are untouched as well. The groups come back in the order of
// chart_refs, and callers rely on that to pair groups[i] with chart_refs[i].
OpResult<std::vector<ComPtr<IDispatch>>> resolve_editable_groups(IDispatch* application,
                                                                 const std::vector<std::string>& chart_refs,
                                                                 StoredFormat format) {
    std::vector<ComPtr<IDispatch>> groups;
    for (const auto& ref : chart_refs) {
        KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, ref));
        if (format == StoredFormat::known) KG_TRY(check_stored_format(chart.tags, chart.tags.id));
        KG_TRY(check_presentation_editable(application, chart.presentation.get()));
        groups.push_back(chart.group);
    }
    return groups;
}

OpResult<double> get_number(IDispatch* o, std::string_view member) {
    auto v = dispatch_get_f64(o, member);
    if (!v) return powerpoint_error(std::move(v).error());
    return *v;
}

OpResult<void> put_number(IDispatch* o, std::string_view member, double value) {
    Variant v(make_r8(value));
    if (auto w = dispatch_put(o, member, *v); !w) return powerpoint_error(std::move(w).error());
    return {};
}

// A legend or size key placed at a slide position outside the chart.
bool has_outside_element(const Json& doc) {
    return free_outside_position(doc, "legend") || free_outside_position(doc, "sizeKey");
}

}  // namespace

OpResult<Json> duplicate_native_chart(IDispatch* application, const std::vector<std::string>& chart_refs, double dx,
                                      double dy) {
    KG_TRY_ASSIGN(auto groups, resolve_editable_groups(application, chart_refs, StoredFormat::known));
    if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    Json copies = Json::array();
    std::vector<ComPtr<IDispatch>> made;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        IDispatch* source = groups[i].get();
        // The source's position is read before Duplicate, and the copy's is set from it as an
        // absolute value, since the host places a duplicate at an offset of its own. A source at
        // Left 100 with dx 20 gives a copy at 120, wherever the host first put it.
        KG_TRY_ASSIGN(auto left, get_number(source, "Left"));
        KG_TRY_ASSIGN(auto top, get_number(source, "Top"));
        auto range = dispatch_invoke(source, "Duplicate", 1);
        if (!range) return powerpoint_error(std::move(range).error());
        auto range_obj = variant_to_dispatch(*range->get());
        if (!range_obj) return powerpoint_error(std::move(range_obj).error());
        KG_TRY_ASSIGN(auto copy, item_at(range_obj->get(), 1));
        KG_TRY_ASSIGN(auto id, renew_chart_id(copy.get()));
        // A legend or size key outside the chart is stored by slide position, so it needs the same
        // offset as the group; otherwise the copy's document would still point beside the source.
        if (auto s = shift_stored_slide_positions(copy.get(), dx, dy); !s) return powerpoint_error(std::move(s).error());
        KG_TRY(put_number(copy.get(), "Left", left + dx));
        KG_TRY(put_number(copy.get(), "Top", top + dy));
        // Read back so that the answer reports the position the host really kept, not the one
        // asked for.
        KG_TRY_ASSIGN(auto new_left, get_number(copy.get(), "Left"));
        KG_TRY_ASSIGN(auto new_top, get_number(copy.get(), "Top"));
        KG_TRY_ASSIGN(auto shape_id, get_number(copy.get(), "Id"));
        copies.push_back(Json{{"chart_ref", chart_ref_of_id(id)},
                              {"from", chart_refs[i]},
                              {"left", new_left},
                              {"top", new_top},
                              {"shape_id", om_id(shape_id)}});
        made.push_back(std::move(copy));
    }
    // Settled only after the loop, when all copies have their new ids. The result is dropped, and
    // a Parent that cannot be read skips this step without failing the duplication.
    if (!made.empty()) {
        if (auto slide = dispatch_get_object(made[0].get(), "Parent")) {
            std::vector<PastedShape> pasted;
            for (auto& c : made) pasted.push_back({c, std::nullopt});
            (void)settle_pasted_scale_links(slide->get(), pasted);
        }
    }
    return Json{{"copies", std::move(copies)}, {"by_pt", Json::array({dx, dy})}};
}

// Takes charts of any stored format, because the move itself sets only Left and Top. With
// undo_entry false no entry is started, and the changes belong to the one the caller opened.
OpResult<Json> move_native_charts(IDispatch* application, const std::vector<std::string>& chart_refs, double dx,
                                  double dy, bool undo_entry) {
    KG_TRY_ASSIGN(auto groups, resolve_editable_groups(application, chart_refs, StoredFormat::any));
    if (undo_entry)
        if (auto u = start_undo_entry(application); !u) return powerpoint_error(std::move(u).error());
    Json charts = Json::array();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        IDispatch* group = groups[i].get();
        KG_TRY_ASSIGN(auto left, get_number(group, "Left"));
        KG_TRY_ASSIGN(auto top, get_number(group, "Top"));
        KG_TRY(put_number(group, "Left", left + dx));
        KG_TRY(put_number(group, "Top", top + dy));
        auto tags = read_native_tags(group);
        // Unreadable tags become a failed document, whose empty error is never reported: the chart
        // has been moved, and only the step for outside elements is left out.
        auto doc = tags ? parse_stored_document(tags->document) : OpResult<Json>(op_error_new("", ""));
        if (doc && has_outside_element(*doc)) {
            // The group carried the outside legend along; the reconcile puts
            // it back at its stored place on the slide.
            KG_TRY(reconcile_native_chart(application, group));
        }
        // Read after the reconcile, which can change the group's frame when it moves a legend or
        // size key within it.
        KG_TRY_ASSIGN(auto new_left, get_number(group, "Left"));
        KG_TRY_ASSIGN(auto new_top, get_number(group, "Top"));
        charts.push_back(Json{{"chart_ref", chart_refs[i]}, {"left", new_left}, {"top", new_top}});
    }
    return Json{{"charts", std::move(charts)}, {"by_pt", Json::array({dx, dy})}};
}

OpResult<std::uint32_t> remove_relayout_shapes(IDispatch* application, std::string_view chart_ref) {
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    // The chart's id is part of the name, so the relayout shapes of other charts on the same slide
    // stay.
    const std::string name = "Korvagraph relayout " + chart.tags.id;
    auto shapes = dispatch_get_object(chart.slide.get(), "Shapes");
    if (!shapes) return powerpoint_error(std::move(shapes).error());
    auto count = dispatch_get_f64(shapes->get(), "Count");
    if (!count) return powerpoint_error(std::move(count).error());
    std::uint32_t deleted = 0;
    // Deleting an item moves the later ones down by one. Going backwards, deleting item 3 of 5
    // shifts only items 4 and 5, which have been seen; going forwards would skip the old item 4.
    for (std::int32_t i = om_count(*count); i >= 1; --i) {
        KG_TRY_ASSIGN(auto shape, item_at(shapes->get(), i));
        auto n = dispatch_get_string(shape.get(), "Name");
        // A shape whose name cannot be read is kept, as it cannot be told to be a relayout shape.
        if (!n || *n != name) continue;
        if (auto d = dispatch_invoke(shape.get(), "Delete", 1); !d) return powerpoint_error(std::move(d).error());
        ++deleted;
    }
    return deleted;
}

}  // namespace kg::addin
