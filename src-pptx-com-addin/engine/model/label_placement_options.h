// Where labels moved by hand were put, read once. A label's
// `manualPlacement` object holds ratios of the plot size (`dxRatio`,
// `dyRatio`) or pixels (`dx`, `dy`); a value of the wrong type counts as
// absent and the step that places the label decides what the numbers give.
//
//   field        key                                                      by
//   segments     mekko, barMekko, waterfall:
//                  <chartType>.overrides.<c>.<s or "total">.dataLabel       (c, s or "total")
//                others: bar.series[s].overrides.<c>.dataLabel             (c, s)
//   totals       annotations.totals.overrides.<c> and .<c>.<s>            (c, "") and (c, s)
//   line_points  line.dataLabels.overrides.<s>.<c>                        (s, c)
//   area_points  area.dataLabels.overrides.<s>.<c>                        (s, c)
//
// Keys are kept as written (an index is matched by its decimal text); only
// `manualPlacement` values that are objects are kept.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"

namespace kg::chart {

struct ManualPlacement {
    std::optional<double> dx_ratio;  // `dxRatio`
    std::optional<double> dy_ratio;  // `dyRatio`
    std::optional<double> dx;        // `dx` (pixels)
    std::optional<double> dy;        // `dy`
};

ManualPlacement read_manual_placement(const Json& placement);

// The placements of one kind of label, by its two keys.
class ManualPlacements {
public:
    void add(std::string first, std::string second, const Json& placement);
    // None when that label was not moved.
    const ManualPlacement* find(std::string_view first, std::string_view second) const;

private:
    using KeyView = std::pair<std::string_view, std::string_view>;
    struct KeyLess {
        using is_transparent = void;
        bool operator()(KeyView a, KeyView b) const { return a < b; }
    };
    std::map<std::pair<std::string, std::string>, ManualPlacement, KeyLess> placements_;
};

struct LabelPlacementOptions {
    ManualPlacements segments;
    ManualPlacements totals;
    ManualPlacements line_points;
    ManualPlacements area_points;
};

LabelPlacementOptions read_label_placement_options(const Json& document);

}  // namespace kg::chart
