// The chart model: a chart document read once into the plain record that
// every step of a cartesian or pie layout works from (category labels, the
// numeric series table with its missing flags, the line-series block, the
// bar-Mekko widths, flags and the stacking mode) with the typed option
// records; it keeps no document (the style objects the style readers take are
// moved into `StyleObjects`).
//
//   chartType        stacking mode        chartType        stacking mode
//   "stackedBar"     Stacked              "pie", "donut"   HundredPercent
//   "stackedArea"    Stacked              "mekko"          HundredPercent
//   "barMekko"       Stacked              "stackedBar100"  HundredPercent
//   "clusteredBar"   Clustered            "stackedArea100" HundredPercent
//   "line"           Clustered            "waterfall"      Waterfall
//   "scatter"        Clustered (points only; not horizontal)
//   "combo"          Clustered when combo.barLayout is "clustered", else Stacked
//
// Any other chart type ("bubble", "area", unknown texts) has no model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"
#include "src-pptx-com-addin/engine/model/data_label_options.h"
#include "src-pptx-com-addin/engine/model/direct_label_options.h"
#include "src-pptx-com-addin/engine/model/free_text_box_options.h"
#include "src-pptx-com-addin/engine/model/label_number_formats.h"
#include "src-pptx-com-addin/engine/model/label_placement_options.h"
#include "src-pptx-com-addin/engine/model/legend_options.h"
#include "src-pptx-com-addin/engine/model/line_label_options.h"
#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/engine/model/pie_rows.h"
#include "src-pptx-com-addin/engine/model/point_marker_options.h"
#include "src-pptx-com-addin/engine/model/scale_link_range.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/model/scatter_point_options.h"
#include "src-pptx-com-addin/engine/model/scatter_style_options.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"
#include "src-pptx-com-addin/engine/model/series_outline_options.h"
#include "src-pptx-com-addin/engine/model/segment_overrides.h"
#include "src-pptx-com-addin/engine/model/segment_stroke_options.h"
#include "src-pptx-com-addin/engine/model/series_style_options.h"
#include "src-pptx-com-addin/engine/model/shaded_region_options.h"
#include "src-pptx-com-addin/engine/model/size_key_options.h"
#include "src-pptx-com-addin/engine/model/text_block_options.h"
#include "src-pptx-com-addin/engine/model/text_styles.h"
#include "src-pptx-com-addin/engine/model/totals_options.h"
#include "src-pptx-com-addin/engine/model/waterfall_color_options.h"
#include "src-pptx-com-addin/engine/model/waterfall_connector_options.h"

