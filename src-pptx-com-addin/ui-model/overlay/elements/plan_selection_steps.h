// Steps of a range selection and of the plan that walk the chart's
// elements: the order of element groups along an axis, the companions of
// data labels (their backgrounds and lead lines), and the first element
// whose series and category lie between those of two clicked elements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"

namespace kg::addin::overlay {

enum class SelectionAxis : std::uint8_t { X = 0, Y = 1 };

// Whether group a goes before group b: by the mean centre of their boxes
// along the axis (total order of floats, NaN last), then by group number.
// Both groups are keys of `groups`.
bool group_order(std::uint32_t a, std::uint32_t b, const ElementGroups& groups, SelectionAxis axis);

// Adds the leading ids, then for each label id whose flag is clear (as many
// as the shorter list) "dataLabel-R", "dataLabelBackground-R" and
// "leadline-R" with R the id after "dataLabel-", then the trailing ids.
void add_data_label_companions(std::unordered_set<std::string>& set, const std::vector<std::string>* leading,
                               const std::vector<std::string>& label_ids, const std::vector<bool>& flags,
                               const std::vector<std::string>* trailing);

// x lies between p and e (inclusive, either order) when all three are
// present; anything passes when p and e are both absent; otherwise not.
bool index_between(std::optional<std::uint32_t> x, std::optional<std::uint32_t> p, std::optional<std::uint32_t> e);
// Both of x's indices lie between the two references' (`index_between`).
bool element_lies_between(const OverlayElement& x, const OverlayElement& first, const OverlayElement& second);
// The first element whose series index and category index both lie
// between those of the two reference elements.
const OverlayElement* element_between(const std::vector<const OverlayElement*>& elements, const OverlayElement& first,
                                      const OverlayElement& second);

}  // namespace kg::addin::overlay
