/*
 * Handles direct series labels: finding them among the overlay elements, resetting or nudging
 * their manual places, selecting a range and placing the side button. Elements are recognised by
 * whether their id parses as a direct label id. Nudging measures each label against its automatic
 * place and writes a new absolute offset, so it needs the layout and the drawing of the same
 * state. Functions that change the document return commands and leave the document itself
 * untouched.
 */
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_placement.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"
#include "src-pptx-com-addin/ui-model/menu/action_helpers.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/overlay/model/label_placement_writes.h"

namespace kg::addin::menu {

// The result points into the caller's vector and keeps its order; the pointers fail once that
// vector is changed or destroyed.
std::vector<const overlay::OverlayElement*> direct_label_elements(const std::vector<overlay::OverlayElement>& elements) {
    std::vector<const overlay::OverlayElement*> out;
    for (const overlay::OverlayElement& e : elements)
        if (parse_direct_label_id(e.id)) out.push_back(&e);
    return out;
}

std::optional<EditCommand> reset_direct_label_positions_command(const Json& document) {
    const Json* overrides = json_member(json_member(&document, "directLabels"), "overrides");
    if (!overrides || !overrides->is_object()) return std::nullopt;
    bool any = false;
    for (const auto& [key, value] : overrides->items()) {
        const Json* placed = json_member(&value, "manualPlacement");
        if (placed && placed->is_object()) any = true;
    }
    // Without a manual placement object there is nothing to reset, and returning no command avoids
    // a change with no effect.
    if (!any) return std::nullopt;
    // The command replaces the whole overrides object, so the other settings of each label survive
    // only because they are copied into the new value.
    return make_change_property_command("directLabels.overrides", overrides_without_manual_places(*overrides));
}

Json overrides_without_manual_places(const Json& overrides) {
    Json kept = Json::object();
    if (!overrides.is_object()) return kept;
    for (const auto& [key, value] : overrides.items())
        if (auto entry = strip_manual_placement_entry(key, value)) kept[entry->first] = std::move(entry->second);
    return kept;
}

std::vector<DirectLabelOffsetEntry> direct_label_offsets(const chart::ChartLayout& layout,
                                                         const chart::ChartDrawing& drawing) {
    const chart::DirectLabelOptions& options = layout.context.model.direct_labels;
    const chart::text::TextMetrics metrics{&layout.context, nullptr, nullptr};
    std::vector<chart::PlacedDirectLabel> placed = chart::place_direct_labels(layout, metrics);
    // The engine places a label with its manual offset; its automatic place
    // is where the offset is measured from.
    for (chart::PlacedDirectLabel& p : placed)
        if (const auto manual = chart::direct_label_manual_offset(options, p.label.series)) {
            p.position_x -= manual->x;
            p.position_y -= manual->y;
        }
    return direct_label_offset_entries(drawing.elements, chart::direct_labels_placement(options), placed);
}

std::optional<EditCommand> nudge_direct_labels_command(const chart::ChartLayout& layout,
                                                       const chart::ChartDrawing& drawing,
                                                       const std::vector<std::uint32_t>& series, std::uint32_t key,
                                                       bool large) {
    const double step = large ? 10 : 1;
    // Key 39 moves right, 37 moves left and 38 moves up; any other value moves down. Callers must
    // therefore filter keys before calling.
    const double dx = key == 39 ? step : key == 37 ? -step : 0;
    const double dy = key == 38 ? -step : key == 37 || key == 39 ? 0 : step;
    const std::vector<DirectLabelOffsetEntry> offsets = direct_label_offsets(layout, drawing);
    std::vector<EditCommand> commands;
    for (std::uint32_t s : series) {
        const auto entry = std::find_if(offsets.begin(), offsets.end(),
                                        [&](const DirectLabelOffsetEntry& e) { return e.series == s; });
        // A requested series that has no label offset is skipped, and the others are still moved.
        if (entry == offsets.end()) continue;
        // The written offset is absolute and not a step, so the measured offset has to be part of
        // it. With entry x at -4 and key 39 at the small step, 1 - (-4) passes 5 as the new x
        // offset.
        Json offset = overlay::direct_label_offset_object(dx - entry->x, dy - entry->y);
        // Offsets without a number form cannot be written.
        if (!std::isfinite(offset["dx"].get<double>()) || !std::isfinite(offset["dy"].get<double>())) continue;
        commands.push_back(make_set_property_command("directLabels.overrides." + std::to_string(s) + ".manualPlacement",
                                                     std::move(offset)));
    }
    // All moved labels go into one composite command; if none could be moved, there is no command.
    if (commands.empty()) return std::nullopt;
    return make_composite_command(std::move(commands));
}

std::optional<std::vector<const overlay::OverlayElement*>> direct_label_range(
    const std::vector<overlay::OverlayElement>& elements, bool horizontal, std::string_view first, std::string_view second) {
    if (!parse_direct_label_id(first) || !parse_direct_label_id(second)) return std::nullopt;
    std::vector<const overlay::OverlayElement*> labels = direct_label_elements(elements);
    auto centre = [&](const overlay::OverlayElement* e) { return horizontal ? e->x + e->width / 2 : e->y + e->height / 2; };
    // Labels are ordered by their centre along the chosen axis, and the stable sort keeps labels
    // that compare equal in element order.
    std::stable_sort(labels.begin(), labels.end(),
                     [&](const auto* a, const auto* b) { return total_order_less(centre(a), centre(b)); });
    auto find = [&](std::string_view id) {
        return std::find_if(labels.begin(), labels.end(), [&](const auto* e) { return e->id == id; });
    };
    auto a = find(first), b = find(second);
    if (a == labels.end() || b == labels.end()) return std::nullopt;
    // The two ids may come in either order. With labels A, B, C, D sorted by centre, first D and
    // second B swap to give B, C, D; the + 1 makes the later end inclusive.
    if (b < a) std::swap(a, b);
    return std::vector<const overlay::OverlayElement*>(a, b + 1);
}

std::optional<chart::Rect> direct_label_side_button_box(const Json& document,
                                                        const std::vector<overlay::OverlayElement>& elements,
                                                        const chart::Rect& bounds) {
    const std::vector<const overlay::OverlayElement*> labels = direct_label_elements(elements);
    if (labels.empty()) return std::nullopt;
    double left = labels[0]->x, right = labels[0]->x + labels[0]->width;
    double top = labels[0]->y, bottom = labels[0]->y + labels[0]->height;
    for (const auto* e : labels) {
        // std::fmin and std::fmax return the other operand when one is not a number, so a single
        // label with a bad coordinate does not spoil the common box.
        left = std::fmin(left, e->x);
        right = std::fmax(right, e->x + e->width);
        top = std::fmin(top, e->y);
        bottom = std::fmax(bottom, e->y + e->height);
    }
    constexpr double kSize = 13.5;
    const chart::Side placement = chart::direct_labels_placement(chart::read_direct_label_options(document));
    double x = 0, y = 0;
    // For top or bottom labels the button sits to the right, centred on their height; otherwise it
    // sits above, centred on their width. 6.75 is half of kSize. Labels spanning x 100 to 200 and
    // y 20 to 40 give (204.5, 23.25) in the first case and (143.25, 2) in the second.
    if (placement == chart::Side::Bottom || placement == chart::Side::Top) {
        x = right + 4.5;
        y = (top + bottom) / 2 - 6.75;
    } else {
        x = (left + right) / 2 - 6.75;
        y = top - 4.5 - kSize;
    }
    // A comparison with a value that is no number keeps the other value.
    auto at_most = [](double v, double limit) { return limit < v ? limit : v; };
    auto at_least = [](double v, double limit) { return limit > v ? limit : v; };
    // The upper limit is applied before the lower one, so in bounds narrower than the button the
    // left and top edges win. With bounds from 0 and a width of 10, x is first cut to -3.5 and
    // then raised to 0.
    x = at_least(at_most(x, bounds.x + bounds.width - kSize), bounds.x);
    y = at_least(at_most(y, bounds.y + bounds.height - kSize), bounds.y);
    return chart::Rect{x, y, kSize, kSize};
}

}  // namespace kg::addin::menu
