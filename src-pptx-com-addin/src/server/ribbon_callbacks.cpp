#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "platform/com/bstr.h"
#include "platform/window/message_box.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/com/dispatch_call.h"
#include "src-pptx-com-addin/src/host/guard.h"
#include "src-pptx-com-addin/src/host/host_clock.h"
#include "src-pptx-com-addin/src/host/log.h"
#include "src-pptx-com-addin/src/host/thread_session.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/server/addin_cell.h"
#include "src-pptx-com-addin/src/server/startup.h"

namespace kg::addin {

namespace com = platform::com;
using com::ComPtr;
using com::DISPPARAMS;

namespace {

// The callback's first argument: the last element of the argument array.
const com::VARIANT* first_argument(const DISPPARAMS* params) {
    if (!params || params->cArgs == 0 || !params->rgvarg) return nullptr;
    return &params->rgvarg[params->cArgs - 1];
}

std::optional<std::string> read_control_property(const DISPPARAMS* params, std::string_view member) {
    const com::VARIANT* arg = first_argument(params);
    if (!arg) return std::nullopt;
    auto control = variant_to_dispatch(*arg);
    if (!control) return std::nullopt;
    auto value = dispatch_get_string(control->get(), member);
    if (!value) return std::nullopt;
    return *value;
}

// Until the sign-in of the add-in exists, every user counts as signed in:
// the charts' buttons show, the sign-in buttons do not.
bool is_signed_in() { return true; }

CallbackAnswer nothing() { return {}; }
CallbackAnswer answer(bool b) { return CallbackAnswer{.boolean = b, .text = {}, .picture = {}}; }
CallbackAnswer answer(std::string t) { return CallbackAnswer{.boolean = {}, .text = std::move(t), .picture = {}}; }

// An action whose feature this version does not have yet: it answers and
// says so in the log.
template <const char* Name>
CallbackAnswer not_built(AddinCell&, const DISPPARAMS*) {
    write_log("INFO", std::string(Name) + ": not available in this version");
    return nothing();
}

constexpr char kOnConvertChart[] = "OnConvertChart";
constexpr char kOnConvertTc[] = "OnConvertTc";
constexpr char kOnConnectAi[] = "OnConnectAi";
constexpr char kOnSettings[] = "OnSettings";
constexpr char kOnExcel[] = "OnExcel";
constexpr char kOnSignIn[] = "OnSignIn";
constexpr char kOnUpdateReady[] = "OnUpdateReady";
constexpr char kOnXlLinked[] = "OnXlLinked";

CallbackAnswer on_insert_chart(AddinCell& cell, const DISPPARAMS*) {
    insert_chart_from_ribbon(cell, std::nullopt);
    return nothing();
}

CallbackAnswer on_insert_chart_type(AddinCell& cell, const DISPPARAMS* params) {
    auto tag = read_ribbon_control_tag(params);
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

// No chart picture can be recognised in the selection yet: the context
// menu's entry stays hidden.
CallbackAnswer get_convert_visible(AddinCell&, const DISPPARAMS*) {
    if (!is_signed_in()) return answer(false);
    ribbon_state().convert_visible = false;
    return answer(false);
}

// Charts of the other add-in are not recognised yet.
CallbackAnswer get_tc_enabled(AddinCell&, const DISPPARAMS*) {
    if (!is_signed_in()) return answer(false);
    ribbon_state().tc_enabled = false;
    return answer(false);
}

// No chart is selected in the overlay until the overlay exists: only
// "Update all" is enabled.
CallbackAnswer get_excel_enabled(AddinCell&, const DISPPARAMS* params) {
    auto id = read_ribbon_control_id(params);
    return answer(id && *id == "kgXlUpdateAll");
}

CallbackAnswer get_excel_label(AddinCell&, const DISPPARAMS*) { return answer(std::string("Link to Excel")); }
CallbackAnswer get_update_ready(AddinCell&, const DISPPARAMS*) { return answer(false); }
CallbackAnswer get_sign_in_label(AddinCell&, const DISPPARAMS*) { return answer(sign_in_label(SignInState{})); }
// The ribbon's pictures are not drawn yet: the buttons show without one.
CallbackAnswer no_picture(AddinCell&, const DISPPARAMS*) { return nothing(); }

CallbackAnswer on_xl_ribbon_load(AddinCell&, const DISPPARAMS*) { return nothing(); }

CallbackAnswer on_xl_sign_in(AddinCell&, const DISPPARAMS*) {
    const std::string product = "Korvagraph";
    platform::window::MessageBox("Sign in to " + product + " in PowerPoint: the " + product +
                                     " tab, then Sign in. Linked ranges show here once you are signed in.",
                                 product, platform::window::MB_ICONINFORMATION);
    return nothing();
}

using K = CallbackKind;

}  // namespace

const std::vector<RibbonCallback>& ppt_ribbon_callbacks() {
    static const std::vector<RibbonCallback> table = {
        {1, "OnInsertChart", K::action, "OnInsertChart", {}, false, on_insert_chart},
        {2, "OnInsertChartType", K::action, "OnInsertChartType", {}, false, on_insert_chart_type},
        {3, "OnRibbonLoad", K::action, "OnRibbonLoad", {}, false, on_ribbon_load},
        {8, "GetConvertVisible", K::boolean, "GetConvertVisible", answer(false), false, get_convert_visible},
        {9, "OnConvertChart", K::action, "OnConvertChart", {}, false, not_built<kOnConvertChart>},
        {12, "GetTcEnabled", K::boolean, "GetTcEnabled", answer(false), false, get_tc_enabled},
        {13, "OnConvertTc", K::action, "OnConvertTc", {}, false, not_built<kOnConvertTc>},
        {16, "GetChartTypeImage", K::picture, "GetChartTypeImage", {}, false, no_picture},
        {17, "OnConnectAi", K::action, "OnConnectAi", {}, false, not_built<kOnConnectAi>},
        {18, "GetConnectAiImage", K::picture, "GetConnectAiImage", {}, false, no_picture},
        {19, "OnSettings", K::action, "OnSettings", {}, false, not_built<kOnSettings>},
        {20, "GetSettingsImage", K::picture, "GetSettingsImage", {}, false, no_picture},
        {21, "GetExcelEnabled", K::boolean, "GetExcelEnabled", answer(false), false, get_excel_enabled},
        {22, "OnExcel", K::action, "OnExcel", {}, false, not_built<kOnExcel>},
        {23, "GetExcelLabel", K::text, "GetExcelLabel", answer(std::string("Link to Excel")), false, get_excel_label},
        {24, "GetSignedIn", K::boolean, "GetSignedIn", answer(false), false, get_signed_in},
        {25, "GetSignedOut", K::boolean, "GetSignedIn", answer(false), true, get_signed_in},
        {26, "OnSignIn", K::action, "OnSignIn", {}, false, not_built<kOnSignIn>},
        {27, "GetSignInImage", K::picture, "GetSignInImage", {}, false, no_picture},
        {28, "GetUpdateReady", K::boolean, "GetUpdateReady", answer(false), false, get_update_ready},
        {29, "OnUpdateReady", K::action, "OnUpdateReady", {}, false, not_built<kOnUpdateReady>},
        {30, "GetSignInLabel", K::text, "GetSignInLabel", answer(std::string("Sign in")), false, get_sign_in_label},
    };
    return table;
}

const std::vector<RibbonCallback>& xl_ribbon_callbacks() {
    static const std::vector<RibbonCallback> table = {
        {1, "OnXlLinked", K::action, "Excel Linked charts", {}, false, not_built<kOnXlLinked>},
        {2, "OnXlRibbonLoad", K::action, "Excel OnRibbonLoad", {}, false, on_xl_ribbon_load},
        {3, "GetXlSignedIn", K::boolean, "GetXlSignedIn", answer(false), false, get_signed_in},
        {4, "GetXlSignedOut", K::boolean, "GetXlSignedIn", answer(false), true, get_signed_in},
        {5, "OnXlSignIn", K::action, "Excel Sign in", {}, false, on_xl_sign_in},
        {6, "GetXlSignInImage", K::picture, "GetXlSignInImage", {}, false, no_picture},
    };
    return table;
}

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
        result->boolVal = *value.boolean ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    } else if (value.text) {
        com::VariantClear(result);
        result->vt = com::VT_BSTR;
        result->bstrVal = com::SysAllocStringUtf8(*value.text);
    } else if (value.picture) {
        com::VariantClear(result);
        result->vt = com::VT_DISPATCH;
        result->pdispVal = value.picture.detach();
    }
}

