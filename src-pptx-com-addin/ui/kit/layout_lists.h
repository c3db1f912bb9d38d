// List steps of the kit's layouts: the vertical places of menu rows, column
// widths raised to their controls, and flat lists of a toolbar's controls
// (the row centres an up or down key can move to: `row_centres_beyond`,
// ui-model/toolbar/popup_model.h).
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui/kit/controls.h"

namespace kg::addin::kit {

enum class MenuRowKind : std::uint8_t { Heading, Icon, Plain };

// (top, height) per row: round(base × s) + max(round(s), 1), the last row
// less the bottom trim; base 25.33 heading, 27.67 icon row, plain 32 when
// tall else 28.
std::vector<std::pair<double, double>> menu_row_positions(const std::vector<MenuRowKind>& rows, double s, bool tall,
                                                          double bottom_trim, double start);

struct ControlSize {
    bool present = false;
    double size = 0;
};
std::vector<double> widen_columns(std::vector<double> widths, const std::optional<std::vector<ControlSize>>& sizes,
                                  std::size_t first, double s, double inner_margin);

// The controls of the groups (a toolbar row's sections), group after group.
std::vector<const KitControl*> flatten_group_controls(const std::vector<ToolbarSection>& groups);
// Per row, the controls of its sections.
std::vector<std::vector<const KitControl*>> controls_per_row(const std::vector<ToolbarGroup>& rows);
// The sections that hold a control.
std::vector<const ToolbarSection*> non_empty_groups(const std::vector<ToolbarSection>& groups);

}  // namespace kg::addin::kit
