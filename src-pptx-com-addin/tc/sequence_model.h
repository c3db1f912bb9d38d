// think-cell's sequence charts (stacked, clustered and 100% bars, lines,
// areas, waterfalls, Mekko charts, combinations) read into a plain model:
// kind, orientation, series with one value per category, categories, what
// the labels show and where the series names sit, value axes, difference
// arrows and the features the conversion does not carry over. Reading
// never fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/tc/tc_document.h"

namespace kg::tc {

struct AnchorPoint {
    std::uint64_t category = 0;
    std::optional<std::uint64_t> series;
    friend bool operator==(const AnchorPoint&, const AnchorPoint&) = default;
};

enum class ConnectorKind : std::uint8_t { Difference, LevelDifference };

struct VectorConnector {
    ConnectorKind kind = ConnectorKind::Difference;
    AnchorPoint source, sink;
    std::optional<std::string> label_shape_name;
};

struct SequenceSeries {
    std::string name;
    TcColour colour;
    std::int64_t dash_style = 0;
    bool dashed = false;
    std::optional<std::uint64_t> axis_id;
    bool is_line = false;
    bool smooth = false;
    std::vector<std::optional<double>> values;
    std::vector<TcColour> segment_colours;
    std::vector<bool> segment_labels;
    std::optional<std::string> marker_style;
};

struct SequenceChartModel {
    std::optional<std::int64_t> chart_kind;
    bool horizontal = false;
    std::optional<double> gap_width;
    std::optional<std::string> shape_name;
    std::optional<double> font_size;
    std::optional<std::string> font_name;
    bool value_axis_line_visible = false;
    std::optional<TcValueAxis> primary_value_axis, secondary_value_axis;
    std::vector<TcColour> fill_scheme;
    std::vector<SequenceSeries> series;
    std::vector<std::string> categories;
    std::vector<bool> category_equals;
    std::vector<std::optional<double>> category_extents;
    std::vector<bool> category_sum_labels;
    std::optional<TcNumberFormat> label_number_format;
    std::optional<std::int64_t> label_font_theme_colour;
    bool has_sum_labels = false;
    std::optional<TcNumberFormat> sum_label_number_format;
    bool shows_series_names = false;
    bool series_names_in_row = false;
    std::optional<std::string> legend_position;
    std::optional<double> legend_top;
    std::vector<VectorConnector> connectors;
    std::vector<std::string> unconverted_features;
};

SequenceChartModel read_sequence_chart(const TcDocument& doc, const XmlNode* root);

}  // namespace kg::tc