namespace kg::chart {

// The canvas size in pixels of a document that gives none, the size the
// default documents carry.
inline constexpr double kDefaultCanvasWidth = 800;
inline constexpr double kDefaultCanvasHeight = 450;

enum class StackingMode : std::uint8_t {
    Stacked = 0,
    Clustered = 1,  // also single-series and line charts
    HundredPercent = 2,
    Waterfall = 3,
};

// The bar-Mekko's column order (`barMekko.sort`): "widthAsc", "widthDesc",
// "asc" or "heightAsc", "dataOrder"; any other text, a missing key or a
// non-text sorts by height descending ("heightDesc" and "desc" included).
enum class MekkoSort : std::uint8_t { WidthAsc, WidthDesc, HeightAsc, HeightDesc, DataOrder };

// Which series of a "combo" or "line" chart are lines; one entry per series.
struct LineSeriesBlock {
    std::vector<bool> is_line;
    std::vector<bool> secondary_line;  // a line bound to the secondary value axis
    // A line series' values (none where missing); empty for bar series.
    std::vector<std::vector<std::optional<double>>> line_values;
};

// `chartPositionPercentages`: the plot's expected edges as fractions of the
// canvas, each none when not a number.
struct ChartPositionFractions {
    std::optional<double> left, right, top, bottom;
};

// One column of `waterfall.columns` (by its index as text); each switch is
// on only for the JSON boolean true.
struct WaterfallColumnFlags {
    bool is_total = false;  // `isTotal`; always on for column 0
    bool start_bar = false;
    bool show_segments = false;
};

// What the tick step choosers need to know of the chart type.
struct ChartTypeFlags {
    bool scatter_like = false;            // "scatter", "bubble"
    bool hundred_percent_scaled = false;  // "mekko", "stackedBar100", "stackedArea100"
};

struct ChartModel {
    std::string chart_type;                    // `chartType`
    ChartTypeFlags type_flags;                 // the chart type's flags for the tick steps
    // Header cells after the first, each set on one line (its own line
    // breaks become spaces); dates on a date axis.
    std::vector<std::string> category_labels;
    // The names with their own line breaks, where any name has one (else
    // empty): a name wrapped into lines on its axis starts a line at each.
    std::vector<std::string> written_category_labels;
    // One row per series (array rows of `seriesData` after the header, in
    // order); a missing value is 0 here and flagged in series_missing. Line
    // series and the bar-Mekko width row are blanked: one 0/missing entry per
    // category, so stacks, totals and bars ignore them.
    std::vector<std::vector<double>> series_values;
    std::vector<std::vector<bool>> series_missing;
    std::optional<std::vector<double>> mekko_widths;  // "barMekko" only
    MekkoSort mekko_sort = MekkoSort::HeightDesc;     // `barMekko.sort`
    std::optional<LineSeriesBlock> line_series;       // "combo" and "line" only
    std::optional<ScatterData> scatter_series;        // "scatter" only
    StyleObjects styles;                              // the style and label override objects as written
    LabelNumberFormats number_formats;                // the label sets' stored number formats
    std::optional<ScaleLinkRange> scale_link;         // `scaleLink.range`: the stored shared scale
    ChartPositionFractions chart_position;            // `chartPositionPercentages`
    std::vector<WaterfallColumnFlags> waterfall_column_flags;  // `waterfall.columns`, one per category
    ChartAxes axes;                                   // `axes`, with the primary and secondary value axes
    TextBlockOptions title, subtitle, footnote;       // `title`, `subtitle`, `footnote`
    LegendOptions legend;                             // `legend` (and whether direct labels replace it)
    std::vector<SeriesEntry> series_entries;          // the shown series and their names, as the legend lists them
    SeriesVisibility series_visibility;               // `seriesVisibility.overrides`: the series hidden everywhere
    TotalsOptions totals;                             // `annotations.totals`
    DataLabelOptions data_labels;                     // `annotations.dataLabels`
    LabelPlacementOptions label_placements;           // labels moved by hand: segments, totals, line and area points
    DirectLabelOptions direct_labels;                 // `directLabels`: shown, side, per-series overrides
    PieOptions pie;                                   // `pie`, `seriesLabels` and the data labels' parts
    // `annotations.levelLines`, `differenceArrows`, `cagrs`, `levelArrows`.
    AnnotationOptions annotations;
    std::vector<PieDataRow> pie_rows;                 // "pie", "donut": the data rows that carry data
    std::vector<double> pie_label_values;             // "pie", "donut": the slices the series labels take room for
    // `annotations.shadedRegions`: the readable regions in key order.
    std::vector<std::pair<std::string, shaded_regions::ShadedRegion>> shaded_regions;
    SeriesTypeStyle line_style;                       // `line`: curves of line series
    LineLabelOptions line_labels;                     // `line.dataLabels.series`: each series' label style
    SeriesTypeStyle area_style;                       // `area`: curves, outlines and opacity of areas
    SeriesOutlineOptions swatch_outlines;             // `bar`, `waterfall` or `pie`: outlines of the legend swatches
    PointMarkerOptions line_markers;                  // `line`: point markers ("line" and "combo" only)
    PointMarkerOptions area_markers;                  // `area`: point markers (stacked areas only)
    ScatterSeriesStyle scatter_style;                 // `scatter`: each series' marker shape and outline
    ScatterPointOptions scatter_points;               // `scatter`: per-point markers and labels, label content
    WaterfallConnectorOptions waterfall_connectors;   // `waterfall`: the connector lines
    WaterfallColorOptions waterfall_colors;           // `waterfall`: total bar and segment colours
    BarSegmentStrokes bar_strokes;                    // `bar`: segment strokes per series, corner radius
    WaterfallSegmentStrokes waterfall_strokes;        // `waterfall`: segment strokes per series
    SizeKeyOptions size_key;                          // `sizeKey`: its docking and gaps
    std::vector<FreeTextBoxOptions> free_text_boxes;  // `multilines`
    SegmentOverrides segment_overrides;               // per-segment fill and stroke overrides, `seriesDataColors`
    double canvas_width = 0;                          // `canvas.width`, kDefaultCanvasWidth when not a number
    double canvas_height = 0;                         // `canvas.height`, kDefaultCanvasHeight when not a number
    double bar_padding = 0.3;  // `bar.padding`, 0.3 when not a number (always for scatter)
    bool horizontal = false;           // `orientation` is "horizontal"
    bool reverse_stack_order = false;  // `bar.reverseStackOrder` on a stacking type
    bool is_mekko = false;             // "mekko"
    bool line_or_area = false;         // "line", "stackedArea", "stackedArea100"
    bool is_area = false;              // "stackedArea", "stackedArea100"
    bool pie_like = false;             // "pie", "donut"
    StackingMode stacking_mode = StackingMode::Clustered;

