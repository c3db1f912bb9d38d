/*
 * Each maker turns its entries, in order, into a JSON array of option objects, and an empty list
 * gives an empty array.
 */
#include "src-pptx-com-addin/ui-model/menu/icon_options.h"

namespace kg::addin::menu {

Json marker_shape_options(const std::vector<std::string_view>& names) {
    Json out = Json::array();
    for (const std::string_view name : names) out.push_back(Json{{"value", name}, {"label", "svg"}});
    return out;
}

Json axis_choice_options(const std::vector<std::pair<std::string_view, std::string_view>>& entries) {
    Json out = Json::array();
    for (const auto& [value, tooltip] : entries) out.push_back(Json{{"value", value}, {"icon", "svg"}, {"tooltip", tooltip}});
    return out;
}

Json label_position_options(const std::vector<LabelPositionEntry>& entries) {
    Json out = Json::array();
    // The position word isn't passed on, so a caller has to map the chosen label back to it.
    for (const LabelPositionEntry& e : entries)
        out.push_back(Json{{"value", e.label}, {"text", e.label}, {"icon", "svg"}, {"tooltip", e.tooltip}});
    return out;
}

}  // namespace kg::addin::menu
