// The direct series labels' options (`directLabels`) read once. A value of
// the wrong type counts as absent.
//
//   key                                   field            when absent
//   visible (and the chart type)          shown            no direct labels
//   side                                  left             "left" only when the text "left"
//   overrides.<series>.visible            hidden           shown (only the boolean false hides)
//   overrides.<series>.manualPlacement    manual           none; dx, dy 0 when not numbers
//
// The text styles (`directLabels.text`, `overrides.<series>.text`) stay in
// the document; direct_label_style merges them when a label is measured.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

// `directLabels.overrides.<series>`.
struct DirectLabelOverride {
    bool hidden = false;  // `visible` is the boolean false
    bool manual = false;  // `manualPlacement` is an object
    double manual_dx = 0;  // its `dx` when a number
    double manual_dy = 0;  // its `dy` when a number
};

struct DirectLabelOptions {
    bool shown = false;       // `visible` is true and the chart type and orientation take direct labels
    bool left = false;        // `side` is the text "left"
    bool horizontal = false;  // the chart's `orientation` is "horizontal"
    std::map<std::string, DirectLabelOverride, std::less<>> overrides;  // by the series index as text

    // The override of a series, or none.
    const DirectLabelOverride* override_for(std::size_t series) const;
};

DirectLabelOptions read_direct_label_options(const Json& document);

// The text style of the direct series labels, resolved from the document:
//
//   member         from, in this order                                     default
//   fontSize       merged object's number, legend.text's number (0 = none)  11
//   fontColor      merged object's text, legend.text's text                  "#333333"
//   fontFamily     merged object's text, legend.text's text                  "Arial"
//   fontWeight     merged object's text                                      "normal"
//   fontStyle      merged object's text                                      "normal"
//   colorBySeries  merged object's boolean                                   true
//
// The merged object is `directLabels.text` with the members of
// `directLabels.overrides.<series>.text` put over it. A member of another JSON
// kind counts as absent; no other member is carried over.
// Exactly the six members above; `series` none gives the shared style.
Json direct_label_style(const Json& document, std::optional<std::size_t> series);

}  // namespace kg::chart
