/*
 * Decides whether several selected charts can be given one value axis range, and builds the
 * toolbar button and its hint from that. same_scale_entry reads each chart's document into an
 * entry, and the other functions work from the entries alone. The button and the hint test the
 * entries separately, so a change to the rule for directions or link ids has to be made in both
 * same_scale_item_state and same_scale_status.
 */
#include "src-pptx-com-addin/ui-model/toolbar/same_scale.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/scale_link/scale_link.h"

namespace kg::addin::toolbar {

SameScaleEntry same_scale_entry(std::string chart_key, const Json& document) {
    return SameScaleEntry{std::move(chart_key), chart::scale_link_orientation(document), chart::scale_link_id(document),
                          chart::scale_link_refusal(document)};
}

SameScaleItemState same_scale_item_state(const std::vector<SameScaleEntry>& entries) {
    // Testing the first entry for 2 is enough, since the next test requires all others to equal
    // it.
    if (entries.size() < 2 || entries.front().value_direction == 2) return {};
    const std::uint8_t first = entries.front().value_direction;
    if (std::any_of(entries.begin(), entries.end(), [&](const SameScaleEntry& e) { return e.value_direction != first; }))
        return {};
    const auto& id = entries.front().scale_link_id;
    // The test of `id` is needed because two empty optionals compare equal: charts without any
    // link would otherwise count as linked.
    return {true, id && std::all_of(entries.begin(), entries.end(),
                                    [&](const SameScaleEntry& e) { return e.scale_link_id == id; })};
}

ToolbarControlGroup same_scale_module(const std::vector<SameScaleEntry>& entries) {
    const SameScaleItemState state = same_scale_item_state(entries);
    ToolbarControl item{kSameScaleItemId, "Same scale", std::nullopt, std::monostate{}, state.checked};
    // While disabled, the action stays std::monostate.
    if (state.enabled) item.action = CommandAction{Json{{"path", "scaleLink"}, {"value", nullptr}}};
    return ToolbarControlGroup{"Scale", {std::move(item)}};
}

std::string same_scale_status(const std::vector<SameScaleEntry>& entries) {
    if (entries.empty()) return "Give the selected charts one value axis range";
    const std::uint8_t first = entries.front().value_direction;
    const bool differ = first == 2 || std::any_of(entries.begin(), entries.end(),
                                                  [&](const SameScaleEntry& e) { return e.value_direction != first; });
    // A chart's own refusal is more specific than differing directions, so the first one found
    // wins over the general message.
    for (const SameScaleEntry& e : entries)
        if (e.refusal) return *e.refusal;
    if (differ) return "Only charts whose values run the same way (columns and lines, or bars) can share a scale";
    const auto& id = entries.front().scale_link_id;
    if (id && std::all_of(entries.begin(), entries.end(), [&](const SameScaleEntry& e) { return e.scale_link_id == id; }))
        return "These charts share one value axis range";
    return "Give the selected charts one value axis range";
}

}  // namespace kg::addin::toolbar
