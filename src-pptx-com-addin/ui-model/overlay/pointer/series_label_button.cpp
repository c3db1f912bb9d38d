/*
 * Decides whether the current selection calls for the side button of the direct labels, and asks
 * the menu model for its box. The series named by the selection are gathered first, then matched
 * against the labels drawn on the chart.
 */
#include "src-pptx-com-addin/ui-model/overlay/pointer/series_label_button.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "src-pptx-com-addin/ui-model/menu/series_labels.h"

namespace kg::addin::overlay {

namespace {

// The series a selected id names: a direct label's, else a segment's.
std::optional<std::uint32_t> selected_series(const ElementSelection& entry) {
    // A direct label id is tried first because the general lookup below is the fallback for
    // everything else, including elements that are no direct label.
    if (entry.form == ElementSelection::Form::Element)
        if (const std::optional<std::uint32_t> n = parse_direct_label_id(entry.text)) return n;
    return selection_series_index(entry);
}

}  // namespace

std::optional<chart::Rect> series_label_knob_box(const OverlayController& c) {
    if (!c.model || !c.enabled || !c.placement.view.engaged || c.handle_drag || !c.selection) return std::nullopt;
    const ElementSelection& spec = c.selection->spec;
    std::vector<std::uint32_t> series;
    const auto add = [&series](const ElementSelection& entry) {
        if (const std::optional<std::uint32_t> n = selected_series(entry)) series.push_back(*n);
    };
    if (spec.form == ElementSelection::Form::List) {
        for (const ElementSelection& entry : spec.entries) add(entry);
    } else {
        add(spec);
    }
    const std::vector<const OverlayElement*> labels = menu::direct_label_elements(c.model->elements);
    // One match is enough: with series 2 and 5 selected and a label drawn only for 5, the button
    // shows. A selection naming no series matches nothing.
    const bool drawn = std::any_of(labels.begin(), labels.end(), [&](const OverlayElement* e) {
        const std::optional<std::uint32_t> n = parse_direct_label_id(e->id);
        return std::find(series.begin(), series.end(), *n) != series.end();
    });
    if (!drawn) return std::nullopt;
    const std::optional<chart::Rect> frame = selected_chart_frame(*c.model);
    if (!frame) return std::nullopt;
    return menu::direct_label_side_button_box(c.model->document, c.model->elements, *frame);
}

}  // namespace kg::addin::overlay
