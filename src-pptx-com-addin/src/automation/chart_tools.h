// The chart operations an AI agent calls through the MCP server: finding
// native charts (ListCharts), creating one from a document (CreateChart)
// and placing it (PlaceChart), replacing or editing its document
// (SetChartDocument, SetChartProperties) and a PNG picture of it
// (ExportChartPng); with the argument readers and the placement rule they
// share.
#pragma once

#include <optional>
#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// "chart_ref" as a non-empty text, as given.
OpResult<std::string> read_chart_ref_arg(const Json& args);
// "x", "y", "w", "h": none given, or all four with w and h above 0. A key
// counts as given when it is a finite number within ±6000.
OpResult<std::optional<Box>> read_box_args(const Json& args);
// The box the slide's layout offers a chart: its first content placeholder,
// else the area under its first title; none when it offers neither.
OpResult<std::optional<Box>> layout_chart_box(IDispatch* slide);

// {"x", "y", "w", "h"}.
Json chart_box_json(double x, double y, double w, double h);

// Limits of SetChartDocument and SetChartProperties.
inline constexpr std::size_t kMaxChartWrites = 200;

OpResult<Json> list_charts_op(IDispatch* application, const Json& args);
OpResult<Json> create_chart_op(IDispatch* application, const Json& args);
OpResult<Json> place_chart_op(IDispatch* application, const Json& args);
OpResult<Json> set_chart_document_op(IDispatch* application, const Json& args);
OpResult<Json> set_chart_properties_op(IDispatch* application, const Json& args);
OpResult<Json> export_chart_png_op(IDispatch* application, const Json& args);

// Pixels of a side of `points` at 96 dpi times the scale: halves away from
// zero, then 1..8192 (NaN gives 0).
std::int32_t export_pixels(double points, double scale);

}  // namespace kg::addin