    std::size_t category_count() const { return category_labels.size(); }
    // Category i's name as written, line breaks and all.
    const std::string& written_category_label(std::size_t i) const {
        return i < written_category_labels.size() ? written_category_labels[i] : category_labels[i];
    }
    // An area chart over fewer than two categories: its areas need two
    // points each, so nothing is drawn for labels to stand on.
    bool area_without_span() const { return is_area && category_count() < 2; }
    // The point markers of a series block: `area_markers` for "area", else `line_markers`.
    const PointMarkerOptions& point_markers(std::string_view block) const {
        return block == "area" ? area_markers : line_markers;
    }
    std::size_t series_count() const { return series_values.size(); }
    // The value of series s at category c; 0 when either is out of range.
    double value_at(std::size_t series, std::size_t category) const;
    // True when the value is missing or out of range.
    bool missing_at(std::size_t series, std::size_t category) const;
};

// Whether the document's chart type (resolved) is one the model draws,
// whatever its data.
bool chart_type_is_modelled(const Json& document);

// The model of a chart document, or none when the chart type is not modelled,
// `seriesData` is unusable (not an array, empty, or a header row that is not
// an array) or larger than a chart takes (check_chart_data_size). Bad cells
// never fail: they become missing values. Numbers are read clamped into the
// document's finite range (number_bounds.h), except the header row's, which
// name the categories as written. The model's chart type and its
// copy of the document hold the resolved chart type.
std::optional<ChartModel> build_chart_model(const Json& document);

ChartTypeFlags chart_type_flags(const Json& document);

// The flags of the first `count` columns of `waterfall.columns`.
std::vector<WaterfallColumnFlags> read_waterfall_column_flags(const Json& document, std::size_t count);

// The bar-Mekko column widths from the width row (the first series row): one
// per category, missing, negative or non-numeric cells giving 0, all ones when
// none is positive. With two or more series the width row (series 0) is
// blanked in `series_values`/`series_missing`, as it is never drawn as bars.
std::vector<double> bar_mekko_widths(std::size_t category_count,
                                     std::vector<std::vector<double>>& series_values,
                                     const Json& series_data,
                                     std::vector<std::vector<bool>>& series_missing);

}  // namespace kg::chart
