// The engine's result for one chart: a canvas size and a flat list of draw
// elements in painting order (back to front), each with an id that stays the
// same from one build to the next. Every length is in points (layout pixels
// x 0.75); the origin is the canvas's top-left corner and y grows downwards.
//
// How a reader interprets an element's geometry:
//   has `path`                                    freeform with that outline
//   no path/text, stroke, no fill, width or
//     height 0                                    line (x, y) -> (x + width, y + height)
//   has `text`                                    text box on the bounds (or box_size)
//   anything else                                 rectangle, rounded by corner_radius
//                                                 or rounded_end
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/style/palette_color.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

// Drawings are in points; layouts in canvas pixels (CSS pixels, 96 per inch).
inline constexpr double kPointsPerPixel = 0.75;

enum class ElementKind : std::uint8_t {
    PlotArea = 0,    // "plotArea"; not drawn as a shape
    Segment = 1,     // bars, columns, Mekko and waterfall segments
    TotalLabel = 2,
    DataLabel = 3,   // data labels and pie series labels
    // 4: no builder emits it; readers treat it like PlotArea
    AxisLabel = 5,
    Gridline = 6,
    AxisTitle = 7,
    Title = 8,
    Subtitle = 9,
    Footnote = 10,
    Block = 11,      // other docked blocks such as "legend"; not drawn as a shape
    LegendItem = 12,
    Annotation = 13, // waterfall connectors, shaded regions, annotation parts
    TextBox = 14,    // free text boxes "textBox-{id}"
    Point = 15,      // point markers and scatter points
    Line = 16,       // series lines, area outlines, leadlines, pie leaders
    // 17: no builder emits it
    Other = 18,      // frame, axis lines, tick marks, break marks, area fills, ...
};

// The kind a drawing's JSON names ("Segment"); none for unknown names.
std::optional<ElementKind> element_kind_from_name(std::string_view name);

// An element's side as the drawing's JSON numbers it: 0 top, 1 bottom,
// 2 left, 3 right (stored drawings keep these numbers); none for another.
std::uint8_t drawing_side_code(Side side);
std::optional<Side> side_from_drawing_code(std::uint64_t code);

enum class PathVerb : std::uint64_t {
    MoveTo = 0,     // a, b = x, y
    LineTo = 1,     // a, b = x, y
    QuadTo = 2,     // a, b = control point; c, d = end point
    Close = 3,
};

// One path step; every command has the same size. Unused operands are 0.
struct PathCommand {
    PathVerb verb = PathVerb::MoveTo;
    double a = 0, b = 0, c = 0, d = 0;

    static PathCommand move_to(double x, double y) { return {PathVerb::MoveTo, x, y, 0, 0}; }
    static PathCommand line_to(double x, double y) { return {PathVerb::LineTo, x, y, 0, 0}; }
    static PathCommand quad_to(double cx, double cy, double x, double y) {
        return {PathVerb::QuadTo, cx, cy, x, y};
    }
    static PathCommand close() { return {PathVerb::Close, 0, 0, 0, 0}; }

    friend bool operator==(const PathCommand&, const PathCommand&) = default;
};

// One drawn element. Builders start from this default (every optional absent,
// rounded_end_radius 0, visible 1) and set the kind and what they need.
struct DrawElement {
    std::optional<double> stroke_width;   // points; readers use 0.75 when stroked without one
    std::optional<double> corner_radius;  // all four corners; capped at half the shorter side
    std::optional<double> fill_opacity;   // 0..1, absent = 1
    std::optional<TextStyle> text;
    std::string id;
    // Ties the element to what it shows: "frame", "axisLine", "tickMark {i}",
    // "axisTitle", "sizeKey", "waterfall-connector-{i}", a text box's id, a
    // gridline's tick value or an annotation's id.
    std::optional<std::string> key;
    std::optional<std::string> tag;  // "early" on direct series labels
    std::optional<std::vector<PathCommand>> path;
    std::optional<std::vector<double>> dash;  // multiples of the stroke width; absent = solid
    std::optional<std::vector<PathCommand>> spare_path;  // carried unchanged
    // (top colour, bottom colour); when present `fill` holds the top colour.
    std::optional<std::pair<std::string, std::string>> gradient;
    std::optional<PaletteColor> fill;
    std::optional<PaletteColor> stroke;
    std::optional<std::uint32_t> series;
    std::optional<std::uint32_t> category;
    std::optional<Side> rounded_end;  // side whose two corners are rounded
    double rounded_end_radius = 0;           // 0 when rounded_end is absent
    double x = 0, y = 0, width = 0, height = 0;
    std::uint8_t visible = 1;                // 0 = listed but not drawn
    // A data label the label cap left out (it is unshown too). Labels the
    // placement could not show are unshown without it: the cap's notice
    // counts only the labels the cap took away.
    bool over_cap = false;
    std::optional<Side> side;         // axis side of axis elements
    ElementKind kind = ElementKind::Other;

    friend bool operator==(const DrawElement&, const DrawElement&) = default;
};

// How readers interpret an element's geometry (see the table at the top).
enum class ElementShape { Path, Line, TextBox, Rectangle };
ElementShape element_shape(const DrawElement& element);

// The corner radius a reader draws: `radius` capped at half the shorter side
// of the bounds (0 for a negative or NaN radius).
double capped_corner_radius(const DrawElement& element, double radius);

// The widths of one label group's texts, in points: by part tag (0 to 3),
// each text with its flag, and by side (0 top, 1 bottom, 2 left, 3 right or
// any other side key).
struct LabelWidth {
    std::string text;
    double width = 0;
    bool flag = false;
    friend bool operator==(const LabelWidth&, const LabelWidth&) = default;
};
struct LabelWidthTables {
    std::map<std::uint8_t, std::vector<LabelWidth>> by_part;
    std::map<std::uint8_t, std::vector<LabelWidth>> by_side;  // flags clear
    friend bool operator==(const LabelWidthTables&, const LabelWidthTables&) = default;
};

// Keys and values of one padding pass summary.
using PaddingPassSummary = std::pair<std::map<std::string, double>, std::map<std::string, double>>;

struct ChartDrawing {
    std::string id;         // the document's `id` when it is a string, else "chart"
    std::string generator;  // kGeneratorName for every drawing the build returns
    std::vector<DrawElement> elements;  // painting order, back to front
    std::vector<PaddingPassSummary> padding_passes;  // always empty from the build
    // The seed's axis label widths, one pair of tables per label group;
    // always empty from the build.
    std::vector<LabelWidthTables> label_widths;
    std::vector<std::string> unserved_requests;
    std::optional<std::uint32_t> padding_pass_count;
    bool padding_unsettled = false;
    std::optional<bool> padding_settled;
    double width = 0;   // points
    double height = 0;  // points
    std::uint32_t version = 1;

    // A drawing with no elements and no padding summary.
    static ChartDrawing make(std::string id, std::string generator, double width, double height);

    friend bool operator==(const ChartDrawing&, const ChartDrawing&) = default;
};

// Makes room in `elements` for `more` elements to be appended: grown at once
// (and by at least half again, for the lists after them), so the elements
// already there move once, not at every doubling.
void reserve_more_elements(std::vector<DrawElement>& elements, std::size_t more);

// The drawing id of a document: its `id` when that is a JSON string (even
// empty), otherwise "chart".
std::string drawing_id_for_document(const Json& document);

}  // namespace kg::chart
