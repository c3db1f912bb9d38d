// The native chart part a think-cell chart draws into: its plots (bar,
// line, area ...), each series' cached values, colours, dash, marker and
// data-label settings, and the category texts; and the reading of
// DrawingML colours (solid fills through the slide's theme, with the
// luminance, tint and shade transforms).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/tc/deck_parts.h"

namespace kg::tc {

enum class ChartPlotKind : std::uint8_t { Bar, Line, Area, Scatter, Pie, Other };

struct ChartPartSeries {
    std::string name;
    std::vector<std::optional<double>> values;
    std::optional<std::string> value_format;
    std::optional<std::string> colour;
    std::vector<std::pair<std::uint64_t, std::string>> point_colours;
    bool labels_shown = false;
    std::vector<std::pair<std::uint64_t, bool>> label_overrides;
    std::optional<std::string> label_text_colour;
    std::optional<std::string> dash;
    std::optional<std::string> marker_symbol;
};

struct ChartPartPlot {
    ChartPlotKind kind = ChartPlotKind::Other;
    std::string other_name;  // the local name of an Other plot ("radarChart")
    std::vector<ChartPartSeries> series;
    std::vector<std::string> axis_ids;
    std::optional<std::string> bar_direction, grouping;
    std::optional<double> gap_width, overlap;
};

struct ChartPart {
    std::vector<std::string> categories;
    std::vector<ChartPartPlot> plots;
};

struct CachedPoints {
    std::vector<std::pair<std::uint64_t, std::string>> points;
    std::uint64_t point_count = 0;
    std::optional<std::string> format_code;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Errors: "the chart part has no plot area", "the chart part has no chart in
// its plot area".
Result<ChartPart, ReadFailure> read_chart_part(const XmlNode& root, const DeckTheme& theme);
std::optional<std::string> read_solid_fill_colour(const XmlNode* element, const DeckTheme& theme);
CachedPoints read_cached_points(const XmlNode* holder);
Rgb apply_lum_transform(Rgb c, double modulation, double offset);
Rgb apply_tint_transform(Rgb c, double tint);
Rgb apply_shade_transform(Rgb c, double shade);

}  // namespace kg::tc
