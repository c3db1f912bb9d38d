/*
 * Turns the deletion of selected chart elements into one edit command. Selected direct labels are
 * handled first and alone, by hiding them one by one or by switching the whole feature off.
 * Everything else goes to delete_selected_element, with a DeletionContext that describes the drawn
 * elements and the chart's series. delete_multiline_for_ui is separate and only names the part
 * that an element id stands for.
 */
#include "src-pptx-com-addin/ui-model/menu/delete_selection.h"

#include <algorithm>
#include <cstdint>

#include "src-pptx-com-addin/engine/pie/pie_slices.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_deletion.h"
#include "src-pptx-com-addin/ui-model/delete_action/part_ids.h"
#include "src-pptx-com-addin/ui-model/menu/element_actions.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/override_resets.h"

namespace kg::addin::menu {

// The shaded region form is tried first and returned without asking is_deletable_part. Other ids
// give a part only if that check accepts it.
std::optional<std::string> delete_multiline_for_ui(const Json& document, const std::string& id) {
    if (auto region = chart::shaded_regions::parse_shaded_region_element_id(id)) return "shaded-region-" + *region;
    auto part = part_id_for_element(document, id);
    if (part && is_deletable_part(document, *part)) return part;
    return std::nullopt;
}

// With labels 0, 1 and 2 drawn, selecting 0 and 2 writes visible false to those two overrides.
// Selecting all three switches direct labels off instead, after the reset commands for their
// overrides. Selected labels that are not drawn do not prevent the second form.
std::optional<EditCommand> delete_direct_labels_command(const Json& document, const std::vector<std::uint32_t>& selected,
                                                        const std::vector<std::uint32_t>& drawn) {
    if (selected.empty()) return std::nullopt;
    std::vector<EditCommand> commands;
    // all_of is true for an empty range, so without the emptiness test a chart that draws no
    // labels would count as fully selected.
    const bool all_drawn = !drawn.empty() && std::all_of(drawn.begin(), drawn.end(), [&](std::uint32_t d) {
        return std::find(selected.begin(), selected.end(), d) != selected.end();
    });
    if (all_drawn) {
        commands = label_visibility_reset_commands(json_member(json_member(&document, "directLabels"), "overrides"));
        commands.push_back(direct_labels_toggle_command(false));
    } else {
        for (std::uint32_t s : selected)
            commands.push_back(make_set_property_command("directLabels.overrides." + std::to_string(s) + ".visible", false));
    }
    return make_composite_command(std::move(commands));
}

std::optional<EditCommand> delete_selection(const Json& document, const chart::ChartDrawing& drawing,
                                            const std::vector<std::string>& selected_ids,
                                            const std::vector<std::string>& text_delete_keys) {
    const std::vector<std::uint32_t> selected = direct_label_indices_of_ids(selected_ids);
    // One direct label in the selection is enough to take this path; the other ids and the text
    // delete keys are then not used.
    if (!selected.empty())
        return delete_direct_labels_command(document, selected, visible_direct_label_indices(drawing.elements));
    // The element deletion works from element ids and their part ids; the
    // text delete keys join them once each.
    std::vector<std::string> ids = selected_ids;
    for (const std::string& key : texts_not_in(text_delete_keys, ids)) ids.push_back(key);
    DeletionContext context;
    // Filled before the pie lookup below, which reads these ids.
    for (const chart::DrawElement& e : drawing.elements) context.element_ids.push_back(e.id);
    const std::string_view type = chart_type_of(document);
    const Json* data = json_member(&document, "seriesData");
    // The first data row is not a series, so 4 rows give 3; missing or empty data gives 0.
    const std::size_t series = data && data->is_array() && !data->empty() ? data->size() - 1 : 0;
    context.combo_line_series =
        combo_line_series_indices(document, 0, static_cast<std::uint32_t>(std::min<std::size_t>(series, UINT32_MAX)));
    // A pie's data label that does not fit its slice is drawn outside as the
    // slice's series label: deleting that label hides the data label too.
    if (type == "pie") context.pie_label_series = chart::remaining_pie_data_labels(document, context.element_ids);
    context.is_scatter = type == "scatter" || type == "bubble";
    return delete_selected_element(document, ids, context);
}

}  // namespace kg::addin::menu
