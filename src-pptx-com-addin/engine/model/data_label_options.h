// The data labels' shared options (`annotations.dataLabels`) read once. A
// value of the wrong type counts as absent. Whether a series shows its data
// labels: `visible` when a boolean, for every series; when an array, its
// entry at the series when a boolean; otherwise hidden. Per-point overrides
// (`<chart type>.overrides`) come first and stay with the label steps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/leadline_options.h"

namespace kg::chart {

struct DataLabelOptions {
    std::optional<bool> visible;                                        // `visible` when a boolean
    std::optional<std::vector<std::optional<bool>>> visible_by_series;  // `visible` when an array
    std::optional<double> font_size;                                    // `fontSize` when a number (points)
    std::optional<std::string> font_family;                             // `fontFamily` when a text
    std::optional<std::string> background_color;                        // `backgroundColor` when a text
    Json number_format;                                                 // `numberFormat` as written
    LeadlineOptions leadline;                                           // `leadline`
    // The pieces `labelParts` names, when an array: "text", "absolute" and
    // "percentage" in their order, each once; other entries are skipped.
    std::vector<std::string> label_parts;
    std::optional<std::string> display_type;  // `displayType` when a text
    // Some per-point override holds a free text label (text_label_override_present).
    bool text_label_override = false;

    bool shown_for(std::size_t series) const;
};

DataLabelOptions read_data_label_options(const Json& document);

// Some data label override holds a `textLabel` that is not blank:
// `bar.series[i].overrides[c].dataLabel`, `area.dataLabels.overrides[s][c]`
// or `waterfall.overrides[c][s].dataLabel`.
bool text_label_override_present(const Json& document);

}  // namespace kg::chart
