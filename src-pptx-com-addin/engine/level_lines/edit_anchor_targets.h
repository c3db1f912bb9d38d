// The places on a laid-out chart that an annotation anchor can point to, for
// the add-in's editing overlay: the category slots (one per category, or per
// category and visible bar series in clustered charts) with the default
// anchor of each, and every resolvable anchor target (each data point, then
// each level line at each vertical line position) with its screen point.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/engine/level_lines/annotation_context.h"

namespace kg::chart {

struct CategorySlot {
    bool series_slot = false;  // false: the whole category
    std::size_t series = 0;    // series_slot only
    std::size_t category = 0;
    double along = 0;          // the slot's middle along the category axis, px

    friend bool operator==(const CategorySlot&, const CategorySlot&) = default;
};

struct ScreenAnchor {
    bool found = false;
    double x = 0, y = 0;  // canvas pixels

    friend bool operator==(const ScreenAnchor&, const ScreenAnchor&) = default;
};

struct DataPointTarget {
    std::size_t category = 0, series = 0;
    friend bool operator==(const DataPointTarget&, const DataPointTarget&) = default;
};
struct LevelLineTarget {
    std::string line_id;
    std::size_t position_index = 0;
    friend bool operator==(const LevelLineTarget&, const LevelLineTarget&) = default;
};

struct AnchorTarget {
    std::variant<DataPointTarget, LevelLineTarget> anchor;
    double x = 0, y = 0;

    friend bool operator==(const AnchorTarget&, const AnchorTarget&) = default;
};

struct EditAnchorTargets {
    std::vector<CategorySlot> slots;
    std::vector<ScreenAnchor> slot_defaults;  // one per slot
    std::vector<AnchorTarget> targets;        // data points, then level lines
};

// {"columnIndex": category, "seriesIndex": series} resolved, in screen
// coordinates (swapped on horizontal charts).
ScreenAnchor data_point_screen_anchor(const AnnotationContext& context, std::size_t category, std::size_t series);

// Empty lists for a chart without categories, with an empty value domain or
// without an annotation context.
EditAnchorTargets layout_level_lines_for_edit(const ChartLayout& layout, const text::TextMetrics& metrics,
                                              const AnnotationLabelExtents* extents = nullptr);

}  // namespace kg::chart
