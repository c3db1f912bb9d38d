// The options of a pie or donut read once: `pie`, `seriesLabels` and which
// parts the data labels show. A value of the wrong type counts as absent; the
// step that uses it applies its default.
//
//   key                                    field                    when absent (at the use)
//   pie.scaleFactor                        scale_factor             0.9 (also for 0)
//   pie.innerRadiusRatio                   inner_radius_ratio       0
//   pie.labelVisibilityThreshold           label_threshold          0
//   pie.explode[i]                         explode                  no offset
//   pie.overrides.<i>.strokeWidth, stroke  slices[i]                pie.seriesStrokeWidths[i] / seriesStrokes[i],
//                                                                   then pie.line.width / color: 1, "#ffffff"
//   pie.dataLabels.overrides.<i>.visible   data_label_hidden        shown (only false hides)
//   pie.labels.overrides.<i>               dx_ratio ... dy          no stored offset
//   seriesLabels.visible                   series_labels_visible    hidden (only true shows)
//   seriesLabels.fontSize, fontFamily      series_label_font_...    12 pt, "Arial"
//   seriesLabels.overrides.<i>.visible     series_label_hidden      shown (only false hides)
//   seriesLabels.overrides.<i>.angle       series_label_angle       the middle of the slice
//   seriesLabels.connector.*               connector_*              "#555555", 1 px, shown
//   seriesLabels.fontColor                 series_label_font_color  the centre label's "#333333"
//   pie.centerLabel.*                      center_label             hidden; the total; 20 pt bold, caption 10 pt
//   seriesVisibility.overrides.<row>       hidden_rows              drawn (only false hides)
//   annotations.dataLabels.numberFormat-   absolute_format,         linked to "dataLabels"; no decimals
//     Absolute, -Percentage                percentage_format          with "%" after
//
// The number formats are kept as written: a linked one is followed where the
// labels are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/option_lists.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {

// What the document says about one slice, from the four override objects.
struct PieSliceOverride {
    std::optional<double> stroke_width;       // pie.overrides.<i>.strokeWidth
    std::optional<std::string> stroke;        // pie.overrides.<i>.stroke
    bool data_label_hidden = false;           // pie.dataLabels.overrides.<i>.visible is false
    std::optional<double> dx_ratio, dy_ratio;  // pie.labels.overrides.<i>
    std::optional<double> dx, dy;
    bool series_label_hidden = false;          // seriesLabels.overrides.<i>.visible is false
    std::optional<double> series_label_angle;  // seriesLabels.overrides.<i>.angle
};

// `pie.centerLabel`: the text in a donut's hole.
struct PieCenterLabelOptions {
    bool visible = false;                       // `visible` is true
    std::optional<std::string> content;         // "custom", "slice", else the total
    std::optional<std::string> text;            // the "custom" headline
    std::optional<std::uint64_t> slice;         // a whole number: the slice row of "slice"
    std::optional<std::string> slice_metric;    // "share" for the slice's share
    std::optional<std::string> caption;
    std::optional<std::string> caption_position;  // "above" puts the caption first
    std::optional<std::string> font_family, font_color, font_weight, font_style;
    std::optional<double> font_size;
    std::optional<std::string> caption_font_color, caption_font_weight, caption_font_style;
    std::optional<double> caption_font_size;
};

struct PieOptions {
    std::optional<double> scale_factor;
    std::optional<double> inner_radius_ratio;
    std::optional<double> label_threshold;
    std::vector<std::optional<double>> explode;
    std::vector<std::optional<double>> series_stroke_widths;
    std::vector<std::optional<std::string>> series_strokes;
    std::optional<double> line_width;
    std::optional<std::string> line_color;
    std::map<std::string, PieSliceOverride, std::less<>> slices;  // by the slice index as text

    bool series_labels_visible = false;
    std::optional<double> series_label_font_size;
    std::optional<std::string> series_label_font_family;
    std::vector<std::string> series_label_parts;  // label_parts of `seriesLabels`
    std::vector<std::string> data_label_parts;    // label_parts of `annotations.dataLabels`
    std::optional<std::string> connector_color;
    std::optional<double> connector_width;
    bool connector_hidden = false;  // `seriesLabels.connector.visible` is false
    std::optional<std::string> series_label_font_color;
    PieCenterLabelOptions center_label;
    SeriesVisibility hidden_rows;  // the rows `seriesVisibility` hides (a pie's series are its rows)
    Json absolute_format;    // `numberFormatAbsolute` as written
    Json percentage_format;  // `numberFormatPercentage` as written

    // `seriesVisibility.overrides.<row>` is false.
    bool row_hidden(std::size_t row) const;

    // The slice's overrides; every default when it has none.
    const PieSliceOverride& slice(std::uint32_t index) const;
    template <class T>
    static const std::optional<T>& entry(const std::vector<std::optional<T>>& list, std::uint32_t index) {
        return option_at(list, index);
    }
};

PieOptions read_pie_options(const Json& document);

// The part names a label shows ("text", "absolute", "percentage"), in
// order: the distinct known names of `labelParts` when that gives any, else
// by `displayType`, whose defaults differ for series labels and data labels.
std::vector<std::string> label_parts(const Json& options, bool series_label);

}  // namespace kg::chart
