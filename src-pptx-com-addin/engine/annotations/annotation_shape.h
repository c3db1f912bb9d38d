// One laid-out annotation (a level line, CAGR arrow, difference arrow or
// level arrow) and the builder that draws it. Layout works in canvas pixels;
// every length put into an element is pixels x 0.75 (points).
//
//   AnnotationBuilder b = new_annotation_builder(context, key, entry);
//   add_annotation_path(b, "line", path, b.line_width, dash, false);
//   add_annotation_path(b, "head", triangle, 0, std::nullopt, true);
//   add_label_box(b, lines, x, "middle", label_shape(entry));
//   AnnotationShape shape = finish_annotation(std::move(b));
//
// Element ids are "annotation-<key>-<name>"; the label box is named "pill"
// whatever its shape, its text lines "text-<part>".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/annotations/label_lines.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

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

// The overlay's name of a handle kind ("arrow_end", ...).
std::string_view annotation_handle_kind_name(const AnnotationHandleKind& kind);

struct AnnotationHandle {
    AnnotationHandleKind kind;
    double x = 0, y = 0;  // position, px

    friend bool operator==(const AnnotationHandle&, const AnnotationHandle&) = default;
};

// ---- Shapes and the builder --------------------------------------------------

// One laid-out annotation.
struct AnnotationShape {
    std::string key;
    std::vector<DrawElement> elements;  // in the order they were added
    std::vector<AnnotationHandle> handles;  // set by the arrow layouts that offer them
    // Bounds in px, each rounded half up; +-inf when nothing was drawn.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    friend bool operator==(const AnnotationShape&, const AnnotationShape&) = default;
};

// Bounds in px; empty while min > max. NaN coordinates never widen them.
struct AnnotationBounds {
    double min_x, min_y, max_x, max_y;

    static AnnotationBounds empty();
    void widen(double x0, double y0, double x1, double y1);
};

struct AnnotationBuilder {
    std::string key;
    std::string font_family;                // annotation_font_family of the entry
    std::optional<PaletteColor> line_colour;  // `lineColor`, "#000000"; none when unusable
    double line_width = 1.5;                // `lineWidth` when a number > 0, px
    std::vector<DrawElement> elements;
    AnnotationBounds bounds = AnnotationBounds::empty();
};

AnnotationBuilder new_annotation_builder(const ChartContext& context, std::string_view key, const AnnotationStyle& style);

// An element of the annotation on the given bounds (px): id, key, kind and
// frame set, nothing drawn yet. Neither added to the builder nor widening it.
DrawElement new_annotation_element(const AnnotationBuilder& builder, std::string_view name, double x0, double y0,
                                   double x1, double y1);

// Adds one path element: filled with the line colour, or stroked with it at
// `stroke_width` px and the dash list. The bounds grow by the path's end
// points (a quad's control point does not count).
void add_annotation_path(AnnotationBuilder& builder, std::string_view name, const std::vector<PathCommand>& path,
                         double stroke_width, std::optional<std::vector<double>> dash, bool filled);


// Adds the label box ("pill") and one text element per line ("text-<part>"),
// the box centred on the lines' text bounds. `text_anchor` is "start", "end"
// or anything else for centred lines. No lines: (anchor x, 0, 0, 0) and
// nothing added.
Rect add_label_box(AnnotationBuilder& builder, const std::vector<LabelLine>& lines, double anchor_x,
                      std::string_view text_anchor, std::string_view shape);

// The ellipse inscribed in the box as sixteen quadratic arcs, in px.
std::vector<PathCommand> ellipse_path(double x, double y, double width, double height);

AnnotationShape finish_annotation(AnnotationBuilder&& builder);

}  // namespace kg::chart::annotations
