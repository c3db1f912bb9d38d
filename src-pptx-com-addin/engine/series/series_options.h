// The options of one line or area series, from the model's records.
//
//   key (override = <type>.overrides["s"])    line                     area
//   colour       legend.colors[s], else palette entry s mod 8 (legend_color_at), both
//   curve type   override, then <type>        "cardinal"               area.curveType only; straight
//   parameter    override, then <type>        0.85                     area.curveParameter only; none
//   width (px)   override `width`, then       read_series_line_style   area.width; 2
//   fill opacity override, then area          -                        1
//   gradient     area.fillType ... (fill_style)  -                     solid
// Wrong kinds count as absent.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/series/curve_path.h"
#include "src-pptx-com-addin/engine/style/fill_style.h"

namespace kg::chart {

struct ChartContext;

struct LineSeriesOptions {
    std::string color;
    CurveSpec curve;
    double width = 2;                                 // pixels
    std::optional<std::vector<double>> dash_lengths;  // pixels; none for a solid line
};

struct AreaSeriesOptions {
    std::string color;
    CurveSpec curve;
    double width = 2;  // outline, pixels
    double fill_opacity = 1;
    std::optional<GradientFill> gradient;
};

LineSeriesOptions read_line_series_options(const ChartContext& context, std::size_t series);
AreaSeriesOptions read_area_series_options(const ChartModel& model, std::size_t series);

}  // namespace kg::chart
