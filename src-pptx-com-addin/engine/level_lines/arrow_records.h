// The records the arrow geometry works on: one per drawable difference arrow
// and one per CAGR arrow, with the arrow's ends, offsets, label position,
// line width and label size. They are read from the chart model's arrow
// entries (`ChartModel::annotations`) and from the arrow anchor map of the
// laid-out chart, not from the drawing.
//
//   difference arrow   both ends on series rows (clustered, single) or on
//                      column totals; label at `labelPositionIndex` / 6
//                      (0 to 6, else the middle); label "+d" and "+p %"
//   CAGR arrow         the same ends; label the growth rate; lane pair
//                      (0, 0.5) until the lane step moves it
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchors.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_anchor_map.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_endpoint_offsets.h"
#include "src-pptx-com-addin/engine/level_lines/arrow_lanes.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart {

struct DifferenceArrowRecord {
    bool start_on_series = false;
    std::uint64_t start_row = 0;
    bool end_on_series = false;
    std::uint64_t end_row = 0;
    bool offset_present = false;
    double connector_offset = 0;  // `horizontalYOffset`, negated in horizontal charts
    std::uint64_t start_column = 0;
    std::uint64_t end_column = 0;
    double label_position = 0.5;  // fraction along the arrow
    double line_width = 1.5;      // px
    double label_across = 0;      // label box extent along the category axis
    double label_along = 0;       // and along the value axis

    friend bool operator==(const DifferenceArrowRecord&, const DifferenceArrowRecord&) = default;
};

struct CagrArrowRecord {
    bool start_on_series = false;
    std::uint64_t start_row = 0;
    bool end_on_series = false;
    std::uint64_t end_row = 0;
    bool start_offset_present = false;
    double start_offset = 0;  // `startYOffset`, negated in horizontal charts
    bool end_offset_present = false;
    double end_offset = 0;  // `endYOffset`, likewise
    std::uint64_t start_column = 0;
    std::uint64_t end_column = 0;
    std::pair<double, double> lane{0, 0.5};  // lane offset, label fraction
    double line_width = 1.5;
    double label_across = 0;
    double label_along = 0;

    friend bool operator==(const CagrArrowRecord&, const CagrArrowRecord&) = default;
};

struct KeyedDifferenceRecord {
    std::string key;
    ArrowEndpointOffsets offsets;
    DifferenceArrowRecord record;
};

struct KeyedCagrRecord {
    std::string key;
    CagrArrowRecord record;
};

// An end's series row in clustered and single charts: `startSeries` or
// `endSeries` when it is a number >= 0 whose truncation is below the series
// count, else 0.
std::uint64_t arrow_end_row(const ChartContext& context, const ArrowAnnotation& entry, bool is_start);

// The value of the first anchor of the column (in clustered and single charts
// the first that stands for the row); 0 when there is none.
double arrow_anchor_value(const ChartContext& context, const ArrowAnchorMap& map, std::uint64_t column,
                        std::uint64_t row);

// The label texts of a difference arrow between two values: the signed
// difference in the entry's absolute format, and the signed change relative
// to |start| in its percentage format (0 from a start of 0).
std::pair<std::string, std::string> difference_label_texts(const ChartContext& context, const AnnotationStyle& style,
                                                           double start_value, double end_value);

// `metrics.context` is the chart.
DifferenceArrowRecord difference_arrow_record(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                              const ArrowEntry& entry, double start_value, double end_value);
CagrArrowRecord cagr_arrow_record(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                  const ArrowEntry& entry, double start_value, double end_value);

// The records of an entry with the values of its two sites.
KeyedDifferenceRecord difference_arrow_record_step(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                                   const ArrowEntry& entry, const ArrowEndpointOffsets& offsets);
KeyedCagrRecord cagr_arrow_record_step(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                       const ArrowEntry& entry);

// The difference arrows that draw something: start and end differ, or, in
// clustered and single charts, the two series differ (each read as 0 when
// missing or not a valid row).
std::vector<ArrowEntry> keep_difference_entries_for_records(const ChartContext& context,
                                                            const std::vector<ArrowEntry>& entries);

struct AnnotationArrows {
    std::vector<KeyedDifferenceRecord> difference;
    std::vector<KeyedCagrRecord> cagr;
};

// The lane-step forms of the records (oriented frame; offsets that are not
// finite count as absent).
LaneArrow lane_arrow_of(const DifferenceArrowRecord& record, const ArrowEndpointOffsets& offsets);
SlopedArrowSpec sloped_arrow_of(const CagrArrowRecord& record);

// Writes the lane step's results back: a difference arrow keeps its end
// shifts and takes the signed push as its `lane_dy`; a CAGR arrow takes
// (push, label position) as its lane pair. Results whose id matches no
// record are dropped.
void apply_arrow_lanes(AnnotationArrows& arrows, const ArrowLaneResults& results);

// One arrow of the chart as the space requests measure it, without its id.
struct DifferenceArrowShape {
    ArrowEndpointOffsets offsets;
    DifferenceArrowRecord record;
};
using ArrowShape = std::variant<DifferenceArrowShape, CagrArrowRecord>;

// The arrows of `collect_annotation_arrows` (lanes as the map was built):
// the difference arrows when asked, then the CAGR arrows when asked, each in
// key order.
std::vector<ArrowShape> arrow_shapes_for_requests(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                                  bool differences, bool cagrs);

// The arrow geometry of one build, while its switch is on: the anchor map of
// the laid-out chart and the arrow records worked out on it (lanes already
// applied when the map was built with lanes). The arrow layouts place their
// arrows by it instead of by their own bracket and slope rules.
struct ArrowPlacement {
    const ArrowAnchorMap* map = nullptr;  // borrowed
    AnnotationArrows arrows;

    const KeyedDifferenceRecord* difference(std::string_view key) const;
    const KeyedCagrRecord* cagr(std::string_view key) const;
};

// The difference-arrow records (with their shared-end offsets) and the CAGR
// records of the chart, each in key order. With `lanes` on, the arrows are
// then moved into lanes (`assign_arrow_lanes`).
AnnotationArrows collect_annotation_arrows(const text::TextMetrics& metrics, const ArrowAnchorMap& map,
                                           bool lanes = false);

}  // namespace kg::chart
