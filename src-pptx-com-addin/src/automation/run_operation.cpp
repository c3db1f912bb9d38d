/*
 * Turns a method name with loose COM values into an operation call, and folds the result or error
 * into one JSON reply. automation_invoke_by_name shapes the arguments, run_automation_operation
 * times the run and builds the reply, and run_body makes the checks before the table's body runs.
 * Errors travel as values up to that frame; those found while the arguments are still being read
 * are answered directly and carry no timing keys. Nothing is stored here between calls: thread,
 * sign-in and hooks all come through AutomationHost.
 */
#include "src-pptx-com-addin/src/automation/run_operation.h"

#include "base/near_names.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

#include "src-pptx-com-addin/host/log.h"

namespace kg::addin {

namespace com = platform::com;

// The kernel's thread id, which is never 0 for a running thread, so run_body can use 0 for "not
// connected yet". The host's ui_thread_id must hold an id of this same kind for the comparison
// there to match.
std::uint64_t current_thread_id() { return std::uint64_t(::syscall(SYS_gettid)); }

// The result points into args, so it lasts only as long as args stays alive and unchanged. A key
// that is present with JSON null gives a non-null pointer; callers test the value's type as well.
const Json* arg_of(const Json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

std::optional<std::string> read_positional_text(const std::vector<com::Variant>& args, std::size_t i) {
    if (i >= args.size()) return std::nullopt;
    std::string text;
    if (com::VariantToText(*args[i], &text) != com::S_OK || text.empty()) return std::nullopt;
    return text;
}

OpResult<Json> parse_request_json(std::string_view text, std::string_view code) {
    auto parsed = parse_json(text, JsonLimits{kMaxRequestBytes, kMaxRequestDepth});
    if (!parsed) return op_error_new(code, "not valid JSON: " + parsed.error().message);
    return std::move(*parsed);
}

// A string is always parsed, so plain text needs its own JSON quotes: the text 12 gives the number
// 12, "red" with quotes gives a string, and red without them is an error. The text null gives a
// filled optional holding JSON null, not an empty one.
OpResult<std::optional<Json>> read_json_arg(const Json* value, std::string_view code) {
    if (!value || value->is_null()) return std::optional<Json>{};
    if (!value->is_string()) return std::optional<Json>{*value};
    auto parsed = parse_request_json(value->get_ref<const std::string&>(), code);
    if (!parsed) return parsed.error();
    return std::optional<Json>{std::move(*parsed)};
}

namespace {

double unix_ms_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const double ms = std::chrono::duration<double, std::milli>(since).count();
    return ms < 0 ? 0.0 : ms;
}

OpResult<Json> run_body(const AutomationHost& host, std::string_view operation, const Json& arguments) {
    const std::uint64_t ui = host.ui_thread_id ? host.ui_thread_id() : 0;
    // Comes before the sign-in hook and the table, so a call from another thread, or one before
    // the connection, touches neither.
    if (ui == 0 || ui != current_thread_id())
        return op_error_new("wrong_thread", "called off PowerPoint's thread; the object model is not safe there");
    const auto entry = find_operation(operation);
    // An unknown name passes the sign-in gate too: signed out, a misspelt operation answers
    // "signed_out", and only a signed-in caller gets "unknown_operation" with the closest names.
    if (!entry || entry->needs_sign_in) {
        if (!host.signed_in || !host.signed_in())
            return op_error_new("signed_out", "sign in to Korvagraph in PowerPoint first (the ribbon's Sign in)");
        if (!entry)
            return op_error_new("unknown_operation", "no operation " + dump_compact(Json(std::string(operation))) +
                                                         closest_names_note(operation_names(), operation, 3));
    }
    OpResult<Json> outcome = entry->body(host, arguments);
    if (host.after_operation) host.after_operation();
    return outcome;
}

}  // namespace

Json run_automation_operation(const AutomationHost& host, std::string_view operation, const Json& arguments) {
    const double entered = unix_ms_now();
    // The steady clock measures the duration, so elapsed_ms stays right if the system time is set
    // during the run; the two unix stamps may then differ by another amount.
    const auto start = std::chrono::steady_clock::now();
    OpResult<Json> outcome = run_body(host, operation, arguments);
    Json reply;
    if (!outcome) {
        write_log("WARN", std::string(operation) + " failed: " + outcome.error().message + " (" + outcome.error().code + ")");
        reply = Json{{"error", op_error_json(outcome.error())}, {"ok", false}};
    } else if (outcome->is_object()) {
        reply = std::move(*outcome);
        reply["ok"] = true;
    } else {
        reply = Json{{"ok", true}, {"result", std::move(*outcome)}};
    }
    reply["op"] = std::string(operation);
    reply["elapsed_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    reply["entered_unix_ms"] = entered;
    reply["left_unix_ms"] = unix_ms_now();
    return reply;
}

Json automation_invoke_by_name(const AutomationHost& host, std::string_view method, const std::vector<com::Variant>& args) {
    // A missing argument becomes a key holding null rather than an absent key, so operation bodies
    // have to treat both alike.
    auto text_or_null = [&](std::size_t i) -> Json {
        auto text = read_positional_text(args, i);
        return text ? Json(*text) : Json(nullptr);
    };
    if (method == "Ping" || method == "GetOverlayState" || method == "CloseDataSheet" || method == "GetDataSheetState")
        return run_automation_operation(host, method, Json::object());
    if (method == "InsertChart")
        return run_automation_operation(host, method, Json{{"spec", text_or_null(0)}, {"options", text_or_null(1)}});
    if (method == "GetChartDocument" || method == "OpenDataSheet")
        return run_automation_operation(host, method, Json{{"chart_ref", text_or_null(0)}});
    if (method == "SetChartData")
        return run_automation_operation(host, method, Json{{"chart_ref", text_or_null(0)}, {"series_data", text_or_null(1)}});
    if (method == "SetChartProperty") {
        const Json third = text_or_null(2);
        auto value = read_json_arg(&third, "invalid_value");
        // Answered before run_automation_operation, so neither the thread nor the sign-in check
        // has run yet. A missing value is no error: it goes on as null.
        if (!value) return Json{{"error", op_error_json(value.error())}, {"ok", false}, {"op", "SetChartProperty"}};
        return run_automation_operation(
            host, method,
            Json{{"chart_ref", text_or_null(0)}, {"path", text_or_null(1)}, {"value", value->value_or(Json(nullptr))}});
    }
    // Call(op, argsJson)
    auto name = read_positional_text(args, 0);
    // Every method name not matched above ends up here, so the first argument, not the method,
    // names the operation.
    if (!name)
        return Json{{"error", op_error_json(op_error_new("invalid_args", "Call(op, argsJson) needs an operation name"))},
                    {"ok", false}};
    // Without argument text the operation receives null, not an empty object; arg_of answers
    // "absent" for every key of it.
    Json arguments = nullptr;
    if (auto text = read_positional_text(args, 1)) {
        auto parsed = parse_request_json(*text, "invalid_args");
        if (!parsed) return Json{{"error", op_error_json(parsed.error())}, {"ok", false}, {"op", *name}};
        arguments = std::move(*parsed);
    }
    return run_automation_operation(host, *name, arguments);
}

}  // namespace kg::addin
