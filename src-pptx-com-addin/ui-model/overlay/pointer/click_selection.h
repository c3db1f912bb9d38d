// What a click on a chart element selects, and how modified clicks change a
// selection. Repeated clicks walk down the legend (whole legend, one group,
// one part), a click on a legend icon picks its series once the markers are
// selected, parts of a whole axis select the axis, and auxiliary elements
// (label backgrounds, axis-break and shaded-region parts, area outlines)
// select the element they belong to. Every operation returns new values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/plan_selection_steps.h"

namespace kg::addin::overlay {

// The Element selection an id stands for:
//   dataLabelBackground-{rest}     dataLabel-{rest}
//   axisBreak-{n}-…                axisBreak-{n}
//   shaded-region-{id}[-part]      shaded-region-{id}
//   areaLine-{n}-…                 area-{n}
//   anything else                  itself
ElementSelection selection_target_of_id(std::string_view id);
// The plain click on `clicked` with `current` selected; `whole_axis_keys`
// are the axes whose parts select the whole axis.
ElementSelection selection_for_clicked_element(const OverlayElement& clicked, const ElementSelection* current,
                                               const std::vector<std::string>& whole_axis_keys,
                                               const std::vector<OverlayElement>& elements);

// A changed selection (none when nothing is left) and whether the clicked
// selection was taken unchanged (no current selection, or another family).
struct SelectionChange {
    std::optional<ElementSelection> selection;
    bool took_clicked = false;
};

// Removes the clicked entry from a selection of its family, or adds it.
SelectionChange toggle_in_selection(const ElementSelection* current, const ElementSelection& clicked);
// From the current selection to the clicked one: the direct labels between
// two direct labels (in their order along the chart), the block of the grid
// of stacks and columns between two bars or bar labels, else the elements
// of the clicked family whose series and column lie between the two, or
// the series between the two series clicked. `horizontal`: the bars lie
// horizontally (categories run along y).
SelectionChange extend_selection(const ElementSelection* current, const ElementSelection& clicked,
                                 const std::vector<OverlayElement>& elements, bool horizontal = false);
// For a legend-icon series pick: the pick, or with `additive` the current
// selection of its family grown by the pick's new entries. None otherwise.
std::optional<ElementSelection> add_legend_series_selection(const ElementSelection* current,
                                                            const ElementSelection& clicked, bool additive);
// Everything of the selection's kind: marks → their whole series → all
// series; labels → the labels of their series → all labels of that kind.
ElementSelection expand_selection(const ElementSelection& selection, const std::vector<OverlayElement>& elements);

}  // namespace kg::addin::overlay
