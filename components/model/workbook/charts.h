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

// The colour a series (or a pie's point) without one of its own is drawn
// in, by its place: the six accents, then each again lighter or darker.
inline Color chart_palette_color(std::size_t index) {
    static constexpr std::int16_t kTints[] = {0, 400, -250, 600, -500, 200};
    return Color::from_theme(static_cast<std::uint8_t>(4 + index % 6), kTints[(index / 6) % 6]);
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

// A marker symbol as a file names it: `None` hides a series' markers,
// `Auto` shows the next of the automatic ones.
enum class MarkerSymbol : std::uint8_t { None, Auto, Circle, Dash, Diamond, Dot, Plus, Square, Star, Triangle, X };

// The marker a series of that kind shows without one of its own: hidden on
// plain and stacked lines, lines between scatter points and stock charts,
// automatic on lines with markers and radar charts, a circle on scatter
// points; none for kinds without markers.
inline std::optional<MarkerSymbol> kind_marker(ChartKind kind) {
    switch (kind) {
    case ChartKind::Line:
    case ChartKind::LineStacked:
    case ChartKind::ScatterLines:
    case ChartKind::Stock: return MarkerSymbol::None;
    case ChartKind::LineMarkers:
    case ChartKind::Radar: return MarkerSymbol::Auto;
    case ChartKind::Scatter: return MarkerSymbol::Circle;
    default: return std::nullopt;
    }
}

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
    // The series' own marker where it differs from the one its kind gives
    // (hidden on plain and stacked lines, scatter lines and stock charts,
    // automatic on lines with markers and radar charts, a circle on
    // scatter markers), and its size in points (2 to 72).
    std::optional<MarkerSymbol> marker;
    std::optional<std::uint8_t> marker_size;
};

// How one axis of a chart shows, where a file set it: hidden (neither line
// nor labels), and a logarithmic scale of a base from 2 to 1000.
struct ChartAxisLook {
    bool hidden = false;
    std::optional<double> log_base;
    friend bool operator==(const ChartAxisLook&, const ChartAxisLook&) = default;
};

// The font of one chart text as a file set it: each property only where set
// (the drawing's own otherwise).
struct ChartFont {
    std::optional<std::string> face;
    std::optional<float> size;  // points
    std::optional<bool> bold, italic;
    std::optional<Color> color;
    bool empty() const { return !face && !size && !bold && !italic && !color; }
    friend bool operator==(const ChartFont&, const ChartFont&) = default;
};

// The fonts of a chart's texts: its title, the axes' titles and labels, the
// legend and the data labels.
struct ChartFonts {
    ChartFont title, x_title, y_title, x_axis, y_axis, legend, data_labels;
    bool empty() const {
        return title.empty() && x_title.empty() && y_title.empty() && x_axis.empty() && y_axis.empty() &&
               legend.empty() && data_labels.empty();
    }
    friend bool operator==(const ChartFonts&, const ChartFonts&) = default;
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
    ChartFonts fonts;
    // Without a title of its own (`title` none) a chart may show its
    // automatic one (its only series' name, else "Chart Title"): always,
    // only while it has one series, or never.
    enum class AutoTitle : std::uint8_t { Off, OneSeries, Shown };
    AutoTitle auto_title = AutoTitle::Off;
    ChartAxisLook x_axis, y_axis;  // the category (scatter: x) axis and the value axis
    bool x_gridlines = false;      // major gridlines across the x axis (`gridlines`: the value axis')
    // Bars: the gap between categories in percent of a bar's width (0 to
    // 500, none: 150) and the bars' overlap (-100 to 100, none: 100 when
    // stacked, else 0).
    std::optional<std::uint16_t> gap_width;
    std::optional<std::int8_t> overlap;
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
