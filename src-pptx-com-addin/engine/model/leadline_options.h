// The leader line options of total or data labels
// (`annotations.totals.leadline`, `annotations.dataLabels.leadline`) read
// once. A value of the wrong type counts as absent; the step that draws the
// lines applies its default.
//
//   key          field          when absent (at the use)
//   enabled      off, enabled   on (only the boolean false turns lines off);
//                               the bars' data-label lines ask for true
//   mode         off, always    "never" turns lines off; "always" also draws
//                               them for labels left on their anchor
//   attachTo     attach_to      the caller's default
//   minLength    min_length     the caller's default
//   elbowOffset  elbow_offset   12 px
//   route        route          the caller's default
//   color        color          "#666666"
//   opacity      opacity        0.9
//   width        width          0.85 px
#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

struct LeadlineOptions {
    bool off = false;     // `enabled` is false or `mode` is "never"
    bool enabled = false; // `enabled` is exactly true
    bool always = false;  // `mode` is "always"
    std::optional<std::string> attach_to;
    std::optional<double> min_length;
    std::optional<double> elbow_offset;
    std::optional<std::string> route;
    std::optional<std::string> color;
    std::optional<double> opacity;
    std::optional<double> width;

    // `attachTo` is "anchor": the line ends at the anchor point itself.
    bool to_anchor() const { return attach_to == "anchor"; }
};

// Null or a non-object gives every default.
LeadlineOptions read_leadline_options(const Json& leadline);

}  // namespace kg::chart
