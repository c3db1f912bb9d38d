// Steps of a range selection that walk the chart's elements: the order of
// element groups along an axis, and the first element whose series and
// category lie between those of two clicked elements (the companions of
// data labels the cap hides: plan/label_cap.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"

namespace kg::addin::overlay {

enum class SelectionAxis : std::uint8_t { X = 0, Y = 1 };

// Whether group a goes before group b: by the mean centre of their boxes
// along the axis (total order of floats, NaN last), then by group number.
// Both groups are keys of `groups`.
bool group_order(std::uint32_t a, std::uint32_t b, const ElementGroups& groups, SelectionAxis axis);

// The element's series, and its column: its category index, or an axis
// label's number read from its id ("axisLabel-<side>-<n>") when it has none.
std::pair<std::optional<std::uint32_t>, std::optional<std::uint32_t>> element_series_and_column(
    const OverlayElement& element);

// x lies between p and e (inclusive, either order) when all three are
// present; anything passes when p and e are both absent; otherwise not.
bool index_between(std::optional<std::uint32_t> x, std::optional<std::uint32_t> p, std::optional<std::uint32_t> e);
// Both of x's indices (`element_series_and_column`) lie between the two
// references' (`index_between`).
bool element_lies_between(const OverlayElement& x, const OverlayElement& first, const OverlayElement& second);
// The first element whose series index and category index both lie
// between those of the two reference elements.
const OverlayElement* element_between(std::span<const OverlayElement* const> elements, const OverlayElement& first,
                                      const OverlayElement& second);

}  // namespace kg::addin::overlay
