/*
 * Decides whether an axis line is absent from the drawn elements and builds the edit that turns
 * the axis back on. The first answer comes from the drawn elements and the second from the
 * document, so the two are independent.
 */
#include "src-pptx-com-addin/ui-model/overlay/hidden_axis.h"

#include <algorithm>
#include <string>

namespace kg::addin::overlay {

bool axis_line_missing(const std::vector<OverlayElement>& elements, std::string_view axis_id) {
    const std::string line = "axisLine-" + std::string(axis_id);
    return std::none_of(elements.begin(), elements.end(), [&](const OverlayElement& e) { return e.id == line; });
}

std::optional<EditCommand> axis_visibility_command(const Json& document, std::string_view axis_id) {
    if (!document.is_object()) return std::nullopt;
    const auto axes = document.find("axes");
    if (axes == document.end() || !axes->is_object()) return std::nullopt;
    const auto axis = axes->find(std::string(axis_id));
    if (axis == axes->end() || !axis->is_object()) return std::nullopt;
    const std::string base = "axes." + std::string(axis_id);
    std::vector<EditCommand> commands;
    const auto visible = axis->find("visible");
    // A missing or non-boolean value counts as not visible and is written, whereas enabled is
    // written only when it is explicitly false.
    if (visible == axis->end() || *visible != Json(true)) commands.push_back(make_change_property_command(base + ".visible", true));
    const auto enabled = axis->find("enabled");
    if (enabled != axis->end() && *enabled == Json(false))
        commands.push_back(make_change_property_command(base + ".enabled", true));
    if (commands.empty()) return std::nullopt;
    // A lone change is returned as it is; only two changes are wrapped in a composite.
    if (commands.size() == 1) return std::move(commands.front());
    return make_composite_command(std::move(commands));
}

}  // namespace kg::addin::overlay
