/*
 * Answers the ribbon's calls for PowerPoint and Excel. A callback is looked up by name or DISPID
 * in its host's table, run inside a guard by invoke_callback, and its CallbackAnswer is then
 * turned into the VARIANT the caller gets back. The ribbon object and the last known button states
 * are kept per thread. Until a ribbon object has been stored there, the invalidate functions do
 * nothing; afterwards they make Office ask the getters again, which is how a changed state reaches
 * the buttons.
 */
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "platform/com/bstr.h"
#include "platform/window/message_box.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/account/stored_session.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/automation/chart_payload.h"
#include "src-pptx-com-addin/src/convert/tc_detect.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/server/addin_cell.h"
#include "src-pptx-com-addin/host/timed_step.h"
#include "src-pptx-com-addin/src/server/account_host.h"
#include "src-pptx-com-addin/src/server/connect_ai_window.h"
#include "src-pptx-com-addin/src/server/future_services.h"
#include "src-pptx-com-addin/src/server/ribbon_pictures.h"
#include "src-pptx-com-addin/src/server/settings_window.h"
#include "src-pptx-com-addin/src/server/startup.h"

namespace kg::addin {

namespace com = platform::com;
using com::ComPtr;
using com::DISPPARAMS;

namespace {

// A message box of the add-in: the overlay and the module toolbar leave keys
// and presses to it while it is open.
int ribbon_message_box(const std::string& text, std::string_view caption, std::uint32_t flags) {
    const ModalPopupScope popup;
    return platform::window::MessageBox(text, caption, flags);
}

// The callback's first argument.
const com::VARIANT* first_argument(const DISPPARAMS* params) { return com::positional_argument(params, 0); }

// Three things can fail here: no argument, an argument that is no object, or a property that can't
// be read. All three end as none, and the caller picks what that means for its button.
std::optional<std::string> read_control_property(const DISPPARAMS* params, std::string_view member) {
    const com::VARIANT* arg = first_argument(params);
    if (!arg) return std::nullopt;
    auto control = variant_to_dispatch(*arg);
    if (!control) return std::nullopt;
    auto value = dispatch_get_string(control->get(), member);
    if (!value) return std::nullopt;
    return *value;
}

CallbackAnswer nothing() { return {}; }
// One member is set per answer, and invoke_callback picks the VARIANT type by which one it finds.
CallbackAnswer answer(bool b) { return CallbackAnswer{.boolean = b, .text = {}, .picture = {}}; }
// Callers have to pass a real std::string: a bare literal would convert to bool more readily than
// to std::string, pick the overload above and answer true.
CallbackAnswer answer(std::string t) { return CallbackAnswer{.boolean = {}, .text = std::move(t), .picture = {}}; }
// A null picture gives the same answer as nothing(), so a picture that could not be made leaves
// the caller's result as it was.
CallbackAnswer answer(ComPtr<com::IDispatch> picture) {
    return CallbackAnswer{.boolean = {}, .text = {}, .picture = std::move(picture)};
}

// An action whose target could not do it (a feature this version does not
// have yet answers "not_available"): logged, and told to the user, who
// pressed a button and would otherwise see nothing happen.
void tell_action_failed(std::string_view entry, const Error& error) {
    write_log("WARN", std::string(entry) + ": " + error.message + " (" + error.code + ")");
    ribbon_message_box("Korvagraph: " + error.message, "Korvagraph", platform::window::MB_ICONINFORMATION);
}

void show_error_box(const std::string& message) {
    ribbon_message_box("Korvagraph: " + message, "Korvagraph", platform::window::MB_ICONERROR);
}

CallbackAnswer on_insert_chart(AddinCell& cell, const DISPPARAMS*) {
    insert_chart_from_ribbon(cell, std::nullopt);
    return nothing();
}

CallbackAnswer on_insert_chart_type(AddinCell& cell, const DISPPARAMS* params) {
    auto tag = read_ribbon_control_tag(params);
    // Without a tag the handler stops, because passing none on to insert_chart_from_ribbon would
    // insert the default chart instead of the type that was pressed.
    if (!tag) {
        write_log("WARN", "OnInsertChartType: the ribbon passed no control tag");
        return nothing();
    }
    insert_chart_from_ribbon(cell, tag);
    return nothing();
}

CallbackAnswer on_ribbon_load(AddinCell&, const DISPPARAMS* params) {
    on_ribbon_load_body(first_argument(params));
    return nothing();
}

CallbackAnswer get_signed_in(AddinCell&, const DISPPARAMS*) { return answer(is_signed_in()); }

CallbackAnswer get_convert_visible(AddinCell& cell, const DISPPARAMS*) {
    // Signed out, the answer comes before the selection is read, and the stored flag keeps its
    // last value.
    if (!is_signed_in()) return answer(false);
    ComPtr<com::IDispatch> app = cell.application();
    const bool visible = app && read_window_selection(app.get()).has_value();
    ribbon_state().convert_visible = visible;
    return answer(visible);
}

CallbackAnswer on_convert_chart(AddinCell& cell, const DISPPARAMS*) {
    ComPtr<com::IDispatch> app = cell.application();
    if (app) convert_chart_picture_from_ribbon(app.get());
    return nothing();
}

CallbackAnswer get_tc_enabled(AddinCell& cell, const DISPPARAMS*) {
    if (!is_signed_in()) return answer(false);
    ComPtr<com::IDispatch> app = cell.application();
    const bool enabled = run_timed_step("ribbon.tc_enabled", [&] { return app && tc_target_present(app.get()); });
    // refresh_ribbon_state compares its next finding with this flag, so an answer given here
    // counts as what the button already shows: after true here, a tick that also finds a target
    // does not invalidate the button again.
    ribbon_state().tc_enabled = enabled;
    return answer(enabled);
}

CallbackAnswer on_convert_tc(AddinCell& cell, const DISPPARAMS*) {
    ComPtr<com::IDispatch> app = cell.application();
    if (!app) return nothing();
    convert_with_wait_cursor(app.get());
    return nothing();
}

CallbackAnswer get_chart_type_image(AddinCell&, const DISPPARAMS* params) {
    auto tag = read_ribbon_control_tag(params);
    if (!tag) return nothing();
    return answer(chart_type_picture(*tag));
}

CallbackAnswer on_connect_ai(AddinCell&, const DISPPARAMS*) {
    if (auto opened = open_connect_ai_window(); !opened) tell_action_failed("OnConnectAi", opened.error());
    return nothing();
}

CallbackAnswer get_connect_ai_image(AddinCell&, const DISPPARAMS*) { return answer(render_svg_ribbon_icon(kConnectAiIconSvg)); }
CallbackAnswer get_settings_image(AddinCell&, const DISPPARAMS*) { return answer(render_svg_ribbon_icon(kSettingsIconSvg)); }
CallbackAnswer get_sign_in_image(AddinCell&, const DISPPARAMS*) { return answer(render_svg_ribbon_icon(kSignInIconSvg)); }

CallbackAnswer on_settings(AddinCell&, const DISPPARAMS*) {
    if (auto opened = open_settings_window(0); !opened) tell_action_failed("OnSettings", opened.error());
    return nothing();
}

// The state of an Excel button hangs on its Id, while on_excel picks the action by its Tag. A new
// button needs both, and an id that can't be read leaves the button disabled.
CallbackAnswer get_excel_enabled(AddinCell&, const DISPPARAMS* params) {
    auto id = read_ribbon_control_id(params);
    if (!id) return answer(false);
    return answer(excel_button_enabled(*id, selected_chart_excel_link()));
}

CallbackAnswer on_excel(AddinCell& cell, const DISPPARAMS* params) {
    auto tag = read_ribbon_control_tag(params);
    ComPtr<com::IDispatch> app = cell.application();
    if (!tag || !app) return nothing();
    if (auto done = excel_ribbon_action(app.get(), *tag); !done) tell_action_failed("OnExcel", done.error());
    return nothing();
}

// Only the link button with a linked chart selected reads "Relink". Everything else, an unreadable
// id included, gets the text that is also the table's fallback after a failure.
CallbackAnswer get_excel_label(AddinCell&, const DISPPARAMS* params) {
    auto id = read_ribbon_control_id(params);
    if (id && *id == "kgXlLink" && selected_chart_excel_link().linked) return answer(std::string("Relink"));
    return answer(std::string("Link to Excel"));
}

CallbackAnswer on_sign_in(AddinCell&, const DISPPARAMS*) {
    account::process_sign_in_state().start_sign_in(false);
    return nothing();
}

CallbackAnswer get_update_ready(AddinCell&, const DISPPARAMS*) { return answer(update_ready_pending().has_value()); }

CallbackAnswer on_update_ready(AddinCell&, const DISPPARAMS*) {
    if (auto opened = open_settings_window(1); !opened) tell_action_failed("OnUpdateReady", opened.error());
    return nothing();
}

CallbackAnswer get_sign_in_label(AddinCell&, const DISPPARAMS*) { return answer(sign_in_label(account::process_sign_in_state().signed_in_account())); }

// Excel's ribbon: its ribbon object and what it last learnt of the sign-in.
struct XlRibbonState {
    ComPtr<com::IDispatch> ribbon;
    // Counts each call of invalidate_xl_ribbon on this thread. The signed-in and signed-out
    // getters share it, so a refresh that asks both moves it by two.
    std::uint64_t calls = 0;
    // Empty until the first read has succeeded, which keeps that first read from passing for a
    // change.
    std::optional<bool> signed_in;
};
XlRibbonState& xl_ribbon_state() { return this_thread_part<XlRibbonState>(); }

CallbackAnswer on_xl_linked(AddinCell& cell, const DISPPARAMS*) {
    ComPtr<com::IDispatch> excel = cell.application();
    if (!excel) return nothing();
    if (auto shown = show_linked_ranges_in_workbook(excel.get()); !shown) {
        write_log("WARN", "excel: linked ranges: " + shown.error().message + " (" + shown.error().code + ")");
        ribbon_message_box(shown.error().message, "Korvagraph", platform::window::MB_ICONINFORMATION);
    }
    return nothing();
}

CallbackAnswer on_xl_ribbon_load(AddinCell&, const DISPPARAMS* params) {
    const com::VARIANT* arg = first_argument(params);
    // A missing argument is made into an error, so that it and an argument that is no object take
    // the same path: the stored ribbon is cleared rather than left at an older one.
    auto ribbon = arg ? variant_to_dispatch(*arg) : ComResult<ComPtr<com::IDispatch>>(ComError{com::E_POINTER, ""});
    xl_ribbon_state().ribbon = ribbon ? std::move(*ribbon) : nullptr;
    return nothing();
}

// The Excel process learns the sign-in again on the first call and on every
// 13th after it; a changed answer invalidates Excel's ribbon.
CallbackAnswer get_xl_signed_in(AddinCell&, const DISPPARAMS*) { return answer(invalidate_xl_ribbon()); }

}  // namespace

// Called by Excel's getters, so it has to be cheap: between two reads of the stored session it
// returns the remembered answer. A sign-in or sign-out done elsewhere is therefore noticed only
// when enough calls have come in, not after a set time.
bool invalidate_xl_ribbon() {
    XlRibbonState& s = xl_ribbon_state();
    // The count is tested before it is raised: it is 0, 13 and 26 on the first, 14th and 27th
    // call, and those read the session again.
    const bool reread = s.calls % 13 == 0;
    ++s.calls;
    // The second test matters when an earlier read threw: the count has moved past 0 by then but
    // signed_in is still empty, and the return below needs a value.
    if (reread || !s.signed_in) {
        // Excel's process has no sign-in of its own: a stored session is a
        // signed-in user there.
        const bool now = account::read_stored_session(platform::machine_credential_store()).has_value();
        const bool changed = s.signed_in && *s.signed_in != now;
        // Stored before Invalidate is called, so a getter that runs during that call already
        // answers with the new value.
        s.signed_in = now;
        if (changed) {
            // An own reference keeps the object alive through the call, even if a load callback
            // replaces the stored one meanwhile.
            ComPtr<com::IDispatch> ribbon = s.ribbon;
            if (ribbon) (void)dispatch_invoke(ribbon.get(), "Invalidate", kCallFlags);
        }
    }
    return *xl_ribbon_state().signed_in;
}

namespace {

// Starts no sign-in: it only sends the user to PowerPoint. Excel picks the result up from the
// stored session at a later re-read.
CallbackAnswer on_xl_sign_in(AddinCell&, const DISPPARAMS*) {
    const std::string product = "Korvagraph";
    ribbon_message_box("Sign in to " + product + " in PowerPoint: the " + product +
                                     " tab, then Sign in. Linked ranges show here once you are signed in.",
                                 product, platform::window::MB_ICONINFORMATION);
    return nothing();
}

using K = CallbackKind;

}  // namespace

// Built once and not changed afterwards, so pointers from find_callback stay valid. Ids have to be
// unique within the table, since the first match wins. The fallback is used for getters only, and
// it is the value before negation: GetSignedOut shares its body and its false fallback with
// GetSignedIn, and so answers true when the check fails.
const std::vector<RibbonCallback>& ppt_ribbon_callbacks() {
    static const std::vector<RibbonCallback> table = {
        {1, "OnInsertChart", K::action, "OnInsertChart", {}, false, on_insert_chart},
        {2, "OnInsertChartType", K::action, "OnInsertChartType", {}, false, on_insert_chart_type},
        {3, "OnRibbonLoad", K::action, "OnRibbonLoad", {}, false, on_ribbon_load},
        {8, "GetConvertVisible", K::boolean, "GetConvertVisible", answer(false), false, get_convert_visible},
        {9, "OnConvertChart", K::action, "OnConvertChart", {}, false, on_convert_chart},
        {12, "GetTcEnabled", K::boolean, "GetTcEnabled", answer(false), false, get_tc_enabled},
        {13, "OnConvertTc", K::action, "OnConvertTc", {}, false, on_convert_tc},
        {16, "GetChartTypeImage", K::picture, "GetChartTypeImage", {}, false, get_chart_type_image},
        {17, "OnConnectAi", K::action, "OnConnectAi", {}, false, on_connect_ai},
        {18, "GetConnectAiImage", K::picture, "GetConnectAiImage", {}, false, get_connect_ai_image},
        {19, "OnSettings", K::action, "OnSettings", {}, false, on_settings},
        {20, "GetSettingsImage", K::picture, "GetSettingsImage", {}, false, get_settings_image},
        {21, "GetExcelEnabled", K::boolean, "GetExcelEnabled", answer(false), false, get_excel_enabled},
        {22, "OnExcel", K::action, "OnExcel", {}, false, on_excel},
        {23, "GetExcelLabel", K::text, "GetExcelLabel", answer(std::string("Link to Excel")), false, get_excel_label},
        {24, "GetSignedIn", K::boolean, "GetSignedIn", answer(false), false, get_signed_in},
        {25, "GetSignedOut", K::boolean, "GetSignedIn", answer(false), true, get_signed_in},
        {26, "OnSignIn", K::action, "OnSignIn", {}, false, on_sign_in},
        {27, "GetSignInImage", K::picture, "GetSignInImage", {}, false, get_sign_in_image},
        {28, "GetUpdateReady", K::boolean, "GetUpdateReady", answer(false), false, get_update_ready},
        {29, "OnUpdateReady", K::action, "OnUpdateReady", {}, false, on_update_ready},
        {30, "GetSignInLabel", K::text, "GetSignInLabel", answer(std::string("Sign in")), false, get_sign_in_label},
    };
    return table;
}

// The ids start at 1 again, so an id means something only together with its table: 1 is OnXlLinked
// here and OnInsertChart in PowerPoint's. The id has to be looked up in the table that its name
// was found in.
const std::vector<RibbonCallback>& xl_ribbon_callbacks() {
    static const std::vector<RibbonCallback> table = {
        {1, "OnXlLinked", K::action, "Excel Linked charts", {}, false, on_xl_linked},
        {2, "OnXlRibbonLoad", K::action, "Excel OnRibbonLoad", {}, false, on_xl_ribbon_load},
        {3, "GetXlSignedIn", K::boolean, "GetXlSignedIn", answer(false), false, get_xl_signed_in},
        {4, "GetXlSignedOut", K::boolean, "GetXlSignedIn", answer(false), true, get_xl_signed_in},
        {5, "OnXlSignIn", K::action, "Excel Sign in", {}, false, on_xl_sign_in},
        {6, "GetXlSignInImage", K::picture, "GetXlSignInImage", {}, false, get_sign_in_image},
    };
    return table;
}

// Returns a pointer into the table, so the table has to outlive it.
const RibbonCallback* find_callback(const std::vector<RibbonCallback>& table, std::string_view name) {
    for (const RibbonCallback& c : table)
        if (ascii_iequals(c.name, name)) return &c;
    return nullptr;
}

const RibbonCallback* find_callback(const std::vector<RibbonCallback>& table, com::DISPID id) {
    for (const RibbonCallback& c : table)
        if (c.id == id) return &c;
    return nullptr;
}

// Actions and getters part here. An action leaves `result` untouched, whether it succeeds or
// fails; a getter always ends with a value, its own or the fallback, which is then converted.
// `result` has to be an initialised VARIANT, because VariantClear reads its type to release what
// it holds.
void invoke_callback(const RibbonCallback& callback, AddinCell& cell, const DISPPARAMS* params, com::VARIANT* result) {
    if (callback.kind == K::action) {
        run_guarded(GuardArea::ribbon, callback.guard_entry, [&] { callback.body(cell, params); });
        return;
    }
    CallbackAnswer value = run_guarded_or(callback.guard_entry, callback.fallback,
                                          [&] { return callback.body(cell, params); });
    // The negation comes after the guard: a failed check answers true.
    if (callback.negate && value.boolean) value.boolean = !*value.boolean;
    if (!result) return;  // the value is dropped (a picture is released with it)
    if (value.boolean) {
        com::VariantClear(result);
        result->vt = com::VT_BOOL;
        // Automation's true is -1, not 1, so the bool can't be assigned directly.
        result->boolVal = *value.boolean ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    } else if (value.text) {
        com::VariantClear(result);
        result->vt = com::VT_BSTR;
        // The new string belongs to the caller, who frees it with the VARIANT.
        result->bstrVal = com::SysAllocStringUtf8(*value.text);
    } else if (value.picture) {
        com::VariantClear(result);
        result->vt = com::VT_DISPATCH;
        // detach hands our reference over to the caller. With a plain get, the ComPtr would
        // release the picture at the end of this function and leave the caller a dead pointer.
        result->pdispVal = value.picture.detach();
    }
}

std::optional<std::string> read_ribbon_control_tag(const DISPPARAMS* params) {
    return read_control_property(params, "Tag");
}

std::optional<std::string> read_ribbon_control_id(const DISPPARAMS* params) {
    return read_control_property(params, "Id");
}

// Callbacks and overlay see the same flags only when they run on the same thread; another thread
// gets a state of its own.
RibbonState& ribbon_state() { return this_thread_part<RibbonState>(); }

// Replaces the object held so far. Storing null turns the invalidate functions into no-ops.
void store_ribbon_ui(ComPtr<com::IDispatch> ribbon) { ribbon_state().ribbon = std::move(ribbon); }

// A snapshot for reporting that asks PowerPoint nothing: the two flags are as old as the last
// getter call or overlay tick that set them. The last_tc entry comes from last_tc_conversion(),
// not from RibbonState, and both outcomes are null until there is one.
Json ribbon_state_json() {
    const RibbonState& s = ribbon_state();
    return Json{{"loaded", bool(s.ribbon)},
                {"convert_visible", s.convert_visible},
                {"tc_enabled", s.tc_enabled},
                {"last_convert", s.last_convert ? *s.last_convert : Json(nullptr)},
                {"last_tc", last_tc_conversion() ? *last_tc_conversion() : Json(nullptr)}};
}

void invalidate_ribbon_controls(const std::vector<std::string>& ids) {
    ComPtr<com::IDispatch> ribbon = ribbon_state().ribbon;  // own reference, borrow ended
    if (!ribbon) return;
    for (const std::string& id : ids) {
        com::Variant arg(com::VARIANT{});
        // InvalidateControl takes the control's id as a string, so the empty VARIANT is made a
        // BSTR in place, a fresh one for each id.
        arg.get()->vt = com::VT_BSTR;
        arg.get()->bstrVal = com::SysAllocStringUtf8(id);
        (void)dispatch_invoke(ribbon.get(), "InvalidateControl", kCallFlags, {*arg});
    }
}

void invalidate_ribbon() {
    // Copied for the same reason as in invalidate_ribbon_controls: the call goes out to Office,
    // and the stored pointer may be replaced before it returns.
    ComPtr<com::IDispatch> ribbon = ribbon_state().ribbon;
    if (ribbon) (void)dispatch_invoke(ribbon.get(), "Invalidate", kCallFlags);
}

std::string sign_in_label(const account::AccountSnapshot& state) {
    if (state.status != account::SignInStatus::waiting) return "Sign in";
    std::string label = "Signing in\u2026";
    if (!state.text_b.empty()) label += " " + state.text_b;
    return label;
}

// Shared by both insert buttons. The type is resolved before anything is inserted, so an unknown
// code leaves the presentation alone and shows only in the log, while a failed insertion is also
// told to the user.
void insert_chart_from_ribbon(AddinCell& cell, const std::optional<std::string>& code) {
    ComPtr<com::IDispatch> app = cell.application();
    if (!app) return;
    InsertOptions options;
    if (code) {
        auto document = chart::default_document_for_type(*code);
        if (!document) {
            // Dumped as JSON, the code appears quoted and escaped, which keeps an empty or odd tag
            // readable in the log line.
            write_log("WARN", "ribbon Insert chart: unknown chart type " + Json(*code).dump());
            return;
        }
        options.document = *document;
    }
    // The clock starts after the document has been made, so the logged time covers the insertion
    // alone.
    const double t0 = host_clock().now_ms();
    auto report = insert_native_chart(app.get(), options);
    if (!report) {
        write_log("WARN", "ribbon Insert chart failed: " + report.error().message + " (" + report.error().code + ")");
        ribbon_message_box("Korvagraph: " + report.error().message, "Korvagraph",
                                     platform::window::MB_ICONERROR);
        return;
    }
    // "stackedBar" is only the log's word for the default chart. The chart itself comes from the
    // untouched InsertOptions, so a change of that default has to be repeated here.
    write_log("INFO", "ribbon Insert chart (" + (code ? *code : std::string("stackedBar")) + "): " + report->chart_ref +
                          " with " + std::to_string(report->shapes) + " shapes in " +
                          fixed_decimals(host_clock().now_ms() - t0, 1) + " ms");
}

}  // namespace kg::addin

