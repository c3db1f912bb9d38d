/*
 * Describes the controls of one toolbar row for a screen reader, giving each a spoken name, a
 * control type, whether it has an action, and its toggle state. Names begin with the row's name; a
 * check box in a table is named by its column, found from its place in the row.
 */
#include "src-pptx-com-addin/ui/kit/panel_names.h"

#include <optional>
#include <variant>

namespace kg::addin::kit {

namespace {

using toolbar::KitControlKind;

// The column heading a control at `position` of its row stands under; none
// without a table or past the columns.
std::optional<std::string> column_heading(const std::vector<PanelColumn>& columns, std::size_t position) {
    if (columns.size() < 2) return std::nullopt;
    std::uint64_t total = 0;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        // The total is the first position past this column. With value counts 1 and 2, position 0
        // falls in the first, 1 and 2 in the second, and 3 in none. An untitled column met on the
        // way ends the search.
        total += columns[c].count;
        if (columns[c].title.empty()) return std::nullopt;
        if (position < total) return columns[c].title;
    }
    return std::nullopt;
}

// The screen-reader control type and toggle state of a control kind.
std::pair<std::uint32_t, bool> control_type_of(KitControlKind kind) {
    // The flag tells whether the kind reports an on or off state; kinds not listed do not.
    switch (kind) {
        case KitControlKind::Dropdown:
        case KitControlKind::FontDropdown:
        case KitControlKind::ChartTypeDropdown:
        case KitControlKind::PreviewChoice:
        case KitControlKind::Exponent: return {50003, false};
        case KitControlKind::StyleButton:
        case KitControlKind::Segment: return {50000, true};
        case KitControlKind::CheckBox: return {50002, true};
        case KitControlKind::Slider: return {50015, false};
        default: return {50000, false};
    }
}

}  // namespace

std::vector<KitPanelControlNode> name_panel_controls(const toolbar::ToolbarControlGroup& row,
                                                     const std::vector<PanelColumn>& columns) {
    std::vector<KitPanelControlNode> out;
    for (const toolbar::ToolbarControl& control : row.controls) {
        const toolbar::KitControl kit = toolbar::build_kit_control(control);
        std::size_t position = 0;
        while (position < row.controls.size() && row.controls[position].id != control.id) ++position;
        if (position == row.controls.size()) position = 0;
        const std::optional<std::string> heading =
            kit.kind == KitControlKind::CheckBox ? column_heading(columns, position) : std::nullopt;
        // The heading wins over the control's own label, and text built from the kit control is
        // the last resort.
        const std::string text = heading           ? *heading
                                 : control.label.empty() ? toolbar::control_accessible_text("", kit)
                                                         : control.label;
        const auto [type, toggles] = control_type_of(kit.kind);
        // The last value is 1 for pressed, 0 for not pressed and 2 for a kind without a toggle
        // state.
        out.push_back(KitPanelControlNode{control.id, row.name + ": " + text, type,
                                          !std::holds_alternative<std::monostate>(control.action),
                                          std::uint8_t(toggles ? (kit.pressed ? 1 : 0) : 2)});
    }
    return out;
}

}  // namespace kg::addin::kit
