// The fixed order of arrow endpoints that share a place, so that the same
// document always spreads its difference and CAGR arrows the same way. The
// key of an endpoint is "<category>:<series>" compared as text (so "10:0"
// sorts before "2:0"), with the arrow's id as tie-break.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "src-pptx-com-addin/engine/model/annotation_options.h"

namespace kg::chart {

// One arrow as the annotation layout lists it (read, not owned).
struct ArrowItem {
    std::string id;  // the arrow's member name in the document's arrow object
    std::uint64_t start_category = 0;
    std::uint64_t end_category = 0;
    const ArrowAnnotation* arrow = nullptr;  // the arrow entry; its start and end series are read
};

// An arrow's start (end = false) or end (end = true).
struct ArrowEndpoint {
    std::size_t item = 0;
    bool end = false;
};

// `startSeries` or `endSeries` as an arrow end reads it: a number >= 0
// truncated toward zero (1.0 and 1.5 are series 1, as for the series pair of
// an arrow), anything else 0.
std::uint64_t arrow_series_number(std::optional<double> value);

// "<category>:<series>": the start or end category and the arrow_series_number
// of startSeries or endSeries. An `index` not below items.size() is an
// internal error.
Result<std::string> arrow_endpoint_key(std::span<const ArrowItem> items, std::size_t index, bool end);

// Byte-wise order of the keys, then of the arrow ids; false for equal ones
// (the sort that uses it is stable) and for an endpoint beyond the items.
bool arrow_endpoint_less(std::span<const ArrowItem> items, const ArrowEndpoint& a, const ArrowEndpoint& b);

}  // namespace kg::chart
