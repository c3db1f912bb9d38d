/*
 * Changes the document stored in a chart's tags, by two roads. Text edits parse the document,
 * change it, check its size and write it back themselves, and the final commit also updates the
 * shapes to the new layout. Whole documents, series data and sheet edits go through
 * redraw_changed_chart, which is handed a function that changes the document. Input is checked
 * before a shape or tag is written, so refused input leaves the chart unchanged.
 */
#include "src-pptx-com-addin/src/native/chart_edits.h"

#include "base/try.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/drawing_shapes.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/src/render/shape_diff.h"
#include "src-pptx-com-addin/src/render/update_shapes.h"

namespace kg::addin {

namespace {
OpResult<std::vector<std::string>> no_notes() { return std::vector<std::string>{}; }
}  // namespace


// The styles are applied before the text, so a failure at the text leaves the styles already in
// the document. The callers here work on a parsed copy and return before storing it, so a
// half-made edit does not reach the chart. All failures come out as "invalid_property".
OpResult<void> apply_text_edit_to_document(Json& document, std::string_view target,
                                           const std::vector<TextStyleEdit>& edits, std::string_view text) {
    auto element = element_id_of_text_target(document, target);
    if (!element) return op_error_new("invalid_property", "no chart text '" + std::string(target) + "'");
    if (auto s = apply_text_style_edits(document, *element, edits); !s)
        return op_error_new("invalid_property", s.error().message);
    if (auto w = write_editable_text(document, *element, text); !w)
        return op_error_new("invalid_property", w.error().message);
    return {};
}

void put_series_data(Json& document, Json value) { document["seriesData"] = std::move(value); }

// Stores the edit without redrawing: the shapes keep their old layout until a later commit or
// redraw.
OpResult<void> store_chart_text_edit(IDispatch* application, std::string_view chart_ref, std::string_view target,
                                     std::string_view text, const std::vector<TextStyleEdit>& edits) {
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    KG_TRY(check_stored_format(chart.tags, chart.tags.id));
    KG_TRY_ASSIGN(auto doc, parse_native_chart_document(chart));
    KG_TRY(apply_text_edit_to_document(doc, target, edits, text));
    const std::string stored = document_to_json_text(doc);
    // Compares the size of the old stored text with the new one, before anything is written.
    KG_TRY(check_edited_document_size(chart.tags.document.size(), stored));
    if (auto w = write_native_document(chart.group.get(), stored); !w) return powerpoint_error(std::move(w).error());
    forget_cached_shapes(chart.group.get());
    return {};
}

// Unlike the other text edits, this one can also run while the chart is being redrawn. The
// document may then live in two places: the tags the redraw is about to write and, if a group is
// found, that group's tags. Each one present gets the new text.
OpResult<void> store_text_edit_checkpoint(IDispatch* application, IDispatch* presentation, std::string_view chart_ref,
                                          const std::function<bool(Json&)>& change) {
    LookupContext in_deck;
    in_deck.overlay = OverlayView::held;  // the text is still edited in place
    in_deck.presentation = presentation;
    // A failed lookup is not returned yet, as it is expected in the middle of a redraw. It becomes
    // the answer only if no redraw holds the chart either.
    auto chart = resolve_chart_ref(application, chart_ref, in_deck);
    // Asked inside a redraw of the chart (the host raised the save in one of
    // its calls), the document goes into what the redraw writes: while it
    // regroups the chart's shapes stand ungrouped and no group is found.
    NativeTags* redrawing = is_valid_chart_ref(chart_ref)
                                ? tags_of_chart_in_redraw(chart_ref.substr(kChartRefPrefix.size()), presentation)
                                : nullptr;
    if (!chart && !redrawing) return std::move(chart).error();
    // The redraw's tags win over the group's, because they are what the redraw will write at its
    // end; a change based on the group's tags could bring back an older document.
    const NativeTags& current = redrawing ? *redrawing : chart->tags;
    KG_TRY(check_stored_format(current, current.id));
    KG_TRY_ASSIGN(auto doc, redrawing ? parse_stored_document(redrawing->document) : parse_native_chart_document(*chart));
    // False from the change ends the checkpoint before either place is written.
    if (!change(doc)) return op_error_new("invalid_property", "the edited text is not in the chart's document");
    const std::string stored = document_to_json_text(doc);
    // The edit's size check, its refusal an invalid value (the edit made
    // the text too large, not the host).
    KG_TRY(check_edited_document_size(current.document.size(), stored));
    // `current` may refer to these same tags, so the old size must have been measured before this
    // assignment.
    if (redrawing) redrawing->document = stored;
    // Without a group there is no tag to write now; the redraw stores the text together with its
    // own tags.
    if (!chart) return {};
    if (auto w = write_native_document(chart->group.get(), stored); !w)
        return powerpoint_error(std::move(w).error());
    forget_cached_shapes(chart->group.get());
    return {};
}

// Touches only the property edits; shapes to be created or deleted stay in the diff. If the edited
// element has changes to Left, Width and its text, Left and Width remain.
void keep_only_geometry(ShapeDiff& diff, std::string_view element_id) {
    for (PropEdit& edit : diff.edits) {
        if (edit.id != element_id) continue;
        std::erase_if(edit.props, [](const ShapeProp& p) {
            return p.kind != PropKind::Left && p.kind != PropKind::Top && p.kind != PropKind::Width &&
                   p.kind != PropKind::Height;
        });
    }
    // An edit left with no properties would be a change that writes nothing, so it is dropped from
    // the diff.
    std::erase_if(diff.edits, [](const PropEdit& e) { return e.props.empty(); });
}

// Brings the finished text into both document and shapes, changing only the shapes that differ
// instead of redrawing the chart. The relayout shapes of the in-place edit go first. No undo entry
// is started here.
OpResult<NativeDrawReport> commit_chart_text_edit(IDispatch* application, std::string_view chart_ref,
                                                  std::string_view target, std::string_view text,
                                                  const std::vector<TextStyleEdit>& edits) {
    KG_TRY(remove_relayout_shapes(application, chart_ref));
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    KG_TRY(check_stored_format(chart.tags, chart.tags.id));
    KG_TRY_ASSIGN(auto doc, parse_native_chart_document(chart));
    KG_TRY(apply_text_edit_to_document(doc, target, edits, text));
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(doc));
    IDispatch* group = chart.group.get();
    auto records = read_group_element_records(group);
    if (!records) return powerpoint_error(std::move(records).error());
    // The drawing is laid out from the place where the chart now stands on the slide. With another
    // origin every shape would differ from its record and the chart would jump.
    auto origin = read_chart_origin(group, *records);
    if (!origin) return powerpoint_error(std::move(origin).error());

