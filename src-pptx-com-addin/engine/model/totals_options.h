// The total labels' options (`annotations.totals`) read once. A value of the
// wrong type counts as absent. Whether a category's total label is on:
//
//   1. overrides.<c>.visible when a boolean
//   2. visible when a boolean
//   3. visible when an array: its entry c when a boolean, else off (also past
//      the end)
//   4. on exactly when `annotations.totals` is present and not null
//
// and one row of a category: overrides.<c>.<r>.visible, then
// overrides.<c>-<r>.visible (each when a boolean), then the category's rule.
// Keys are the indexes as decimal text.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/model/leadline_options.h"

namespace kg::chart {

// A label's own font: the text values of `fontWeight`, `fontStyle`,
// `textDecoration` and `fontColor`, in that order, as key and value.
using TotalFontPatch = std::vector<std::pair<std::string, std::string>>;

// `annotations.totals.overrides.<key>`: a category ("3") or a row written
// flat ("3-1").
struct TotalOverride {
    std::optional<bool> visible;
    std::map<std::string, bool, std::less<>> row_visible;  // `<row>.visible` when a boolean
    TotalFontPatch font;
    std::map<std::string, TotalFontPatch, std::less<>> row_font;  // `<row>`'s own font, when it has one
    // Moved by hand: `manualPlacement` has a finite `dxRatio` or `dyRatio`,
    // or finite `dx` and `dy`.
    bool manual_placement = false;
};

struct TotalsOptions {
    bool present = false;         // `annotations.totals` is there and not null
    std::optional<bool> visible;  // `visible` when a boolean
    std::optional<std::vector<std::optional<bool>>> visible_by_category;  // `visible` when an array
    std::optional<double> font_size;          // `fontSize` when a number (points)
    std::optional<std::string> font_family;   // `fontFamily` when a text
    Json number_format;                       // `numberFormat` as written
    LeadlineOptions leadline;                 // `leadline`
    std::optional<std::string> background_color;  // `backgroundColor` when a text
    std::map<std::string, TotalOverride, std::less<>> overrides;

    // The override of a key ("3", "3-1"); none when absent.
    const TotalOverride* override_of(std::string_view key) const;

    // The rules above, without the chart type (pie charts have no totals).
    bool category_enabled(std::size_t category) const;
    // A row's own setting (nested, then flat); none: the category's rule.
    std::optional<bool> row_override(std::size_t category, std::size_t row) const;
};

TotalsOptions read_totals_options(const Json& document);

}  // namespace kg::chart
