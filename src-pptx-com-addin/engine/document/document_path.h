// Dotted property paths into a chart document: "legend.itemVisibility",
// "axes.left.labels.customMax", "seriesData.1.2". A segment applied to an
// object is a key (byte-exact); applied to an array it is an index: an
// optional "+" and decimal digits, below the array's length. There is no
// escaping, so a key holding "." cannot be addressed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::chart {

// The chart document: one JSON object with sorted keys.
using ChartDocument = Json;

// The segments of a path, split at every "."; the empty path is one empty
// segment.
std::vector<std::string_view> split_document_path(std::string_view path);

// The index a segment names: an optional "+", then one or more digits, with a
// value that fits in 64 bits. Nothing for "-1", "+", " 1", "1e2", "x".
std::optional<std::size_t> parse_path_index(std::string_view segment);

// The value at the path, or nullptr when a segment does not apply (missing
// key, not an index, index out of range, scalar reached early). An empty
// segment is looked up as the empty key. Never changes the document.
const Json* get_document_path(const Json& value, std::string_view path);
Json* get_document_path(Json& value, std::string_view path);

// Replaces a value that already exists. Creates nothing and changes no kind
// on the way; on failure the document is unchanged and `value` is dropped.
// Errors (code "invalid_property"):
//   "bad property path '<path>'"               an empty segment
//   "no property '<segment>' in path '<path>'"  missing key or bad step
//   "no index '<segment>' in path '<path>'"     last segment not an index of its array
Result<void> set_document_path(Json& document, std::string_view path, Json value);

}  // namespace kg::chart
