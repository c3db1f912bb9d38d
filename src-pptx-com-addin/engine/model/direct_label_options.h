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
// the document and are merged where a label is measured.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "base/json.h"

namespace kg::engine {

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

}  // namespace kg::engine
