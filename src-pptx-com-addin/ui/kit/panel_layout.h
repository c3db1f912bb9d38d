// Kit panels: a framed block of titled rows of controls (a list panel),
// laid out into the same `PanelLayout` the toolbar strip gives, for the
// panel painter and the window's hit-tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui/kit/controls.h"

namespace kg::addin::kit {

struct PanelColumn {
    std::string title;
    std::uint64_t count = 0;  // controls each row places in this column
};

// Preset widths (design px) of known tables: a "Series" table of 4 columns
// 180, 60, 60, 60; a "Column" table of 3 columns none, 120, 110.
std::vector<std::optional<double>> column_width_presets(const std::vector<PanelColumn>& columns);

// Without columns a list panel: each group is a row titled with its title
// in upper case, its hint at the right, its controls on a line below. With
// columns a table: the group titles in the first column, each row's
// controls dealt to the value columns by their counts (a leading text
// entry stands in the label column); controls beyond the columns' counts
// get no box.
PanelLayout layout_kit_panel(const std::optional<std::string>& title, const std::vector<PanelColumn>& columns,
                             const std::vector<ToolbarGroup>& rows, double s, const MeasureText& measure);

}  // namespace kg::addin::kit
