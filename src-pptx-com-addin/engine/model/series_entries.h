// Which series are shown and under which name they are listed.
//
//   seriesVisibility.overrides["i"] == false   hides series i everywhere
//   legend.itemVisibility["i"] == false        hides only its legend entry
//   scatter.categoryVisibility[name] == false  hides a scatter series' entry
//
// Only the boolean false hides; any other value leaves the series shown.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"

namespace kg::chart {

struct ChartContext;

struct SeriesEntry {
    std::size_t index = 0;
    std::string name;

    friend bool operator==(const SeriesEntry&, const SeriesEntry&) = default;
};

bool series_hidden_by_override(const Json& document, std::size_t series);

// `seriesVisibility.overrides` read once: the keys whose value is false.
struct ScatterData;

struct SeriesVisibility {
    std::set<std::string, std::less<>> hidden;

    // The series' override is false: it is hidden everywhere.
    bool hidden_by_override(std::size_t series) const;
};
SeriesVisibility read_series_visibility(const Json& document);
bool series_entry_visible(const Json& document, std::size_t series);
bool legend_item_visible(const Json& document, const SeriesEntry& entry);

// The shown series with their names, numbered as the chart model numbers them
// (array rows only); scatter charts list their point categories.
std::vector<SeriesEntry> read_series_entries(const Json& document);
// The entries of a scatter chart from its points as read already.
std::vector<SeriesEntry> scatter_series_entries(const Json& document, const ScatterData& data);


struct SeriesLineStyle {
    double width = 2;                   // stroke width in pixels
    std::optional<std::vector<double>> dashes;  // dash lengths in pixels, none for solid

    friend bool operator==(const SeriesLineStyle&, const SeriesLineStyle&) = default;
};

// Stroke of line series s: `line.overrides["s"]` over `line.width` /
// `line.strokeWidth` (default 2) and `strokeDashArray`.
SeriesLineStyle read_series_line_style(const ChartContext& context, std::size_t series);

// The numbers of a dash text split at commas and spaces; pieces that do not
// parse are left out.
std::vector<double> parse_dash_text(std::string_view text);

}  // namespace kg::chart
