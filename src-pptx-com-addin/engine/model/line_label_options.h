// The style of line series data labels: each series' entry of
// `line.dataLabels.series` read once (an array by position, an object by the
// series index as text), and the same reader for a point's own override. A
// member that is present and not null decides for its layer even when
// unusable (its default then applies): the point's layer is tried first,
// then the series'.
//
//   key              field             a present value that is unusable gives
//   fontSize         font_size         11 (a text loses its trailing letters: "12pt" is 12)
//   fontFamily       font_family       "Arial"
//   fontColor        font_color        "rgba(0,0,0,1)"
//   backgroundColor  background_color  (only a text counts)
//   visible          visible           (only a boolean counts)
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

struct LineLabelStyle {
    std::optional<double> font_size;
    std::optional<std::string> font_family;
    std::optional<std::string> font_color;
    std::optional<std::string> background_color;
    std::optional<bool> visible;
};

struct LineLabelOptions {
    std::map<std::string, LineLabelStyle, std::less<>> series;  // by the series index as text

    // The series' layer; every member absent when it has none.
    const LineLabelStyle& series_style(std::size_t series) const;
};

LineLabelStyle read_line_label_style(const Json& layer);
LineLabelOptions read_line_label_options(const Json& document);

// A font size option: a number as it is; a text with its trailing letters
// removed ("12pt" is 12); anything else, or a text that does not parse, 11.
double line_label_font_size(const Json& value);

}  // namespace kg::chart
