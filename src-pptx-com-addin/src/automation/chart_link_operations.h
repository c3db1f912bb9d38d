// The automation operations on stored charts that the native-chart and
// overlay layers carry out: drawn elements, shared value scales, copies,
// the overlay's chart selection, the reset of docked spacing, the session's
// convert-suggestion switch and the test harness's missed take-over.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpResult<Json> get_chart_elements_op(IDispatch* application, const Json& args);
OpResult<Json> same_scale_op(IDispatch* application, const Json& args);
OpResult<Json> unlink_scale_op(IDispatch* application, const Json& args);
OpResult<Json> link_scale_on_slide_op(IDispatch* application, const Json& args);
OpResult<Json> copy_charts_op(IDispatch* application, const Json& args);
OpResult<Json> select_chart_op(IDispatch* application, const Json& args);
OpResult<Json> reset_spacing_op(IDispatch* application, const Json& args);
OpResult<Json> set_suggest_tc_op(IDispatch* application, const Json& args);
// The test harness's missed take-over, once the caller checked the test mode.
OpResult<Json> arm_missed_takeover();

// "chart_ref" as a JSON string (any text), else invalid_args "chart_ref is required".
OpResult<std::string> require_chart_ref(const Json& args);

}  // namespace kg::addin
