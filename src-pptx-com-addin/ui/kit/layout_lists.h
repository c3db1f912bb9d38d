// List steps of the kit's layouts: the vertical places of menu rows, the
// row centres an up or down key can move to, column widths raised to their
// controls, and flat lists of a toolbar's controls.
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
// The centres of the rows beyond the current one (below when `down`), in
// box order.
std::vector<double> row_centres_beyond(const std::vector<Box>& rows, double current_centre, double quarter, bool down);

struct ControlSize {
    bool present = false;
    double size = 0;
};
std::vector<double> widen_columns(std::vector<double> widths, const std::optional<std::vector<ControlSize>>& sizes,
                                  std::size_t first, double s, double inner_margin);

std::vector<const KitControl*> flatten_group_controls(const std::vector<std::vector<KitControl>>& groups);
std::vector<std::vector<const KitControl*>> controls_per_row(
    const std::vector<std::vector<std::vector<KitControl>>>& rows);
std::vector<const std::vector<KitControl>*> non_empty_groups(const std::vector<std::vector<KitControl>>& groups);

}  // namespace kg::addin::kit
