// Numbers as label texts. Every number a chart shows (axis labels, data and
// total labels, size keys, toolbar previews) is written by format_number from
// a `numberFormat` object of the chart document:
//
//   {"mode": "custom", "customFormat": {"scaleDown": 6, "decimalPlaces": 1,
//    "forceDecimals": true, "thousandSeparator": ",", "decimalSeparator": ".",
//    "prefix": "", "postfix": "M"}}
//
// Any other mode (or no format at all) writes the plain shortest text of the
// number. All functions are pure.
#pragma once

#include <cstdint>
#include <string>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/axis_options.h"

namespace kg::chart {

// Largest count of decimals the custom form writes (as many as the arrows'
// formats allow). Larger `decimalPlaces` are treated as this count, so a
// stored document cannot make the formatter write, and the layout measure and
// fit, labels of thousands of digits.
inline constexpr std::uint64_t kMaxFormatDecimals = 100;

// The text of `value` under a `numberFormat` value (null and non-objects give
// the plain form).
std::string format_number(double value, const Json& format);

// A `numberFormat` value read once, for writing many numbers under it: the
// same texts as format_number with the value it was read from.
struct PreparedNumberFormat {
    bool custom = false;  // else the plain form
    double scale_down = 0;  // the value is divided by 10 to this power
    std::uint64_t decimals = 0;
    bool trim_decimals = false;  // `forceDecimals` false: trailing zeros dropped
    std::string thousands = ",", decimal_point = ".", prefix, postfix;
};
PreparedNumberFormat prepare_number_format(const Json& format);
std::string format_number(double value, const PreparedNumberFormat& format);

// `magnitude` (never negative) with exactly `decimals` decimals, rounded half
// away from zero on its exact binary value: 2.5 -> "3", 0.125 -> "0.13",
// but 2.675 -> "2.67" because its binary value lies just below the half.
// With at least as many decimals as the shortest text that reads back as the
// same double, that text padded with zeros: 0.1 with 20 decimals gives
// 0.1 and 19 zeros, not the binary value's 0.10000000000000000555.
// `decimals` above kMaxFormatDecimals is treated as kMaxFormatDecimals; a
// magnitude that is not finite gives its plain form ("NaN", "inf").
std::string format_fixed_half_up(double magnitude, std::uint64_t decimals);

// Shortest round-trip text without exponent: "3", "0.1", "-0", "NaN", "inf",
// "-inf". The plain form of format_number.
std::string plain_number_text(double value);

// value / 10^power, exact as far as the result is representable: the power
// is split when 10^power alone leaves the double range, so 0 stays 0 and
// 1e-300 under the power -400 gives 1e100 (where 10^-400 itself is 0).
double scaled_down(double value, double power);

// Decimals needed to show value / 10^scale_down without loss, at most 6;
// 0 for whole, negative and non-finite values.
std::uint32_t decimals_needed(double value, double scale_down);

// A copy of `format` whose custom `decimalPlaces` is raised to what `value`
// needs (a tick step 0.25 under 0 decimals gets 2).
Json number_format_for_value(const Json& format, double value);

// The number format of an axis' labels: `labels.numberFormat`, or the older
// `labels.format` object wrapped as a custom format.
Json axis_number_format(const Json& axis);
Json axis_number_format(const AxisLabelOptions& labels);

}  // namespace kg::chart
