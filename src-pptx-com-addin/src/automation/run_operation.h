// The frame every automation operation runs in, and the road from a method
// of the automation object to an operation:
//
//   a method called by name (automation_object)
//     → automation_invoke_by_name   method and text arguments → operation name + JSON arguments
//     → run_automation_operation    thread guard, sign-in gate, operation table
//     → the operation's body        → one reply object
//
// Reply: on success the operation's result object with "ok": true set into
// it (a result that is not an object is wrapped as {"ok": true, "result": v});
// on failure {"ok": false, "error": {"code", "message"}}; in both cases
// "op" and the timing keys "elapsed_ms", "entered_unix_ms", "left_unix_ms"
// set last, replacing same-named keys of the result.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// What the object reaches the add-in through. The COM server fills it at
// connection; tests fill it with their own answers.
struct AutomationHost {
    ComPtr<IDispatch> application;
    // The thread that ran OnConnection (0 before it ran).
    std::function<std::uint64_t()> ui_thread_id;
    std::function<bool()> signed_in;
    // The account: each answers the sign-in state after the step (the
    // state's `auth_state_json`); empty hooks answer "not_available".
    std::function<Json(bool force_login)> sign_in;
    std::function<Json()> sign_out;
    std::function<Json()> cancel_sign_in;
    std::function<Json()> auth_state;
    // Ping's facts of the connection: "pid", "onconnection_ms", "connected_at".
    std::function<Json()> connection_facts;
    // The Excel link, lent by the COM server (empty: "not_available"):
    // the "ExcelLink" command of a chart, and the chart of a range's link id.
    std::function<OpResult<Json>(std::string_view chart_ref, const Json& args)> excel_link;
    std::function<OpResult<Json>(std::string_view link_id)> show_linked_chart;
    // The data sheet, lent by the COM server (empty: "not_available"): a
    // chart's data shown there, the toggle of a chart's data (a chart linked
    // to Excel opens its range there), the close, and its state.
    std::function<OpResult<Json>(std::string_view chart_ref)> open_data_sheet;
    std::function<OpResult<Json>(std::string_view chart_ref)> toggle_data_sheet;
    std::function<bool()> close_data_sheet;
    std::function<Json()> data_sheet_state;
    // Run after each operation that ran on the UI thread, whatever its
    // outcome: an operation may have removed the chart the data sheet
    // edits (deleted shapes or slides, a presentation closed).
    std::function<void()> after_operation;
};

// This thread's id, as the UI thread id is recorded.
std::uint64_t current_thread_id();

// The positional argument i as text (the property-system conversion: texts
// as they are, numbers and Booleans as their text); absent when missing,
// not convertible, or empty.
std::optional<std::string> read_positional_text(const std::vector<platform::com::Variant>& args, std::size_t i);

// An argument that carries JSON: absent or null → nothing; a JSON string is
// read as a JSON document (bounded); any other value stands as it is.
OpResult<std::optional<Json>> read_json_arg(const Json* value, std::string_view code);

// Bounds of a JSON text an outside caller hands in. A request carries a
// chart document or a part of one a few levels down: SetChartDocument's
// {"document": ...} one level, SetChartProperties' {"writes": [{"value":
// ...}]} three above a value, which sits at least one level inside the
// document. The depth so takes every document a stored chart may hold (one
// that opens can be written back whole) and no more than two levels above.
inline constexpr std::size_t kMaxRequestBytes = 4u << 20;
inline constexpr int kMaxRequestDepth = chart::kChartDocumentLimits.max_depth + 2;
// Reads a request text; errors carry `code` and "not valid JSON: …".
OpResult<Json> parse_request_json(std::string_view text, std::string_view code);

Json run_automation_operation(const AutomationHost& host, std::string_view operation, const Json& arguments);
Json automation_invoke_by_name(const AutomationHost& host, std::string_view method,
                               const std::vector<platform::com::Variant>& args);

// The operation table (operation_table.cpp): the body of a named operation,
// or nothing for a name not in the table. `needs_sign_in` is false for the
// operations anyone may call.
using OperationBody = std::function<OpResult<Json>(const AutomationHost&, const Json& args)>;
struct OperationEntry {
    OperationBody body;
    bool needs_sign_in = true;
};
std::optional<OperationEntry> find_operation(std::string_view name);
// The names of the table, sorted.
std::vector<std::string> operation_names();

// The argument `key` of an argument value that may be no object.
const Json* arg_of(const Json& args, std::string_view key);

}  // namespace kg::addin
