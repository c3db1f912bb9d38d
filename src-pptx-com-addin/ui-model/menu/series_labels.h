// Edits of the direct series labels a chart shows beside its plot instead
// of a legend: the reset of their manual places, their arrow-key nudges,
// the side they sit on, a shift-click's run of labels and the box of the
// small button that flips their side.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::menu {

// The elements whose id is a direct-label id ("directLabel-<n>"), in order.
std::vector<const overlay::OverlayElement*> direct_label_elements(const std::vector<overlay::OverlayElement>& elements);

// A copy of an overrides object keeping, of its object members, what is
// left without `manualPlacement` (members left empty, and members that are
// not objects, dropped).
Json overrides_without_manual_places(const Json& overrides);
// The overrides without their manual places (members left empty dropped);
// none when no member holds a manual place.
std::optional<EditCommand> reset_direct_label_positions_command(const Json& document);
// Per drawn direct label, its automatic place (the engine's placed label
// without the label's manual offset) minus the anchor of its drawn box: a
// label moved 2.25 units right of its place has x -2.25.
std::vector<DirectLabelOffsetEntry> direct_label_offsets(const chart::ChartLayout& layout,
                                                         const chart::ChartDrawing& drawing);
// The arrow keys on selected direct labels (37 left, 38 up, 39 right, else
// down; 10 units with `large`, else 1): each selected series with a drawn
// label gets its offset plus the step at
// "directLabels.overrides.<s>.manualPlacement", to one decimal, in one
// composite command; none when no selected series has a drawn label.
std::optional<EditCommand> nudge_direct_labels_command(const chart::ChartLayout& layout,
                                                       const chart::ChartDrawing& drawing,
                                                       const std::vector<std::uint32_t>& series, std::uint32_t key,
                                                       bool large);
// The direct labels from one id to the other, sorted by their centres along
// the labels' run; none unless both are drawn direct labels.
std::optional<std::vector<const overlay::OverlayElement*>> direct_label_range(
    const std::vector<overlay::OverlayElement>& elements, bool horizontal, std::string_view first, std::string_view second);

// The 13.5-unit button that flips the labels' side: right of the drawn
// direct labels when they are placed above or below the plot, else above
// them, kept inside the bounds; none without a drawn direct label.
std::optional<chart::Rect> direct_label_side_button_box(const Json& document,
                                                        const std::vector<overlay::OverlayElement>& elements,
                                                        const chart::Rect& bounds);

}  // namespace kg::addin::menu
