#include "src-pptx-com-addin/src/native/chart_edits.h"

#include "base/try.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/checks.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/redraw.h"

namespace kg::addin {

namespace {
OpResult<std::vector<std::string>> no_notes() { return std::vector<std::string>{}; }
}  // namespace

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

OpResult<void> store_chart_text_edit(IDispatch* application, std::string_view chart_ref, std::string_view target,
                                     std::string_view text, const std::vector<TextStyleEdit>& edits) {
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    KG_TRY(check_stored_format(chart.tags, chart.tags.id));
    KG_TRY_ASSIGN(auto doc, parse_native_chart_document(chart));
    KG_TRY(apply_text_edit_to_document(doc, target, edits, text));
    if (auto w = write_shape_tag(chart.group.get(), kTagDocument, document_to_json_text(doc)); !w)
        return powerpoint_error(std::move(w).error());
    forget_cached_shapes(chart.group.get());
    return {};
}

OpResult<NativeDrawReport> commit_chart_text_edit(IDispatch* application, std::string_view chart_ref,
                                                  std::string_view target, std::string_view text,
                                                  const std::vector<TextStyleEdit>& edits) {
    KG_TRY(remove_relayout_shapes(application, chart_ref));
    EditRoadOptions options;
    options.undo_entry = false;
    return redraw_changed_chart(
        application, chart_ref,
        [&](Json& doc, IDispatch*) -> OpResult<std::vector<std::string>> {
            KG_TRY(apply_text_edit_to_document(doc, target, edits, text));
            return no_notes();
        },
        options);
}

OpResult<NativeDrawReport> set_native_chart_document(IDispatch* application, std::string_view chart_ref, Json document) {
    if (!document.is_object() || !document.contains("chartType") || !document["chartType"].is_string())
        return op_error_new("invalid_value", "the document is a chart document object with a chartType");
    if (!chart::is_cartesian_chart(document))
        return op_error_new("not_supported_natively", "the native engine does not draw this " +
                                                          document["chartType"].get<std::string>() +
                                                          " chart yet; the chart is unchanged");
    const Json* data = document.contains("seriesData") ? &document["seriesData"] : nullptr;
    KG_TRY(check_series_data_shape(data));
    EditRoadOptions options;
    options.read_stored = true;
    return redraw_changed_chart(
        application, chart_ref,
        [&](Json& doc, IDispatch*) -> OpResult<std::vector<std::string>> {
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

void write_sheet_payload(Json& document, SheetEdit edit) {
    put_series_data(document, std::move(edit.series_data));
    if (edit.transposed) document["isDataTransposed"] = *edit.transposed;
    if (edit.sheet_cells.is_null()) document.erase("sheetCells");
    else document["sheetCells"] = std::move(edit.sheet_cells);
}

OpResult<std::pair<NativeDrawReport, std::uint64_t>> apply_sheet_edit(IDispatch* application, std::string_view chart_ref,
                                                                      SheetEdit edit, bool may_join,
                                                                      std::uint64_t last_undo_count) {
    KG_TRY(check_series_data_shape(&edit.series_data));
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
    return std::pair{std::move(report), undo_entry_count_tls()};
}

OpResult<NativeDrawReport> rebuild_native_chart(IDispatch* application, std::string_view chart_ref) {
    EditRoadOptions options;
    options.undo_entry = false;
    return redraw_changed_chart(
        application, chart_ref, [](Json&, IDispatch*) { return no_notes(); }, options);
}

std::vector<NativeDrawReport> redraw_deferred_charts(IDispatch* application) {
    std::vector<NativeDrawReport> out;
    const TextEditWatch& watch = text_edit_watch_tls();
    const std::vector<std::string> listed = deferred_redraws();
    for (const std::string& ref : listed) {
        if (watch.text_edit_open && watch.text_edit_open(ref)) continue;
        take_deferred_redraw(ref);
        auto drawn = rebuild_native_chart(application, ref);
        if (!drawn) {
            write_log("WARN", "same scale: the put-off redraw of " + ref + " failed: " + drawn.error().message + " (" +
                                  drawn.error().code + ")");
            continue;
        }
        out.push_back(std::move(*drawn));
    }
    return out;
}

}  // namespace kg::addin
