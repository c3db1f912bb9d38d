// The edit bodies of drawing shapes that several modules run: adding a shape
// (the insert commands, and ink strokes drawn with the pen) and turning an
// ink stroke into the plain shape it looks like.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "components/engine/lib/edit_transaction.h"
#include "components/engine/workbook/drawings.h"

namespace kg::sheet {

// "Rectangle", "RoundedRectangle", ..., "Ink": the kind's name as saved and shown.
std::string_view shape_kind_name(ShapeKind kind);

// Appends the shape (id given) to the sheet's shapes: {"shape": id}.
CmdResult add_shape_body(EditContext& ctx, std::uint32_t sheet, Shape shape);

// The ink stroke with that id (else the sheet's last ink stroke) becomes a
// Line (an open stroke), or a Rectangle, Ellipse or Triangle by which corners
// and which top middle of its box the stroke passes near; its points are
// dropped and its box kept. {"kind": name}. No stroke: invalid parameters
// of `draw.inkToShape`, "no ink stroke to convert".
CmdResult classify_ink_stroke(EditContext& ctx, std::uint32_t sheet, std::optional<std::uint32_t> id);

}  // namespace kg::sheet
