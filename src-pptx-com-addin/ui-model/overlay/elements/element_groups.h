// Element ids that form one thing on the screen: an axis break's mask and
// two edges, a shaded region's parts, the runs of a path linked to their
// owner. Grouping is read from the id texts alone (compared byte for byte)
// and the model's map of linked ids.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"

namespace kg::addin::overlay {

// element id → id of the element it belongs to
using LinkedIds = std::unordered_map<std::string, std::string>;

// The elements, in list order, outlined together with the element `id`:
//   axisBreak-{digits}[-mask|-top|-bottom]  the base's mask, top and bottom
//   a shaded region's element               that region's body
//   a linked id                             every element of the same owner
//   anything else                           the elements with that very id
std::vector<const OverlayElement*> related_element_ids(const LinkedIds& linked_ids,
                                                       const std::vector<OverlayElement>& elements,
                                                       std::string_view id);
// Whether `element_id` takes part in the outline of the selection entry
// (null: no selection): the legend alone for "legend", the axis line alone for
// an axis; otherwise everything but axis breaks and shaded regions.
bool hit_axis_or_legend_part(const ElementSelection* entry, std::string_view element_id);

}  // namespace kg::addin::overlay
