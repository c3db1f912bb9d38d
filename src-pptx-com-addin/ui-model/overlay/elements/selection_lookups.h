// Lookups from a selection, or a part of one, to the matching elements of
// the chart's current element list, walked first to last. Id lookups return
// copies of the ids; element lookups return pointers into the caller's list,
// valid while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

// Bar segments and stacked-area shapes (kind 1) of series n.
std::vector<std::string> series_element_ids(const std::vector<OverlayElement>& elements, std::uint32_t n);
// The total segments: kind 1, no series index, an id ending in "-total".
std::vector<std::string> total_element_ids(const std::vector<OverlayElement>& elements);
// The elements a selected id covers (`selection_id_matches`).
std::vector<std::string> selected_element_ids(const std::vector<OverlayElement>& elements,
                                              std::string_view selected_id);
// The elements whose axis key is exactly `axis_key`.
std::vector<std::string> axis_element_ids(const std::vector<OverlayElement>& elements, std::string_view axis_key);
// The ids of the element entries of a selection (of a list's entries, or
// of the selection itself), in order.
std::vector<std::string> selection_element_texts(const ElementSelection& selection);
// One element selection per point marker (kind 15) of series n.
std::vector<ElementSelection> series_point_selections(const std::vector<OverlayElement>& elements, std::uint32_t n);
// One element selection per element whose series and category lie between
// those of the two references (`element_between`), in list order.
std::vector<ElementSelection> selections_between(std::vector<const OverlayElement*> elements,
                                                 const OverlayElement& first, const OverlayElement& second);
// The elements of selection group `group` whose id ends in "-total" exactly
// when `totals` is set.
std::vector<const OverlayElement*> elements_in_selection_group(const std::vector<OverlayElement>& elements,
                                                               std::string_view group, bool totals);
std::vector<const OverlayElement*> elements_of_selection_group(const std::vector<OverlayElement>& elements,
                                                               std::string_view group);

}  // namespace kg::addin::overlay
