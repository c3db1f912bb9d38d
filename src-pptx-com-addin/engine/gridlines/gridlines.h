// Gridlines of an axis (`axes.<side>.gridlines`) and their dash patterns.
//
//   key         when absent    per-tick patch `overrides["<value>"]`
//   visible     not drawn      any non-null value replaces it; only true draws
//   color       "#aaaaaa"      used when a non-empty text
//   width       0.5 px         used when a number other than 0
//   dashArray   solid          used when present and not null
//
// A tick's override key is its value as the shortest plain decimal ("10",
// "2.5", "0" for either zero): gridline_value_key of axis/tick_values; on a
// value axis also the decimal the tick stands for (tick_override_key).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/axis/tick_values.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

// Vertical gridlines, one per drawn tick, with ids "gridline-<side>-<n>" where
// n is the tick's index in `ticks` (hidden ticks use up their index). Lines
// run from `span_start` over `span_length` pixels; geometry in points. A
// value axis passes its tick step: an override is then found under the
// decimal its tick stands for too (tick_override_key); without a step, under
// the tick value's own key only.
std::vector<DrawElement> build_gridlines(const GridlineOptions& options, std::span<const TickPixel> ticks,
                                         Side side, double span_start, double span_length, double step = 0);

// A dash text in multiples of the stroke width (0.5 when not a number above
// 0): "5,5" at 0.5 gives (10, 10). None for a solid line: no text, or no
// number above 0.
std::optional<std::vector<double>> dash_pattern(const std::optional<std::string>& dashes, std::optional<double> width);

}  // namespace kg::chart
