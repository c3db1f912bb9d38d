// What the arrow toolbars read of one arrow annotation: its label text and
// the label parts it shows (the rules the chart draws them by), and the
// two values its label prints, computed from the chart's series data as
// the chart computes them: the difference and relative change of a
// difference arrow, the growth rate of a CAGR arrow, the difference
// between the two anchors of a level arrow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

namespace kg::addin::menu {

// The trimmed "label", else the trimmed "text", else "" (any non-object
// reads as an object without members).
std::string arrow_label_text(const Json& arrow);
// The shown parts in display order, never empty: the kind's allowed names
// of "labelParts" once each, else the default from the label text and
// "displayMode". `kind` "cagr" allows "label" and "percentage" only.
std::vector<std::string> arrow_label_parts(const Json& arrow, std::string_view kind);

struct ArrowLabelValues {
    std::optional<double> absolute;
    std::optional<double> percentage;
    friend bool operator==(const ArrowLabelValues&, const ArrowLabelValues&) = default;
};

// One row of cells per series, one cell per category column (the
// document's `seriesData` without its header row and name column).
std::vector<std::vector<Json>> arrow_series_rows(const Json& document);

ArrowLabelValues arrow_label_values(const MenuBuildContext& context, const Json& arrow, std::string_view kind);
// The data values a difference or CAGR arrow measures between.
std::pair<double, double> arrow_end_values(const MenuBuildContext& context, const std::vector<std::vector<Json>>& rows,
                                           std::uint64_t start, std::uint64_t end, const Json& arrow, bool waterfall,
                                           bool clustered);
// The value at one end of a level arrow (null: no anchor).
double anchor_point_value(const Json* anchor, const MenuBuildContext& context, const std::vector<std::vector<Json>>& rows);
double series_value_or_zero(const MenuBuildContext& context, const std::vector<std::vector<Json>>& rows,
                            std::int64_t series, std::uint64_t column);
std::int64_t series_row_index(const MenuBuildContext& context, std::size_t row_count, std::int64_t series);

}  // namespace kg::addin::menu
