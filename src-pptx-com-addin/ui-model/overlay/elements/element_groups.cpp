/*
 * Finds which elements are outlined together and which of them belong to a selection's outline.
 * Both functions sort ids by the same axis break and shaded region tests, and the list searches
 * are left to the element queries.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/element_groups.h"

#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"

namespace kg::addin::overlay {

namespace {

std::string_view axis_break_base(std::string_view id) {
    // Turns "axisBreak-2-top" into "axisBreak-2"; an id without one of these endings is already
    // the base.
    for (std::string_view suffix : {std::string_view("-mask"), std::string_view("-top"), std::string_view("-bottom")})
        if (id.ends_with(suffix)) return id.substr(0, id.size() - suffix.size());
    return id;
}

}  // namespace

std::vector<const OverlayElement*> related_element_ids(const LinkedIds& linked_ids,
                                                       const std::vector<OverlayElement>& elements,
                                                       std::string_view id) {
    if (axis_break_number_of_id(id)) return base_part_elements(elements, axis_break_base(id));
    if (const auto region = shaded_region_id_of_element(id))
        return elements_with_id(elements, "shaded-region-" + *region + "-body");
    // The owner's own element is included only if the map has an entry for it too.
    if (const auto it = linked_ids.find(std::string(id)); it != linked_ids.end())
        return elements_mapped_to(elements, linked_ids, it->second);
    return elements_with_id(elements, id);
}

bool hit_axis_or_legend_part(const ElementSelection* entry, std::string_view element_id) {
    if (entry && entry->form == ElementSelection::Form::Element && entry->text == "legend")
        return element_id == "legend";
    if (entry && entry->form == ElementSelection::Form::Axis)
        return element_id.starts_with("axisLine-") && element_id.substr(9) == entry->text;
    if (axis_break_number_of_id(element_id)) return false;
    return !shaded_region_id_of_element(element_id);
}

}  // namespace kg::addin::overlay
