// A sheet chart resolved for drawing: category labels, series with their
// numbers, names, colours, kinds and trendlines, the point colours and the
// fonts the chart keeps for its texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/chart/chart_shapes.h"
#include "components/model/workbook/charts.h"

namespace kg::sheet::chart {

struct PlotTrendline {
    Trendline line;  // every field as stored
    ChartColor resolved_color = 0;
};

struct PlotSeries {
    std::string name;  // never empty
    std::vector<std::optional<double>> values;
    std::vector<PlotTrendline> trendlines;
    std::string number_format = "General";
    std::optional<std::vector<std::optional<double>>> x_values;
    std::optional<std::vector<std::optional<double>>> bubble_sizes;
    ChartColor color = 0;
    bool secondary = false;
    bool smooth = false;
    ChartKind kind = ChartKind::ColumnClustered;  // effective kind
};

struct PlotData {
    std::vector<std::string> categories;
    std::vector<PlotSeries> series;
    std::vector<ChartColor> point_colors;
    KeptTextFonts text_fonts;  // by ChartText
};

inline constexpr std::size_t kMaxSeries = 255;

}  // namespace kg::sheet::chart
