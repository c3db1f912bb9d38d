// Edits of the direct series labels a chart shows beside its plot instead
// of a legend: the reset of their manual places, the offset a drag leaves,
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

// "directLabels.overrides.<digits>.manualPlacement".
bool is_direct_label_override_path(std::string_view path);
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
// Null within 3 units of the automatic place, else {"dx", "dy"} to one decimal.
Json direct_label_offset_value(double dx, double dy);
// The direct labels from one id to the other, sorted by their centres along
// the labels' run; none unless both are drawn direct labels.
std::optional<std::vector<const overlay::OverlayElement*>> direct_label_range(
    const std::vector<overlay::OverlayElement>& elements, bool horizontal, std::string_view first, std::string_view second);

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};
// The 13.5-unit side button beside the drawn direct labels, kept inside the bounds.
std::optional<Box> direct_label_side_button_box(const Json& document, const std::vector<overlay::OverlayElement>& elements,
                                                const Box& bounds);

}  // namespace kg::addin::menu
