// The edit bodies of drawing shapes that several modules run: adding a shape
// (the insert commands, and ink strokes drawn with the pen) and turning an
// ink stroke into the plain shape it looks like.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "components/engine/lib/edit_transaction.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet {

// "Rectangle", "RoundedRectangle", ..., "Ink": the kind's name as saved and shown.
std::string_view shape_kind_name(ShapeKind kind);

// One point of an ink stroke, relative to the stroke's box.
struct InkPoint {
    double x = 0;
    double y = 0;
};
// Whether some point lies closer than 0.15 x max(min(width, height), 8) to
// (x, y): the reach of a corner of the box a stroke passes through.
bool points_near(std::span<const InkPoint> points, double x, double y, double width, double height);
// The plain shape a stroke in a box of width by height looks like: a Line
// when its ends are a quarter of the box's longer side apart or more (or it
// has no points); a Rectangle near three corners; a Triangle near the top
// middle and both bottom corners; else an Ellipse.
ShapeKind ink_outline_kind(std::span<const InkPoint> points, double width, double height);

// Appends the shape (id given) to the sheet's shapes: {"shape": id}.
CmdResult add_shape_body(EditContext& ctx, std::uint32_t sheet, Shape shape);

// The ink stroke with that id (else the sheet's last ink stroke) becomes a
// Line (an open stroke), or a Rectangle, Ellipse or Triangle by which corners
// and which top middle of its box the stroke passes near; its points are
// dropped and its box kept. {"kind": name}. No stroke: invalid parameters
// of `draw.inkToShape`, "no ink stroke to convert".
CmdResult classify_ink_stroke(EditContext& ctx, std::uint32_t sheet, std::optional<std::uint32_t> id);

}  // namespace kg::sheet
