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
#include "src-pptx-com-addin/engine/edges/annotation_shapes.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart::annotations {

// The overlay's name of a handle kind ("arrow_end", ...).
std::string_view annotation_handle_kind_name_for_tests(const AnnotationHandleKind& kind);

// ---- The builder --------------------------------------------------------------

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
