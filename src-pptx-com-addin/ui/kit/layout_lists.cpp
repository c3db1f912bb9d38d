/*
 * Plain list arithmetic for the menu and toolbar layouts, with no shared state. The menu and
 * column functions return numbers; the toolbar functions return pointers into the caller's
 * sections, so those vectors must outlive the result and stay unchanged while it is used.
 */
#include "src-pptx-com-addin/ui/kit/layout_lists.h"

#include <cmath>

namespace kg::addin::kit {

std::vector<std::pair<double, double>> menu_row_positions(const std::vector<MenuRowKind>& rows, double s, bool tall,
                                                          double bottom_trim, double start) {
    std::vector<std::pair<double, double>> out;
    out.reserve(rows.size());
    double y = start;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double base = rows[i] == MenuRowKind::Heading ? 25.33 : rows[i] == MenuRowKind::Icon ? 27.67 : tall ? 32 : 28;
        double height = std::round(base * s) + hairline(s);
        // The last row gives up the trim, so the next `y` would not include it either. At s = 1
        // with trim 1 and start 0, a heading and a plain row give (0, 26) and (26, 28).
        if (i + 1 == rows.size()) height -= bottom_trim;
        out.emplace_back(y, height);
        y += height;
    }
    return out;
}

std::vector<double> widen_columns(std::vector<double> widths, const std::optional<std::vector<ControlSize>>& sizes,
                                  std::size_t first, double s, double inner_margin) {
    if (!sizes) return widths;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // Column i belongs to control `first + i`; columns past the end of the sizes, or with an
        // absent control, keep their width.
        if (first + i >= sizes->size() || !(*sizes)[first + i].present) continue;
        const double wanted = std::round((*sizes)[first + i].size * s) + 2 * inner_margin;
        // NaN marks a column without a width. It needs its own case, since `std::max` with NaN
        // first would return NaN.
        widths[i] = std::isnan(widths[i]) ? wanted : std::max(widths[i], wanted);
    }
    return widths;
}

std::vector<const KitControl*> flatten_group_controls(const std::vector<ToolbarSection>& groups) {
    std::vector<const KitControl*> out;
    for (const ToolbarSection& g : groups)
        for (const KitControl& c : g.controls) out.push_back(&c);
    return out;
}

std::vector<std::vector<const KitControl*>> controls_per_row(const std::vector<ToolbarGroup>& rows) {
    std::vector<std::vector<const KitControl*>> out;
    out.reserve(rows.size());
    for (const ToolbarGroup& row : rows) out.push_back(flatten_group_controls(row.sections));
    return out;
}

std::vector<const ToolbarSection*> non_empty_groups(const std::vector<ToolbarSection>& groups) {
    std::vector<const ToolbarSection*> out;
    for (const ToolbarSection& g : groups)
        if (!g.controls.empty()) out.push_back(&g);
    return out;
}

}  // namespace kg::addin::kit
