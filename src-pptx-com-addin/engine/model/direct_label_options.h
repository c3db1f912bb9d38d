// The direct series labels' options (`directLabels`) read once. A value of
// the wrong type counts as absent.
//
//   key                                   field            when absent
//   visible (and the chart type)          shown            no direct labels
//   side                                  left             "left" only when the text "left"
//   overrides.<series>.visible            hidden           shown (only the boolean false hides)
//   overrides.<series>.manualPlacement    manual           none; dx, dy 0 when not numbers
//
// The text styles (`directLabels.text`, `overrides.<series>.text`) are
// resolved once into `DirectLabelTextStyle` (direct_label_style).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

// The text style of the direct series labels, resolved from the document:
//
//   member           from, in this order                                     default
//   font_size        merged object's number, legend.text's number (0 = none)  11
//   font_color       merged object's text, legend.text's text                  "#333333"
//   font_family      merged object's text, legend.text's text                  "Arial"
//   font_weight      merged object's text                                      "normal"
//   font_style       merged object's text                                      "normal"
//   color_by_series  merged object's boolean                                   true
//
// The merged object is `directLabels.text` with the members of
// `directLabels.overrides.<series>.text` put over it. A member of another JSON
// kind counts as absent.
struct DirectLabelTextStyle {
    double font_size = 11;
    std::string font_color = "#333333";
    std::string font_family = "Arial";
    std::string font_weight = "normal";
    std::string font_style = "normal";
    bool color_by_series = true;

    friend bool operator==(const DirectLabelTextStyle&, const DirectLabelTextStyle&) = default;
};

// `directLabels.overrides.<series>`.
struct DirectLabelOverride {
    bool hidden = false;  // `visible` is the boolean false
    bool manual = false;  // `manualPlacement` is an object
    double manual_dx = 0;  // its `dx` when a number
    double manual_dy = 0;  // its `dy` when a number
    DirectLabelTextStyle style;  // the series' text style (`text` over the shared one)
};

struct DirectLabelOptions {
    bool shown = false;       // `visible` is true and the chart type and orientation take direct labels
    bool left = false;        // `side` is the text "left"
    bool horizontal = false;  // the chart's `orientation` is "horizontal"
    std::map<std::string, DirectLabelOverride, std::less<>> overrides;  // by the series index as text

    DirectLabelTextStyle style;  // the shared text style (no series override)

    // The override of a series, or none.
    const DirectLabelOverride* override_for(std::size_t series) const;
    // The text style of a series' label.
    const DirectLabelTextStyle& style_for(std::size_t series) const;
};

DirectLabelOptions read_direct_label_options(const Json& document);

// The text style of a series' direct label read from a document (`series`
// none: the shared style).
DirectLabelTextStyle direct_label_style(const Json& document, std::optional<std::size_t> series);

// The drawn text style of a label in `color`.
TextStyle direct_label_font(const DirectLabelTextStyle& style, std::string_view color, std::string text,
                            std::string_view align);

}  // namespace kg::chart