std::optional<std::string> read_ribbon_control_tag(const DISPPARAMS* params) {
    return read_control_property(params, "Tag");
}

std::optional<std::string> read_ribbon_control_id(const DISPPARAMS* params) {
    return read_control_property(params, "Id");
}

RibbonState& ribbon_state() { return this_thread_part<RibbonState>(); }

void store_ribbon_ui(ComPtr<com::IDispatch> ribbon) { ribbon_state().ribbon = std::move(ribbon); }

Json ribbon_state_json() {
    const RibbonState& s = ribbon_state();
    return Json{{"loaded", bool(s.ribbon)},
                {"convert_visible", s.convert_visible},
                {"tc_enabled", s.tc_enabled},
                {"last_convert", s.last_convert ? *s.last_convert : Json(nullptr)},
                {"last_tc", s.last_tc ? *s.last_tc : Json(nullptr)}};
}

void invalidate_ribbon_controls(const std::vector<std::string>& ids) {
    ComPtr<com::IDispatch> ribbon = ribbon_state().ribbon;  // own reference, borrow ended
    if (!ribbon) return;
    for (const std::string& id : ids) {
        com::Variant arg(com::VARIANT{});
        arg.get()->vt = com::VT_BSTR;
        arg.get()->bstrVal = com::SysAllocStringUtf8(id);
        (void)dispatch_invoke(ribbon.get(), "InvalidateControl", kCallFlags, {*arg});
    }
}

