// Charts embedded in a sheet: kind, series, axes and legend settings.
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

enum class ChartKind : std::uint8_t {
    ColumnClustered, ColumnStacked, ColumnStacked100, BarClustered, BarStacked, BarStacked100,
    Line, LineMarkers, LineStacked, Pie, Doughnut, Area, AreaStacked, Scatter, ScatterLines,
    Bubble, Radar, Histogram, Waterfall, Funnel, Treemap, Sunburst, BoxWhisker, Stock, Combo,
};

// The kinds whose series take trendlines; a combo chart's series go by their
// own kind. The trendline command and the chart drawing both ask this.
inline bool kind_takes_trendlines(ChartKind kind) {
    switch (kind) {
    case ChartKind::ColumnClustered:
    case ChartKind::BarClustered:
    case ChartKind::Line:
    case ChartKind::LineMarkers:
    case ChartKind::Area:
    case ChartKind::Scatter:
    case ChartKind::ScatterLines:
    case ChartKind::Bubble: return true;
    default: return false;
    }
}

enum class LegendPosition : std::uint8_t { None, Bottom, Top, Left, Right };

enum class LineDash : std::uint8_t {
    Solid, Dot, Dash, LgDash, DashDot, LgDashDot, LgDashDotDot, SysDash, SysDot, SysDashDot, SysDashDotDot,
};

struct Trendline {
    enum class Kind : std::uint8_t { Linear, Exponential, Logarithmic, Polynomial, Power, MovingAverage };
    Kind kind = Kind::Linear;
    std::uint8_t order = 2;    // Polynomial
    std::uint32_t period = 2;  // MovingAverage
    std::optional<std::string> name;
    double forward = 0, backward = 0;
    std::optional<double> intercept;
    bool display_equation = false;
    bool display_r_squared = false;
    std::optional<Color> color;
    std::optional<float> width;
    std::optional<LineDash> dash;  // none: the default dash
};

struct Series {
    std::optional<std::string> name;
    std::optional<std::string> categories;
    std::string values;
    std::optional<std::string> bubble_sizes;
    std::optional<Color> color;
    bool secondary = false;
    std::optional<ChartKind> kind;  // own kind inside a combination chart
    bool smooth = false;
    std::vector<Trendline> trendlines;
};

struct Chart {
    std::uint32_t id = 0;
    ChartKind kind = ChartKind::ColumnClustered;
    Anchor anchor;
    std::optional<std::string> title;
    std::vector<Series> series;
    LegendPosition legend = LegendPosition::Right;
    bool data_labels = false;
    bool gridlines = true;
    std::uint32_t style = 2;
    std::optional<std::string> x_title, y_title;
    std::optional<std::string> source;
    bool by_rows = false;
    std::optional<std::string> pivot;
};

// The look a new chart starts with, whichever command makes it: pies and
// doughnuts keep their legend on the right and go without gridlines (as do
// funnels, treemaps and sunbursts), the others show the legend below; no
// data labels; the first style.
inline void apply_new_chart_look(Chart& chart) {
    const bool round = chart.kind == ChartKind::Pie || chart.kind == ChartKind::Doughnut;
    chart.legend = round ? LegendPosition::Right : LegendPosition::Bottom;
    chart.data_labels = false;
    chart.gridlines = !(round || chart.kind == ChartKind::Funnel || chart.kind == ChartKind::Treemap ||
                        chart.kind == ChartKind::Sunburst);
    chart.style = 1;
}

}  // namespace kg::sheet
