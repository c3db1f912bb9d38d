// The pointer shape and the tip the grid shows under a resting pointer:
// the freeze grips, the resize corner of the selected object, the header
// borders, the fill handle, the selection's border, the cells and the
// column headers, first match first.
#pragma once

#include <optional>
#include <string>

#include "components/engine/lib/engine.h"
#include "components/ui-desktop/grid/grid_drags.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

struct GridHover {
    toolkit::CursorIcon cursor = toolkit::CursorIcon::Default;
    std::string tip;             // English; empty for none
    bool translated_tip = false; // the tip goes through the interface language
};

struct GridHoverInput {
    const GridLayout& layout;
    const Sheet& sheet;
    const Selection& selection;
    toolkit::Point pointer;  // laid-out coordinates
    const GridDragState& drag;
    bool object_corner = false;  // on the selected object's resize corner, or resizing it
    bool freeze_allowed = true;
    bool editor_open = false;
};

GridHover grid_hover_feedback(const GridHoverInput& in);

// The cell under a resting pointer after this frame (notes and link tips
// show for it): the cell under a point of the cells; kept over a freeze
// grip (where freezing is allowed); none elsewhere.
std::optional<CellRef> next_hover_cell(const GridLayout& layout, toolkit::Point pointer,
                                       const std::optional<CellRef>& previous, bool freeze_allowed);

}  // namespace kg::sheet::ui