    const std::vector<ShapeSpec> specs = native_shape_specs(drawing, origin->first, origin->second);
    std::vector<ShapeSpec> old_specs;
    old_specs.reserve(records->size());
    for (const ElementRecord& r : *records) old_specs.push_back(r.spec);
    // The old side comes from the element records kept with the group, the new side from the
    // edited document, so unchanged elements produce no edits.
    ShapeDiff diff = diff_chart_shapes(old_specs, specs);
    // The edited shape shows the text as the user typed it; only its place and size follow the new layout.
    keep_only_geometry(diff, *element_id_of_text_target(doc, target));

    const std::string stored = document_to_json_text(doc);
    // Has to come before the shapes are updated: a refusal after that would leave new shapes
    // beside the old document.
    KG_TRY(check_edited_document_size(chart.tags.document.size(), stored));
    // Passes the same name that remove_relayout_shapes searches for, so shapes left under it are
    // found by the next commit. The two spellings must stay equal.
    auto work = update_chart_shapes_ungrouped(chart.slide.get(), group, *records, diff,
                                              "Korvagraph relayout " + chart.tags.id);
    if (!work) return powerpoint_error(std::move(work).error());
    // Written only once the shapes have been updated; if the update fails, the old document stays
    // stored.
    if (auto w = write_native_document(group, stored); !w) return powerpoint_error(std::move(w).error());
    forget_cached_shapes(group);

    NativeDrawReport report;
    report.chart_ref = chart_ref_of_id(chart.tags.id);
    report.shapes = specs.size();
    report.doc_bytes = stored.size();
    report.writes = work->first;
    report.created = work->second;
    report.deleted = diff.deletes.size();
    return report;
}

