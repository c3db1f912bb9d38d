/*
 * Reads single facts from the request's context and turns each miss into a neutral result: null,
 * empty text, or false with 0. The document lookups return pointers and views into the context, so
 * they must not outlive it or a change to the document. The two axis lookups return copies.
 */
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

#include "base/unicode_text.h"

namespace kg::addin::menu {

const Json* menu_ctx_get_path(const MenuBuildContext& ctx, std::string_view path) {
    const Json* node = &ctx.document;
    for (std::string_view step : split_at(path, '.')) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(step);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    // The member found may itself be JSON null, so a non-null pointer does not prove that a value
    // is set.
    return node;
}

std::string_view ctx_chart_type(const MenuBuildContext& ctx) {
    if (!ctx.document.is_object()) return {};
    const auto it = ctx.document.find("chartType");
    return it != ctx.document.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                                       : std::string_view();
}

std::pair<bool, double> side_gridlines_hidden(const ChartMenuState& view, std::string_view side) {
    const auto it = view.axes.find(std::string(side));
    if (it == view.axes.end()) return {false, 0.0};
    return {it->second.gridlines_mostly_hidden, double(it->second.gridline_count)};
}

std::pair<bool, double> side_axis_labels_hidden(const ChartMenuState& view, std::string_view side) {
    const auto it = view.axes.find(std::string(side));
    if (it == view.axes.end()) return {false, 0.0};
    return {it->second.labels_mostly_hidden, double(it->second.label_count)};
}

}  // namespace kg::addin::menu
