// The operations of the automation object, by exact name. Operations whose
// bodies are not built yet are not in the table (their names answer
// "unknown_operation").
#include <map>

#include "base/try.h"
#include "src-pptx-com-addin/src/automation/chart_link_operations.h"
#include "src-pptx-com-addin/src/automation/chart_tools.h"
#include "src-pptx-com-addin/src/automation/command_batch.h"
#include "src-pptx-com-addin/src/automation/deck_reading.h"
#include "src-pptx-com-addin/src/automation/file_operations.h"
#include "src-pptx-com-addin/src/automation/object_model_tool.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/automation/shape_operations.h"
#include "src-pptx-com-addin/src/automation/slide_operations.h"
#include "src-pptx-com-addin/src/automation/text_operations.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/chart_edits.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"

namespace kg::addin {

namespace {

// Answers from the host and the process alone and reads nothing of the presentation.
OpResult<Json> ping(const AutomationHost& host, const Json&) {
    Json out{{"protocol", 10}, {"addin", "kg_ppt_addin"}, {"version", std::string(kAddinVersion)}, {"brand", "korvagraph"}, {"product", "Korvagraph"}};
    Json facts = host.connection_facts ? host.connection_facts() : Json::object();
    // The three keys are in the reply whatever the host supplies, null where a fact is missing, so
    // a reader can rely on its shape.
    for (const char* key : {"pid", "onconnection_ms", "connected_at"}) out[key] = facts.contains(key) ? facts[key] : Json(nullptr);
    Json off = Json::array();
    // The areas are listed by hand: a new GuardArea is missing from "features_off" until it is
    // added here.
    for (GuardArea area : {GuardArea::startup, GuardArea::lifecycle, GuardArea::ribbon, GuardArea::overlay,
                           GuardArea::automation, GuardArea::data_sheet})
        if (guard_area_off(area)) off.push_back(std::string(guard_area_text(area)));
    out["features_off"] = std::move(off);
    const auto log = log_file_path();
    out["log"] = log ? Json(log->string()) : Json(nullptr);
    return out;
}

// The shared path for account functions without arguments. An empty std::function must be caught
// before the call, as calling one throws std::bad_function_call.
OpResult<Json> account_step(const std::function<Json()>& step) {
    if (!step) return op_error_new("not_available", "the account is not available in this host");
    return step();
}

OpResult<Json> sign_in_op(const AutomationHost& host, const Json& args) {
    const Json* force = arg_of(args, "force_login");
    // A JSON true is needed; the text "true" or the number 1 leaves the login unforced.
    const bool force_login = force && force->is_boolean() && force->get<bool>();
    // sign_in takes an argument and so does not fit account_step, which is called with nullptr
    // just to give the same "not_available" answer.
    if (!host.sign_in) return account_step(nullptr);
    return host.sign_in(force_login);
}

// Reads the chart document and the options, checks both completely, and then inserts, so that a
// bad option is found before the slide is touched. Both arguments may be left out.
OpResult<Json> insert_chart(const AutomationHost& host, const Json& args) {
    // The caller's chart document comes under the request key "spec".
    KG_TRY_ASSIGN(auto chart, read_json_arg(arg_of(args, "spec"), "invalid_spec"));
    InsertOptions options;
    if (chart) {
        if (!chart->is_object()) return op_error_new("invalid_spec", "the chart document must be a JSON object");
        // Measured on the compact form, so spaces and line breaks in the caller's text do not
        // count towards the limit.
        const std::size_t bytes = dump_compact(*chart).size();
        if (bytes > kMaxDocumentBytes)
            return op_error_new("spec_too_large", "the chart document is " + std::to_string(bytes) +
                                                      " bytes; the limit is " + std::to_string(kMaxDocumentBytes));
        // Without "chartType" the document is left unset, so an empty object is handled like a
        // missing "spec". The document is moved out here and `chart` must not be read afterwards.
        if (chart->contains("chartType")) options.document = std::move(*chart);
    }
    KG_TRY_ASSIGN(auto given, read_json_arg(arg_of(args, "options"), "invalid_options"));
    // Missing options become an empty object, so the reads below find nothing and each default
    // applies.
    const Json opts = given.value_or(Json::object());
    if (!opts.is_object()) return op_error_new("invalid_options", "options must be a JSON object");
    const Json* left = arg_of(opts, "left");
    const Json* top = arg_of(opts, "top");
    // A value that is not a number counts as not given: left "10" as text with top 20 is one
    // without the other, and is refused by the next test.
    const bool has_left = left && left->is_number(), has_top = top && top->is_number();
    if (has_left != has_top) return op_error_new("invalid_options", "give both left and top, or neither (centred)");
    if (has_left) options.position = std::pair{left->get<double>(), top->get<double>()};
    const Json* select = arg_of(opts, "select");
    // Selects the new chart unless "select" is a JSON false; a missing value or one of another
    // type keeps the default of true.
    options.select = !(select && select->is_boolean()) || select->get<bool>();
    if (const Json* index = arg_of(opts, "slide_index"); index && !index->is_null()) {
        // The number must be an integer in the JSON itself, so 2.0 is refused. The upper bound
        // keeps the cast to 32 bits below from changing the value.
        const bool whole = index->is_number_integer() || index->is_number_unsigned();
        if (!whole || index->get<double>() < 1 || index->get<double>() > 2147483647)
            return op_error_new("invalid_options", "slide_index must be a slide number from 1");
        options.slide_index = std::int32_t(index->get<std::int64_t>());
    }
    KG_TRY_ASSIGN(auto report, insert_native_chart(host.application.get(), options));
    return native_draw_report_json(report);
}

// Checks just that a path and a value are there. The path's meaning is left to
// set_native_chart_value and the writer that checked_path_writer supplies.
OpResult<Json> set_chart_property(const AutomationHost& host, const Json& args) {
    KG_TRY_ASSIGN(auto ref, require_chart_ref(args));
    const Json* path = arg_of(args, "path");
    if (!path || !path->is_string() || path->get_ref<const std::string&>().empty())
        return op_error_new("invalid_args", "path is required");
    const Json* value = arg_of(args, "value");
    // An explicit null is refused like a missing value, so null cannot be used to clear a
    // property.
    if (!value || value->is_null()) return op_error_new("invalid_value", "value is required");
    KG_TRY_ASSIGN(auto report, set_native_chart_value(host.application.get(), ref, path->get_ref<const std::string&>(), *value,
                                                       checked_path_writer()));
    return native_draw_report_json(report);
}

// Requires the chart reference first, then the data, then its size, and moves the data into the
// edit last.
OpResult<Json> set_chart_data(const AutomationHost& host, const Json& args) {
    KG_TRY_ASSIGN(auto ref, require_chart_ref(args));
    KG_TRY_ASSIGN(auto data, read_json_arg(arg_of(args, "series_data"), "invalid_value"));
    if (!data) return op_error_new("invalid_value", "series_data is required");
    // The error text spells the limit out in bytes, where insert_chart takes it from the constant;
    // a new limit needs this text changed too.
    if (dump_compact(*data).size() > kMaxDocumentBytes)
        return op_error_new("spec_too_large", "series_data is over 1048576 bytes");
    KG_TRY_ASSIGN(auto report, set_native_chart_series_data(host.application.get(), ref, std::move(*data)));
    return native_draw_report_json(report);
}

// Reads the stored record and changes nothing, hence its entry in the table goes without
// waking_overlay.
OpResult<Json> get_chart_document(const AutomationHost& host, const Json& args) {
    KG_TRY_ASSIGN(auto ref, require_chart_ref(args));
    return read_native_chart_record(host.application.get(), ref);
}

// An operation that reads the Application and the arguments only.
template <OpResult<Json> (*F)(IDispatch*, const Json&)>
OpResult<Json> on_application(const AutomationHost& host, const Json& args) {
    // Brings a function of application and arguments to the signature the table holds. F is a
    // template parameter, so each use is a plain function that waking_overlay can wrap in turn.
    return F(host.application.get(), args);
}

// An operation of an outside caller that changes slides: charts written,
// inserted, copied or placed, shapes, texts and slides added, changed,
// moved or deleted. The overlay sleeps while no input comes and an
// automation call is none: once the operation went through it is woken to
// sync, so that it shows the slide as the operation left it (a chart's
// outline, handles and element toolbar, a chart that came or went) and a
// click or drag that follows meets the slide as it now is.
template <OpResult<Json> (*F)(const AutomationHost&, const Json&)>
OpResult<Json> waking_overlay(const AutomationHost& host, const Json& args) {
    // The operation finishes before the overlay is woken, otherwise it could sync to the slide as
    // it was. A failed operation is returned without waking it.
    OpResult<Json> result = F(host, args);
    if (result.ok()) wake_overlay();
    return result;
}

// The generic object-model access changes slides through "set" and "call";
// a "get" (also the action when none is given) only reads.
OpResult<Json> object_model_op(const AutomationHost& host, const Json& args) {
    const Json* action = arg_of(args, "action");
    // Mirrors the default of run_object_model_tool: a request with no action, or one that is not a
    // string, runs there as "get" and so counts as a read here. An unknown action takes the other
    // branch, fails there and wakes nothing.
    const bool reads = !action || !action->is_string() || action->get<std::string>() == "get";
    if (reads) return run_object_model_tool(host.application.get(), args);
    return waking_overlay<on_application<run_object_model_tool>>(host, args);
}

// The host function is tested before the chart reference is read, so a host without the link
// answers "not_available" even to a faulty reference. All arguments are passed on, as the link
// reads its own keys from them.
OpResult<Json> excel_link_op(const AutomationHost& host, const Json& args) {
    if (!host.excel_link) return op_error_new("not_available", "the Excel link is not available in this host");
    KG_TRY_ASSIGN(auto chart_ref, require_chart_ref(args));
    return host.excel_link(chart_ref, args);
}

// Finds the chart by the id of its link, so unlike the other Excel operation it needs no chart
// reference.
OpResult<Json> show_linked_chart_op(const AutomationHost& host, const Json& args) {
    if (!host.show_linked_chart) return op_error_new("not_available", "the Excel link is not available in this host");
    const Json* id = arg_of(args, "link_id");
    if (!id || !id->is_string()) return op_error_new("invalid_args", "link_id is required");
    return host.show_linked_chart(id->get<std::string>());
}

// One answer for the four data sheet operations, so that their wording stays the same.
OpResult<Json> data_sheet_missing() {
    return op_error_new("not_available", "the data sheet is not available in this host");
}

// Here the reference is read before the host is asked: a bad one is reported as such even where
// there is no data sheet. toggle_data_sheet_op keeps the same order.
OpResult<Json> open_data_sheet_op(const AutomationHost& host, const Json& args) {
    KG_TRY_ASSIGN(auto chart_ref, require_chart_ref(args));
    if (!host.open_data_sheet) return data_sheet_missing();
    return host.open_data_sheet(chart_ref);
}

OpResult<Json> toggle_data_sheet_op(const AutomationHost& host, const Json& args) {
    KG_TRY_ASSIGN(auto chart_ref, require_chart_ref(args));
    if (!host.toggle_data_sheet) return data_sheet_missing();
    return host.toggle_data_sheet(chart_ref);
}

// Needs no chart reference; "closed" carries the answer of the host's function as it is.
OpResult<Json> close_data_sheet_op(const AutomationHost& host, const Json&) {
    if (!host.close_data_sheet) return data_sheet_missing();
    return Json{{"closed", host.close_data_sheet()}};
}

OpResult<Json> data_sheet_state_op(const AutomationHost& host, const Json&) {
    if (!host.data_sheet_state) return data_sheet_missing();
    return host.data_sheet_state();
}

// Built once, at the first lookup. An operation that changes slides goes in through
// waking_overlay, or the overlay would go on showing the old slide until some input comes. Entries
// with an explicit false set the second field of OperationEntry and the others take its default.
// The GridSheet names are second names for the DataSheet functions, so a change to one of these
// functions shows under both.
const std::map<std::string, OperationEntry, std::less<>>& operations() {
    static const std::map<std::string, OperationEntry, std::less<>> table = {
        {"Ping", {ping, false}},
        {"SignIn", {sign_in_op, false}},
        {"SignOut", {[](const AutomationHost& h, const Json&) { return account_step(h.sign_out); }, false}},
        {"CancelSignIn", {[](const AutomationHost& h, const Json&) { return account_step(h.cancel_sign_in); }, false}},
        {"GetAuthState", {[](const AutomationHost& h, const Json&) { return account_step(h.auth_state); }, false}},
        {"GetOverlayState", {[](const AutomationHost& h, const Json&) -> OpResult<Json> {
                                 // Takes the application alone and ignores the arguments, which is
                                 // why it needs a lambda in place of on_application.
                                 return overlay_state_reply(h.application.get());
                             },
                             false}},
        {"InsertChart", {waking_overlay<insert_chart>}},
        {"SetChartProperty", {waking_overlay<set_chart_property>}},
        {"SetChartData", {waking_overlay<set_chart_data>}},
        {"GetChartDocument", {get_chart_document}},
        {"GetChartElements", {on_application<get_chart_elements_op>}},
        {"SameScale", {waking_overlay<on_application<same_scale_op>>}},
        {"UnlinkScale", {waking_overlay<on_application<unlink_scale_op>>}},
        {"LinkScaleOnSlide", {waking_overlay<on_application<link_scale_on_slide_op>>}},
        {"CopyCharts", {waking_overlay<on_application<copy_charts_op>>}},
        {"SelectChart", {on_application<select_chart_op>}},
        {"ResetSpacing", {waking_overlay<on_application<reset_spacing_op>>}},
        {"SetSuggestTc", {on_application<set_suggest_tc_op>}},
        {"MissNextTakeover", {[](const AutomationHost&, const Json&) -> OpResult<Json> {
                                  // Tested before anything is armed, so outside the test harness
                                  // the call has no effect beyond its error.
                                  if (!eval_mode())
                                      return op_error_new("not_allowed", "MissNextTakeover runs only under the test harness (KORVAGRAPH_EVAL=1)");
                                  return arm_missed_takeover();
                              }}},
        {"ListPresentations", {[](const AutomationHost& h, const Json&) { return list_presentations_op(h.application.get()); }}},
        {"InspectDocument", {on_application<inspect_document_op>}},
        {"InspectSlide", {on_application<inspect_slide_op>}},
        {"RenderSlide", {on_application<render_slide_op>}},
        {"RunCommands", {waking_overlay<on_application<run_command_batch>>}},
        {"AddTextBox", {waking_overlay<on_application<add_text_box_op>>}},
        {"InsertTable", {waking_overlay<on_application<insert_table_op>>}},
        {"ReplaceText", {waking_overlay<on_application<replace_text_op>>}},
        {"MoveSlide", {waking_overlay<on_application<move_slide_op>>}},
        {"GoToSlide", {on_application<go_to_slide_op>}},
        {"DeleteSlide", {waking_overlay<on_application<delete_slide_op>>}},
        {"DeleteShapes", {waking_overlay<on_application<delete_shapes_op>>}},
        {"AddSlide", {waking_overlay<on_application<add_slide_op>>}},
        {"DuplicateSlide", {waking_overlay<on_application<duplicate_slide_op>>}},
        {"SetSlideHidden", {waking_overlay<on_application<set_slide_hidden_op>>}},
        {"SetNotes", {waking_overlay<on_application<set_notes_op>>}},
        {"AddShape", {waking_overlay<on_application<add_shape_op>>}},
        {"AddLine", {waking_overlay<on_application<add_line_op>>}},
        {"InsertPicture", {waking_overlay<on_application<insert_picture_op>>}},
        {"DuplicateShapes", {waking_overlay<on_application<duplicate_shapes_op>>}},
        {"SetText", {waking_overlay<on_application<set_text_op>>}},
        {"NewPresentation", {on_application<new_presentation_op>}},
        {"OpenPresentation", {on_application<open_presentation_op>}},
        {"SavePresentation", {on_application<save_presentation_op>}},
        {"ClosePresentation", {on_application<close_presentation_op>}},
        {"Export", {on_application<export_op>}},
        {"GetSelection", {on_application<get_selection_op>}},
        {"Select", {on_application<select_op>}},
        {"ListCharts", {on_application<list_charts_op>}},
        {"CreateChart", {waking_overlay<on_application<create_chart_op>>}},
        {"PlaceChart", {waking_overlay<on_application<place_chart_op>>}},
        {"SetChartDocument", {waking_overlay<on_application<set_chart_document_op>>}},
        {"SetChartProperties", {waking_overlay<on_application<set_chart_properties_op>>}},
        {"ExportChartPng", {on_application<export_chart_png_op>}},
        {"ObjectModel", {object_model_op}},
        {"ExcelLink", {waking_overlay<excel_link_op>}},
        {"ShowLinkedChart", {show_linked_chart_op}},
        {"OpenDataSheet", {open_data_sheet_op}},
        {"OpenGridSheet", {open_data_sheet_op}},
        {"ToggleGridSheet", {toggle_data_sheet_op}},
        {"CloseDataSheet", {close_data_sheet_op}},
        {"CloseGridSheet", {close_data_sheet_op}},
        {"GetDataSheetState", {data_sheet_state_op}},
        {"GetGridSheetState", {data_sheet_state_op}},
    };
    return table;
}

}  // namespace

// The names come out in the map's order, sorted by character code with capitals before small
// letters, not in the order written above. Second names are listed as well.
std::vector<std::string> operation_names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : operations()) names.push_back(name);
    return names;
}

// The match is exact, so "ping" does not find "Ping". std::less<> lets the map compare a
// string_view directly, without building a string. The entry is returned as a copy, and an empty
// result is the caller's sign that the name is unknown.
std::optional<OperationEntry> find_operation(std::string_view name) {
    auto it = operations().find(name);
    if (it == operations().end()) return std::nullopt;
    return it->second;
}

}  // namespace kg::addin
