/*
 * Operations that take JSON arguments, check them and hand the work to the native chart and
 * overlay functions. Those needing a chart get it through require_chart_ref, whose error ends the
 * operation before the application is used. Selecting a chart and switching the convert suggestion
 * also wake the overlay, because they change state it does not get from this call's reply.
 */
#include "src-pptx-com-addin/src/automation/chart_link_operations.h"

#include "base/try.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_copies.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/overlay/group_repair.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/docked_spacing.h"

namespace kg::addin {

namespace {

// "chart_refs": the texts of a list's string elements, in order.
std::vector<std::string> chart_link_refs_arg(const Json& args) {
    // A missing or non-array value gives an empty list, and elements that are not strings are
    // dropped without an error: ["a", 3, "b"] gives "a" and "b".
    std::vector<std::string> out;
    if (const Json* refs = arg_of(args, "chart_refs"); refs && refs->is_array())
        for (const Json& e : *refs)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

// An offset: any JSON number, else 0.
double chart_link_offset_arg(const Json& args, std::string_view key) {
    const Json* v = arg_of(args, key);
    return v && v->is_number() ? v->get<double>() : 0;
}

}  // namespace

// A missing value and one of another type get the same error. An empty string passes here and is
// left to the function that resolves it.
OpResult<std::string> require_chart_ref(const Json& args) {
    const Json* ref = arg_of(args, "chart_ref");
    if (!ref || !ref->is_string()) return op_error_new("invalid_args", "chart_ref is required");
    return ref->get<std::string>();
}

OpResult<Json> get_chart_elements_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, require_chart_ref(args));
    return chart_elements_json(application, ref);
}

// The filtered list is passed on whatever its length; no minimum is checked here.
OpResult<Json> same_scale_op(IDispatch* application, const Json& args) {
    return link_chart_scales(application, chart_link_refs_arg(args));
}

OpResult<Json> unlink_scale_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, require_chart_ref(args));
    return unlink_chart_scale(application, ref);
}

OpResult<Json> link_scale_on_slide_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, require_chart_ref(args));
    return link_scale_with_slide_charts(application, ref);
}

// Each offset is read on its own, so giving only "dx" leaves "dy" at 0.
OpResult<Json> copy_charts_op(IDispatch* application, const Json& args) {
    return duplicate_native_chart(application, chart_link_refs_arg(args), chart_link_offset_arg(args, "dx"),
                                  chart_link_offset_arg(args, "dy"));
}

// With a string chart_ref this selects that chart; with anything else it clears the selection.
// Both branches deal with the add-in's own selection and PowerPoint's.
OpResult<Json> select_chart_op(IDispatch* application, const Json& args) {
    const Json* ref = arg_of(args, "chart_ref");
    if (ref && ref->is_string()) {
        // Resolved before any selection is touched, so a reference that fails leaves both
        // selections as they were.
        KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, ref->get<std::string>()));
        select_chart(chart.key);
        drop_powerpoint_selection(chart.group.get());
    } else {
        clear_selected_charts();
        empty_powerpoint_selection(application);
    }
    (void)repair_chart_groups(application);
    wake_overlay();
    // Counted after the change, so the reply tells the selection as it now stands.
    return Json{{"selected", selected_chart_keys().size()}};
}

OpResult<Json> reset_spacing_op(IDispatch* application, const Json& args) {
    KG_TRY_ASSIGN(auto ref, require_chart_ref(args));
    KG_TRY_ASSIGN(auto record, read_native_chart_record(application, ref));
    // A record without a document is passed on as JSON null.
    const Json document = record.contains("document") ? record["document"] : Json(nullptr);
    std::vector<PropertyEdit> edits;
    Json paths = Json::array();
    // The edits and the reported paths are filled together, so the reply lists the paths in the
    // order they were submitted.
    for (const auto& w : overlay::reset_all_spacing_writes(document)) {
        edits.push_back({w.path, w.value});
        paths.push_back(w.path);
    }
    // With nothing to reset, the chart is not written at all and the reply says so.
    if (edits.empty()) return Json{{"chart_ref", ref}, {"changed", false}};
    // All edits go in one call through the checked path writer; if it fails, its error is returned
    // instead of a report.
    KG_TRY_ASSIGN(auto report, set_native_chart_properties(application, ref, edits, checked_path_writer()));
    Json out = native_draw_report_json(report);
    out["changed"] = true;
    out["paths"] = std::move(paths);
    return out;
}

OpResult<Json> set_suggest_tc_op(IDispatch*, const Json& args) {
    const Json* on = arg_of(args, "on");
    // Only an explicit false switches the suggestion off. A missing "on", or one that is not a
    // boolean such as "no" or 0, switches it on.
    set_suggest_convert_for_session(!(on && on->is_boolean()) || on->get<bool>());
    wake_overlay();
    // Reads the setting back instead of repeating the argument.
    return Json{{"suggest", suggest_convert_enabled()}};
}

// Needs no application or arguments: it arms the suppression first, then reports where the log is,
// or null when there is no log path.
OpResult<Json> arm_missed_takeover() {
    suppress_next_take_over();
    const auto log = log_file_path();
    return Json{{"armed", true}, {"log", log ? Json(log->string()) : Json(nullptr)}};
}

}  // namespace kg::addin
