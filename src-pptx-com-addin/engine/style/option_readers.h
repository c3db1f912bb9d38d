// Small readers of loosely typed chart options. None fails and none changes
// the document: a wrong kind falls back to the reader's own default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::chart {

// `axisColor` when it is a string (an empty string stays empty), else
// "#666666".
std::string read_axis_color(const Json& axis_options);

// `axisWidth` when it is a number (not clamped), else 1.
double read_axis_width(const Json& axis_options);

// `key` from the first of three option objects where it is present and not
// null. That value decides: a number, or a string that parses whole as a
// floating-point number ("4.5", "inf"; "4px" does not); any other kind gives
// none without consulting later layers.
std::optional<double> layered_option_number(const Json& first, const Json& second, const Json& third,
                                            std::string_view key);

// The entry of a per-series option for one series: `total` when `total`
// is set; else element `index` of an array; else the member named by the index
// in decimal. A null entry comes back as null; none when there is no entry.
std::optional<Json> series_entry_value(const Json& value, bool total, std::uint64_t index);

// A copy of the text options whose `fontColor` becomes the colour that the
// markup of its own `text` names (html_text_color), when there is one.
Json text_options_with_markup_color(const Json& options);

}  // namespace kg::chart
