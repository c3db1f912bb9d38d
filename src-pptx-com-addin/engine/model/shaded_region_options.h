// Shaded regions of a cartesian or scatter chart (`annotations.shadedRegions`,
// an object of regions keyed by id): the record read from one region, read
// once into the chart model, its edge readers and the writers of the form
// stored back.
//
//   {"x": {"from": {"category": 1, "at": "before"}, "to": {"end": "end"}},
//    "y": {"from": 20, "to": {"levelLine": "target"}, "rangeAxis": "primaryRange"},
//    "fill": {"color": "#FF0000", "opacity": 0.2},
//    "border": {"color": "#404040", "width": 2, "dashArray": "4, 2"},
//    "label": {"text": "Forecast", "visible": true}}
//
// A missing `x` or `y` spans the whole plot along that axis. Nothing here
// fails: a region that cannot be read is left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.h"

namespace kg::chart::shaded_regions {

enum class CategoryAt : std::uint8_t { Before = 0, Middle = 1, After = 2 };

struct CategoryEdge {
    std::int64_t index = 0;
    CategoryAt at = CategoryAt::Middle;
    friend bool operator==(const CategoryEdge&, const CategoryEdge&) = default;
};
struct ValueEdge {
    double value = 0;
    friend bool operator==(const ValueEdge&, const ValueEdge&) = default;
};
struct EndEdge {
    bool at_end = false;  // false: the axis start
    friend bool operator==(const EndEdge&, const EndEdge&) = default;
};
struct LevelLineEdge {
    std::string id;  // key of an entry of `annotations.levelLines`
    friend bool operator==(const LevelLineEdge&, const LevelLineEdge&) = default;
};

using RegionXEdge = std::variant<CategoryEdge, ValueEdge, EndEdge>;
using RegionYEdge = std::variant<ValueEdge, EndEdge, LevelLineEdge>;

enum class RangeAxis : std::uint8_t { Primary = 0, Secondary = 1, Unspecified = 2 };

struct RegionLabel {
    std::string text;
    bool visible = false;
    friend bool operator==(const RegionLabel&, const RegionLabel&) = default;
};
struct RegionFill {
    std::string color = "#7F7F7F";
    double opacity = 0.15;
    friend bool operator==(const RegionFill&, const RegionFill&) = default;
};
struct RegionBorder {
    std::string color = "#7F7F7F";
    std::string dash_array;
    double width = 0;
    friend bool operator==(const RegionBorder&, const RegionBorder&) = default;
};
struct RegionXSpan {
    RegionXEdge from, to;
    friend bool operator==(const RegionXSpan&, const RegionXSpan&) = default;
};
struct RegionYSpan {
    RegionYEdge from, to;
    RangeAxis range_axis = RangeAxis::Unspecified;
    friend bool operator==(const RegionYSpan&, const RegionYSpan&) = default;
};

struct ShadedRegion {
    std::optional<RegionLabel> label;
    std::optional<RegionFill> fill;
    std::optional<RegionBorder> border;
    std::optional<RegionYSpan> y;
    std::optional<RegionXSpan> x;
    friend bool operator==(const ShadedRegion&, const ShadedRegion&) = default;
};

// {"end": "start" | "end"}, {"value": n} or {"category": n, "at": ...}, tried
// in that order; an `end` text other than the two stops the search.
std::optional<RegionXEdge> read_region_x_edge(const Json& value);
// A plain number, {"end": ...} or {"levelLine": id}, in that order.
std::optional<RegionYEdge> read_region_y_edge(const Json& value);
// One region; none when the value is not an object or a present `x` / `y`
// has an edge that does not read.
std::optional<ShadedRegion> shaded_region_style(const Json& value);
// The readable regions of `annotations.shadedRegions`, in key order.
std::vector<std::pair<std::string, ShadedRegion>> shaded_regions_list(const Json& document);

Json region_x_edge_to_json(const RegionXEdge& edge);
Json region_y_edge_to_json(const RegionYEdge& edge);
// The form written back to `annotations.shadedRegions.<id>`, defaults that
// reading filled in written out; a non-finite number becomes null.
Json shaded_region_to_json(const ShadedRegion& region);

}  // namespace kg::chart::shaded_regions
