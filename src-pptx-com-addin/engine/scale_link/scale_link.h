// Shared value scales: charts on one slide whose documents carry the same
// `scaleLink.id` run their value axes over one range with one tick interval.
//
//   "scaleLink": {"id": "a", "range": {"interval": 20, "max": 100, "min": 0}}
//
// `range` is a cache of the combined ranges of every chart of the link; the
// add-in recombines it (combine_linked_ranges) and writes it into each chart.
// The value-axis layout takes the stored range only when the chart's own data
// fits inside it (linked_value_range).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/model/scale_link_range.h"

namespace kg::chart {

struct ChartModel;

inline constexpr const char* kNoValueAxisToShare =
    "Pie, scatter and Mekko charts have no value axis to share";
inline constexpr const char* kHundredPercentKeepsItsAxis =
    "100% charts keep their 0 to 100% axis, so they can't share a scale";

// `scaleLink.id` when it is a text; none means the chart is not linked.
std::optional<std::string> scale_link_id(const Json& document);

// Replaces `scaleLink` whole with {id, range {min, max, interval}}; numbers
// that are not finite are written as null. The document must be an object.
void write_scale_link(Json& document, const std::string& id, const ScaleLinkRange& range);

// Removes `scaleLink` from an object document (nothing when absent).
void remove_scale_link(Json& document);

// A copy without the stored `range` (the `id` stays), laid out to learn the
// chart's own value range.
Json document_without_link_range(const Json& document);

// The shared range of one link: the smallest min, the largest max and the
// largest interval (undefined values passed over), with each end moved out
// to a multiple of the interval unless it lies within 1e-6 of one. None for
// an empty list or no positive interval.
std::optional<ScaleLinkRange> combine_linked_ranges(std::span<const ScaleLinkRange> ranges);

// Why the chart cannot share a value scale (a text for the user), or none.
std::optional<std::string> scale_link_refusal(const Json& document);

// 2 when the chart cannot share a scale, else 0 vertical, 1 horizontal. The
// add-in keeps in one link only charts with equal results other than 2.
std::uint8_t scale_link_orientation(const Json& document);

// The side ("left", "bottom", "top", "right") of the primary value axis:
// the default side ("bottom" horizontal, "left" vertical) when its `id` is
// "primaryRange", else the first side with that id, else the default side.
// None when the document has no chart model.
std::optional<std::string> primary_value_axis_side(const Json& document);

// Whether the hand-set scale settings of the primary value axis (customMin,
// customMax, customTickInterval, preferredTickInterval) differ between two
// versions of a document. Numbers compare strictly (0 differs from 0.0);
// anything that is not a number counts as absent.
bool value_axis_settings_differ(const Json& a, const Json& b);

}  // namespace kg::chart
