// The records of a laid-out annotation (a level line, CAGR arrow, difference
// arrow or level arrow): its finished elements, its bounds and the edit
// handles it offers. The settled layout (`ChartLayout`) holds them; the
// builder that draws them is `annotations/annotation_shape.h`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"

namespace kg::chart::annotations {

// ---- Edit handles -----------------------------------------------------------

// One end of an arrow as a handle names it: a series row, or the column total.
struct ArrowEndpointRef {
    bool series = false;
    std::uint64_t row = 0;

    friend bool operator==(const ArrowEndpointRef&, const ArrowEndpointRef&) = default;
};

// Kind 0: an end of a CAGR or difference arrow.
struct ArrowEndHandle {
    std::uint64_t start_column = 0;
    ArrowEndpointRef start_endpoint;
    std::uint64_t end_column = 0;
    ArrowEndpointRef end_endpoint;
    bool cagr = false;
    bool is_start = false;

    friend bool operator==(const ArrowEndHandle&, const ArrowEndHandle&) = default;
};

// How a level-arrow anchor names its place: a level line (by id and optional
// position index) or a data point (column and optional series).
struct LevelAnchorId {
    bool level_line = false;
    std::string line_id;                        // level lines only
    std::optional<std::uint64_t> position_index;  // level lines only
    std::uint64_t column_index = 0;             // data anchors only
    std::optional<std::uint64_t> series_index;  // data anchors only

    friend bool operator==(const LevelAnchorId&, const LevelAnchorId&) = default;
};

// Kind 1: one of the two anchors of a level arrow.
struct LevelArrowAnchorHandle {
    LevelAnchorId anchor;
    bool is_first = false;

    friend bool operator==(const LevelArrowAnchorHandle&, const LevelArrowAnchorHandle&) = default;
};

// Kind 2: the spine of a level arrow, movable between the vertical line
// positions of the chart.
struct LevelArrowSpineHandle {
    std::vector<double> positions;
    std::uint64_t position_index = 0;

    friend bool operator==(const LevelArrowSpineHandle&, const LevelArrowSpineHandle&) = default;
};

// Kind 3: the connector of a difference arrow.
struct DifferenceConnectorHandle {
    double connector = 0;  // value-axis position before the offsets
    double start = 0, end = 0;
    double offset = 0;  // `horizontalYOffset` read, 0 when absent
    bool negative = false;

    friend bool operator==(const DifferenceConnectorHandle&, const DifferenceConnectorHandle&) = default;
};

// Kind 4: the label of a difference arrow, movable along its track.
struct DifferenceLabelHandle {
    bool has_position_index = false;
    std::uint64_t position_index = 0;
    double track_from = 0, track_to = 0;

    friend bool operator==(const DifferenceLabelHandle&, const DifferenceLabelHandle&) = default;
};

// Kind 5: one end of a CAGR arrow, moved along the value axis.
struct CagrEndHandle {
    double coordinate = 0;  // before the offset
    double offset = 0;      // `startYOffset` / `endYOffset` read, 0 when absent
    bool is_start = false;

    friend bool operator==(const CagrEndHandle&, const CagrEndHandle&) = default;
};

// Kind 6: both ends of a CAGR arrow at once.
struct CagrBothHandle {
    double start = 0, end = 0;  // before the offsets
    double start_offset = 0, end_offset = 0;

    friend bool operator==(const CagrBothHandle&, const CagrBothHandle&) = default;
};

// The variant index is the handle kind's code: 0 arrow_end,
// 1 level_arrow_anchor, 2 level_arrow_spine, 3 difference_connector,
// 4 difference_label, 5 cagr_end, 6 cagr_both.
using AnnotationHandleKind = std::variant<ArrowEndHandle, LevelArrowAnchorHandle, LevelArrowSpineHandle,
                                          DifferenceConnectorHandle, DifferenceLabelHandle, CagrEndHandle,
                                          CagrBothHandle>;


struct AnnotationHandle {
    AnnotationHandleKind kind;
    double x = 0, y = 0;  // position, px

    friend bool operator==(const AnnotationHandle&, const AnnotationHandle&) = default;
};

// ---- Shapes -------------------------------------------------------------------

// One laid-out annotation.
struct AnnotationShape {
    std::string key;
    std::vector<DrawElement> elements;  // in the order they were added
    std::vector<AnnotationHandle> handles;  // set by the arrow layouts that offer them
    // Bounds in px, each rounded half up; +-inf when nothing was drawn.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    friend bool operator==(const AnnotationShape&, const AnnotationShape&) = default;
};

}  // namespace kg::chart::annotations
