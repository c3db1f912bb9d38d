// The pie and scatter charts of a think-cell description as plain values:
// every text and number copied, no node of the document kept. Reading never
// fails; what is missing stays empty, absent or at its default.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/tc/tc_document.h"

namespace kg::tc {

struct PieSlice {
    std::optional<double> absolute, relative;
    std::string name;
    std::optional<std::string> label_shape_name, outer_label_shape_name;
    TcColour colour;
    bool exploded = false;
};

struct PieChartModel {
    std::optional<double> font_size;
    std::optional<std::string> font_name;
    std::optional<TcNumberFormat> absolute_format, relative_format;
    std::optional<std::int64_t> label_font_theme_colour;
    std::optional<std::string> shape_name;
    double hole = 0;      // 0.5 for a hole of half the radius
    double rotation = 0;  // radians as stored
    std::vector<PieSlice> slices;
};

struct ScatterPoint {
    std::optional<double> x, y, size;
    std::string text, group;
    TcColour colour;
    bool has_label = false;
};

struct ScatterChartModel {
    std::optional<double> font_size;
    std::optional<std::string> font_name;
    std::optional<std::string> shape_name;
    std::optional<TcValueAxis> x_axis, y_axis;
    std::vector<ScatterPoint> points;
    std::vector<std::string> series_names;
    std::vector<TcColour> fill_colours;
    std::vector<std::string> marker_styles;
    bool partition_lines_visible = false;
};

PieChartModel read_pie_chart(const TcDocument& doc, const XmlNode* chart);
ScatterChartModel read_scatter_chart(const TcDocument& doc, const XmlNode* chart);

}  // namespace kg::tc
