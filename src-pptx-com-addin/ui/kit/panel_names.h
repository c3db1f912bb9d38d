// The accessible names of a kit panel's controls: each control is named
// after its row and, for a check box in a table, after the column it
// stands in ("Series 1: Legend" rather than the box's own empty text). The
// nodes are what the panel's screen-reader view and its state snapshot
// list, one per control in the panel's order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"
#include "src-pptx-com-addin/ui/kit/panel_layout.h"

namespace kg::addin::kit {

struct KitPanelControlNode {
    std::string id;
    std::string name;
    std::uint32_t control_type = 50000;  // 50000 button, 50002 check box, 50003 combo box, 50015 slider
    bool enabled = true;
    std::uint8_t toggle = 2;  // 0 off, 1 on, 2 does not toggle
    friend bool operator==(const KitPanelControlNode&, const KitPanelControlNode&) = default;
};

// The nodes of one row's controls, in order: "<row title>: <text>", where
// the text is the control's label (else the kit's own text of it) or, for
// a check box of a table, the heading of its column. `columns`: the
// panel's columns (the first heads the row titles; each further one takes
// its count of the row's controls, by the place of the first control with
// the same id); a column without a heading ends the search.
std::vector<KitPanelControlNode> name_panel_controls(const toolbar::ToolbarControlGroup& row,
                                                     const std::vector<PanelColumn>& columns);

}  // namespace kg::addin::kit
