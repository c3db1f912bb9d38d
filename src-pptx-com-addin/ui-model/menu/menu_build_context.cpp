#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

#include "base/unicode_text.h"

namespace kg::addin::menu {

namespace {

std::pair<bool, double> tally(const std::optional<SideTally>& part) {
    return part ? std::pair{part->mostly_hidden, part->count} : std::pair{false, 0.0};
}

}  // namespace

const Json* menu_ctx_get_path(const MenuBuildContext& ctx, std::string_view path) {
    const Json* node = &ctx.document;
    for (std::string_view step : split_at(path, '.')) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(step);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

std::string_view ctx_chart_type(const MenuBuildContext& ctx) {
    if (!ctx.document.is_object()) return {};
    const auto it = ctx.document.find("chartType");
    return it != ctx.document.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                                       : std::string_view();
}

std::pair<bool, double> side_gridlines_hidden(const MenuViewState& view, std::string_view side) {
    const auto it = view.sides.find(side);
    return it == view.sides.end() ? std::pair{false, 0.0} : tally(it->second.gridlines);
}

std::pair<bool, double> side_axis_labels_hidden(const MenuViewState& view, std::string_view side) {
    const auto it = view.sides.find(side);
    return it == view.sides.end() ? std::pair{false, 0.0} : tally(it->second.labels);
}

}  // namespace kg::addin::menu
