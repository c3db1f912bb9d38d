// The id forms of the elements the chart build makes itself. Ids are what the
// add-in finds its shapes by after a rebuild, so their forms never change.
//   "frame"                          Other       the canvas frame, key "frame"
//   "axisLine-{side}"                Other       key "axisLine"
//   "tickMark-{side}-{i}"            Other       key "tickMark {i}"
//   "axisTitle-{side}"               AxisTitle   key "axisTitle"
//   "segment-{c}-{s}"                Segment
//   "segment-{c}-total"              Segment     waterfall total column
//   "waterfallConnector-{i}"         Annotation  key "waterfall-connector-{i}"
//   "dataLabelBackground-{c}-{s}"    Other       {s} may be "total"
//   "leadline-{c}-{s}"               Other
//   "textBox-{id}"                   TextBox
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart::element_id {

inline constexpr std::string_view kFrame = "frame";

std::string axis_line(Side side);
std::string tick_mark(Side side, std::uint64_t i);
std::string tick_mark_key(std::uint64_t i);
std::string axis_title(Side side);
std::string segment(std::uint64_t category, std::uint64_t series);
std::string segment_total(std::uint64_t category);
std::string waterfall_connector(std::uint64_t i);
std::string waterfall_connector_key(std::uint64_t i);
// `series` is a series index in decimal or "total".
std::string data_label_background(std::uint64_t category, std::string_view series);
std::string leadline(std::uint64_t category, std::string_view series);
std::string text_box(std::string_view multilines_id);

}  // namespace kg::chart::element_id
