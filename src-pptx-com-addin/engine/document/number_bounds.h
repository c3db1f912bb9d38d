// The finite range of a chart document's numbers. Every number a document
// holds (options, positions, sizes, data cells) must lie within
// ±kMaxDocumentMagnitude: `kg-engine check` and checked writes report one
// outside it, and the chart model clamps such a number into the range (a
// numeric text in a data cell too), so that sums over every cell, spans,
// tick steps and pixel positions stay finite.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace kg::chart {

inline constexpr double kMaxDocumentMagnitude = 1e100;

// A finite x clamped to ±kMaxDocumentMagnitude. NaN and the infinities (no
// parsed text holds them) stay as they are: readers give non-finite values
// their defaults.
double clamp_document_number(double x);

// Every number of the value, at any depth, clamped to ±kMaxDocumentMagnitude.
// Works without recursion, so any nesting is safe.
void clamp_document_numbers(Json& value);

// An "invalid_property" error when the value, or a number inside it, lies
// outside ±kMaxDocumentMagnitude, naming that number's path:
// "<path> takes -1e+100 to 1e+100".
Result<void> check_document_number_range(std::string_view path, const Json& value);

}  // namespace kg::chart