namespace kg::addin {

// With an unlinked chart selected, "kgXlUpdateAll" and "kgXlLink" are enabled and the others are
// not; with no chart, only "kgXlUpdateAll" is. An id not named here falls under the strictest
// rule, a linked chart.
bool excel_button_enabled(std::string_view id, const ExcelLinkSelection& selection) {
    if (id == "kgXlUpdateAll") return true;
    if (id == "kgXlLink") return selection.chart_selected;
    return selection.chart_selected && selection.linked;
}

void set_last_convert(Json value) { ribbon_state().last_convert = std::move(value); }

void convert_chart_picture_from_ribbon(com::IDispatch* application) {
    const double t0 = host_clock().now_ms();
    auto converted = convert_office_chart_picture(application);
    // Taken before the outcome is looked at, so the time a message box stays open is not counted.
    const double ms = host_clock().now_ms() - t0;
    if (!converted) {
        const OpError& e = converted.error();
        write_log("WARN", "convert to native chart failed: " + e.message + " (" + e.code + ")");
        // Recorded before the box is shown: the box blocks until the user closes it, and a reader
        // of the state meanwhile already finds this failure instead of the previous outcome.
        set_last_convert(Json{{"chart_ref", nullptr}, {"ms", ms}, {"error", e.message + " (" + e.code + ")"}});
        show_error_box(e.message);
        return;
    }
    // Success and failure are told apart by "error", which is null here; a failure has a null
    // chart_ref and no "shapes" entry.
    set_last_convert(
        Json{{"chart_ref", converted->chart_ref}, {"shapes", converted->shapes}, {"ms", ms}, {"error", nullptr}});
}

// Runs often, so it touches the ribbon only on a change. With one of our charts selected, or
// without an application, nothing is searched and both flags are stored as false.
std::optional<TcDetection> refresh_ribbon_state(bool own_chart_selected, com::IDispatch* application) {
    bool convert_visible = false;
    std::optional<TcDetection> detection;
    if (!own_chart_selected && application) {
        convert_visible = run_timed_step("ribbon.office_chart", [&] { return read_window_selection(application).has_value(); });
        detection = run_timed_step("ribbon.tc", [&] { return find_tc_shapes_on_slide(application); });
    }
    const bool found = detection.has_value();
    RibbonState& s = ribbon_state();
    // The old value has to be read before the assignments below overwrite it.
    const bool was_enabled = s.tc_enabled;
    s.convert_visible = convert_visible;
    s.tc_enabled = found;
    // Going from false to true invalidates the button once, and further ticks that find true leave
    // it alone. A change of convert_visible is only stored and invalidates nothing here.
    if (was_enabled != found) invalidate_ribbon_controls({"kgConvertTc"});
    return detection;
}

}  // namespace kg::addin