void invalidate_ribbon() {
    ComPtr<com::IDispatch> ribbon = ribbon_state().ribbon;
    if (ribbon) (void)dispatch_invoke(ribbon.get(), "Invalidate", kCallFlags);
}

std::string sign_in_label(const SignInState& state) {
    if (!state.in_progress) return "Sign in";
    std::string label = "Signing in\u2026";
    if (!state.user_code.empty()) label += " " + state.user_code;
    return label;
}

void insert_chart_from_ribbon(AddinCell& cell, const std::optional<std::string>& code) {
    ComPtr<com::IDispatch> app = cell.application();
    if (!app) return;
    InsertOptions options;
    if (code) {
        auto document = chart::default_document_for_type(*code);
        if (!document) {
            write_log("WARN", "ribbon Insert chart: unknown chart type " + Json(*code).dump());
            return;
        }
        options.document = *document;
    }
    const double t0 = host_clock().now_ms();
    auto report = insert_native_chart(app.get(), options);
    if (!report) {
        write_log("WARN", "ribbon Insert chart failed: " + report.error().message + " (" + report.error().code + ")");
        platform::window::MessageBox("Korvagraph: " + report.error().message, "Korvagraph",
                                     platform::window::MB_ICONERROR);
        return;
    }
    write_log("INFO", "ribbon Insert chart (" + (code ? *code : std::string("stackedBar")) + "): " + report->chart_ref +
                          " with " + std::to_string(report->shapes) + " shapes in " +
                          fixed_decimals(host_clock().now_ms() - t0, 1) + " ms");
}

}  // namespace kg::addin
