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
        if (i + 1 == rows.size()) height -= bottom_trim;
        out.emplace_back(y, height);
        y += height;
    }
    return out;
}

std::vector<double> row_centres_beyond(const std::vector<Box>& rows, double current_centre, double quarter, bool down) {
    std::vector<double> out;
    for (const Box& b : rows) {
        const double m = (b.y0 + b.y1) / 2;
        if (down ? m > current_centre + quarter : m < current_centre - quarter) out.push_back(m);
    }
    return out;
}

std::vector<double> widen_columns(std::vector<double> widths, const std::optional<std::vector<ControlSize>>& sizes,
                                  std::size_t first, double s, double inner_margin) {
    if (!sizes) return widths;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (first + i >= sizes->size() || !(*sizes)[first + i].present) continue;
        const double wanted = std::round((*sizes)[first + i].size * s) + 2 * inner_margin;
        widths[i] = std::isnan(widths[i]) ? wanted : std::max(widths[i], wanted);
    }
    return widths;
}

std::vector<const KitControl*> flatten_group_controls(const std::vector<std::vector<KitControl>>& groups) {
    std::vector<const KitControl*> out;
    for (const auto& g : groups)
        for (const KitControl& c : g) out.push_back(&c);
    return out;
}

std::vector<std::vector<const KitControl*>> controls_per_row(
    const std::vector<std::vector<std::vector<KitControl>>>& rows) {
    std::vector<std::vector<const KitControl*>> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(flatten_group_controls(row));
    return out;
}

std::vector<const std::vector<KitControl>*> non_empty_groups(const std::vector<std::vector<KitControl>>& groups) {
    std::vector<const std::vector<KitControl>*> out;
    for (const auto& g : groups)
        if (!g.empty()) out.push_back(&g);
    return out;
}

}  // namespace kg::addin::kit