OpResult<NativeDrawReport> set_native_chart_document(IDispatch* application, std::string_view chart_ref, Json document,
                                                     const std::optional<ChartKey>& alone_at) {
    // The order matters: contains comes before the subscript, which could otherwise add the key,
    // and the string check comes before the type is read as a string for the message below.
    if (!document.is_object() || !document.contains("chartType") || !document["chartType"].is_string())
        return op_error_new("invalid_value", "the document is a chart document object with a chartType");
    if (!chart::is_cartesian_chart(document))
        return op_error_new("not_supported_natively", "the native engine does not draw this " +
                                                          document["chartType"].get<std::string>() +
                                                          " chart yet; the chart is unchanged");
    // A document without seriesData is passed on as a null pointer, which differs from a
    // seriesData that is present but malformed.
    const Json* data = document.contains("seriesData") ? &document["seriesData"] : nullptr;
    KG_TRY(check_series_data_shape(data));
    EditRoadOptions options;
    options.read_stored = true;
    options.alone_at = alone_at;
    return redraw_changed_chart(
        application, chart_ref,
        [&](Json& doc, IDispatch*) -> OpResult<std::vector<std::string>> {
            // Replaces the stored document as a whole, keeping nothing of it. The new one is moved
            // out, so this function can deliver it only once.
            doc = std::move(document);
            return no_notes();
        },
        options);
}

OpResult<NativeDrawReport> set_native_chart_series_data(IDispatch* application, std::string_view chart_ref,
                                                        Json series_data) {
    KG_TRY(check_series_data_shape(&series_data));
    return redraw_changed_chart(application, chart_ref, [&](Json& doc, IDispatch*) -> OpResult<std::vector<std::string>> {
        put_series_data(doc, std::move(series_data));
        return no_notes();
    });
}

// An absent `transposed` keeps the stored flag, while null sheet_cells removes the stored cells,
// so that cells of an earlier sheet do not stay beside the new series data.
void write_sheet_payload(Json& document, SheetEdit edit) {
    if (!document.is_object()) return;  // a document that is no object is left as it is
    put_series_data(document, std::move(edit.series_data));
    if (edit.transposed) document["isDataTransposed"] = *edit.transposed;
    if (edit.sheet_cells.is_null()) document.erase("sheetCells");
    else document["sheetCells"] = std::move(edit.sheet_cells);
}

OpResult<std::pair<NativeDrawReport, std::uint64_t>> apply_sheet_edit(IDispatch* application, std::string_view chart_ref,
                                                                      SheetEdit edit, bool may_join,
                                                                      std::uint64_t last_undo_count) {
    KG_TRY(check_series_data_shape(&edit.series_data));
    // Joining needs the caller's consent and an unchanged count since its last edit. If that edit
    // returned 7 and the count is still 7, this one joins its undo entry; if something else has
    // raised it to 8, a new entry starts, so the sheet edit is not mixed into a foreign one.
    const bool unchanged = undo_entry_count_tls() == last_undo_count;
    EditRoadOptions options;
    options.undo_entry = !(may_join && unchanged);
    options.drop_selection = false;
    KG_TRY_ASSIGN(auto report, redraw_changed_chart(
                                   application, chart_ref,
                                   [&](Json& doc, IDispatch*) -> OpResult<std::vector<std::string>> {
                                       write_sheet_payload(doc, std::move(edit));
                                       return no_notes();
                                   },
                                   options));
    // The count is read again after the redraw, which may have started an entry; the caller passes
    // it back as last_undo_count with its next edit.
    return std::pair{std::move(report), undo_entry_count_tls()};
}

// Redraws from the stored document by running the edit road with a change that does nothing, and
// without an undo entry of its own.
OpResult<NativeDrawReport> rebuild_native_chart(IDispatch* application, std::string_view chart_ref,
                                                IDispatch* presentation) {
    EditRoadOptions options;
    options.undo_entry = false;
    options.presentation = presentation;
    return redraw_changed_chart(
        application, chart_ref, [](Json&, IDispatch*) { return no_notes(); }, options);
}

}  // namespace kg::addin
