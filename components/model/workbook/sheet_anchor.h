// Where a drawing object (chart, picture, shape, slicer) sits on a sheet.
// Plain values: copying one copies all its texts, lists and bytes. Field
// names and enumerator names are the spellings saved workbooks use;
// enumerators are listed in code order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "components/core/cell_ref.h"

namespace kg::sheet {

enum class AnchorMode : std::uint8_t { MoveAndSize, MoveOnly, Absolute };

// Where a chart, picture, shape or slicer sits: the cell holding its top-left
// corner, the corner's offset inside that cell and the size, in pixels.
struct Anchor {
    CellRef cell;
    float dx = 0, dy = 0;
    float width = 0, height = 0;
    AnchorMode mode = AnchorMode::MoveAndSize;
    friend bool operator==(const Anchor&, const Anchor&) = default;
};

// The kinds of drawing object that share one stacking order on a sheet.
enum class DrawingKind : std::uint8_t { Chart, Image, Shape };

// One chart, picture or shape of a sheet, by its kind and id.
struct DrawingRef {
    DrawingKind kind = DrawingKind::Shape;
    std::uint32_t id = 0;
    friend bool operator==(const DrawingRef&, const DrawingRef&) = default;
};

// One object in a sheet's stacking order: its kind and its place in the
// sheet's list of that kind.
struct DrawingSlot {
    DrawingKind kind = DrawingKind::Shape;
    std::size_t index = 0;
    friend bool operator==(const DrawingSlot&, const DrawingSlot&) = default;
};

}  // namespace kg::sheet
